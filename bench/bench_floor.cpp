// The floor under every call into a shared library on this machine: one
// exported function that only returns a value (as every call-bound function
// does), in a library of its own built with the library's flags (hidden
// symbols, the same hardening), so that calling it costs what reaching any
// of the library's functions costs and nothing more.
//
// Beside it, std::string::find and glibc's memmem, strcspn and strspn reached
// as a C client reaches the library's searches: one exported call with the
// record's address, which reads the std::string the record refers to and
// searches it.  What a search through a one-word handle costs when its body
// is std::string's or glibc's own; the report shows them beside the library's
// rows as std_h and libc_h, judging nothing by them.
#include "bench_floor.h"

#include <string>

extern "C" VANTREL_CPP_BENCH_FLOOR_API int vantrel_cpp_bench_empty_call() {
  return 0;
}

namespace {

// The string a record made by the library refers to.
const std::string &held(const vantrel_cpp_string *s) {
  return *static_cast<const std::string *>(s->ptr);
}

} // namespace

extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t vantrel_cpp_bench_handle_find(
    const vantrel_cpp_string *s, const char *p, size_t n) {
  return held(s).find(p, 0, n);
}

extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t vantrel_cpp_bench_handle_memmem(
    const vantrel_cpp_string *s, const char *p, size_t n) {
  return bench::memmem_in(held(s), p, n);
}

extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t
vantrel_cpp_bench_handle_strcspn(const vantrel_cpp_string *s, const char *set) {
  return bench::strcspn_in(held(s), set);
}

extern "C" VANTREL_CPP_BENCH_FLOOR_API size_t
vantrel_cpp_bench_handle_strspn(const vantrel_cpp_string *s, const char *set) {
  return bench::strspn_in(held(s), set);
}
