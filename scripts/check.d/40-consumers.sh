# Builds the library once shared and once static, installs both into one
# prefix and the static one alone into another, and builds clients against
# the installed files only, each with gcc and with clang: C++ through
# find_package (the shared library by default, the static one by component
# and by VANTREL_CPP_USE_STATIC), a C-only CMake project through find_package
# (static), and C11 and C++17 through pkg-config (shared, and static with
# --static).  Every client must load the library it asked for and print its
# expected output.  Then two parent projects embed the source tree, by
# add_subdirectory and by FetchContent, and must be left alone by it; the
# second installs itself with the library and runs from there.  Last, the
# hardening of the installed libraries.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
build=build/consumers
consumers=tests/consumers
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
both=$scratch/both
static=$scratch/static
# Clients must find the library through their own RPATH.
unset LD_LIBRARY_PATH

fail() {
  echo "consumers: $*" >&2
  exit 1
}

# library DIR ARGS...: configures and builds the library in build/consumers/DIR.
# The replayed link below reads the Makefile generator's link.txt.
library() {
  cmake -S . -B "$build/$1" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_CPP_TEST=OFF -DVANTREL_CPP_EXAMPLES=OFF "${@:2}" >/dev/null
  cmake --build "$build/$1" -j "$VANTREL_CPP_JOBS" >/dev/null
}
library library
library library-static -DBUILD_SHARED_LIBS=OFF
cmake --install "$build/library" --prefix "$both" >/dev/null
cmake --install "$build/library-static" --prefix "$both" >/dev/null
cmake --install "$build/library-static" --prefix "$static" >/dev/null

export PKG_CONFIG_PATH="$both/lib/pkgconfig"
version=$(pkg-config --modversion vantrel_cpp)
libdir=$(pkg-config --variable=libdir vantrel_cpp)
[ "$libdir" = "$both/lib" ] || fail "pkg-config libdir is $libdir"

# The shared library: real file, SONAME and the two links to it.
lib="$both/lib/libvantrel_cpp.so"
if [ ! -f "$lib.$version" ] || [ -L "$lib.$version" ]; then
  fail "no file $lib.$version"
fi
[ "$(readlink "$lib.${version%%.*}")" = "libvantrel_cpp.so.$version" ] ||
  fail "$lib.${version%%.*} does not link to libvantrel_cpp.so.$version"
[ "$(readlink "$lib")" = "libvantrel_cpp.so.${version%%.*}" ] ||
  fail "$lib does not link to libvantrel_cpp.so.${version%%.*}"
soname=$(readelf -d "$lib.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libvantrel_cpp.so.1" ] || fail "SONAME is '$soname'"
[ ! -e "$static/lib/libvantrel_cpp.so" ] || fail "$static holds a shared library"

# shellcheck source=scripts/lib/run-consumer.sh
source "$VANTREL_CPP_ROOT/scripts/lib/run-consumer.sh"

bin="$build/bin"
rm -rf "$bin" "$build/find-package" "$build/find-package-c" "$build/embedded"
mkdir -p "$bin"

declare -A c_compiler=([gcc]=cc [clang]=clang)
declare -A cxx_compiler=([gcc]=c++ [clang]=clang++)

# --- find_package ---------------------------------------------------------
# Each row: its name, the prefix, the library it must load, then the
# consumer's cache settings.
find_package_rows=(
  "shared|$both|$both/lib|-DEXPECTED_TYPE=shared"
  "component-static|$both|static|-DFIND_COMPONENTS=static -DEXPECTED_TYPE=static"
  "use-static|$both|static|-DVANTREL_CPP_USE_STATIC=ON -DEXPECTED_TYPE=static"
)
for compiler in gcc clang; do
  for row in "${find_package_rows[@]}"; do
    IFS='|' read -r name prefix loads settings <<<"$row"
    dir="$build/find-package/$compiler-$name"
    # shellcheck disable=SC2086 # settings is a list of words
    cmake -S "$consumers/find-package" -B "$dir" \
      -DCMAKE_CXX_COMPILER="${cxx_compiler[$compiler]}" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release $settings \
      >/dev/null
    cmake --build "$dir" >/dev/null
    run "find_package $name ($compiler)" find-package \
      "$dir/find_package_consumer" "$loads"
  done

  dir="$build/find-package-c/$compiler"
  cmake -S "$consumers/find-package-c" -B "$dir" \
    -DCMAKE_C_COMPILER="${c_compiler[$compiler]}" \
    -DCMAKE_PREFIX_PATH="$static" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$dir" >/dev/null
  run "find_package C static ($compiler)" c "$dir/c_consumer" static
done

# --- pkg-config -----------------------------------------------------------
# The C++ client states its own standard: pkg-config gives none.  The shared
# library is found in the prefix that holds both, where -lvantrel_cpp picks
# it over the archive; --static must bring the C++ runtime for the archive.
flags=(-Wall -Wextra -Wpedantic -Werror "-DEXPECTED_VERSION=\"$version\"")
shared_flags=$(pkg-config --cflags --libs vantrel_cpp)
static_flags=$(PKG_CONFIG_PATH="$static/lib/pkgconfig" \
  pkg-config --static --cflags --libs vantrel_cpp)
