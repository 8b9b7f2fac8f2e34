# The benchmarks build and run: one short pass of every benchmark, so each
# one's check of its result against std::string runs, then the library's
# searches again on their plain code (VANTREL_CPP_NO_VECTOR=1), and the
# report and the plot are made from the first pass.  Figures are not judged here;
# scripts/bench-report measures them.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
build=${VANTREL_CPP_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_CPP_BENCH=ON \
  -DVANTREL_CPP_TEST=OFF -DVANTREL_CPP_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j "$VANTREL_CPP_JOBS" --target vantrel_cpp_bench
out=$build/bench-smoke
mkdir -p "$out"
bench=$build/bench/vantrel_cpp_bench
env -u VANTREL_CPP_NO_VECTOR "$bench" --benchmark_min_time=0.0001 \
  --benchmark_out="$out/run.json" --benchmark_out_format=json >/dev/null
VANTREL_CPP_NO_VECTOR=1 "$bench" --benchmark_min_time=0.0001 \
  --benchmark_filter='find.*/(c|pkg)/' >/dev/null
python3 bench/report.py "$out/run.json" "$out/table.txt" "$out/ratios.dat" \
  "$out/ratios.titles" "smoke" >/dev/null
if command -v gnuplot >/dev/null; then
  gnuplot -e "data='$out/ratios.dat'; titles='$(cat "$out/ratios.titles")'; label='smoke'; png='$out/ratios.png'" \
    bench/ratios.gp
fi
echo "bench smoke: $("$bench" --benchmark_list_tests | wc -l) benchmarks ran," \
  "the searches on both code paths"
