// The C interface: each function performs one std::string member on the
// string a handle record refers to.  The checks that give the library's
// errors their exact texts are written here once, so the texts and results do
// not depend on the standard library the shim is built against.
//
// Sections: the checks; the order of comparisons; lifetime and raw access;
// size, capacity and element access; appending and assigning; inserting,
// replacing and erasing; searching; comparing; the twins that never unwind.
#include "vantrel-cpp.h"

#include "search.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace {

namespace search = vantrel_cpp_detail::search;

using handle = vantrel_cpp_string;

constexpr size_t max_size = VANTREL_CPP_MAX_SIZE;
constexpr size_t npos = VANTREL_CPP_NPOS;

// Every std::string in a record was made by this file, so the pointer's type
// is always known.
std::string &str(handle *h) { return *static_cast<std::string *>(h->ptr); }
const std::string &str(const handle *h) {
  return *static_cast<const std::string *>(h->ptr);
}

// --- The checks, each written once ------------------------------------------
// The raising halves are kept out of line so the checks cost one compare on
// the paths that pass.

[[noreturn, gnu::cold, gnu::noinline]] void
throw_position(const char *name, size_t pos, size_t size) {
  char message[128];
  std::snprintf(message, sizeof message,
                "%s: __pos (which is %zu) > this->size() (which is %zu)", name,
                pos, size);
  throw std::out_of_range(message);
}

[[noreturn, gnu::cold, gnu::noinline]] void throw_at(size_t pos, size_t size) {
  char message[128];
  std::snprintf(message, sizeof message,
                "basic_string::at: __n (which is %zu) >= this->size() (which "
                "is %zu)",
                pos, size);
  throw std::out_of_range(message);
}

[[noreturn, gnu::cold, gnu::noinline]] void throw_length(const char *name) {
  throw std::length_error(name);
}

[[noreturn, gnu::cold, gnu::noinline]] void throw_null(const char *function,
                                                       const char *what) {
  throw std::invalid_argument(std::string(function) + ": " + what);
}

[[noreturn, gnu::cold, gnu::noinline]] void throw_null_construction() {
  throw std::logic_error("basic_string: construction from null is not valid");
}

// A position may equal the size (the end) but not exceed it.
void check_position(const char *name, size_t pos, size_t size) {
  if (pos > size)
    throw_position(name, pos, size);
}

// Taking `removed` characters out of a string of `size` and putting `added`
// in must not pass the maximum size.  The subtraction comes first, so the test
// cannot overflow.
void check_growth(const char *name, size_t size, size_t removed, size_t added) {
  if (added > max_size - (size - removed))
    throw_length(name);
}

// A count of characters wanted by a constructor, reserve or resize.
void check_count(const char *name, size_t count) {
  if (count > max_size)
    throw_length(name);
}

const char *checked_text(const char *function, const char *text) {
  if (text == nullptr)
    throw_null(function, "the C text is null");
  return text;
}

// The constructor from a C text refuses null as the standard library's own
// constructor does.
const char *checked_construction_text(const char *text) {
  if (text == nullptr)
    throw_null_construction();
  return text;
}

// A null buffer with count 0 is an empty buffer.
const char *checked_buffer(const char *function, const char *buffer,
                           size_t count) {
  if (buffer == nullptr) {
    if (count != 0)
      throw_null(function, "the buffer is null but its count is not 0");
    return "";
  }
  return buffer;
}

// The characters of a range: from pos, at most count of them.
size_t limit(size_t size, size_t pos, size_t count) {
  return std::min(count, size - pos);
}

// The members a position error names.  append's length error is its name too.
constexpr const char append_name[] = "basic_string::append";
constexpr const char copy_name[] = "basic_string::copy";
constexpr const char erase_name[] = "basic_string::erase";
constexpr const char insert_name[] = "basic_string::insert";
constexpr const char replace_name[] = "basic_string::replace";
constexpr const char substr_name[] = "basic_string::substr";

// The length errors of the growing members, as the standard library that
// fixes the maximum size at 2^62 - 1 spells them.
constexpr const char create_error[] = "basic_string::_M_create";
constexpr const char fill_error[] = "basic_string::_M_replace_aux";
constexpr const char replace_error[] = "basic_string::_M_replace";

// Replaces the range (pos, removed) of s by count characters from p, which may
// lie inside s itself; pos has been checked.
void replace_range(std::string &s, size_t pos, size_t removed, const char *p,
                   size_t count) {
  check_growth(replace_error, s.size(), removed, count);
  // As many characters in as out: the size and the storage stay, so the
  // characters are moved into place directly (memmove reads them all before
  // writing, as replace does when they come from the string itself).  With
  // none, p may be any address, which memmove may not be given even then.
  if (removed == count) {
    if (count != 0)
      std::memmove(s.data() + pos, p, count);
    return;
  }
  s.replace(pos, removed, p, count);
}

