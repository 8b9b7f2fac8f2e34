/*
 * Replaces the global operator new and delete so that tests can count heap allocations and make a
 * chosen one fail. The new forms go through allocate and the delete forms through release, which
 * share process-wide atomic counters, so other threads' allocations count too. A fail_at object
 * arms the countdown for its own lifetime, and each_failure uses it to fail a call's first
 * allocation, then its second, until the call completes.
 */
#include "alloc_fixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> live_count{0};
std::atomic<long> made_count{0};
// Allocations left before the armed failure; 0 means none is armed.
std::atomic<long> countdown{0};
std::atomic<bool> fired_flag{false};

// A failed exchange reloads left, so concurrent allocations each take a different step. With
// countdown 2, the first allocation lowers it to 1 and succeeds, the second reaches 0 and fails,
// and later ones succeed.
bool should_fail() {
  long left = countdown.load(std::memory_order_relaxed);
  while (left > 0) {
    if (countdown.compare_exchange_weak(left, left - 1)) {
      if (left == 1) {
        fired_flag = true;
        return true;
      }
      return false;
    }
  }
  return false;
}

void *allocate(std::size_t n, std::size_t alignment) {
  if (should_fail())
    return nullptr;
  // malloc(0) may return null, which would look like a failure.
  if (n == 0)
    n = 1;
  // aligned_alloc gets a size rounded up to a multiple of the alignment: 40 bytes at alignment 32
  // become 64.
  void *p = alignment <= alignof(std::max_align_t)
                ? std::malloc(n)
                : std::aligned_alloc(alignment, (n + alignment - 1) /
                                                    alignment * alignment);
  if (p != nullptr) {
    ++live_count;
    ++made_count;
  }
  return p;
}

void *allocate_or_throw(std::size_t n, std::size_t alignment) {
  void *p = allocate(n, alignment);
  if (p == nullptr)
    throw std::bad_alloc();
  return p;
}

void release(void *p) {
  // Deleting null is legal and must not lower the live count.
  if (p == nullptr)
    return;
  --live_count;
  std::free(p);
}

constexpr std::size_t plain = alignof(std::max_align_t);

} // namespace

namespace alloc_fixture {

long live() { return live_count.load(); }
long made() { return made_count.load(); }

fail_at::fail_at(long k) {
  fired_flag = false;
  countdown = k;
}
fail_at::~fail_at() { countdown = 0; }
bool fail_at::fired() const { return fired_flag.load(); }

// Frees inside call don't reduce the result, since made_count only grows.
long count(const std::function<void()> &call) {
  const long before = made();
  call();
  return made() - before;
}

long each_failure(const std::function<void()> &call,
                  const std::function<void(long k)> &after_failure) {
  // A call making 3 allocations fails for k = 1 to 3, completes at 4 and returns 3. Unwinding
  // destroys failure first, so after_failure runs disarmed.
  for (long k = 1;; ++k) {
    try {
      fail_at failure(k);
      call();
      return k - 1;
    } catch (const std::bad_alloc &) {
      after_failure(k);
    }
  }
}

} // namespace alloc_fixture

void *operator new(std::size_t n) { return allocate_or_throw(n, plain); }
void *operator new[](std::size_t n) { return allocate_or_throw(n, plain); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
  return allocate(n, plain);
}
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
  return allocate(n, plain);
}
void *operator new(std::size_t n, std::align_val_t a) {
  return allocate_or_throw(n, static_cast<std::size_t>(a));
}
void *operator new[](std::size_t n, std::align_val_t a) {
  return allocate_or_throw(n, static_cast<std::size_t>(a));
}
void *operator new(std::size_t n, std::align_val_t a,
                   const std::nothrow_t &) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}
void *operator new[](std::size_t n, std::align_val_t a,
                     const std::nothrow_t &) noexcept {
  return allocate(n, static_cast<std::size_t>(a));
}

void operator delete(void *p) noexcept { release(p); }
void operator delete[](void *p) noexcept { release(p); }
void operator delete(void *p, std::size_t) noexcept { release(p); }
void operator delete[](void *p, std::size_t) noexcept { release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { release(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { release(p); }
void operator delete(void *p, std::align_val_t) noexcept { release(p); }
void operator delete[](void *p, std::align_val_t) noexcept { release(p); }
void operator delete(void *p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
