# The tree is formatted (scripts/format applies it), and the library and the
# example pass clang-tidy (.clang-tidy) and cppcheck.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"

git ls-files -z '*.c' '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
echo "format: clean"

cmake -S . -B build/lint -DCMAKE_BUILD_TYPE=Release -DVANTREL_CPP_TEST=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
sources=(shim/vantrel-cpp.cpp shim/search.cpp strings/vantrel-cpp-strings.cpp examples/example.cpp)
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 1 -P "$VANTREL_CPP_JOBS" clang-tidy -p build/lint --quiet 2>/dev/null
echo "clang-tidy: clean"

cppcheck --enable=warning,performance,portability --std=c++17 --error-exitcode=1 \
  --inline-suppr --quiet -I shim -I strings shim strings examples
echo "cppcheck: clean"