void replace_fill_range(std::string &s, size_t pos, size_t removed,
                        size_t count, char c) {
  check_growth(fill_error, s.size(), removed, count);
  s.replace(pos, removed, count, c);
}

// One character, the commonest short append, is stored by push_back, which
// std::string has inline, where the string has room for it: no call into
// the standard library and no stack frame.  Otherwise append grows it.
void append_range(std::string &s, const char *p, size_t count) {
  check_growth(append_name, s.size(), 0, count);
  if (count == 1 && s.size() < s.capacity()) {
    s.push_back(*p);
    return;
  }
  s.append(p, count);
}

// --- The order of comparisons -----------------------------------------------

// A size difference as an int: clamped, never cut to its low 32 bits, so the
// sign is always right.
int clamp_difference(size_t a, size_t b) {
  const auto d =
      static_cast<int64_t>(a) - static_cast<int64_t>(b); // sizes are < 2^62
  if (d > INT32_MAX)
    return INT32_MAX;
  if (d < INT32_MIN)
    return INT32_MIN;
  return static_cast<int>(d);
}

// Two characters' order as unsigned bytes, as memcmp orders them.
int byte_order(char a, char b) {
  return static_cast<int>(static_cast<unsigned char>(a)) -
         static_cast<int>(static_cast<unsigned char>(b));
}

// The order of the 2 <= n <= 16 characters at a and b, by two overlapping
// reads of each, as search::same_short tests them: the difference of the
// first bytes that differ, or 0.  The first byte in memory at which two
// words differ is the lowest set byte of their xor on a little-endian
// machine, the highest on a big-endian one.
int order_short(const char *a, const char *b, size_t n) {
  auto order = [a, b](size_t at, auto word) {
    decltype(word) x = 0, y = 0;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    if (x == y)
      return 0;
    const uint64_t diff = x ^ y;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    const size_t i =
        sizeof x - 1 - static_cast<size_t>(63 - __builtin_clzll(diff)) / 8;
#else
    const size_t i = static_cast<size_t>(__builtin_ctzll(diff)) / 8;
#endif
    return byte_order(a[at + i], b[at + i]);
  };
  if (n >= 8) {
    const int r = order(0, uint64_t{});
    return r != 0 ? r : order(n - 8, uint64_t{});
  }
  if (n >= 4) {
    const int r = order(0, uint32_t{});
    return r != 0 ? r : order(n - 4, uint32_t{});
  }
  const int r = order(0, uint16_t{});
  return r != 0 ? r : byte_order(a[n - 1], b[n - 1]);
}

// The order of two strings of different sizes over their common length of
// more than 16 characters, then by their sizes.  Out of line, as the sizes
// outlive the call of memcmp and so need a frame.
[[gnu::noinline]] int order_long(const char *a, size_t an, const char *b,
                                 size_t bn) {
  const int r = std::memcmp(a, b, std::min(an, bn));
  return r != 0 ? r : clamp_difference(an, bn);
}

// The order of std::string::compare: bytes over the common length as
// unsigned values, then the sizes.  Strings that differ in their first
// character, or share at most 16, are ordered without calling memcmp; of
// two longer strings of one size, memcmp's value is the answer.  Either
// call ends the function as a tail call, so that it needs no frame.
int three_way(const char *a, size_t an, const char *b, size_t bn) {
  const size_t common = std::min(an, bn);
  if (common == 0)
    return clamp_difference(an, bn);
  if (a[0] != b[0])
    return byte_order(a[0], b[0]);
  if (common > 16)
    return an == bn ? std::memcmp(a, b, common) : order_long(a, an, b, bn);
  const int r = common == 1 ? 0 : order_short(a, b, common);
  return r != 0 ? r : clamp_difference(an, bn);
}

int compare_strings(const handle *s, const handle *other) {
  const std::string &a = str(s);
  const std::string &b = str(other);
  return three_way(a.data(), a.size(), b.data(), b.size());
}

int compare_text(const handle *s, const char *text) {
  const std::string &a = str(s);
  return three_way(a.data(), a.size(), text, std::strlen(text));
}

} // namespace

