# Release build with the system compiler and libstdc++; the whole suite.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$VANTREL_CPP_JOBS"
ctest --test-dir build/release --output-on-failure -j "$VANTREL_CPP_JOBS"
