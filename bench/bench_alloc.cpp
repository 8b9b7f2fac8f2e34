#include <cstddef>
#include <new>

// The counting allocation functions, in a shared library of their own that
// the benchmark binary loads first.  operator new is replaced, so every
// std::string allocation counts, the library's included; GString allocates
// with malloc, so malloc, calloc and realloc are replaced too.  All of them
// forward to glibc's own allocator, which therefore still owns every block,
// whichever function releases it.  Being in a shared library, they are
// reached through the same kind of call from the benchmark binary as from
// libvantrel_cpp, as libstdc++'s would be: neither side gets a cheaper call
// into the allocator.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);
}

namespace {
[[gnu::tls_model("initial-exec")]] thread_local std::size_t allocation_counter =
    0;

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

// Heap allocations made by this thread so far (declared in bench_support.h).
namespace bench {
std::size_t allocations() { return allocation_counter; }
} // namespace bench
