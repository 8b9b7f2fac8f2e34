#include "bench_support.h"

namespace bench {

void fail(const std::string &name, const std::string &what) {
  std::fprintf(stderr, "benchmark %s: %s\n", name.c_str(), what.c_str());
  std::abort();
}

void add(const std::string &case_name, const char *impl, std::size_t size,
         body_fn body) {
  std::string name = case_name + "/" + impl + "/" + std::to_string(size);
  benchmark::RegisterBenchmark(
      name.c_str(), [body = std::move(body), name](benchmark::State &state) {
        body(state, name);
      });
}

std::string text(std::size_t n, std::string_view alphabet, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed * 2654435761u + 12345u;
  for (char &c : s) {
    x = x * 1103515245u + 12345u;
    c = alphabet[(x >> 16) % alphabet.size()];
  }
  return s;
}

} // namespace bench
