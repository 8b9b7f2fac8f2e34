// The implementations compared, behind one set of operations each, so that a
// case is written once and measures the same work through every one.  Each
// operation is a single call of the implementation's own function: the
// std::string ones are inline and compile to what a program using
// std::string directly would get.  `calls` counts the library calls one
// operation makes, where it makes more than one.
#ifndef VANTREL_CPP_BENCH_APIS_H
#define VANTREL_CPP_BENCH_APIS_H

#include "bench_floor.h"
#include "vantrel-cpp-strings.h"
#include "vantrel-cpp.h"

#include <glib.h>

#include <cstring>
#include <string>
#include <string_view>

namespace bench {

namespace vcs = vantrel::cpp::strings;

// std::string used directly: the limit.
struct std_api {
  static constexpr const char *name = "std";
  static constexpr int make_calls = 0;
  static constexpr int calls = 0;
  using string = std::string;
  static string make(std::string_view t) { return string(t.data(), t.size()); }
  static string copy(const string &s) { return s; }
  static string substr(const string &s, std::size_t pos, std::size_t n) {
    return s.substr(pos, n);
  }
  static void release(string &) {}
  static std::string_view view(const string &s) { return s; }

  static std::size_t npos() { return string::npos; }
  static std::size_t size(const string &s) { return s.size(); }
  static bool empty(const string &s) { return s.empty(); }
  static char char_at(const string &s, std::size_t i) { return s.at(i); }

  static void append(string &s, std::string_view t) {
    s.append(t.data(), t.size());
  }
  static void push_back(string &s, char c) { s.push_back(c); }
  static void truncate(string &s, std::size_t n) { s.resize(n); }
  static void insert(string &s, std::size_t pos, std::string_view t) {
    s.insert(pos, t.data(), t.size());
  }
  static void erase(string &s, std::size_t pos, std::size_t n) {
    s.erase(pos, n);
  }
  static void replace(string &s, std::size_t pos, std::size_t n,
                      std::string_view t) {
    s.replace(pos, n, t.data(), t.size());
  }

  static std::size_t find(const string &s, std::string_view p) {
    return s.find(p.data(), 0, p.size());
  }
  static std::size_t reverse_find(const string &s, std::string_view p) {
    return s.rfind(p.data(), string::npos, p.size());
  }
  static std::size_t find_first_of(const string &s, const std::string &set) {
    return s.find_first_of(set.data(), 0, set.size());
  }
  static std::size_t find_first_not_of(const string &s,
                                       const std::string &set) {
    return s.find_first_not_of(set.data(), 0, set.size());
  }
  static std::size_t find_last_of(const string &s, const std::string &set) {
    return s.find_last_of(set.data(), string::npos, set.size());
  }
  static std::size_t find_last_not_of(const string &s, const std::string &set) {
    return s.find_last_not_of(set.data(), string::npos, set.size());
  }

  static int compare(const string &a, const string &b) { return a.compare(b); }
  static bool equal(const string &a, const string &b) { return a == b; }
};

// std::string on the heap, reached through a pointer: what a one-word handle
// has to cost at the least when a string is made.
struct std_heap_api {
  static constexpr const char *name = "std_heap";
  static constexpr int make_calls = 0;
  static constexpr int calls = 0;
  using string = std::string *;
  static string make(std::string_view t) {
    return new std::string(t.data(), t.size());
  }
  static string copy(string s) { return new std::string(*s); }
  static string substr(string s, std::size_t pos, std::size_t n) {
    return new std::string(*s, pos, n);
  }
  static void release(string &s) { delete s; }
  static std::string_view view(string s) { return *s; }
};

// The package, as a C++ client calls it.
struct pkg_api {
  static constexpr const char *name = "pkg";
  static constexpr int make_calls = 1;
  static constexpr int calls = 1;
  using string = vcs::cpp_string;
  static string make(std::string_view t) { return vcs::new_cpp_string(t); }
  static string copy(string s) { return vcs::new_cpp_string(s); }
  static string substr(string s, std::size_t pos, std::size_t n) {
    return vcs::substr(s, pos, n);
  }
  static void release(string &s) { vcs::free(s); }
  static std::string_view view(string s) {
    return {vcs::data(s), vcs::size(s)};
  }

  static std::size_t npos() { return vcs::npos(); }
  static std::size_t size(string s) { return vcs::size(s); }
  static bool empty(string s) { return vcs::empty(s); }
  static char char_at(string s, std::size_t i) { return vcs::char_at(s, i); }