extern "C" {

// --- Lifetime and raw access -------------------------------------------------
// A new-expression releases the object when the constructor throws, so a failed
// constructor leaves nothing allocated and the record unwritten.

void vantrel_cpp_init(handle *s) { s->ptr = new std::string(); }

void vantrel_cpp_init_with_fill(handle *s, size_t count, char c) {
  check_count(create_error, count);
  s->ptr = new std::string(count, c);
}

void vantrel_cpp_init_with_text(handle *s, const char *text) {
  checked_construction_text(text);
  s->ptr = new std::string(text, std::strlen(text));
}

void vantrel_cpp_init_with_buffer(handle *s, const char *buffer, size_t count) {
  buffer = checked_buffer(__func__, buffer, count);
  check_count(create_error, count);
  s->ptr = new std::string(buffer, count);
}

void vantrel_cpp_destroy(handle *s) {
  delete static_cast<std::string *>(s->ptr);
}

const char *vantrel_cpp_c_str(const handle *s) { return str(s).c_str(); }
const char *vantrel_cpp_data(const handle *s) { return str(s).data(); }

// --- Size, capacity and element access ---------------------------------------

size_t vantrel_cpp_capacity(const handle *s) { return str(s).capacity(); }

char vantrel_cpp_char_at(const handle *s, size_t pos) {
  const std::string &d = str(s);
  if (pos >= d.size())
    throw_at(pos, d.size());
  return d[pos];
}

void vantrel_cpp_clear(handle *s) { str(s).clear(); }

void vantrel_cpp_copy(const handle *s, char *buffer, size_t count, size_t pos,
                      size_t *copied) {
  const std::string &d = str(s);
  check_position(copy_name, pos, d.size());
  const size_t n = limit(d.size(), pos, count);
  if (buffer == nullptr && n != 0)
    throw_null(__func__, "the destination is null but characters are to be "
                         "copied");
  // Checked last, so a call that fails for another reason still raises the
  // error it always did.
  if (copied == nullptr)
    throw_null(__func__, "the result address copied is null");
  if (n != 0)
    std::memcpy(buffer, d.data() + pos, n);
  *copied = n;
}

bool vantrel_cpp_empty(const handle *s) { return str(s).empty(); }
size_t vantrel_cpp_length(const handle *s) { return str(s).length(); }
size_t vantrel_cpp_max_size(const handle *) { return max_size; }
size_t vantrel_cpp_npos(void) { return npos; }

// Popping an empty string would corrupt its size, so it does nothing.
void vantrel_cpp_pop_back(handle *s) {
  std::string &d = str(s);
  if (!d.empty())
    d.pop_back();
}

void vantrel_cpp_push_back(handle *s, char c) {
  std::string &d = str(s);
  check_growth(create_error, d.size(), 0, 1);
  d.push_back(c);
}

void vantrel_cpp_reserve(handle *s, size_t count) {
  check_count(create_error, count);
  str(s).reserve(count);
}

void vantrel_cpp_resize(handle *s, size_t count) {
  check_count(fill_error, count);
  str(s).resize(count);
}

void vantrel_cpp_resize_with_fill(handle *s, size_t count, char c) {
  check_count(fill_error, count);
  str(s).resize(count, c);
}

size_t vantrel_cpp_size(const handle *s) { return str(s).size(); }

// The new string is made straight from the range, NUL characters included.
void vantrel_cpp_substr(handle *result, const handle *source, size_t pos,
                        size_t count) {
  const std::string &d = str(source);
  check_position(substr_name, pos, d.size());
  result->ptr = new std::string(d.data() + pos, limit(d.size(), pos, count));
}

void vantrel_cpp_swap_strings(handle *s, handle *other) {
  str(s).swap(str(other));
}

// --- Appending and assigning -------------------------------------------------

void vantrel_cpp_append_string(handle *s, const handle *other) {
  const std::string &o = str(other);
  append_range(str(s), o.data(), o.size());
}

void vantrel_cpp_append_substring(handle *s, const handle *other, size_t pos,
                                  size_t count) {
  const std::string &o = str(other);
  check_position(append_name, pos, o.size());
  append_range(str(s), o.data() + pos, limit(o.size(), pos, count));
}

void vantrel_cpp_append_text(handle *s, const char *text) {
  checked_text(__func__, text);
  append_range(str(s), text, std::strlen(text));
}

void vantrel_cpp_append_buffer(handle *s, const char *buffer, size_t count) {
  buffer = checked_buffer(__func__, buffer, count);
  append_range(str(s), buffer, count);
}

void vantrel_cpp_append_fill(handle *s, size_t count, char c) {
  std::string &d = str(s);
  replace_fill_range(d, d.size(), 0, count, c);
}

void vantrel_cpp_assign_string(handle *s, const handle *other) {
  str(s).assign(str(other));
}

void vantrel_cpp_assign_text(handle *s, const char *text) {
  checked_text(__func__, text);
  std::string &d = str(s);
  replace_range(d, 0, d.size(), text, std::strlen(text));
}

void vantrel_cpp_assign_char(handle *s, char c) { str(s).assign(1, c); }

// --- Inserting, replacing and erasing ----------------------------------------

void vantrel_cpp_erase_sequence(handle *s, size_t pos, size_t count) {
  std::string &d = str(s);
  check_position(erase_name, pos, d.size());
  d.erase(pos, count);
}

void vantrel_cpp_insert_string(handle *s, size_t pos, const handle *other) {
  std::string &d = str(s);
  const std::string &o = str(other);
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, 0, o.data(), o.size());
}

