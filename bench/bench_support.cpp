#include "bench_support.h"

#include <new>

// The counting allocation functions.  operator new is replaced, so every
// std::string allocation counts, the library's included (the library leaves
// operator new to the executable).  GString allocates with malloc, so malloc,
// calloc and realloc are replaced too; all of them forward to glibc's own
// allocator, which therefore still owns every block, whichever function
// releases it.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);
}

namespace {
thread_local std::size_t allocation_counter = 0;

void *allocate(std::size_t n) {
  ++allocation_counter;
  void *p = __libc_malloc(n == 0 ? 1 : n);
  if (p == nullptr)
    throw std::bad_alloc();
  return p;
}
} // namespace

extern "C" {
void *malloc(std::size_t n) {
  ++allocation_counter;
  return __libc_malloc(n);
}
void *calloc(std::size_t count, std::size_t n) {
  ++allocation_counter;
  return __libc_calloc(count, n);
}
void *realloc(void *p, std::size_t n) {
  ++allocation_counter;
  return __libc_realloc(p, n);
}
void free(void *p) { __libc_free(p); }
}

void *operator new(std::size_t n) { return allocate(n); }
void *operator new[](std::size_t n) { return allocate(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  ++allocation_counter;
  return __libc_malloc(n == 0 ? 1 : n);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  ++allocation_counter;
  return __libc_malloc(n == 0 ? 1 : n);
}
void operator delete(void *p) noexcept { __libc_free(p); }
void operator delete[](void *p) noexcept { __libc_free(p); }
void operator delete(void *p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void *p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept {
  __libc_free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
  __libc_free(p);
}

namespace bench {

std::size_t allocations() { return allocation_counter; }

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
