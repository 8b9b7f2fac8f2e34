// Helpers shared by the test suites: what a call raised, and the checks of
// the package's null-handle error.
#ifndef VANTREL_CPP_TESTS_TEST_SUPPORT_H
#define VANTREL_CPP_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "alloc_fixture.h"
#include "vantrel-cpp-strings.h"

namespace test_support {

// What a call threw, its exact type and text, and how many allocations the
// call left live once the exception was gone.
struct thrown {
  std::type_index type = typeid(void);
  std::string what;
  long leaked = 0;
};

inline std::optional<thrown> thrown_by(const std::function<void()> &call) {
  thrown result;
  // Room for any error text, so that copying it allocates nothing.
  result.what.reserve(256);
  bool raised = false;
  const long before = alloc_fixture::live();
  try {
    call();
  } catch (const std::exception &e) {
    raised = true;
    result.type = typeid(e);
    result.what = e.what();
  }
  result.leaked = alloc_fixture::live() - before;
  if (!raised)
    return std::nullopt;
  return result;
}

// The text of the exception of type E that call() raises, or a note saying
// that it raised another one or none.
template <typename E>
inline std::string error_text(const std::function<void()> &call) {
  try {
    call();
  } catch (const E &e) {
    return e.what();
  } catch (const std::exception &e) {
    return std::string("<another exception: ") + e.what() + ">";
  }
  return "<no exception>";
}

// Raises constraint_error with the package's location.
inline void expect_constraint_error(const std::function<void()> &call) {
  try {
    call();
    ADD_FAILURE() << "no constraint_error";
  } catch (const vantrel::cpp::strings::constraint_error &e) {
    EXPECT_STREQ(e.file(), "vantrel-cpp-strings");
    EXPECT_EQ(e.line(), 732);
  } catch (const std::exception &e) {
    ADD_FAILURE() << "another exception: " << e.what();
  }
}

} // namespace test_support

#endif