void vantrel_cpp_insert_substring(handle *s, size_t pos, const handle *other,
                                  size_t other_pos, size_t count) {
  std::string &d = str(s);
  const std::string &o = str(other);
  check_position(insert_name, other_pos, o.size());
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, 0, o.data() + other_pos,
                limit(o.size(), other_pos, count));
}

void vantrel_cpp_insert_text(handle *s, size_t pos, const char *text) {
  checked_text(__func__, text);
  const size_t n = std::strlen(text);
  std::string &d = str(s);
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, 0, text, n);
}

void vantrel_cpp_insert_buffer(handle *s, size_t pos, const char *buffer,
                               size_t count) {
  buffer = checked_buffer(__func__, buffer, count);
  std::string &d = str(s);
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, 0, buffer, count);
}

void vantrel_cpp_insert_fill(handle *s, size_t pos, size_t count, char c) {
  std::string &d = str(s);
  check_position(insert_name, pos, d.size());
  replace_fill_range(d, pos, 0, count, c);
}

void vantrel_cpp_replace_string(handle *s, size_t pos, size_t count,
                                const handle *other) {
  std::string &d = str(s);
  const std::string &o = str(other);
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, limit(d.size(), pos, count), o.data(), o.size());
}

void vantrel_cpp_replace_substring(handle *s, size_t pos, size_t count,
                                   const handle *other, size_t other_pos,
                                   size_t other_count) {
  std::string &d = str(s);
  const std::string &o = str(other);
  check_position(replace_name, other_pos, o.size());
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, limit(d.size(), pos, count), o.data() + other_pos,
                limit(o.size(), other_pos, other_count));
}

void vantrel_cpp_replace_text(handle *s, size_t pos, size_t count,
                              const char *text) {
  checked_text(__func__, text);
  const size_t n = std::strlen(text);
  std::string &d = str(s);
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, limit(d.size(), pos, count), text, n);
}

void vantrel_cpp_replace_buffer(handle *s, size_t pos, size_t count,
                                const char *buffer, size_t buffer_count) {
  buffer = checked_buffer(__func__, buffer, buffer_count);
  std::string &d = str(s);
  check_position(replace_name, pos, d.size());
  replace_range(d, pos, limit(d.size(), pos, count), buffer, buffer_count);
}

void vantrel_cpp_replace_fill(handle *s, size_t pos, size_t count,
                              size_t fill_count, char c) {
  std::string &d = str(s);
  check_position(replace_name, pos, d.size());
  replace_fill_range(d, pos, limit(d.size(), pos, count), fill_count, c);
}

// --- Searching ---------------------------------------------------------------
// The four forms of a search differ only in how the pattern is formed.

#define VANTREL_CPP_DEFINE_SEARCH(name)                                        \
  size_t vantrel_cpp_##name##_string(const handle *s, const handle *other,     \
                                     size_t pos) {                             \
    const std::string &o = str(other);                                         \
    return search::name(str(s), o.data(), pos, o.size());                      \
  }                                                                            \
  size_t vantrel_cpp_##name##_text(const handle *s, const char *text,          \
                                   size_t pos) {                               \
    checked_text(__func__, text);                                              \
    return search::name(str(s), text, pos, std::strlen(text));                 \
  }                                                                            \
  size_t vantrel_cpp_##name##_buffer(const handle *s, const char *buffer,      \
                                     size_t pos, size_t count) {               \
    buffer = checked_buffer(__func__, buffer, count);                          \
    return search::name(str(s), buffer, pos, count);                           \
  }                                                                            \
  size_t vantrel_cpp_##name##_char(const handle *s, char c, size_t pos) {      \
    return search::name##_char(str(s), c, pos);                                \
  }

// clang-format off
#define VANTREL_CPP_FOR_EACH_SEARCH(X) \
  X(find)                              \
  X(reverse_find)                      \
  X(find_first_of)                     \
  X(find_first_not_of)                 \
  X(find_last_of)                      \
  X(find_last_not_of)
// clang-format on

VANTREL_CPP_FOR_EACH_SEARCH(VANTREL_CPP_DEFINE_SEARCH)

// --- Comparing ---------------------------------------------------------------

int vantrel_cpp_compare(const handle *s, const handle *other) {
  return compare_strings(s, other);
}

// The positional forms compute their value as the whole-string comparison
// does.  A position out of range is left to the member itself, so its error
// is the standard library's own.
int vantrel_cpp_compare_with_substring(const handle *s, size_t pos,
                                       size_t count, const handle *other) {
  const std::string &a = str(s);
  const std::string &b = str(other);
  if (pos > a.size())
    return a.compare(pos, count, b);
  return three_way(a.data() + pos, limit(a.size(), pos, count), b.data(),
                   b.size());
}

