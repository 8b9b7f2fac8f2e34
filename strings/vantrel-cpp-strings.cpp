// The package body: every operation tests its handles, then calls the one C
// function that matches its argument form with the address of its own copy
// of each handle.
#include "vantrel-cpp-strings.h"

namespace vantrel::cpp::strings {

namespace {

// Every null-handle error names this location, whichever operation raised it.
constexpr const char location_file[] = "vantrel-cpp-strings";
constexpr int location_line = 732;

void check(cpp_string s) {
  if (s.ptr == nullptr)
    raise_null_handle();
}

} // namespace

constraint_error::constraint_error()
    : std::logic_error("vantrel-cpp-strings:732: the handle refers to no "
                       "string") {}
constraint_error::~constraint_error() = default;
const char *constraint_error::file() const noexcept { return location_file; }
int constraint_error::line() const noexcept { return location_line; }

void raise_null_handle() { throw constraint_error(); }

// --- Construction, raw access and release ---------------------------------

cpp_string new_cpp_string() {
  cpp_string result;
  vantrel_cpp_init(&result);
  return result;
}

// The whole view, NUL characters included, with no temporary copy.
cpp_string new_cpp_string(std::string_view text) {
  cpp_string result;
  vantrel_cpp_init_with_buffer(&result, text.data(), text.size());
  return result;
}

// An equal copy, NUL characters included: the substring of all of the
// source, which the C interface makes straight from its characters in one
// construction.
cpp_string new_cpp_string(cpp_string source) {
  check(source);
  cpp_string result;
  vantrel_cpp_substr(&result, &source, 0, npos());
  return result;
}

cpp_string new_cpp_string(const char *text) {
  cpp_string result;
  vantrel_cpp_init_with_text(&result, text);
  return result;
}

cpp_string new_cpp_string(std::size_t count, char c) {
  cpp_string result;
  vantrel_cpp_init_with_fill(&result, count, c);
  return result;
}

const char *c_str(cpp_string s) {
  check(s);
  return vantrel_cpp_c_str(&s);
}

const char *data(cpp_string s) {
  check(s);
  return vantrel_cpp_data(&s);
}

std::string data(cpp_string s, as_string_t) {
  check(s);
  return std::string(vantrel_cpp_data(&s), vantrel_cpp_size(&s));
}

void free(cpp_string &s) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_destroy(&local);
  s = cpp_string{};
}

// --- Size, capacity and element access ------------------------------------
// Queries take the handle by value, so the parameter is the local copy.
// Changing operations take the handle by reference and pass the C function
// a local copy.  The C functions never change a record, so nothing is
// stored back: the caller's handle keeps its value without being written,
// which spares the caller's next call a reload that waits for that store.

std::size_t capacity(cpp_string s) {
  check(s);
  return vantrel_cpp_capacity(&s);
}

char char_at(cpp_string s, std::size_t index) {
  check(s);
  return vantrel_cpp_char_at(&s, index);
}

void clear(cpp_string &s) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_clear(&local);
}

std::size_t copy(cpp_string s, char *destination, std::size_t count,
                 std::size_t pos) {
  check(s);
  std::size_t copied = 0;
  vantrel_cpp_copy(&s, destination, count, pos, &copied);
  return copied;
}

bool empty(cpp_string s) {
  check(s);
  return vantrel_cpp_empty(&s);
}

std::size_t length(cpp_string s) {
  check(s);
  return vantrel_cpp_length(&s);
}

std::size_t max_size(cpp_string s) {
  check(s);
  return vantrel_cpp_max_size(&s);
}

std::size_t npos() { return vantrel_cpp_npos(); }

void pop_back(cpp_string &s) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_pop_back(&local);
}

void push_back(cpp_string &s, char c) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_push_back(&local, c);
}

void reserve(cpp_string &s, std::size_t count) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_reserve(&local, count);
}

void resize(cpp_string &s, std::size_t count) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_resize(&local, count);
}

void resize(cpp_string &s, std::size_t count, char c) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_resize_with_fill(&local, count, c);
}