  static void append(string &s, std::string_view t) { vcs::append(s, t); }
  static void push_back(string &s, char c) { vcs::push_back(s, c); }
  static void truncate(string &s, std::size_t n) { vcs::resize(s, n); }
  static void insert(string &s, std::size_t pos, std::string_view t) {
    vcs::insert(s, pos, t);
  }
  static void erase(string &s, std::size_t pos, std::size_t n) {
    vcs::erase(s, pos, n);
  }
  static void replace(string &s, std::size_t pos, std::size_t n,
                      std::string_view t) {
    vcs::replace(s, pos, n, t);
  }

  static std::size_t find(string s, std::string_view p) {
    return vcs::find(s, p.data(), 0, p.size());
  }
  static std::size_t reverse_find(string s, std::string_view p) {
    return vcs::reverse_find(s, p.data(), vcs::npos(), p.size());
  }
  static std::size_t find_first_of(string s, const std::string &set) {
    return vcs::find_first_of(s, set.data(), 0, set.size());
  }
  static std::size_t find_first_not_of(string s, const std::string &set) {
    return vcs::find_first_not_of(s, set.data(), 0, set.size());
  }
  static std::size_t find_last_of(string s, const std::string &set) {
    return vcs::find_last_of(s, set.data(), vcs::npos(), set.size());
  }
  static std::size_t find_last_not_of(string s, const std::string &set) {
    return vcs::find_last_not_of(s, set.data(), vcs::npos(), set.size());
  }

  static int compare(string a, string b) { return vcs::compare(a, b); }
  static bool equal(string a, string b) { return a == b; }
};

// The C functions, as a C client calls them.  A C client makes a string from
// a buffer with two calls: an empty string, then the buffer appended.  Each
// call is handed the address of the caller's own record, as a C client passes
// &s; a copy of the record made for the call would add a store and a
// dependent load to every row.
struct c_api {
  static constexpr const char *name = "c";
  static constexpr int make_calls = 2;
  static constexpr int calls = 1;
  using string = vantrel_cpp_string;
  static string make(std::string_view t) {
    string s;
    vantrel_cpp_init(&s);
    vantrel_cpp_append_buffer(&s, t.data(), t.size());
    return s;
  }
  static string copy(const string &s) {
    string r;
    vantrel_cpp_init(&r);
    vantrel_cpp_assign_string(&r, &s);
    return r;
  }
  static string substr(const string &s, std::size_t pos, std::size_t n) {
    string r;
    vantrel_cpp_substr(&r, &s, pos, n);
    return r;
  }
  static void release(string &s) { vantrel_cpp_destroy(&s); }
  static std::string_view view(const string &s) {
    return {vantrel_cpp_data(&s), vantrel_cpp_size(&s)};
  }

  static std::size_t npos() { return vantrel_cpp_npos(); }
  static std::size_t size(const string &s) { return vantrel_cpp_size(&s); }
  static bool empty(const string &s) { return vantrel_cpp_empty(&s); }
  static char char_at(const string &s, std::size_t i) {
    return vantrel_cpp_char_at(&s, i);
  }

  static void append(string &s, std::string_view t) {
    vantrel_cpp_append_buffer(&s, t.data(), t.size());
  }
  static void push_back(string &s, char c) { vantrel_cpp_push_back(&s, c); }
  static void truncate(string &s, std::size_t n) { vantrel_cpp_resize(&s, n); }
  static void insert(string &s, std::size_t pos, std::string_view t) {
    vantrel_cpp_insert_buffer(&s, pos, t.data(), t.size());
  }
  static void erase(string &s, std::size_t pos, std::size_t n) {
    vantrel_cpp_erase_sequence(&s, pos, n);
  }
  static void replace(string &s, std::size_t pos, std::size_t n,
                      std::string_view t) {
    vantrel_cpp_replace_buffer(&s, pos, n, t.data(), t.size());
  }

  static std::size_t find(const string &s, std::string_view p) {
    return vantrel_cpp_find_buffer(&s, p.data(), 0, p.size());
  }
  static std::size_t reverse_find(const string &s, std::string_view p) {
    return vantrel_cpp_reverse_find_buffer(&s, p.data(), VANTREL_CPP_NPOS,
                                           p.size());
  }
  static std::size_t find_first_of(const string &s, const std::string &set) {
    return vantrel_cpp_find_first_of_buffer(&s, set.data(), 0, set.size());
  }
  static std::size_t find_first_not_of(const string &s,
                                       const std::string &set) {
    return vantrel_cpp_find_first_not_of_buffer(&s, set.data(), 0, set.size());
  }
  static std::size_t find_last_of(const string &s, const std::string &set) {
    return vantrel_cpp_find_last_of_buffer(&s, set.data(), VANTREL_CPP_NPOS,
                                           set.size());
  }
  static std::size_t find_last_not_of(const string &s, const std::string &set) {
    return vantrel_cpp_find_last_not_of_buffer(&s, set.data(), VANTREL_CPP_NPOS,
                                               set.size());
  }