int vantrel_cpp_compare_substrings(const handle *s, size_t pos, size_t count,
                                   const handle *other, size_t other_pos,
                                   size_t other_count) {
  const std::string &a = str(s);
  const std::string &b = str(other);
  if (pos > a.size() || other_pos > b.size())
    return a.compare(pos, count, b, other_pos, other_count);
  return three_way(a.data() + pos, limit(a.size(), pos, count),
                   b.data() + other_pos,
                   limit(b.size(), other_pos, other_count));
}

int vantrel_cpp_compare_with_text(const handle *s, const char *text) {
  checked_text(__func__, text);
  return compare_text(s, text);
}

int vantrel_cpp_compare_substring_with_text(const handle *s, size_t pos,
                                            size_t count, const char *text) {
  checked_text(__func__, text);
  const std::string &a = str(s);
  if (pos > a.size())
    return a.compare(pos, count, text);
  return three_way(a.data() + pos, limit(a.size(), pos, count), text,
                   std::strlen(text));
}

int vantrel_cpp_compare_substring_with_buffer(const handle *s, size_t pos,
                                              size_t count, const char *buffer,
                                              size_t buffer_count) {
  buffer = checked_buffer(__func__, buffer, buffer_count);
  const std::string &a = str(s);
  if (pos > a.size())
    return a.compare(pos, count, buffer, buffer_count);
  return three_way(a.data() + pos, limit(a.size(), pos, count), buffer,
                   buffer_count);
}

// Equality decides unequal sizes without reading a character, and strings
// that differ in their first character, or have at most 16, without calling
// memcmp.
bool vantrel_cpp_eq_strings(const handle *s, const handle *other) {
  const std::string &a = str(s);
  const std::string &b = str(other);
  const size_t n = a.size();
  if (n != b.size())
    return false;
  if (n == 0)
    return true;
  if (a[0] != b[0])
    return false;
  if (n <= 16)
    return n == 1 || search::same_short(a.data(), b.data(), n);
  return std::memcmp(a.data(), b.data(), n) == 0;
}

// The orderings of two strings, and every relation of a string and a C text,
// test the sign of the three-way comparison taken from the string's side:
// `text OP string` holds when `0 OP compare(string, text)` does.
#define VANTREL_CPP_DEFINE_ORDERING(name, op)                                  \
  bool vantrel_cpp_##name##_strings(const handle *s, const handle *other) {    \
    return compare_strings(s, other) op 0;                                     \
  }
#define VANTREL_CPP_DEFINE_TEXT_RELATION(name, op)                             \
  bool vantrel_cpp_##name##_text_string(const char *text, const handle *s) {   \
    checked_text(__func__, text);                                              \
    return 0 op compare_text(s, text);                                         \
  }                                                                            \
  bool vantrel_cpp_##name##_string_text(const handle *s, const char *text) {   \
    checked_text(__func__, text);                                              \
    return compare_text(s, text) op 0;                                         \
  }

#define VANTREL_CPP_FOR_EACH_ORDERING(X) X(lt, <) X(le, <=) X(gt, >) X(ge, >=)

VANTREL_CPP_FOR_EACH_ORDERING(VANTREL_CPP_DEFINE_ORDERING)
VANTREL_CPP_FOR_EACH_ORDERING(VANTREL_CPP_DEFINE_TEXT_RELATION)
VANTREL_CPP_DEFINE_TEXT_RELATION(eq, ==)

} // extern "C"

// --- The twins that never unwind -------------------------------------------
// Each vantrel_cpp_try_NAME tests its records and result address, then runs
// vantrel_cpp_NAME inside one try block and turns what it raised into a
// status, keeping the message in the thread's buffer.  Every twin is made
// from one row of the table below.

namespace {

// The message of the thread's last failed twin.  Initial-exec TLS: the buffer
// sits in the static TLS block that every thread gets when it starts (and
// that dlopen fills for the threads already running), so the first failure in
// a thread never has to allocate the thread's copy, as the lazily allocated
// dynamic TLS of a dlopen'ed library would.
thread_local char last_error_text[VANTREL_CPP_ERROR_CAPACITY]
    __attribute__((tls_model("initial-exec"))) = "";

// Keeps at most the buffer's size less one, and always ends with a NUL.
vantrel_cpp_status failed(vantrel_cpp_status status,
                          const char *message) noexcept {
  const size_t n = std::min(std::strlen(message), sizeof last_error_text - 1);
  if (n != 0)
    std::memcpy(last_error_text, message, n);
  last_error_text[n] = '\0';
  return status;
}

// A refusal by a twin's own argument tests.  snprintf formats into the
// thread's buffer and allocates nothing.
vantrel_cpp_status refused(vantrel_cpp_status status, const char *function,
                           const char *what) noexcept {
  std::snprintf(last_error_text, sizeof last_error_text, "%s: %s", function,
                what);
  return status;
}

template <typename Call> vantrel_cpp_status guarded(const Call &call) noexcept {
  try {
    call();
    return VANTREL_CPP_OK;
  } catch (const std::out_of_range &e) {
    return failed(VANTREL_CPP_OUT_OF_RANGE, e.what());
  } catch (const std::length_error &e) {
    return failed(VANTREL_CPP_LENGTH_ERROR, e.what());
  } catch (const std::logic_error &e) {
    // std::invalid_argument, and the constructor's std::logic_error.
    return failed(VANTREL_CPP_INVALID_ARGUMENT, e.what());
  } catch (const std::bad_alloc &e) {
    return failed(VANTREL_CPP_NO_MEMORY, e.what());
  } catch (const std::exception &e) {
    return failed(VANTREL_CPP_UNKNOWN_ERROR, e.what());
  } catch (...) {
    return failed(VANTREL_CPP_UNKNOWN_ERROR, "an unknown exception");
  }
}

} // namespace

