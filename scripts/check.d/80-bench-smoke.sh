# The benchmarks build and run: one short pass of every benchmark, so each
# one's check of its result against std::string runs.  Figures are not
# judged here; scripts/bench-report measures them.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
build=${VANTREL_CPP_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_CPP_BENCH=ON \
  -DVANTREL_CPP_TEST=OFF -DVANTREL_CPP_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j "$VANTREL_CPP_JOBS" --target vantrel_cpp_bench
"$build/bench/vantrel_cpp_bench" --benchmark_min_time=0.001 >/dev/null
echo "bench smoke: $("$build/bench/vantrel_cpp_bench" --benchmark_list_tests | wc -l) benchmarks ran"
