// A client of the installed package, built with plain
// `c++ -std=c++17 $(pkg-config [--static] --cflags --libs vantrel_cpp)`:
// counted texts with NUL characters, a std::string copy handed across the
// library boundary, comparison and a position error.  The check compares its
// output with expected.txt.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "vantrel-cpp-strings.h"

namespace vcs = vantrel::cpp::strings;

int main() {
  // EXPECTED_VERSION is pkg-config's Version field.
  char version[32];
  std::snprintf(version, sizeof version, "%d.%d.%d", VANTREL_CPP_VERSION_MAJOR,
                VANTREL_CPP_VERSION_MINOR, VANTREL_CPP_VERSION_PATCH);
  if (std::strcmp(version, EXPECTED_VERSION) != 0) {
    std::fprintf(stderr, "header version %s, pkg-config version %s\n", version,
                 EXPECTED_VERSION);
    return 1;
  }

  vcs::cpp_string s = vcs::new_cpp_string(std::string_view("key\0value", 9));
  append(s, std::string_view(";\0end", 5));
  const std::string copy = data(s, vcs::as_string);
  std::printf("%zu|%zu|%zu|%d|%d\n", size(s), find(s, '\0'),
              reverse_find(s, '\0'), static_cast<int>(copy.size()),
              static_cast<int>(copy == std::string("key\0value;\0end", 14)));
  std::printf("%d|%d\n", static_cast<int>(compare(s, "key") > 0),
              static_cast<int>(s > "key"));

  try {
    insert(s, 99, "x");
  } catch (const std::out_of_range &e) {
    std::printf("%s\n", e.what());
  }
  free(s);
  return 0;
}
