//! Finds libvantrel_cpp: VANTREL_CPP_LIB_DIR if set, else pkg-config.

use std::env;
use std::ffi::OsString;
use std::path::{Path, PathBuf};
use std::process::Command;

fn main() {
    println!("cargo:rerun-if-changed=build.rs");
    for name in [
        "VANTREL_CPP_LIB_DIR",
        "PKG_CONFIG",
        "PKG_CONFIG_PATH",
        "PKG_CONFIG_LIBDIR",
        "PKG_CONFIG_SYSROOT_DIR",
    ] {
        println!("cargo:rerun-if-env-changed={}", name);
    }

    let dirs = match env::var_os("VANTREL_CPP_LIB_DIR") {
        Some(dir) if !dir.is_empty() => vec![checked_lib_dir(PathBuf::from(dir))],
        _ => pkg_config_dirs().unwrap_or_else(|reason| {
            panic!(
                "libvantrel_cpp not found: set VANTREL_CPP_LIB_DIR to the directory \
                 holding libvantrel_cpp.so, or add the installed library's \
                 lib/pkgconfig to PKG_CONFIG_PATH ({})",
                reason
            )
        }),
    };

    for dir in &dirs {
        println!("cargo:rustc-link-search=native={}", dir.display());
        // The crate's own tests and examples then run without LD_LIBRARY_PATH.
        println!("cargo:rustc-link-arg=-Wl,-rpath,{}", dir.display());
    }
    if let Some(dir) = dirs.first() {
        println!("cargo:lib_dir={}", dir.display());
    }
    println!("cargo:rustc-link-lib=dylib=vantrel_cpp");
}

fn checked_lib_dir(dir: PathBuf) -> PathBuf {
    if !dir.join("libvantrel_cpp.so").exists() {
        panic!(
            "VANTREL_CPP_LIB_DIR is {}, which holds no libvantrel_cpp.so",
            dir.display()
        );
    }
    dir
}

/// The -L directories of `pkg-config --libs-only-L --libs-only-l vantrel_cpp`
/// (none when the library sits in a directory the linker searches anyway).
fn pkg_config_dirs() -> Result<Vec<PathBuf>, String> {
    let program = env::var_os("PKG_CONFIG").unwrap_or_else(|| OsString::from("pkg-config"));
    let output = Command::new(&program)
        .args(["--libs-only-L", "--libs-only-l", "vantrel_cpp"])
        .output()
        .map_err(|error| format!("could not run {}: {}", Path::new(&program).display(), error))?;
    if !output.status.success() {
        return Err(format!(
            "{} failed: {}",
            Path::new(&program).display(),
            String::from_utf8_lossy(&output.stderr).trim()
        ));
    }
    let flags = String::from_utf8_lossy(&output.stdout).into_owned();
    Ok(flags
        .split_whitespace()
        .filter_map(|flag| flag.strip_prefix("-L"))
        .map(PathBuf::from)
        .collect())
}