read -ra shared_libs <<<"$shared_flags"
read -ra static_libs <<<"$static_flags"
shared_libs+=("-Wl,-rpath,$libdir")
for compiler in gcc clang; do
  for type in shared static; do
    if [ "$type" = shared ]; then
      libs=("${shared_libs[@]}") loads="$libdir"
    else
      libs=("${static_libs[@]}") loads=static
    fi
    out="$bin/pkg-config-$compiler-$type"
    "${cxx_compiler[$compiler]}" -std=c++17 "${flags[@]}" \
      "$consumers/pkg-config/consumer.cpp" -o "$out-cpp" "${libs[@]}"
    run "pkg-config C++17 $type ($compiler)" pkg-config "$out-cpp" "$loads"
    "${c_compiler[$compiler]}" -std=c11 "${flags[@]}" \
      "$consumers/c/consumer.c" -o "$out-c" "${libs[@]}"
    run "pkg-config C11 $type ($compiler)" c "$out-c" "$loads"
  done
done

# --- Embedding ------------------------------------------------------------
# embed NAME ARGS...: configures tests/consumers/embedded in
# build/consumers/embedded/NAME with an empty build type, and builds it.  The
# project itself fails if embedding changed its cache or its build type, or
# if the library's build type reached its own targets; the environment's
# compiler flags are left out, since they would reach those targets too.
embed() {
  local dir="$build/embedded/$1"
  env -u CFLAGS -u CXXFLAGS -u CPPFLAGS cmake -S "$consumers/embedded" \
    -B "$dir" -DCMAKE_BUILD_TYPE= -DEMBED_SOURCE_DIR="$PWD" "${@:2}" \
    >/dev/null
  grep -qx "CMAKE_BUILD_TYPE:STRING=" "$dir/CMakeCache.txt" ||
    fail "the build type of the parent $1 is no longer empty"
  cmake --build "$dir" -j "$VANTREL_CPP_JOBS" >/dev/null
}

# The parent builds shared libraries of its own but the library static, by
# VANTREL_CPP_SHARED: its shared words library must hold the archive's code
# without exporting the library's functions (the header's inline variable is
# words' own).
embed add-subdirectory -DEMBED_WITH=add_subdirectory \
  -DBUILD_SHARED_LIBS=ON -DVANTREL_CPP_SHARED=OFF \
  -DCMAKE_CXX_COMPILER=clang++
dir="$build/embedded/add-subdirectory"
exported=$(nm -D --defined-only "$dir/libwords.so" | awk '$2 == "T" && /vantrel/')
[ -z "$exported" ] || fail "the parent's libwords.so exports $exported"
run "add_subdirectory parent (clang)" embedded "$dir/embedded_program" static

# This parent installs its program with the shared library it builds; the
# program's RPATH, $ORIGIN/../LIBDIR, finds the library in the installed tree.
# Its prefix is /usr, where the library's own packaging (CPack) would add
# entries to the parent's cache if an embedded library set it up.
embed fetch-content -DEMBED_WITH=FetchContent -DEMBED_INSTALL=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_COMPILER=c++
dir="$build/embedded/fetch-content"
cmake --install "$dir" --prefix "$scratch/parent" >/dev/null
parent_libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$dir/CMakeCache.txt")
run "installed FetchContent parent (gcc)" embedded \
  "$scratch/parent/bin/embedded_program" "$scratch/parent/$parent_libdir"

# --- Hardening ------------------------------------------------------------
# hardening-check exits non-zero when an item it checks says "no".
# Control-flow protection is left out here and proved below.
if ! report=$(hardening-check --nocfprotection "$lib.$version"); then
  echo "$report" >&2
  fail "the installed shared library is not hardened"
fi

# A shared object carries the IBT and SHSTK properties only if every object
# linked into it does, and Debian 12's crti.o and crtn.o carry neither, so the
# installed library cannot show them.  Its own code can: the library's real
# link, read from the build tree, is replayed into a scratch file with only
# the compiler's crtbeginS.o and crtendS.o (which have both) as start files,
# and with the linker failing on any input that lacks them.  The code is
# generated at that link (LTO), so the result is what the library's own flags
# give; hardening-check must then pass in full, control flow included.  The
# archive's objects are plain object code and are linked the same way, with
# the relocation flags a hardened link adds.
link_dir="$build/library"
link_line=$(head -n 1 "$link_dir/CMakeFiles/vantrel_cpp.dir/link.txt")
relink=${link_line/ -o libvantrel_cpp.so.$version / -o $scratch/relinked.so }
[ "$relink" != "$link_line" ] ||
  fail "no '-o libvantrel_cpp.so.$version' in the library's link line"
linker=${link_line%% *}
own_start_files="-nostartfiles $("$linker" -print-file-name=crtbeginS.o) \
$("$linker" -print-file-name=crtendS.o) -Wl,-z,cet-report=error"
(cd "$link_dir" && sh -c "$relink $own_start_files") ||
  fail "the library's link without glibc's start files failed (above)"
# shellcheck disable=SC2086 # own_start_files is a list of words
"$linker" -shared $own_start_files -Wl,-z,relro,-z,now -o "$scratch/archive.so" \
  -Wl,--whole-archive "$static/lib/libvantrel_cpp.a" -Wl,--no-whole-archive ||
  fail "the archive's link without glibc's start files failed (above)"
for object in "$scratch/relinked.so" "$scratch/archive.so"; do
  if ! report=$(hardening-check "$object"); then
    echo "$report" >&2
    fail "the library's own code is not hardened in full"
  fi
done

echo "consumers: find_package, CMake C, pkg-config C++17 and C11 clients" \
  "(shared and static, gcc and clang), add_subdirectory and FetchContent" \
  "parents and hardening of $version passed"
