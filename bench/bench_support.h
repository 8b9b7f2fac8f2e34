// What every benchmark of the suite shares: the heap-allocation count, the
// result check that runs before timing, the registration under the names the
// report reads, and the inputs.
//
// A benchmark is named CASE/IMPL/SIZE, where IMPL is one of
//   std       std::string used directly, the limit
//   std_heap  std::string made with new, as a one-word handle must hold it
//   pkg       the package vantrel::cpp::strings
//   c         the C functions called directly
//   c_try     their twins vantrel_cpp_try_*, in the cases named twin_*
//   glib      GLib's GString
//   libc      glibc's memmem, strcspn or strspn
// and SIZE is the size of the string worked on.  Each reports the counters
// `allocs` (heap allocations per iteration, operator new and malloc alike)
// and `calls` (library calls per iteration, for the per-call overhead).
#ifndef VANTREL_CPP_BENCH_SUPPORT_H
#define VANTREL_CPP_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace bench {

// Heap allocations made by this thread so far.
std::size_t allocations();

// Stops the run: a benchmark that gives a wrong result measures nothing.
[[noreturn]] void fail(const std::string &name, const std::string &what);

// Checks a result against the one std::string's member gives.
template <typename T>
void expect(const std::string &name, const T &got, const T &want) {
  if (!(got == want))
    fail(name, "result differs from std::string's");
}

// Makes the compiler assume that value may have changed, so that what is
// read from it is read afresh.  It goes through memory only: the
// register-or-memory form of benchmark::DoNotOptimize on a variable can be
// compiled by GCC to read the variable back from a slot never written, which
// turned handles into stray addresses.
template <typename T> inline void clobber(T &value) {
  asm volatile("" : "+m"(value) : : "memory");
}

// The sizes every case is swept over, and the set searches' extra one.
inline constexpr std::size_t sizes[] = {16, 1024, 65536};
inline constexpr std::size_t set_search_sizes[] = {16, 1024, 4096, 65536};

// Counts the allocations of the timed loop and records both counters.
class allocation_count {
public:
  explicit allocation_count(benchmark::State &state, int calls)
      : state_(state), calls_(calls), start_(allocations()) {}
  ~allocation_count() {
    state_.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations() - start_),
                           benchmark::Counter::kAvgIterations);
    state_.counters["calls"] = calls_;
  }
  allocation_count(const allocation_count &) = delete;
  allocation_count &operator=(const allocation_count &) = delete;

private:
  benchmark::State &state_;
  int calls_;
  std::size_t start_;
};

// Registers body under CASE/IMPL/SIZE; body receives the state and the full
// name (for its check).
using body_fn = std::function<void(benchmark::State &, const std::string &)>;
void add(const std::string &case_name, const char *impl, std::size_t size,
         body_fn body);

// Deterministic text of n characters drawn from alphabet.
std::string text(std::size_t n, std::string_view alphabet, unsigned seed = 1);

// The alphabet of the plain texts: lower-case letters.
inline constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";

} // namespace bench

#endif // VANTREL_CPP_BENCH_SUPPORT_H