std::size_t size(cpp_string s) {
  check(s);
  return vantrel_cpp_size(&s);
}

cpp_string substr(cpp_string s, std::size_t pos, std::size_t count) {
  check(s);
  cpp_string result;
  vantrel_cpp_substr(&result, &s, pos, count);
  return result;
}

void swap(cpp_string &a, cpp_string &b) { // NOLINT(bugprone-exception-escape)
  check(a);
  check(b);
  cpp_string local_a = a;
  cpp_string local_b = b;
  vantrel_cpp_swap_strings(&local_a, &local_b);
}

// --- Append and assign ----------------------------------------------------
// A counted text goes to the buffer form whole, NUL characters included.

void append(cpp_string &s, std::string_view text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_append_buffer(&local, text.data(), text.size());
}

void append(cpp_string &s, cpp_string other) {
  check(s);
  check(other);
  cpp_string local = s;
  vantrel_cpp_append_string(&local, &other);
}

void append(cpp_string &s, cpp_string other, std::size_t pos,
            std::size_t count) {
  check(s);
  check(other);
  cpp_string local = s;
  vantrel_cpp_append_substring(&local, &other, pos, count);
}

void append(cpp_string &s, const char *text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_append_text(&local, text);
}

void append(cpp_string &s, const char *text, std::size_t count) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_append_buffer(&local, text, count);
}

void append(cpp_string &s, std::size_t count, char c) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_append_fill(&local, count, c);
}

// Assigning a counted text replaces the whole content by all of its
// characters.
void assign(cpp_string &s, std::string_view text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_replace_buffer(&local, 0, npos(), text.data(), text.size());
}

void assign(cpp_string &s, cpp_string other) {
  check(s);
  check(other);
  cpp_string local = s;
  vantrel_cpp_assign_string(&local, &other);
}

void assign(cpp_string &s, const char *text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_assign_text(&local, text);
}

void assign(cpp_string &s, char c) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_assign_char(&local, c);
}

// --- Insert, replace and erase --------------------------------------------

void erase(cpp_string &s, std::size_t pos, std::size_t count) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_erase_sequence(&local, pos, count);
}

void insert(cpp_string &s, std::size_t pos, std::string_view text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_insert_buffer(&local, pos, text.data(), text.size());
}

void insert(cpp_string &s, std::size_t pos, cpp_string other) {
  check(s);
  check(other);
  cpp_string local = s;
  vantrel_cpp_insert_string(&local, pos, &other);
}

void insert(cpp_string &s, std::size_t pos, cpp_string other,
            std::size_t other_pos, std::size_t count) {
  check(s);
  check(other);
  cpp_string local = s;
  vantrel_cpp_insert_substring(&local, pos, &other, other_pos, count);
}

void insert(cpp_string &s, std::size_t pos, const char *text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_insert_text(&local, pos, text);
}

void insert(cpp_string &s, std::size_t pos, const char *text,
            std::size_t count) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_insert_buffer(&local, pos, text, count);
}

void insert(cpp_string &s, std::size_t pos, std::size_t count, char c) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_insert_fill(&local, pos, count, c);
}

void replace(cpp_string &s, std::size_t pos, std::size_t count,
             std::string_view text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_replace_buffer(&local, pos, count, text.data(), text.size());
}

void replace(cpp_string &s, std::size_t pos, std::size_t count,
             cpp_string other) {
  check(s);
  check(other);
  cpp_string local = s;
  vantrel_cpp_replace_string(&local, pos, count, &other);
}

void replace(cpp_string &s, std::size_t pos, std::size_t count,
             cpp_string other, std::size_t other_pos, std::size_t other_count) {
  check(s);
  check(other);
  cpp_string local = s;
  vantrel_cpp_replace_substring(&local, pos, count, &other, other_pos,
                                other_count);
}

void replace(cpp_string &s, std::size_t pos, std::size_t count,
             const char *text) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_replace_text(&local, pos, count, text);
}

void replace(cpp_string &s, std::size_t pos, std::size_t count,
             const char *text, std::size_t text_count) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_replace_buffer(&local, pos, count, text, text_count);
}

