// The empty exported call of the floor library (bench_floor.cpp), and glibc's
// set searches behind one exported call through a handle.
#ifndef VANTREL_CPP_BENCH_FLOOR_H
#define VANTREL_CPP_BENCH_FLOOR_H

#include <stddef.h>

#include "vantrel-cpp.h"

#define VANTREL_CPP_BENCH_FLOOR_API __attribute__((visibility("default")))

extern "C" VANTREL_CPP_BENCH_FLOOR_API int vantrel_cpp_bench_empty_call();

// strcspn and strspn over the characters of the string the record refers
// to, as find_first_of and find_first_not_of from 0 answer (npos where the
// whole string is spanned).
extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t
vantrel_cpp_bench_handle_strcspn(const vantrel_cpp_string *s, const char *set);
extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t
vantrel_cpp_bench_handle_strspn(const vantrel_cpp_string *s, const char *set);

#endif // VANTREL_CPP_BENCH_FLOOR_H