// The tests of a twin's arguments, run in the order written, before anything
// else.  STRING: the record must refer to a string.  RECORD: the record a
// constructor fills; only its address is read.  RELEASED: destroy's record,
// where a null ptr is nothing to do.  RESULT: where a result goes.
#define VANTREL_CPP_STRING(arg)                                                \
  VANTREL_CPP_RECORD(arg)                                                      \
  if ((arg)->ptr == nullptr)                                                   \
    return refused(VANTREL_CPP_NULL_HANDLE, __func__,                          \
                   "the record " #arg " refers to no string");
#define VANTREL_CPP_RECORD(arg)                                                \
  if ((arg) == nullptr)                                                        \
    return refused(VANTREL_CPP_NULL_HANDLE, __func__,                          \
                   "the record " #arg " is null");
#define VANTREL_CPP_RELEASED(arg)                                              \
  VANTREL_CPP_RECORD(arg)                                                      \
  if ((arg)->ptr == nullptr)                                                   \
    return VANTREL_CPP_OK;
#define VANTREL_CPP_RESULT(arg)                                                \
  if ((arg) == nullptr)                                                        \
    return refused(VANTREL_CPP_INVALID_ARGUMENT, __func__,                     \
                   "the result address " #arg " is null");

#define VANTREL_CPP_UNPACK(...) __VA_ARGS__

// A row for a function that returns nothing, and for one that returns a value
// of `type`, which its twin writes to *result on success only.
#define VANTREL_CPP_TWIN_VOID(name, params, args, checks)                      \
  vantrel_cpp_status vantrel_cpp_try_##name(                                   \
      VANTREL_CPP_UNPACK params) noexcept {                                    \
    checks return guarded([&] { vantrel_cpp_##name args; });                   \
  }
#define VANTREL_CPP_TWIN_VALUE(type, name, params, args, checks)               \
  vantrel_cpp_status vantrel_cpp_try_##name(VANTREL_CPP_UNPACK params,         \
                                            type *result) noexcept {           \
    checks VANTREL_CPP_RESULT(result) return guarded(                          \
        [&] { *result = vantrel_cpp_##name args; });                           \
  }
// A search's twin is flattened: the search's choice of way is compiled into
// it, as into the throwing form, so it reaches the search routine in one
// call instead of through an out-of-line copy of that choice.
#define VANTREL_CPP_SEARCH_TWIN(type, name, params, args, checks)              \
  [[gnu::flatten]] VANTREL_CPP_TWIN_VALUE(type, name, params, args, checks)

// The four forms of one search, and the three forms of one relation.
#define VANTREL_CPP_SEARCH_TWINS(name)                                         \
  VANTREL_CPP_SEARCH_TWIN(size_t, name##_string,                               \
                          (const handle *s, const handle *other, size_t pos),  \
                          (s, other, pos),                                     \
                          VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))     \
  VANTREL_CPP_SEARCH_TWIN(size_t, name##_text,                                 \
                          (const handle *s, const char *text, size_t pos),     \
                          (s, text, pos), VANTREL_CPP_STRING(s))               \
  VANTREL_CPP_SEARCH_TWIN(                                                     \
      size_t, name##_buffer,                                                   \
      (const handle *s, const char *buffer, size_t pos, size_t count),         \
      (s, buffer, pos, count), VANTREL_CPP_STRING(s))                          \
  VANTREL_CPP_SEARCH_TWIN(size_t, name##_char,                                 \
                          (const handle *s, char c, size_t pos), (s, c, pos),  \
                          VANTREL_CPP_STRING(s))
#define VANTREL_CPP_RELATION_TWINS(name, op)                                   \
  VANTREL_CPP_TWIN_VALUE(bool, name##_strings,                                 \
                         (const handle *s, const handle *other), (s, other),   \
                         VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))      \
  VANTREL_CPP_TWIN_VALUE(bool, name##_text_string,                             \
                         (const char *text, const handle *s), (text, s),       \
                         VANTREL_CPP_STRING(s))                                \
  VANTREL_CPP_TWIN_VALUE(bool, name##_string_text,                             \
                         (const handle *s, const char *text), (s, text),       \
                         VANTREL_CPP_STRING(s))

// Every function but npos, which takes no argument (its twin is below).
// clang-format off
#define VANTREL_CPP_FOR_EACH_FUNCTION(VOID, VALUE)                             \
  /* Lifetime and raw access */                                                \
  VOID(init, (handle *s), (s), VANTREL_CPP_RECORD(s))                          \
  VOID(init_with_fill, (handle *s, size_t count, char c), (s, count, c),       \
       VANTREL_CPP_RECORD(s))                                                  \
  VOID(init_with_text, (handle *s, const char *text), (s, text),               \
       VANTREL_CPP_RECORD(s))                                                  \
  VOID(init_with_buffer, (handle *s, const char *buffer, size_t count),        \
       (s, buffer, count), VANTREL_CPP_RECORD(s))                              \
  VOID(destroy, (handle *s), (s), VANTREL_CPP_RELEASED(s))                     \
  VALUE(const char *, c_str, (const handle *s), (s), VANTREL_CPP_STRING(s))    \
  VALUE(const char *, data, (const handle *s), (s), VANTREL_CPP_STRING(s))     \
  /* Size, capacity and element access */                                      \
  VALUE(size_t, capacity, (const handle *s), (s), VANTREL_CPP_STRING(s))       \
  VALUE(char, char_at, (const handle *s, size_t pos), (s, pos),                \
        VANTREL_CPP_STRING(s))                                                 \
  VOID(clear, (handle *s), (s), VANTREL_CPP_STRING(s))                         \
  VOID(copy, (const handle *s, char *buffer, size_t count, size_t pos,         \
              size_t *copied),                                                 \
       (s, buffer, count, pos, copied),                                        \
       VANTREL_CPP_STRING(s) VANTREL_CPP_RESULT(copied))                       \
  VALUE(bool, empty, (const handle *s), (s), VANTREL_CPP_STRING(s))            \
  VALUE(size_t, length, (const handle *s), (s), VANTREL_CPP_STRING(s))         \
  VALUE(size_t, max_size, (const handle *s), (s), /* s is not read */)         \
  VOID(pop_back, (handle *s), (s), VANTREL_CPP_STRING(s))                      \
  VOID(push_back, (handle *s, char c), (s, c), VANTREL_CPP_STRING(s))          \
  VOID(reserve, (handle *s, size_t count), (s, count), VANTREL_CPP_STRING(s))  \
  VOID(resize, (handle *s, size_t count), (s, count), VANTREL_CPP_STRING(s))   \
  VOID(resize_with_fill, (handle *s, size_t count, char c), (s, count, c),     \
       VANTREL_CPP_STRING(s))                                                  \
  VALUE(size_t, size, (const handle *s), (s), VANTREL_CPP_STRING(s))           \
  VOID(substr, (handle *result, const handle *source, size_t pos,              \
                size_t count),                                                 \
       (result, source, pos, count),                                           \
       VANTREL_CPP_RECORD(result) VANTREL_CPP_STRING(source))                  \
  VOID(swap_strings, (handle *s, handle *other), (s, other),                   \
       VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                        \
  /* Appending and assigning */                                                \
  VOID(append_string, (handle *s, const handle *other), (s, other),            \
       VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                        \
  VOID(append_substring, (handle *s, const handle *other, size_t pos,          \
                          size_t count),                                       \
       (s, other, pos, count),                                                 \
       VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                        \
  VOID(append_text, (handle *s, const char *text), (s, text),                  \
       VANTREL_CPP_STRING(s))                                                  \
  VOID(append_buffer, (handle *s, const char *buffer, size_t count),           \
       (s, buffer, count), VANTREL_CPP_STRING(s))                              \
  VOID(append_fill, (handle *s, size_t count, char c), (s, count, c),          \
       VANTREL_CPP_STRING(s))                                                  \
  VOID(assign_string, (handle *s, const handle *other), (s, other),            \
       VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                        \
  VOID(assign_text, (handle *s, const char *text), (s, text),                  \
       VANTREL_CPP_STRING(s))                                                  \
  VOID(assign_char, (handle *s, char c), (s, c), VANTREL_CPP_STRING(s))        \
  /* Inserting, replacing and erasing */                                       \
  VOID(erase_sequence, (handle *s, size_t pos, size_t count), (s, pos, count), \
       VANTREL_CPP_STRING(s))                                                  \
  VOID(insert_string, (handle *s, size_t pos, const handle *other),            \
       (s, pos, other), VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))       \
  VOID(insert_substring, (handle *s, size_t pos, const handle *other,          \
                          size_t other_pos, size_t count),                     \
       (s, pos, other, other_pos, count),                                      \
       VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                        \
  VOID(insert_text, (handle *s, size_t pos, const char *text), (s, pos, text), \
       VANTREL_CPP_STRING(s))                                                  \
  VOID(insert_buffer, (handle *s, size_t pos, const char *buffer,              \
                       size_t count),                                          \
       (s, pos, buffer, count), VANTREL_CPP_STRING(s))                         \
  VOID(insert_fill, (handle *s, size_t pos, size_t count, char c),             \
       (s, pos, count, c), VANTREL_CPP_STRING(s))                              \
  VOID(replace_string, (handle *s, size_t pos, size_t count,                   \
                        const handle *other),                                  \
       (s, pos, count, other),                                                 \
       VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                        \
  VOID(replace_substring, (handle *s, size_t pos, size_t count,                \
                           const handle *other, size_t other_pos,              \
                           size_t other_count),                                \
       (s, pos, count, other, other_pos, other_count),                         \
       VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                        \
  VOID(replace_text, (handle *s, size_t pos, size_t count, const char *text),  \
       (s, pos, count, text), VANTREL_CPP_STRING(s))                           \
  VOID(replace_buffer, (handle *s, size_t pos, size_t count,                   \
                        const char *buffer, size_t buffer_count),              \
       (s, pos, count, buffer, buffer_count), VANTREL_CPP_STRING(s))           \
  VOID(replace_fill, (handle *s, size_t pos, size_t count, size_t fill_count,  \
                      char c),                                                 \
       (s, pos, count, fill_count, c), VANTREL_CPP_STRING(s))                  \
  /* Searching */                                                              \
  VANTREL_CPP_FOR_EACH_SEARCH(VANTREL_CPP_SEARCH_TWINS)                        \
  /* Comparing */                                                              \
  VALUE(int, compare, (const handle *s, const handle *other), (s, other),      \
        VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                       \
  VALUE(int, compare_with_substring, (const handle *s, size_t pos,             \
                                      size_t count, const handle *other),      \
        (s, pos, count, other),                                                \
        VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                       \
  VALUE(int, compare_substrings, (const handle *s, size_t pos, size_t count,   \
                                  const handle *other, size_t other_pos,       \
                                  size_t other_count),                         \
        (s, pos, count, other, other_pos, other_count),                        \
        VANTREL_CPP_STRING(s) VANTREL_CPP_STRING(other))                       \
  VALUE(int, compare_with_text, (const handle *s, const char *text),           \
        (s, text), VANTREL_CPP_STRING(s))                                      \
  VALUE(int, compare_substring_with_text, (const handle *s, size_t pos,        \
                                           size_t count, const char *text),    \
        (s, pos, count, text), VANTREL_CPP_STRING(s))                          \
  VALUE(int, compare_substring_with_buffer, (const handle *s, size_t pos,      \
                                             size_t count, const char *buffer, \
                                             size_t buffer_count),             \
        (s, pos, count, buffer, buffer_count), VANTREL_CPP_STRING(s))          \
  VANTREL_CPP_RELATION_TWINS(eq, ==)                                           \
  VANTREL_CPP_FOR_EACH_ORDERING(VANTREL_CPP_RELATION_TWINS)
// clang-format on

extern "C" {

VANTREL_CPP_FOR_EACH_FUNCTION(VANTREL_CPP_TWIN_VOID, VANTREL_CPP_TWIN_VALUE)

vantrel_cpp_status vantrel_cpp_try_npos(size_t *result) noexcept {
  VANTREL_CPP_RESULT(result)
  *result = npos;
  return VANTREL_CPP_OK;
}

const char *vantrel_cpp_last_error(void) noexcept { return last_error_text; }

// A C caller may pass any int.  Its bits are read as an int, since a value
// outside the enumeration's range may not be held by the enum type in C++.
const char *vantrel_cpp_status_name(vantrel_cpp_status status) noexcept {
  int value;
  static_assert(sizeof value == sizeof status, "a status is an int");
  std::memcpy(&value, &status, sizeof value);
  switch (value) {
#define VANTREL_CPP_STATUS_NAME(name)                                          \
  case name:                                                                   \
    return #name;
    VANTREL_CPP_STATUS_NAME(VANTREL_CPP_OK)
    VANTREL_CPP_STATUS_NAME(VANTREL_CPP_OUT_OF_RANGE)
    VANTREL_CPP_STATUS_NAME(VANTREL_CPP_LENGTH_ERROR)
    VANTREL_CPP_STATUS_NAME(VANTREL_CPP_INVALID_ARGUMENT)
    VANTREL_CPP_STATUS_NAME(VANTREL_CPP_NO_MEMORY)
    VANTREL_CPP_STATUS_NAME(VANTREL_CPP_NULL_HANDLE)
    VANTREL_CPP_STATUS_NAME(VANTREL_CPP_UNKNOWN_ERROR)
#undef VANTREL_CPP_STATUS_NAME
  }
  return "unknown status";
}

int vantrel_cpp_version(void) noexcept { return VANTREL_CPP_VERSION; }

} // extern "C"
