# Installs a Release build into a fresh prefix and builds three clients
# against the installed files only: C++ through find_package, C++ through
# pkg-config, and C11 through pkg-config.  Each must print its expected output.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
build=build/consumers
consumers=tests/consumers
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake -S . -B "$build/library" -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_CPP_TEST=OFF -DVANTREL_CPP_EXAMPLES=OFF >/dev/null
cmake --build "$build/library" -j "$VANTREL_CPP_JOBS" >/dev/null
cmake --install "$build/library" --prefix "$prefix" >/dev/null

fail() {
  echo "consumers: $*" >&2
  exit 1
}

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
version=$(pkg-config --modversion vantrel_cpp)
libdir=$(pkg-config --variable=libdir vantrel_cpp)
[ "$libdir" = "$prefix/lib" ] || fail "pkg-config libdir is $libdir"

# The shared library: real file, SONAME and the two links to it.
lib="$prefix/lib/libvantrel_cpp.so"
if [ ! -f "$lib.$version" ] || [ -L "$lib.$version" ]; then
  fail "no file $lib.$version"
fi
[ "$(readlink "$lib.${version%%.*}")" = "libvantrel_cpp.so.$version" ] ||
  fail "$lib.${version%%.*} does not link to libvantrel_cpp.so.$version"
[ "$(readlink "$lib")" = "libvantrel_cpp.so.${version%%.*}" ] ||
  fail "$lib does not link to libvantrel_cpp.so.${version%%.*}"
soname=$(readelf -d "$lib.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libvantrel_cpp.so.1" ] || fail "SONAME is '$soname'"

# run NAME BINARY: the binary must load the installed library and print
# exactly tests/consumers/NAME/expected.txt.
run() {
  ldd "$2" | grep -q "libvantrel_cpp.so.1 => $prefix/lib/" ||
    fail "$1 does not load the installed library"
  if ! diff -u "$consumers/$1/expected.txt" <("$2") >&2; then
    fail "$1 printed other output"
  fi
}

bin="$build/bin"
rm -rf "$bin" "$build/find-package"
mkdir -p "$bin"

cmake -S "$consumers/find-package" -B "$build/find-package" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/find-package" >/dev/null
run find-package "$build/find-package/find_package_consumer"

# The C++ client states its own standard: pkg-config gives none.
flags=(-Wall -Wextra -Wpedantic -Werror "-DEXPECTED_VERSION=\"$version\"")
# shellcheck disable=SC2046 # pkg-config's output is a list of words
c++ -std=c++17 "${flags[@]}" "$consumers/pkg-config/consumer.cpp" \
  -o "$bin/pkg-config" $(pkg-config --cflags --libs vantrel_cpp) \
  -Wl,-rpath,"$libdir"
run pkg-config "$bin/pkg-config"

# shellcheck disable=SC2046
cc -std=c11 "${flags[@]}" "$consumers/c/consumer.c" \
  -o "$bin/c" $(pkg-config --cflags --libs vantrel_cpp) -Wl,-rpath,"$libdir"
run c "$bin/c"

echo "consumers: find_package, pkg-config C++ and C11 clients of $version passed"
