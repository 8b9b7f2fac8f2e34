# Builds the Debian packages libvantrel-cpp1 and libvantrel-cpp-dev with
# CPack from a shared and a static Release build, checks what each holds and
# declares, runs lintian on them (any error fails), installs them, builds the
# installed-library clients against the system copy alone (find_package for
# the shared and the static library, pkg-config for C++17 and C11), and
# purges the packages again, also when something fails, checking that
# nothing of theirs is left.  Installing needs root, or sudo.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
root=$PWD
build=build/debian
consumers=tests/consumers
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

fail() {
  echo "debian: $*" >&2
  exit 1
}

mkdir -p "$build"
# Two runs at once would install and purge each other's packages.
exec 9>"$build/lock"
flock -n 9 || fail "another run holds $build/lock"

version=$(sed -n 's/^#define VANTREL_CPP_VERSION_[A-Z]* \([0-9]*\)$/\1/p' \
  shim/vantrel-cpp.h | paste -sd.)
major=${version%%.*}
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
runtime=libvantrel-cpp$major
dev=libvantrel-cpp-dev
libdir=/usr/lib/$multiarch
# By its full name: a user's PATH, when the step runs through sudo, may lack
# /sbin.
ldconfig=/sbin/ldconfig

# --- Build ----------------------------------------------------------------
# build_tree DIR ARGS...: configures build/debian/DIR afresh, so that nothing
# cached by an earlier configuration reaches the packages, and builds it.
build_tree() {
  cmake --fresh -S . -B "$build/$1" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr -DVANTREL_CPP_TEST=OFF \
    -DVANTREL_CPP_EXAMPLES=OFF "${@:2}" >/dev/null
  cmake --build "$build/$1" -j "$VANTREL_CPP_JOBS" >/dev/null
}
build_tree static -DVANTREL_CPP_SHARED=OFF
build_tree shared -DVANTREL_CPP_SHARED=ON \
  -DVANTREL_CPP_PACKAGE_STATIC_BUILD="$root/$build/static"
rm -rf "$build/packages"
(cd "$build/shared" && cpack -G DEB -B "$root/$build/packages") >/dev/null
declare -A deb=(
  [$runtime]="$build/packages/${runtime}_${version}_$arch.deb"
  [$dev]="$build/packages/${dev}_${version}_$arch.deb"
)
for package in "$runtime" "$dev"; do
  [ -f "${deb[$package]}" ] || fail "cpack made no ${deb[$package]}"
done

# --- Contents -------------------------------------------------------------
# Every file and link each package holds, with its mode and owner; the
# directories are checked apart, for holding something.
regular="-rw-r--r-- root/root"
link="lrwxrwxrwx root/root"
cmakedir=.$libdir/cmake/vantrel_cpp
declare -A expected
expected[$runtime]="\
$regular .$libdir/libvantrel_cpp.so.$version
$link .$libdir/libvantrel_cpp.so.$major -> libvantrel_cpp.so.$version
$regular ./usr/share/doc/$runtime/changelog.gz
$regular ./usr/share/doc/$runtime/copyright"
expected[$dev]="\
$regular ./usr/include/vantrel-cpp.h
$regular ./usr/include/vantrel-cpp-strings.h
$regular .$libdir/libvantrel_cpp.a
$link .$libdir/libvantrel_cpp.so -> libvantrel_cpp.so.$major
$regular $cmakedir/vantrel_cppConfig.cmake
$regular $cmakedir/vantrel_cppConfigVersion.cmake
$regular $cmakedir/vantrel_cpp-shared-targets.cmake
$regular $cmakedir/vantrel_cpp-shared-targets-release.cmake
$regular $cmakedir/vantrel_cpp-static-targets.cmake
$regular $cmakedir/vantrel_cpp-static-targets-release.cmake
$regular .$libdir/pkgconfig/vantrel_cpp.pc
$regular ./usr/share/doc/$dev/changelog.gz
$regular ./usr/share/doc/$dev/copyright"

