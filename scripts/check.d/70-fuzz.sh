# The differential fuzz target (fuzz/), built with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer: the seed corpus is replayed, then the fuzzer
# runs for a bounded time (VANTREL_CPP_FUZZ_SECONDS, default 120) on a scratch
# copy of the corpus.  Any mismatch with the model, sanitizer report or leak
# fails the run and leaves the reproducer in the build directory (replay it
# with VANTREL_CPP_FUZZ_TRACE=1 to see every operation).  One process: the
# target is fast enough that libFuzzer's fork mode gains little on few cores.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
dir="${VANTREL_CPP_BUILD_ROOT:-build}/fuzz"
seconds="${VANTREL_CPP_FUZZ_SECONDS:-120}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTREL_CPP_FUZZ=ON -DVANTREL_CPP_TEST=OFF -DVANTREL_CPP_EXAMPLES=OFF \
  -DVANTREL_CPP_LTO=OFF >/dev/null
cmake --build "$dir" -j "$VANTREL_CPP_JOBS" --target vantrel_cpp_fuzz
fuzzer="$PWD/$dir/fuzz/vantrel_cpp_fuzz"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1"

"$fuzzer" -artifact_prefix="$dir/" fuzz/corpus/* 2>"$dir/replay.log" ||
  { cat "$dir/replay.log"; exit 1; }
echo "fuzz: the $(ls fuzz/corpus | wc -l) seeds replay cleanly"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work/"
if ! "$fuzzer" -max_total_time="$seconds" -max_len=1500 -print_final_stats=1 \
  -artifact_prefix="$dir/" "$work" 2>"$dir/fuzz.log"; then
  tail -n 60 "$dir/fuzz.log"
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz.log")
echo "fuzz: $runs executions in $seconds s, no difference from the model"