void replace(cpp_string &s, std::size_t pos, std::size_t count,
             std::size_t fill_count, char c) {
  check(s);
  cpp_string local = s;
  vantrel_cpp_replace_fill(&local, pos, count, fill_count, c);
}

// --- Search ---------------------------------------------------------------

#define VANTREL_CPP_DEFINE_SEARCH(name)                                        \
  std::size_t name(cpp_string s, cpp_string other, std::size_t pos) {          \
    check(s);                                                                  \
    check(other);                                                              \
    return vantrel_cpp_##name##_string(&s, &other, pos);                       \
  }                                                                            \
  std::size_t name(cpp_string s, const char *text, std::size_t pos) {          \
    check(s);                                                                  \
    return vantrel_cpp_##name##_text(&s, text, pos);                           \
  }                                                                            \
  std::size_t name(cpp_string s, const char *text, std::size_t pos,            \
                   std::size_t count) {                                        \
    check(s);                                                                  \
    return vantrel_cpp_##name##_buffer(&s, text, pos, count);                  \
  }                                                                            \
  std::size_t name(cpp_string s, char c, std::size_t pos) {                    \
    check(s);                                                                  \
    return vantrel_cpp_##name##_char(&s, c, pos);                              \
  }

VANTREL_CPP_DEFINE_SEARCH(find)
VANTREL_CPP_DEFINE_SEARCH(reverse_find)
VANTREL_CPP_DEFINE_SEARCH(find_first_of)
VANTREL_CPP_DEFINE_SEARCH(find_first_not_of)
VANTREL_CPP_DEFINE_SEARCH(find_last_of)
VANTREL_CPP_DEFINE_SEARCH(find_last_not_of)
#undef VANTREL_CPP_DEFINE_SEARCH

// --- Compare --------------------------------------------------------------

int compare(cpp_string s, cpp_string other) {
  check(s);
  check(other);
  return vantrel_cpp_compare(&s, &other);
}

int compare(cpp_string s, std::size_t pos, std::size_t count,
            cpp_string other) {
  check(s);
  check(other);
  return vantrel_cpp_compare_with_substring(&s, pos, count, &other);
}

int compare(cpp_string s, std::size_t pos, std::size_t count, cpp_string other,
            std::size_t other_pos, std::size_t other_count) {
  check(s);
  check(other);
  return vantrel_cpp_compare_substrings(&s, pos, count, &other, other_pos,
                                        other_count);
}

int compare(cpp_string s, const char *text) {
  check(s);
  return vantrel_cpp_compare_with_text(&s, text);
}

int compare(cpp_string s, std::size_t pos, std::size_t count,
            const char *text) {
  check(s);
  return vantrel_cpp_compare_substring_with_text(&s, pos, count, text);
}

int compare(cpp_string s, std::size_t pos, std::size_t count,
            const char *buffer, std::size_t buffer_count) {
  check(s);
  return vantrel_cpp_compare_substring_with_buffer(&s, pos, count, buffer,
                                                   buffer_count);
}

#define VANTREL_CPP_DEFINE_RELATION(op, name)                                  \
  bool operator op(cpp_string left, cpp_string right) {                        \
    check(left);                                                               \
    check(right);                                                              \
    return vantrel_cpp_##name##_strings(&left, &right);                        \
  }                                                                            \
  bool operator op(const char *left, cpp_string right) {                       \
    check(right);                                                              \
    return vantrel_cpp_##name##_text_string(left, &right);                     \
  }                                                                            \
  bool operator op(cpp_string left, const char *right) {                       \
    check(left);                                                               \
    return vantrel_cpp_##name##_string_text(&left, right);                     \
  }

VANTREL_CPP_DEFINE_RELATION(==, eq)
VANTREL_CPP_DEFINE_RELATION(<, lt)
VANTREL_CPP_DEFINE_RELATION(<=, le)
VANTREL_CPP_DEFINE_RELATION(>, gt)
VANTREL_CPP_DEFINE_RELATION(>=, ge)
#undef VANTREL_CPP_DEFINE_RELATION

} // namespace vantrel::cpp::strings
