// The searches behind the C interface's search functions: each over the
// string's characters from pos, and either a pattern (p, n) or one
// character.  They return the position found or VANTREL_CPP_NPOS, exactly as
// the std::string member of the same meaning does.  Internal to the library.
#ifndef VANTREL_CPP_SEARCH_H
#define VANTREL_CPP_SEARCH_H

#include "vantrel-cpp.h"

#include <cstddef>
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

} // namespace search
} // namespace vantrel_cpp_detail

#endif
