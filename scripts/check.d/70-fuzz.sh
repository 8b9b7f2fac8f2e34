# The differential fuzz target (fuzz/), in two builds: the library's sources
# compiled into the target (RelWithDebInfo, under AddressSanitizer and
# UndefinedBehaviorSanitizer), and the shared library as it ships (Release,
# link-time optimisation, the export map; instrumented in place).  Each
# replays the committed corpus, then fuzzes for half of
# VANTREL_CPP_FUZZ_SECONDS (default 120, build time not included) on a
# scratch copy of it.  Any difference from libstdc++'s std::string, sanitizer
# report or leak fails the run and leaves the reproducer in that build's
# directory (replay it with VANTREL_CPP_FUZZ_TRACE=1 to see every
# operation).  One process each: libFuzzer's fork mode gains little on few
# cores.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
root="${VANTREL_CPP_BUILD_ROOT:-build}"
seconds="${VANTREL_CPP_FUZZ_SECONDS:-120}"
common=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  -DVANTREL_CPP_FUZZ=ON -DVANTREL_CPP_TEST=OFF -DVANTREL_CPP_EXAMPLES=OFF
  -DVANTREL_CPP_INSTALL=OFF)
cmake -S . -B "$root/fuzz" "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_CPP_LTO=OFF -DVANTREL_CPP_FUZZ_SHIPPED=OFF >/dev/null
cmake -S . -B "$root/fuzz-shipped" "${common[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DVANTREL_CPP_SHARED=ON -DVANTREL_CPP_LTO=ON -DVANTREL_CPP_HARDEN=ON \
  -DVANTREL_CPP_FUZZ_SHIPPED=ON >/dev/null
for dir in "$root/fuzz" "$root/fuzz-shipped"; do
  cmake --build "$dir" -j "$VANTREL_CPP_JOBS" --target vantrel_cpp_fuzz
done
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS="print_stacktrace=1"

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# fuzz NAME DIR SECONDS
fuzz() {
  local name=$1 dir=$2 time=$3
  local fuzzer="$PWD/$dir/fuzz/vantrel_cpp_fuzz"
  "$fuzzer" -artifact_prefix="$dir/" fuzz/corpus/* 2>"$dir/replay.log" ||
    { cat "$dir/replay.log"; exit 1; }
  rm -rf "$work/$name" && mkdir "$work/$name" && cp fuzz/corpus/* "$work/$name/"
  if ! "$fuzzer" -max_total_time="$time" -max_len=1500 -print_final_stats=1 \
    -artifact_prefix="$dir/" "$work/$name" 2>"$dir/fuzz.log"; then
    tail -n 60 "$dir/fuzz.log"
    exit 1
  fi
  local runs start end
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/fuzz.log")
  start=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$dir/fuzz.log")
  end=$(sed -n 's/.*DONE *cov: \([0-9]*\).*/\1/p' "$dir/fuzz.log")
  echo "fuzz ($name): the $(ls fuzz/corpus | wc -l) corpus inputs replay" \
    "cleanly; $runs executions in $time s, cov $start at the start and" \
    "$end at the end, no difference from std::string"
}
fuzz sources "$root/fuzz" $((seconds / 2))
fuzz shipped "$root/fuzz-shipped" $((seconds - seconds / 2))
