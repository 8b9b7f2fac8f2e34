// The allocation fixture: the test binary's replacement of the global
// allocation functions counts live allocations and can make the k-th
// allocation from now fail with std::bad_alloc.
#ifndef VANTREL_CPP_TESTS_ALLOC_FIXTURE_H
#define VANTREL_CPP_TESTS_ALLOC_FIXTURE_H

#include <cstddef>
#include <functional>

namespace alloc_fixture {

// Allocations made and not yet released, through any operator new.
long live();
// Allocations made since the program started.
long made();

// While alive, the k-th allocation (k >= 1) from its construction fails;
// every later one succeeds again.
class fail_at {
public:
  explicit fail_at(long k);
  ~fail_at();
  fail_at(const fail_at &) = delete;
  fail_at &operator=(const fail_at &) = delete;
  // Whether the armed allocation was reached.
  bool fired() const;
};

// Counts the allocations that call() makes.
long count(const std::function<void()> &call);

// Runs call() with its k-th allocation failing, for k = 1, 2, ... until it
// succeeds.  After each std::bad_alloc, after_failure(k) checks the state.
// Returns the number of failures injected (the allocations call() makes).
long each_failure(const std::function<void()> &call,
                  const std::function<void(long k)> &after_failure);

} // namespace alloc_fixture

#endif
