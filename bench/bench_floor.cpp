// The floor under every call into a shared library on this machine: one
// exported function that only returns a value (as every call-bound function
// does), in a library of its own built with the library's flags (hidden
// symbols, the same hardening), so that calling it costs what reaching any
// of the library's functions costs and nothing more.
#include "bench_floor.h"

extern "C" VANTREL_CPP_BENCH_FLOOR_API int vantrel_cpp_bench_empty_call() {
  return 0;
}
