// Helpers shared by the test suites: a string held for a scope, its content
// and what it looks like from outside, what a call raised, and the checks of
// the package's null-handle error.
#ifndef VANTREL_CPP_TESTS_TEST_SUPPORT_H
#define VANTREL_CPP_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "alloc_fixture.h"
#include "vantrel-cpp-strings.h"

namespace test_support {

// n letters in alphabetical order from first, starting again after z.
inline std::string letters(std::size_t n, char first = 'a') {
  std::string text(n, ' ');
  for (std::size_t i = 0; i < n; ++i)
    text[i] = static_cast<char>(first + i % 26);
  return text;
}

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

// A record value that no string has and no call writes: a refused
// constructor or substr must leave it in place, and a call that read the
// record it fills would be caught.
inline char sentinel_object;
inline void *const sentinel = &sentinel_object;

// The location every constraint_error of the package carries, and its text.
constexpr const char package_file[] = "vantrel-cpp-strings";
constexpr int package_line = 732;
inline std::string null_handle_text() {
  return std::string(package_file) + ":" + std::to_string(package_line) +
         ": the handle refers to no string";
}

inline void
expect_package_location(const vantrel::cpp::strings::constraint_error &e) {
  EXPECT_STREQ(e.file(), package_file);
  EXPECT_EQ(e.line(), package_line);
}

// Raises constraint_error with the package's location.
inline void expect_constraint_error(const std::function<void()> &call) {
  try {
    call();
    ADD_FAILURE() << "no constraint_error";
  } catch (const vantrel::cpp::strings::constraint_error &e) {
    expect_package_location(e);
  } catch (const std::exception &e) {
    ADD_FAILURE() << "another exception: " << e.what();
  }
}

// All of a string's characters, NUL included, read through the C functions.
inline std::string content(const vantrel_cpp_string &s) {
  return std::string(vantrel_cpp_data(&s), vantrel_cpp_size(&s));
}

// What a string looks like from outside: its characters, capacity and
// storage.  A call that fails must leave all of it.
struct snapshot {
  std::string text;
  std::size_t capacity;
  const char *data;
  bool operator==(const snapshot &o) const {
    return text == o.text && capacity == o.capacity && data == o.data;
  }
  bool operator!=(const snapshot &o) const { return !(*this == o); }
};

inline snapshot snapshot_of(const vantrel_cpp_string &s) {
  return {content(s), vantrel_cpp_capacity(&s), vantrel_cpp_data(&s)};
}

inline void PrintTo(const snapshot &s, std::ostream *os) {
  *os << testing::PrintToString(s.text) << " capacity " << s.capacity;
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
  // The handle itself, for the calls that change the string.
  vantrel::cpp::strings::cpp_string &handle() { return h_; }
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
