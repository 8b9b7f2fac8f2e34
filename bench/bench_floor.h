// The empty exported call of the floor library (bench_floor.cpp), and the
// searches of std::string and glibc behind one exported call through a handle.
#ifndef VANTREL_CPP_BENCH_FLOOR_H
#define VANTREL_CPP_BENCH_FLOOR_H

#include <stddef.h>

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

#endif // VANTREL_CPP_BENCH_FLOOR_H
