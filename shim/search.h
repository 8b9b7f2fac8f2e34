// The searches behind the C interface's search functions: each over the
// string's characters from pos, and either a pattern (p, n) or one
// character.  They return the position found or VANTREL_CPP_NPOS, exactly as
// the std::string member of the same meaning does.  Internal to the library.
#ifndef VANTREL_CPP_SEARCH_H
#define VANTREL_CPP_SEARCH_H

#include "vantrel-cpp.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vantrel_cpp_detail {
namespace search {

size_t find(const std::string &s, const char *p, size_t pos, size_t n);
size_t find_char(const std::string &s, char c, size_t pos);
size_t reverse_find(const std::string &s, const char *p, size_t pos, size_t n);
size_t reverse_find_char(const std::string &s, char c, size_t pos);
size_t find_first_of(const std::string &s, const char *p, size_t pos, size_t n);
size_t find_first_of_char(const std::string &s, char c, size_t pos);
size_t find_first_not_of(const std::string &s, const char *p, size_t pos,
                         size_t n);
size_t find_first_not_of_char(const std::string &s, char c, size_t pos);
size_t find_last_of(const std::string &s, const char *p, size_t pos, size_t n);
size_t find_last_of_char(const std::string &s, char c, size_t pos);
size_t find_last_not_of(const std::string &s, const char *p, size_t pos,
                        size_t n);
size_t find_last_not_of_char(const std::string &s, char c, size_t pos);

// Whether the 2 <= n <= 16 characters at t and p are the same, by two
// overlapping reads of each: no call, so a search or a comparison of short
// strings needs no stack frame.
inline bool same_short(const char *t, const char *p, size_t n) {
  auto same = [t, p](size_t at, auto word) {
    decltype(word) a = 0, b = 0;
    std::memcpy(&a, t + at, sizeof a);
    std::memcpy(&b, p + at, sizeof b);
    return a == b;
  };
  if (n >= 8)
    return same(0, uint64_t{}) && same(n - 8, uint64_t{});
  if (n >= 4)
    return same(0, uint32_t{}) && same(n - 4, uint32_t{});
  return same(0, uint16_t{}) && t[n - 1] == p[n - 1];
}

} // namespace search
} // namespace vantrel_cpp_detail

#endif
