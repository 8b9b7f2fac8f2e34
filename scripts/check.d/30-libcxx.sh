# clang with libc++ instead of libstdc++: the library must give the same
# texts and results with either standard library, so the whole suite runs
# again.  GoogleTest is built from its sources with the same flags, since the
# packaged one links libstdc++.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
build=build/libcxx
link="-stdlib=libc++"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="-stdlib=libc++" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" \
  -DCMAKE_MODULE_LINKER_FLAGS="$link" \
  -DVANTREL_CPP_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j "$VANTREL_CPP_JOBS"

# Both the library and the tests must use libc++ alone: one libstdc++ object
# in the process would mean two std::string types.
for binary in "$build/libvantrel_cpp.so" "$build/tests/test_lifetime"; do
  needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  loaded=$(ldd "$binary")
  if ! grep -qx 'libc++.so.1' <<<"$needed" || grep -q 'libstdc++' <<<"$loaded"; then
    echo "libcxx: $binary does not link libc++ alone:" >&2
    echo "$loaded" >&2
    exit 1
  fi
done

ctest --test-dir "$build" --output-on-failure -j "$VANTREL_CPP_JOBS"
