// A client of the installed package, built through find_package: it changes,
// searches and compares strings and catches the library's exceptions by their
// own types.  The check compares its output with expected.txt.
#include <cstdio>
#include <stdexcept>

#include "vantrel-cpp-strings.h"

static_assert(VANTREL_CPP_VERSION_MAJOR == PACKAGE_VERSION_MAJOR &&
                  VANTREL_CPP_VERSION_MINOR == PACKAGE_VERSION_MINOR &&
                  VANTREL_CPP_VERSION_PATCH == PACKAGE_VERSION_PATCH,
              "the header is the version that the CMake package reports");
#if defined(VANTREL_CPP_STATIC) != PACKAGE_LIBRARY_STATIC
#error "VANTREL_CPP_STATIC does not match the library the package gave"
#endif

namespace vcs = vantrel::cpp::strings;

int main() {
  vcs::cpp_string s = vcs::new_cpp_string("Hello, world");
  const std::size_t at = find(s, "world");
  replace(s, at, 5, "there");
  push_back(s, '!');
  vcs::cpp_string head = substr(s, 0, 5);
  std::printf("%s|%zu|%s|%d|%d\n", c_str(s), at, c_str(head),
              static_cast<int>(head < s), static_cast<int>(head == "Hello"));

  try {
    char_at(head, 9);
  } catch (const std::out_of_range &e) {
    std::printf("%s\n", e.what());
  }
  free(head);
  free(s);
  try {
    size(s);
  } catch (const vcs::constraint_error &e) {
    std::printf("%s\n", e.what());
  }
  return 0;
}
