// The empty exported call of the floor library (bench_floor.cpp), and the
// searches of std::string and glibc behind one exported call through a handle.
#ifndef VANTREL_CPP_BENCH_FLOOR_H
#define VANTREL_CPP_BENCH_FLOOR_H

#include <stddef.h>

#include <cstring>
#include <string>

#include "vantrel-cpp.h"

#define VANTREL_CPP_BENCH_FLOOR_API __attribute__((visibility("default")))

extern "C" VANTREL_CPP_BENCH_FLOOR_API int vantrel_cpp_bench_empty_call();

// std::string::find and memmem over the string the record refers to, as
// find from 0 answers.
extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t vantrel_cpp_bench_handle_find(
    const vantrel_cpp_string *s, const char *p, size_t n);
extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t vantrel_cpp_bench_handle_memmem(
    const vantrel_cpp_string *s, const char *p, size_t n);

// strcspn and strspn over the characters of the string the record refers
// to, as find_first_of and find_first_not_of from 0 answer (npos where the
// whole string is spanned).
extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t
vantrel_cpp_bench_handle_strcspn(const vantrel_cpp_string *s, const char *set);
extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t
vantrel_cpp_bench_handle_strspn(const vantrel_cpp_string *s, const char *set);

namespace bench {

// glibc's searches over the characters of a std::string, answering as the
// members do: memmem as find from 0, strcspn and strspn as find_first_of and
// find_first_not_of from 0 (npos where the whole string is spanned).  Both
// the bare rows (libc) and the floor library's calls (libc_h) search by them.
inline size_t memmem_in(const std::string &t, const char *p, size_t n) {
  const void *hit = memmem(t.data(), t.size(), p, n);
  return hit == nullptr
             ? std::string::npos
             : static_cast<size_t>(static_cast<const char *>(hit) - t.data());
}

inline size_t strcspn_in(const std::string &t, const char *set) {
  const size_t n = std::strcspn(t.c_str(), set);
  return n == t.size() ? std::string::npos : n;
}

inline size_t strspn_in(const std::string &t, const char *set) {
  const size_t n = std::strspn(t.c_str(), set);
  return n == t.size() ? std::string::npos : n;
}

} // namespace bench

#endif // VANTREL_CPP_BENCH_FLOOR_H
