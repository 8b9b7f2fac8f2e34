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
# The same run given twice, as two passes, must be judged as the one run:
# the same figures and verdicts, every missed row missed in both passes and
# no other row in either.
python3 bench/report.py "$out/run.json" "$out/run.json" "$out/table2.txt" \
  "$out/ratios2.dat" "$out/ratios2.titles" "smoke" >/dev/null
python3 - "$out/table.txt" "$out/table2.txt" <<'PY'
import re
import sys
one, two = (open(path).read().splitlines() for path in sys.argv[1:3])
missed = re.compile(r".*\w\((pkg|c)\)$")
bad = [b for a, b in zip(one, two) if not a.startswith("#")
       and b != (a + " 2/2" if missed.match(a) else a)]
if len(one) != len(two) or bad:
    sys.exit("two identical passes judged unlike the one run:\n"
             + "\n".join(bad[:5]))
PY
if command -v gnuplot >/dev/null; then
  gnuplot -e "data='$out/ratios.dat'; titles='$(cat "$out/ratios.titles")'; label='smoke'; png='$out/ratios.png'" \
    bench/ratios.gp
fi
echo "bench smoke: $("$bench" --benchmark_list_tests | wc -l) benchmarks ran," \
  "the searches on both code paths"
