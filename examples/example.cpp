// A small client of the package: it builds, changes, searches and prints a
// few strings, then releases them, by free() or by an owner.  Only the
// package header is used.
#include <cstdio>
#include <string_view>

#include "vantrel-cpp-strings.h"

namespace vcs = vantrel::cpp::strings;

int main() {
  vcs::cpp_string greeting = vcs::new_cpp_string("Hello");
  append(greeting, ", world");
  push_back(greeting, '!');
  std::printf("greeting: %s (size %zu)\n", c_str(greeting), size(greeting));

  // Searching and replacing: the package's operations carry the std::string
  // members' names and are found without qualification.
  const std::size_t at = find(greeting, "world");
  replace(greeting, at, 5, "there");
  std::printf("replaced: %s\n", c_str(greeting));

  // A counted text keeps every byte, NUL characters included.  An owner
  // releases its string when it goes out of scope, even by an exception.
  const vcs::unique_cpp_string bytes =
      vcs::make_unique_cpp_string(std::string_view("a\0b", 3));
  std::printf("counted text of 3 bytes: size %zu\n", size(bytes));

  // A substring is a new string, owned by the caller: here by an owner.
  const vcs::unique_cpp_string word(substr(greeting, 0, 5));
  std::printf("first word: %s, %s \"Hello\"\n", c_str(word),
              word == "Hello" ? "equal to" : "not equal to");
  std::printf("last vowel at %zu\n", find_last_of(greeting, "aeiou"));

  try {
    char_at(word, 99);
  } catch (const std::out_of_range &e) {
    std::printf("char_at(word, 99): %s\n", e.what());
  }

  free(greeting);
  try {
    size(greeting); // greeting is null after free
  } catch (const vcs::constraint_error &e) {
    std::printf("after free: %s\n", e.what());
  }
  return 0;
}
