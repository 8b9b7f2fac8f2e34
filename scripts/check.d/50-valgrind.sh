# The whole suite once under valgrind's memcheck: any memory error or leak
# of any kind fails its test and the run.  It reuses the release build (made
# here if the release step has not run).  Excluded by label: "huge" (strings
# of several GiB) and "nomemcheck" (tests that run tools, not our code).
#
# The test binaries replace the global operator new with the allocation
# fixture; nouserintercepts keeps valgrind from replacing it back, so the
# allocation-failure tests really inject their failures under memcheck.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
dir="${VANTREL_CPP_BUILD_ROOT:-build}/release"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$VANTREL_CPP_JOBS"
options="--leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all"
options+=" --error-exitcode=1 --soname-synonyms=somalloc=nouserintercepts"
options+=" --track-origins=yes"
ctest --test-dir "$dir" -T memcheck -LE 'huge|nomemcheck' \
  --overwrite MemoryCheckCommand="$(command -v valgrind)" \
  --overwrite MemoryCheckCommandOptions="$options" \
  --output-on-failure -j "$VANTREL_CPP_JOBS"
# The searches once more with their vector code turned off.
VANTREL_CPP_NO_VECTOR=1 ctest --test-dir "$dir" -T memcheck -R '^Search\.' \
  --overwrite MemoryCheckCommand="$(command -v valgrind)" \
  --overwrite MemoryCheckCommandOptions="$options" \
  --output-on-failure -j "$VANTREL_CPP_JOBS"
