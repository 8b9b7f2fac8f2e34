// Helpers shared by the test suites: a string held for a scope, what a call
// raised, and the checks of the package's null-handle error.
#ifndef VANTREL_CPP_TESTS_TEST_SUPPORT_H
#define VANTREL_CPP_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <new>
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

// All of a string's characters, NUL included, read through the C functions.
inline std::string content(const vantrel_cpp_string &s) {
  return std::string(vantrel_cpp_data(&s), vantrel_cpp_size(&s));
}

// A string the test owns for its scope, NUL characters included.
class held {
public:
  explicit held(const std::string &text)
      : h_(vantrel::cpp::strings::new_cpp_string(text)) {}
  ~held() { vantrel::cpp::strings::free(h_); }
  held(const held &) = delete;
  held &operator=(const held &) = delete;

  const vantrel_cpp_string *c() const { return &h_; }
  vantrel::cpp::strings::cpp_string get() const { return h_; }
  std::string content() const {
    return vantrel::cpp::strings::data(h_, vantrel::cpp::strings::as_string);
  }

private:
  vantrel::cpp::strings::cpp_string h_;
};

// The name of an exception's exact type, for messages and comparisons.
inline const char *type_name(const std::exception &e) {
  const std::type_info &t = typeid(e);
  if (t == typeid(vantrel::cpp::strings::constraint_error))
    return "constraint_error";
  if (t == typeid(std::out_of_range))
    return "std::out_of_range";
  if (t == typeid(std::length_error))
    return "std::length_error";
  if (t == typeid(std::invalid_argument))
    return "std::invalid_argument";
  if (t == typeid(std::logic_error))
    return "std::logic_error";
  if (t == typeid(std::bad_alloc))
    return "std::bad_alloc";
  return t.name();
}

} // namespace test_support

#endif