# The control fields and control files each package must have.
declare -A section=([$runtime]=libs [$dev]=libdevel)
declare -A control=(
  [$runtime]="md5sums postinst postrm shlibs triggers"
  [$dev]="md5sums"
)
# Every file and directory the packages install, for the checks on the system.
paths=()
dirs=()
for package in "$runtime" "$dev"; do
  file=${deb[$package]}
  listing=$(dpkg-deb -c "$file")
  held=$(awk '$1 !~ /^d/ { $3 = $4 = $5 = ""; print }' <<<"$listing" |
    tr -s ' ' | sort)
  if ! diff -u --label expected --label held \
    <(sort <<<"${expected[$package]}") - <<<"$held" >&2; then
    fail "$package holds other files than expected"
  fi
  while read -r dir; do
    grep -qF " $dir" <<<"$held" || fail "$package holds the empty $dir"
    dirs+=("${dir#.}")
  done < <(awk '$1 ~ /^d/ { print $6 }' <<<"$listing")
  while read -r _ _ path _; do paths+=("${path#.}"); done <<<"$held"

  [ "$(dpkg-deb -f "$file" Package)" = "$package" ] ||
    fail "$file is the package $(dpkg-deb -f "$file" Package)"
  [ "$(dpkg-deb -f "$file" Version)" = "$version" ] ||
    fail "$package has the version $(dpkg-deb -f "$file" Version)"
  [ "$(dpkg-deb -f "$file" Section)" = "${section[$package]}" ] ||
    fail "$package is in the section $(dpkg-deb -f "$file" Section)"
  [ -z "$(dpkg-deb -f "$file" Homepage)" ] || fail "$package names a homepage"
  members=$(dpkg-deb --ctrl-tarfile "$file" | tar -t |
    sed -n 's|^\./||p' | grep -vx 'control\|' | sort | paste -sd' ')
  [ "$members" = "${control[$package]}" ] ||
    fail "$package has the control files '$members', not '${control[$package]}'"
  top=$(dpkg-deb --fsys-tarfile "$file" |
    tar -xO "./usr/share/doc/$package/changelog.gz" | gzip -dc | head -n 1)
  [[ "$top" == "libvantrel-cpp ($version) "* ]] ||
    fail "$package's changelog begins with '$top', not version $version"
done

dev_depends=$(dpkg-deb -f "${deb[$dev]}" Depends)
[ "$dev_depends" = "$runtime (= $version)" ] ||
  fail "$dev depends on '$dev_depends', not '$runtime (= $version)'"
runtime_depends=$(dpkg-deb -f "${deb[$runtime]}" Depends)
for needed in libc6 libstdc++6; do
  [[ ", $runtime_depends" == *", $needed ("* ]] ||
    fail "$runtime depends on '$runtime_depends', without $needed"
done
shlibs=$(dpkg-deb -I "${deb[$runtime]}" shlibs)
[ "$shlibs" = "libvantrel_cpp $major $runtime (>= $version)" ] ||
  fail "$runtime's shlibs file is '$shlibs'"
triggers=$(dpkg-deb -I "${deb[$runtime]}" triggers)
[ "$triggers" = "activate-noawait ldconfig" ] ||
  fail "$runtime's triggers file is '$triggers'"

# --- lintian --------------------------------------------------------------
# Every tag is printed; an error fails the step.  What remains, and why:
# maintscript-calls-ldconfig (warning): CPack writes a postinst and postrm
# that call ldconfig, beside the package's ldconfig trigger; binary- and
# static-library-has-unneeded-sections .comment (info): CMake's strip keeps
# the compiler's .comment section and leaves the archive unstripped (it has
# no debug information); no-symbols-control-file (info): the shlibs file
# states the dependency.
echo "debian: lintian ${deb[*]}"
lintian --fail-on error --display-info "${deb[@]}" ||
  fail "lintian reports errors"