  static int compare(const string &a, const string &b) {
    return vantrel_cpp_compare(&a, &b);
  }
  static bool equal(const string &a, const string &b) {
    return vantrel_cpp_eq_strings(&a, &b);
  }
};

// GLib's GString, as a C program uses it (g_string_append_c is GLib's own
// inline function).  Replacing a range by as many characters is
// g_string_overwrite_len; GString has no three-way comparison and no search.
struct glib_api {
  static constexpr const char *name = "glib";
  static constexpr int make_calls = 1;
  static constexpr int calls = 1;
  using string = GString *;
  static string make(std::string_view t) {
    return g_string_new_len(t.data(), static_cast<gssize>(t.size()));
  }
  static string copy(string s) {
    return g_string_new_len(s->str, static_cast<gssize>(s->len));
  }
  static string substr(string s, std::size_t pos, std::size_t n) {
    return g_string_new_len(s->str + pos, static_cast<gssize>(n));
  }
  static void release(string &s) { g_string_free(s, TRUE); }
  static std::string_view view(string s) { return {s->str, s->len}; }

  static std::size_t size(string s) { return s->len; }
  static bool empty(string s) { return s->len == 0; }
  static char char_at(string s, std::size_t i) {
    if (i >= s->len)
      std::abort();
    return s->str[i];
  }

  static void append(string &s, std::string_view t) {
    g_string_append_len(s, t.data(), static_cast<gssize>(t.size()));
  }
  static void push_back(string &s, char c) { g_string_append_c(s, c); }
  static void truncate(string &s, std::size_t n) { g_string_truncate(s, n); }
  static void insert(string &s, std::size_t pos, std::string_view t) {
    g_string_insert_len(s, static_cast<gssize>(pos), t.data(),
                        static_cast<gssize>(t.size()));
  }
  static void erase(string &s, std::size_t pos, std::size_t n) {
    g_string_erase(s, static_cast<gssize>(pos), static_cast<gssize>(n));
  }
  static void replace(string &s, std::size_t pos, std::size_t n,
                      std::string_view t) {
    if (n != t.size())
      std::abort(); // overwrite keeps the size: only equal counts are asked
    g_string_overwrite_len(s, pos, t.data(), static_cast<gssize>(t.size()));
  }

  static bool equal(string a, string b) { return g_string_equal(a, b); }
};

// glibc's searches over the characters of a std::string, where one does the
// work of a member: memmem for find, strcspn for find_first_of and strspn
// for find_first_not_of (both need a set and a string without NUL).
struct libc_api {
  static constexpr const char *name = "libc";
  static constexpr int calls = 1;
  using string = std::string;
  static std::size_t find(const string &s, std::string_view p) {
    return memmem_in(s, p.data(), p.size());
  }
  static std::size_t find_first_of(const string &s, const std::string &set) {
    return strcspn_in(s, set.c_str());
  }
  static std::size_t find_first_not_of(const string &s,
                                       const std::string &set) {
    return strspn_in(s, set.c_str());
  }
};

// std::string::find reached through the C record, behind one exported call of
// the floor library (bench_floor.cpp): the strings are the library's, as the
// c rows make them.
struct std_h_api : c_api {
  static constexpr const char *name = "std_h";
  static std::size_t find(const string &s, std::string_view p) {
    return vantrel_cpp_bench_handle_find(&s, p.data(), p.size());
  }
};

// memmem, strcspn and strspn reached the same way.
struct libc_h_api : c_api {
  static constexpr const char *name = "libc_h";
  static std::size_t find(const string &s, std::string_view p) {
    return vantrel_cpp_bench_handle_memmem(&s, p.data(), p.size());
  }
  static std::size_t find_first_of(const string &s, const std::string &set) {
    return vantrel_cpp_bench_handle_strcspn(&s, set.c_str());
  }
  static std::size_t find_first_not_of(const string &s,
                                       const std::string &set) {
    return vantrel_cpp_bench_handle_strspn(&s, set.c_str());
  }
};

// Calls f with a value of each implementation type in turn, so a case is
// registered once for all of them.
template <typename... Apis, typename F> void for_each_api(F f) {
  (f(Apis{}), ...);
}

} // namespace bench

#endif // VANTREL_CPP_BENCH_APIS_H
