# Release build with the system compiler and libstdc++; the whole suite.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$VANTREL_CPP_JOBS"
ctest --test-dir build/release --output-on-failure -j "$VANTREL_CPP_JOBS"
# The searches once more with each way of scanning a long string backwards
# for one character, whichever the processor takes by itself.
for scan in loop memrchr; do
  VANTREL_CPP_LONG_SCAN=$scan ctest --test-dir build/release \
    --output-on-failure -j "$VANTREL_CPP_JOBS" -R '^Search\.'
done