# --- Install --------------------------------------------------------------
# The step leaves the machine as it found it, so it will not replace a copy
# already there: neither the packages nor loose files where theirs go.
for package in "$runtime" "$dev"; do
  if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null |
    grep -qvx 'not-installed'; then
    fail "$package is installed already; purge it before this step"
  fi
done
for path in "${paths[@]}"; do
  if [ -e "$path" ] || [ -L "$path" ]; then fail "$path exists already"; fi
done
if found=$("$ldconfig" -p | grep libvantrel_cpp); then
  fail "the loader already finds a libvantrel_cpp: $found"
fi
# The packages' directories that are not on the system yet must go again.
new_dirs=()
for dir in "${dirs[@]}"; do
  [ -d "$dir" ] || new_dirs+=("$dir")
done

installed=no
purge() {
  local status=$?
  if [ "$installed" = yes ]; then
    $sudo dpkg --purge "$dev" "$runtime" >/dev/null || status=1
    for path in "${paths[@]}" "${new_dirs[@]}"; do
      if [ -e "$path" ] || [ -L "$path" ]; then
        echo "debian: $path is left after the purge" >&2
        status=1
      fi
    done
    if "$ldconfig" -p | grep -q libvantrel_cpp; then
      echo "debian: the loader still finds libvantrel_cpp after the purge" >&2
      status=1
    fi
  fi
  exit "$status"
}
trap purge EXIT
# A signal ends the step as a failure, after the purge.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
installed=yes
$sudo dpkg -i "${deb[$runtime]}" "${deb[$dev]}" >/dev/null

# --- Clients of the system copy -------------------------------------------
# Nothing points the clients anywhere: they find the library where the
# system looks by itself.
unset LD_LIBRARY_PATH PKG_CONFIG_PATH PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR
unset CMAKE_PREFIX_PATH vantrel_cpp_DIR

[ "$(pkg-config --modversion vantrel_cpp)" = "$version" ] ||
  fail "pkg-config finds version $(pkg-config --modversion vantrel_cpp)"
[ "$(pkg-config --variable=libdir vantrel_cpp)" = "$libdir" ] ||
  fail "pkg-config libdir is $(pkg-config --variable=libdir vantrel_cpp)"

# shellcheck source=scripts/lib/run-consumer.sh
source "$VANTREL_CPP_ROOT/scripts/lib/run-consumer.sh"

bin=$build/bin
rm -rf "$bin" "$build/find-package"
mkdir -p "$bin"

for type in shared static; do
  dir=$build/find-package/$type
  use_static=OFF
  [ "$type" = shared ] || use_static=ON
  cmake -S "$consumers/find-package" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_CPP_USE_STATIC=$use_static -DEXPECTED_TYPE=$type >/dev/null
  package_dir=$(sed -n 's/^vantrel_cpp_DIR:PATH=//p' "$dir/CMakeCache.txt")
  [ "$(realpath "$package_dir")" = "$(realpath "${cmakedir#.}")" ] ||
    fail "find_package found the package in $package_dir"
  cmake --build "$dir" >/dev/null
  loads=$libdir
  [ "$type" = shared ] || loads=static
  run "find_package $type" find-package "$dir/find_package_consumer" "$loads"
done

# The C++ client states its own standard: pkg-config gives none.
flags=(-Wall -Wextra -Wpedantic -Werror "-DEXPECTED_VERSION=\"$version\"")
read -ra libs <<<"$(pkg-config --cflags --libs vantrel_cpp)"
c++ -std=c++17 "${flags[@]}" "$consumers/pkg-config/consumer.cpp" \
  -o "$bin/pkg-config" "${libs[@]}"
run "pkg-config C++17" pkg-config "$bin/pkg-config" "$libdir"
cc -std=c11 "${flags[@]}" "$consumers/c/consumer.c" -o "$bin/c" "${libs[@]}"
run "pkg-config C11" c "$bin/c" "$libdir"

echo "debian: $runtime and $dev $version built, checked, installed, used" \
  "by the find_package (shared and static), C++17 and C11 clients, purged"
