// The package body: every operation tests its handles, then calls the one C
// function that matches its argument form with the address of its own copy
// of each handle.
//
// Queries take the handle by value, so the parameter is the copy.  Changing
// operations take the handle by reference and pass the C function a local
// copy.  The C functions never change a record, so nothing is stored back:
// the caller's handle keeps its value without being written, which spares
// the caller's next call a reload that waits for that store.
//
// Sections: construction, raw access and release; size, capacity and element
// access; append and assign; insert, replace and erase; search; compare.
#include "vantrel-cpp-strings.h"

#include <string>

namespace vantrel::cpp::strings {

namespace {

// Every null-handle error names this location, whichever operation raised it.
constexpr const char location_file[] = "vantrel-cpp-strings";
constexpr int location_line = 732;

std::string null_handle_message() {
  return std::string(location_file) + ":" + std::to_string(location_line) +
         ": the handle refers to no string";
}

void check(cpp_string s) {
  if (s.ptr == nullptr)
    raise_null_handle();
}

// The address of a handle taken by value, once it is known to be non-null.
const cpp_string *checked(const cpp_string &s) {
  check(s);
  return &s;
}

// A checked copy of a handle taken by reference, alive for the call it is
// passed to: the C function receives the copy's address, never the caller's.
class local {
public:
  explicit local(const cpp_string &s) : copy_(s) { check(copy_); }
  operator cpp_string *() { return &copy_; }

private:
  cpp_string copy_;
};

// A new string made by the C constructor or substr, which fill the record
// given first.
template <typename... Params, typename... Args>
cpp_string made(void (*make)(cpp_string *, Params...), Args... args) {
  cpp_string result;
  make(&result, args...);
  return result;
}

} // namespace

constraint_error::constraint_error()
    : std::logic_error(null_handle_message()) {}
constraint_error::~constraint_error() = default;
const char *constraint_error::file() const noexcept { return location_file; }
int constraint_error::line() const noexcept { return location_line; }

void raise_null_handle() { throw constraint_error(); }

// --- Construction, raw access and release ---------------------------------
// A counted text is used whole, NUL characters included, with no temporary
// copy; the copying form is the substring of all of the source, which the C
// interface makes straight from its characters in one construction.

cpp_string new_cpp_string() { return made(vantrel_cpp_init); }
cpp_string new_cpp_string(std::string_view text) {
  return made(vantrel_cpp_init_with_buffer, text.data(), text.size());
}
cpp_string new_cpp_string(cpp_string source) {
  return made(vantrel_cpp_substr, checked(source), 0, npos());
}
cpp_string new_cpp_string(const char *text) {
  return made(vantrel_cpp_init_with_text, text);
}
cpp_string new_cpp_string(std::size_t count, char c) {
  return made(vantrel_cpp_init_with_fill, count, c);
}

const char *c_str(cpp_string s) { return vantrel_cpp_c_str(checked(s)); }
const char *data(cpp_string s) { return vantrel_cpp_data(checked(s)); }
std::string data(cpp_string s, as_string_t) { return std::string(view(s)); }

void free(cpp_string &s) {
  vantrel_cpp_destroy(local(s));
  s = cpp_string{};
}

// --- Size, capacity and element access ------------------------------------

std::size_t capacity(cpp_string s) { return vantrel_cpp_capacity(checked(s)); }
// char_at with its null-handle check, out of line for char_at to jump to:
// char_at itself, a test, two reads and a compare, then needs no stack frame.
[[gnu::cold, gnu::noinline]] char checked_char_at(cpp_string s,
                                                  std::size_t index) {
  return vantrel_cpp_char_at(checked(s), index);
}
char char_at(cpp_string s, std::size_t index) {
  if (s.ptr == nullptr)
    return checked_char_at(s, index);
  return vantrel_cpp_char_at(&s, index);
}
void clear(cpp_string &s) { vantrel_cpp_clear(local(s)); }

std::size_t copy(cpp_string s, char *destination, std::size_t count,
                 std::size_t pos) {
  std::size_t copied = 0;
  vantrel_cpp_copy(checked(s), destination, count, pos, &copied);
  return copied;
}

bool empty(cpp_string s) { return vantrel_cpp_empty(checked(s)); }
std::size_t length(cpp_string s) { return vantrel_cpp_length(checked(s)); }
std::size_t max_size(cpp_string s) { return vantrel_cpp_max_size(checked(s)); }
std::size_t npos() { return vantrel_cpp_npos(); }
void pop_back(cpp_string &s) { vantrel_cpp_pop_back(local(s)); }
void push_back(cpp_string &s, char c) { vantrel_cpp_push_back(local(s), c); }
void reserve(cpp_string &s, std::size_t count) {
  vantrel_cpp_reserve(local(s), count);
}
void resize(cpp_string &s, std::size_t count) {
  vantrel_cpp_resize(local(s), count);
}
void resize(cpp_string &s, std::size_t count, char c) {
  vantrel_cpp_resize_with_fill(local(s), count, c);
}
std::size_t size(cpp_string s) { return vantrel_cpp_size(checked(s)); }
cpp_string substr(cpp_string s, std::size_t pos, std::size_t count) {
  return made(vantrel_cpp_substr, checked(s), pos, count);
}
void swap(cpp_string &a, cpp_string &b) { // NOLINT(bugprone-exception-escape)
  vantrel_cpp_swap_strings(local(a), local(b));
}

// --- Append and assign ----------------------------------------------------
// A counted text goes to the buffer form whole, NUL characters included;
// assigning one replaces the whole content by all of its characters.

void append(cpp_string &s, std::string_view text) {
  vantrel_cpp_append_buffer(local(s), text.data(), text.size());
}
void append(cpp_string &s, cpp_string other) {
  vantrel_cpp_append_string(local(s), checked(other));
}
void append(cpp_string &s, cpp_string other, std::size_t pos,
            std::size_t count) {
  vantrel_cpp_append_substring(local(s), checked(other), pos, count);
}
void append(cpp_string &s, const char *text) {
  vantrel_cpp_append_text(local(s), text);
}
void append(cpp_string &s, const char *text, std::size_t count) {
  vantrel_cpp_append_buffer(local(s), text, count);
}
void append(cpp_string &s, std::size_t count, char c) {
  vantrel_cpp_append_fill(local(s), count, c);
}

void assign(cpp_string &s, std::string_view text) {
  vantrel_cpp_replace_buffer(local(s), 0, npos(), text.data(), text.size());
}
void assign(cpp_string &s, cpp_string other) {
  vantrel_cpp_assign_string(local(s), checked(other));
}
void assign(cpp_string &s, const char *text) {
  vantrel_cpp_assign_text(local(s), text);
}
void assign(cpp_string &s, char c) { vantrel_cpp_assign_char(local(s), c); }

// --- Insert, replace and erase --------------------------------------------

void erase(cpp_string &s, std::size_t pos, std::size_t count) {
  vantrel_cpp_erase_sequence(local(s), pos, count);
}

void insert(cpp_string &s, std::size_t pos, std::string_view text) {
  vantrel_cpp_insert_buffer(local(s), pos, text.data(), text.size());
}
void insert(cpp_string &s, std::size_t pos, cpp_string other) {
  vantrel_cpp_insert_string(local(s), pos, checked(other));
}
void insert(cpp_string &s, std::size_t pos, cpp_string other,
            std::size_t other_pos, std::size_t count) {
  vantrel_cpp_insert_substring(local(s), pos, checked(other), other_pos, count);
}
void insert(cpp_string &s, std::size_t pos, const char *text) {
  vantrel_cpp_insert_text(local(s), pos, text);
}
void insert(cpp_string &s, std::size_t pos, const char *text,
            std::size_t count) {
  vantrel_cpp_insert_buffer(local(s), pos, text, count);
}
void insert(cpp_string &s, std::size_t pos, std::size_t count, char c) {
  vantrel_cpp_insert_fill(local(s), pos, count, c);
}

void replace(cpp_string &s, std::size_t pos, std::size_t count,
             std::string_view text) {
  vantrel_cpp_replace_buffer(local(s), pos, count, text.data(), text.size());
}
void replace(cpp_string &s, std::size_t pos, std::size_t count,
             cpp_string other) {
  vantrel_cpp_replace_string(local(s), pos, count, checked(other));
}
void replace(cpp_string &s, std::size_t pos, std::size_t count,
             cpp_string other, std::size_t other_pos, std::size_t other_count) {
  vantrel_cpp_replace_substring(local(s), pos, count, checked(other), other_pos,
                                other_count);
}
void replace(cpp_string &s, std::size_t pos, std::size_t count,
             const char *text) {
  vantrel_cpp_replace_text(local(s), pos, count, text);
}
void replace(cpp_string &s, std::size_t pos, std::size_t count,
             const char *text, std::size_t text_count) {
  vantrel_cpp_replace_buffer(local(s), pos, count, text, text_count);
}
void replace(cpp_string &s, std::size_t pos, std::size_t count,
             std::size_t fill_count, char c) {
  vantrel_cpp_replace_fill(local(s), pos, count, fill_count, c);
}

// --- Search ---------------------------------------------------------------

#define VANTREL_CPP_DEFINE_SEARCH(name, default_pos)                           \
  std::size_t name(cpp_string s, cpp_string other, std::size_t pos) {          \
    return vantrel_cpp_##name##_string(checked(s), checked(other), pos);       \
  }                                                                            \
  std::size_t name(cpp_string s, const char *text, std::size_t pos) {          \
    return vantrel_cpp_##name##_text(checked(s), text, pos);                   \
  }                                                                            \
  std::size_t name(cpp_string s, const char *text, std::size_t pos,            \
                   std::size_t count) {                                        \
    return vantrel_cpp_##name##_buffer(checked(s), text, pos, count);          \
  }                                                                            \
  std::size_t name(cpp_string s, char c, std::size_t pos) {                    \
    return vantrel_cpp_##name##_char(checked(s), c, pos);                      \
  }
VANTREL_CPP_STRINGS_FOR_EACH_SEARCH(VANTREL_CPP_DEFINE_SEARCH)
#undef VANTREL_CPP_DEFINE_SEARCH

// --- Compare --------------------------------------------------------------

int compare(cpp_string s, cpp_string other) {
  return vantrel_cpp_compare(checked(s), checked(other));
}
int compare(cpp_string s, std::size_t pos, std::size_t count,
            cpp_string other) {
  return vantrel_cpp_compare_with_substring(checked(s), pos, count,
                                            checked(other));
}
int compare(cpp_string s, std::size_t pos, std::size_t count, cpp_string other,
            std::size_t other_pos, std::size_t other_count) {
  return vantrel_cpp_compare_substrings(checked(s), pos, count, checked(other),
                                        other_pos, other_count);
}
int compare(cpp_string s, const char *text) {
  return vantrel_cpp_compare_with_text(checked(s), text);
}
int compare(cpp_string s, std::size_t pos, std::size_t count,
            const char *text) {
  return vantrel_cpp_compare_substring_with_text(checked(s), pos, count, text);
}
int compare(cpp_string s, std::size_t pos, std::size_t count,
            const char *buffer, std::size_t buffer_count) {
  return vantrel_cpp_compare_substring_with_buffer(checked(s), pos, count,
                                                   buffer, buffer_count);
}

#define VANTREL_CPP_DEFINE_RELATION(op, name)                                  \
  bool operator op(cpp_string left, cpp_string right) {                        \
    return vantrel_cpp_##name##_strings(checked(left), checked(right));        \
  }                                                                            \
  bool operator op(const char *left, cpp_string right) {                       \
    return vantrel_cpp_##name##_text_string(left, checked(right));             \
  }                                                                            \
  bool operator op(cpp_string left, const char *right) {                       \
    return vantrel_cpp_##name##_string_text(checked(left), right);             \
  }
VANTREL_CPP_STRINGS_FOR_EACH_RELATION(VANTREL_CPP_DEFINE_RELATION)
#undef VANTREL_CPP_DEFINE_RELATION

} // namespace vantrel::cpp::strings
