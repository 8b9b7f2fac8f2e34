/*
 * Joins text parts and reads single characters through library strings, with a local guard owning
 * each string, so it is freed on return and on a throw alike.
 */
#include "words.h"

#include "vantrel-cpp-strings.h"

namespace vcs = vantrel::cpp::strings;

namespace {

// Releases the string however the function leaves.
struct owned {
  vcs::cpp_string s;
  ~owned() { free(s); }
};

} // namespace

namespace words {

std::string joined(std::initializer_list<std::string_view> parts,
                   char separator) {
  owned text{vcs::new_cpp_string()};
  for (std::string_view part : parts) {
    if (!empty(text.s)) {
      push_back(text.s, separator);
    }
    append(text.s, part);
  }
  // The standard copy is made before text's destructor frees the characters.
  return data(text.s, vcs::as_string);
}

char at(std::string_view text, std::size_t pos) {
  owned copy{vcs::new_cpp_string(text)};
  return char_at(copy.s, pos);
}

} // namespace words
