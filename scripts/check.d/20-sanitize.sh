# AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite; any
# report fails the run.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_CPP_LTO=OFF -DVANTREL_CPP_BINDINGS_TEST=OFF -DVANTREL_CPP_HARDEN=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/sanitize -j "$VANTREL_CPP_JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$VANTREL_CPP_JOBS"
# The searches once more with their vector code turned off.
VANTREL_CPP_NO_VECTOR=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$VANTREL_CPP_JOBS" \
  -R '^Search\.'
# And with each way of scanning a long string backwards for one character.
for scan in loop memrchr; do
  VANTREL_CPP_LONG_SCAN=$scan ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$VANTREL_CPP_JOBS" \
    -R '^Search\.'
done
