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
//   empty     the empty exported call of the floor library (call_floor)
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
#include <type_traits>
#include <utility>
#include <vector>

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

// The sizes the cases outside the searches are swept over.
inline constexpr std::size_t sizes[] = {16, 1024, 65536};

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

// English text: the licence texts Debian installs on every system, each
// file once, concatenated; empty, after a note on stderr, where the folder
// is missing, and the cases that need it are then not registered.
const std::string &licence_text();

// n characters of the licence text from offset on, the text repeated as
// often as n asks.
std::string english(std::size_t n, std::size_t offset);

// s backwards: the input of a backward search that does a forward one's work.
std::string mirrored(std::string s);

// How many inputs take turns in a search case, one per iteration, so that no
// branch is learnt across iterations.  From 64 KiB a search that reads the
// whole input runs far longer than any history a predictor keeps, and fewer
// inputs keep memory in bounds.  The 64 KiB inputs of a case take 512 KiB
// together, which a core's second-level cache holds: sixteen of them took
// 1 MiB, all of such a cache, so how each copy of the texts fell in it
// decided the rows (memchr over 64 KiB took 2.1 to 2.3 us on the same input
// class in different rows, and 1.4 to 1.6 us with eight).
inline std::size_t variants(std::size_t n) {
  return n < 65536 ? 16 : n == 65536 ? 8 : n <= (1u << 20) ? 4 : 2;
}

// An implementation's string holding t, and its release; std::string and
// glibc's searches work on t itself.
template <typename Api> typename Api::string make_string(const std::string &t) {
  if constexpr (std::is_same_v<typename Api::string, std::string>)
    return t;
  else
    return Api::make(t);
}

template <typename Api> void release_string(typename Api::string &s) {
  if constexpr (!std::is_same_v<typename Api::string, std::string>)
    Api::release(s);
}

// Times op on the strings made from texts, one after another, after checking
// that op gives want[k] on texts[k].  The number of texts is a power of two.
template <typename Api, typename Op>
void in_turn(benchmark::State &state, const std::string &name,
             const std::vector<std::string> &texts,
             const std::vector<std::size_t> &want, Op op) {
  std::vector<typename Api::string> s;
  for (const std::string &t : texts)
    s.push_back(make_string<Api>(t));
  for (std::size_t k = 0; k < s.size(); ++k)
    expect(name, op(s[k]), want[k]);
  {
    allocation_count count(state, Api::calls);
    const std::size_t mask = s.size() - 1;
    std::size_t k = 0;
    for (auto _ : state) {
      clobber(s[k]);
      benchmark::DoNotOptimize(op(s[k]));
      k = (k + 1) & mask;
    }
  }
  for (auto &one : s)
    release_string<Api>(one);
}

} // namespace bench

#endif // VANTREL_CPP_BENCH_SUPPORT_H
