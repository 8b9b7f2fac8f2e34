// vantrel-cpp-strings.h: the typed C++ package over libvantrel_cpp.
//
// A cpp_string is a one-word handle to a real std::string on the heap, built
// by the library's own standard library.  The operations carry the names of
// the std::string members and are found by argument-dependent lookup, so
// client code calls them unqualified:
//
//   namespace vcs = vantrel::cpp::strings;
//   vcs::cpp_string s = vcs::new_cpp_string("hello");
//   append(s, ", world");                    // C text
//   append(s, std::string_view("!\0?", 3));  // counted text: all 3 bytes
//   if (find(s, "world") != vcs::npos()) std::puts(c_str(s));
//   free(s);                                 // s is null again
//
// Handles.  A default-initialised cpp_string is null.  Every operation tests
// each handle it is given and raises constraint_error for a null one, before
// anything else happens.  A handle is a plain value: copies refer to the same
// string, nothing is released automatically, and after free(s) every other
// copy of s holds a dangling address and must not be used.  An owner,
// unique_cpp_string, releases its string itself (see "Owning strings").
//
// Texts.  A `const char *` alone is a C text and ends at its first NUL.  A
// `const char *` with a count is a buffer of exactly that many characters.  A
// std::string_view is a counted text and is used whole, NUL characters
// included, with no temporary copy.
//
// Errors.  Besides constraint_error, the standard exceptions of the C
// interface (vantrel-cpp.h) pass through unchanged: std::out_of_range for a
// bad position, std::length_error past max_size, std::invalid_argument for a
// null C text or buffer, std::bad_alloc.  A call that throws changes nothing.
//
// Sections: construction, raw access and release; size, capacity and element
// access; append and assign; insert, replace and erase; search; compare;
// owning strings.
#ifndef VANTREL_CPP_STRINGS_H
#define VANTREL_CPP_STRINGS_H

#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "vantrel-cpp.h"

namespace vantrel::cpp::strings {

// cpp_string is declared in vantrel-cpp.h: it is the C interface's record.

// Raised for a handle that refers to no string.  Every raise carries the same
// location, the package body and line 732, whichever operation raised it.
class VANTREL_CPP_API constraint_error : public std::logic_error {
public:
  constraint_error();
  ~constraint_error() override;
  constraint_error(const constraint_error &) = default;
  constraint_error &operator=(const constraint_error &) = default;

  // "vantrel-cpp-strings"
  const char *file() const noexcept;
  // 732
  int line() const noexcept;
};

// The one place that raises constraint_error.
[[noreturn]] VANTREL_CPP_API void raise_null_handle();

// Selects the form of data() that returns a copy of the content.
struct as_string_t {
  explicit constexpr as_string_t() = default;
};
inline constexpr as_string_t as_string{};

// --- Construction, raw access and release ---------------------------------
// Each new_cpp_string returns a new string owned by the caller, who releases
// it with free().  On failure no handle is returned and nothing stays
// allocated.  A null C text raises std::logic_error "basic_string:
// construction from null is not valid".  The copying form copies every
// character of source, NUL characters included.
VANTREL_CPP_API cpp_string new_cpp_string();
VANTREL_CPP_API cpp_string new_cpp_string(std::string_view text);
VANTREL_CPP_API cpp_string new_cpp_string(cpp_string source);
VANTREL_CPP_API cpp_string new_cpp_string(const char *text);
VANTREL_CPP_API cpp_string new_cpp_string(std::size_t count, char c);

// The address of the characters, followed by a NUL; valid until the string
// is next changed or released.  c_str(s) and data(s) give the same address.
VANTREL_CPP_API const char *c_str(cpp_string s);
VANTREL_CPP_API const char *data(cpp_string s);
// data(s, as_string): a copy of the whole content, NUL characters included,
// owned by the caller.
VANTREL_CPP_API std::string data(cpp_string s, as_string_t);
// The whole content, NUL characters included, without a copy; valid as long
// as data(s) is.
inline std::string_view view(cpp_string s) {
  const char *characters = data(s);
  return std::string_view(characters, vantrel_cpp_size(&s));
}

// Releases the string and sets s to null.  A null s raises constraint_error.
VANTREL_CPP_API void free(cpp_string &s);

// --- Size, capacity and element access ------------------------------------
// Queries take the handle by value and change nothing; the changing
// operations take it by reference and leave its value as it was.  reserve,
// resize and push_back raise std::length_error past max_size() (the text is
// the C interface's: "basic_string::_M_create" or
// "basic_string::_M_replace_aux") and std::bad_alloc, leaving the string as
// it was.
VANTREL_CPP_API std::size_t capacity(cpp_string s);
// std::out_of_range when index >= size.
VANTREL_CPP_API char char_at(cpp_string s, std::size_t index);
VANTREL_CPP_API void clear(cpp_string &s);
// Copies min(count, size - pos) characters to destination, with no NUL after
// them, and returns that number.  pos > size raises the standard library's
// std::out_of_range; a null destination while characters are to be copied
// raises std::invalid_argument.  Nothing is written when it raises.
VANTREL_CPP_API std::size_t copy(cpp_string s, char *destination,
                                 std::size_t count, std::size_t pos = 0);
VANTREL_CPP_API bool empty(cpp_string s);
VANTREL_CPP_API std::size_t length(cpp_string s);
VANTREL_CPP_API std::size_t max_size(cpp_string s);
// The all-ones size: "not found" from a search, "to the end" as a count.
VANTREL_CPP_API std::size_t npos();
// Does nothing on an empty string.
VANTREL_CPP_API void pop_back(cpp_string &s);
VANTREL_CPP_API void push_back(cpp_string &s, char c);
VANTREL_CPP_API void reserve(cpp_string &s, std::size_t count);
VANTREL_CPP_API void resize(cpp_string &s, std::size_t count);
VANTREL_CPP_API void resize(cpp_string &s, std::size_t count, char c);
VANTREL_CPP_API std::size_t size(cpp_string s);
// A new string, owned by the caller, of min(count, size - pos) characters
// from pos, NUL characters included; count npos takes the rest.  pos > size
// raises std::out_of_range "basic_string::substr: __pos (which is POS) >
// this->size() (which is SIZE)" and returns no handle.
VANTREL_CPP_API cpp_string substr(cpp_string s, std::size_t pos = 0,
                                  std::size_t count = std::string_view::npos);
// Exchanges the contents; both handles keep their values.  Unlike std::swap
// it may raise: a null handle is refused like everywhere else.  std::sort
// over handles reaches it, so a copy of a handle taken before the sort may
// read another text afterwards.
VANTREL_CPP_API void swap(cpp_string &a, // NOLINT(bugprone-exception-escape)
                          cpp_string &b);

// --- Append and assign ----------------------------------------------------
// The string handle comes back unchanged.  other may be s itself, and a text
// may point into s: the characters are those s held before the call, so
// appending a string to itself doubles it.  A range (pos, count) of other
// holds min(count, other size - pos) characters; pos > other's size raises
// std::out_of_range "basic_string::append: __pos (which is POS) >
// this->size() (which is SIZE)".  Growing past max_size() raises
// std::length_error; a null C text, or a null text with a count above 0,
// raises std::invalid_argument.  A call that raises changes nothing.
VANTREL_CPP_API void append(cpp_string &s, std::string_view text);
VANTREL_CPP_API void append(cpp_string &s, cpp_string other);
VANTREL_CPP_API void append(cpp_string &s, cpp_string other, std::size_t pos,
                            std::size_t count = std::string_view::npos);
VANTREL_CPP_API void append(cpp_string &s, const char *text);
VANTREL_CPP_API void append(cpp_string &s, const char *text, std::size_t count);
VANTREL_CPP_API void append(cpp_string &s, std::size_t count, char c);

VANTREL_CPP_API void assign(cpp_string &s, std::string_view text);
VANTREL_CPP_API void assign(cpp_string &s, cpp_string other);
VANTREL_CPP_API void assign(cpp_string &s, const char *text);
VANTREL_CPP_API void assign(cpp_string &s, char c);

// --- Insert, replace and erase --------------------------------------------
// pos may equal the size (the end).  A range (pos, count) holds
// min(count, size - pos) characters, so count npos means "to the end".  A
// position past the size it indexes raises std::out_of_range "NAME: __pos
// (which is POS) > this->size() (which is SIZE)", where NAME is
// "basic_string::erase" for erase, "basic_string::insert" for the fill
// insert and for the other string's position in the substring insert, and
// "basic_string::replace" for every other check; the other string's position
// is checked first.  Growth past max_size() raises std::length_error, a null
// C text std::invalid_argument.  A call that raises changes nothing, and
// characters taken from s itself are those it held before the call.
VANTREL_CPP_API void erase(cpp_string &s, std::size_t pos = 0,
                           std::size_t count = std::string_view::npos);

VANTREL_CPP_API void insert(cpp_string &s, std::size_t pos,
                            std::string_view text);
VANTREL_CPP_API void insert(cpp_string &s, std::size_t pos, cpp_string other);
VANTREL_CPP_API void insert(cpp_string &s, std::size_t pos, cpp_string other,
                            std::size_t other_pos,
                            std::size_t count = std::string_view::npos);
VANTREL_CPP_API void insert(cpp_string &s, std::size_t pos, const char *text);
VANTREL_CPP_API void insert(cpp_string &s, std::size_t pos, const char *text,
                            std::size_t count);
VANTREL_CPP_API void insert(cpp_string &s, std::size_t pos, std::size_t count,
                            char c);

VANTREL_CPP_API void replace(cpp_string &s, std::size_t pos, std::size_t count,
                             std::string_view text);
VANTREL_CPP_API void replace(cpp_string &s, std::size_t pos, std::size_t count,
                             cpp_string other);
VANTREL_CPP_API void replace(cpp_string &s, std::size_t pos, std::size_t count,
                             cpp_string other, std::size_t other_pos,
                             std::size_t other_count = std::string_view::npos);
VANTREL_CPP_API void replace(cpp_string &s, std::size_t pos, std::size_t count,
                             const char *text);
VANTREL_CPP_API void replace(cpp_string &s, std::size_t pos, std::size_t count,
                             const char *text, std::size_t text_count);
VANTREL_CPP_API void replace(cpp_string &s, std::size_t pos, std::size_t count,
                             std::size_t fill_count, char c);

// --- Search ---------------------------------------------------------------
// Each search takes the pattern or set as another string, a C text, a C text
// with a count (exactly count characters, NUL included; pos comes before
// count) or one character, and returns the position found or npos().  The
// forward searches start at pos = 0 and the backward ones at the end unless
// told otherwise:
//   find               first occurrence of the pattern at or after pos
//   reverse_find       last occurrence beginning at or before pos
//   find_first_of      first character at or after pos that is in the set
//   find_first_not_of  ... that is not in the set
//   find_last_of       last character at or before pos that is in the set
//   find_last_not_of   ... that is not in the set
// The results are std::string's: an empty pattern is found at pos while
// pos <= size, an empty set matches nothing for the _of searches and every
// character for the _not_of ones.  Searches change and allocate nothing; a
// null C text raises std::invalid_argument.
// clang-format off
#define VANTREL_CPP_STRINGS_FOR_EACH_SEARCH(X) \
  X(find, 0)                                  \
  X(reverse_find, std::string_view::npos)     \
  X(find_first_of, 0)                         \
  X(find_first_not_of, 0)                     \
  X(find_last_of, std::string_view::npos)     \
  X(find_last_not_of, std::string_view::npos)
// clang-format on

#define VANTREL_CPP_DECLARE_SEARCH(name, default_pos)                          \
  VANTREL_CPP_API std::size_t name(cpp_string s, cpp_string other,             \
                                   std::size_t pos = default_pos);             \
  VANTREL_CPP_API std::size_t name(cpp_string s, const char *text,             \
                                   std::size_t pos = default_pos);             \
  VANTREL_CPP_API std::size_t name(cpp_string s, const char *text,             \
                                   std::size_t pos, std::size_t count);        \
  VANTREL_CPP_API std::size_t name(cpp_string s, char c,                       \
                                   std::size_t pos = default_pos);
VANTREL_CPP_STRINGS_FOR_EACH_SEARCH(VANTREL_CPP_DECLARE_SEARCH)
#undef VANTREL_CPP_DECLARE_SEARCH

// --- Compare --------------------------------------------------------------
// The order of std::string::compare: unsigned bytes, then sizes.  The result
// is the byte comparison's value where bytes differ, else the size
// difference clamped to the int range.  The positional forms raise
// std::out_of_range when a position exceeds the size it indexes.
VANTREL_CPP_API int compare(cpp_string s, cpp_string other);
VANTREL_CPP_API int compare(cpp_string s, std::size_t pos, std::size_t count,
                            cpp_string other);
VANTREL_CPP_API int compare(cpp_string s, std::size_t pos, std::size_t count,
                            cpp_string other, std::size_t other_pos,
                            std::size_t other_count);
VANTREL_CPP_API int compare(cpp_string s, const char *text);
VANTREL_CPP_API int compare(cpp_string s, std::size_t pos, std::size_t count,
                            const char *text);
VANTREL_CPP_API int compare(cpp_string s, std::size_t pos, std::size_t count,
                            const char *buffer, std::size_t buffer_count);

// The relational operators compare contents, never handle values.  Each is
// listed with the name of its C functions.
// clang-format off
#define VANTREL_CPP_STRINGS_FOR_EACH_RELATION(X) \
  X(==, eq)                                     \
  X(<, lt)                                      \
  X(<=, le)                                     \
  X(>, gt)                                      \
  X(>=, ge)
// clang-format on

#define VANTREL_CPP_DECLARE_RELATION(op, name)                                 \
  VANTREL_CPP_API bool operator op(cpp_string left, cpp_string right);         \
  VANTREL_CPP_API bool operator op(const char *left, cpp_string right);        \
  VANTREL_CPP_API bool operator op(cpp_string left, const char *right);
VANTREL_CPP_STRINGS_FOR_EACH_RELATION(VANTREL_CPP_DECLARE_RELATION)
#undef VANTREL_CPP_DECLARE_RELATION

// != is the negation of ==.  C++20 derives it from == by itself; declaring it
// there too would only add candidates.
#if __cplusplus < 202002L
inline bool operator!=(cpp_string left, cpp_string right) {
  return !(left == right);
}
inline bool operator!=(const char *left, cpp_string right) {
  return !(left == right);
}
inline bool operator!=(cpp_string left, const char *right) {
  return !(left == right);
}
#endif

// Writes every character, NUL characters included, honouring the stream's
// width and fill as a std::string does.
inline std::ostream &operator<<(std::ostream &os, cpp_string s) {
  return os << view(s);
}

// --- Owning strings -------------------------------------------------------
// unique_cpp_string owns one string and releases it in its destructor, so a
// string made before a call that throws is not leaked:
//
//   vcs::unique_cpp_string line = vcs::make_unique_cpp_string("a b c");
//   replace(line, find(line, 'b'), 1, "x");  // the operations take it
//   std::cout << line << '\n';               // as they take a handle
//
// It moves and never copies; a moved-from or released owner is empty: get()
// is null and every operation on it raises constraint_error.  A changing
// operation needs a non-const owner, a query any.  free() does not take an
// owner, so no ordinary use releases its string twice: release() hands the
// handle back to the caller, reset() releases it early.  A temporary owner
// does not convert to a handle, since that handle would dangle as soon as
// the statement ends; get() gives a handle valid while the owner keeps it.
// swap of two owners exchanges the handles, so std::sort over owners moves
// handles, not characters.
class unique_cpp_string {
public:
  unique_cpp_string() noexcept = default;
  // Takes over s, which the caller must not release any more.
  explicit unique_cpp_string(cpp_string s) noexcept : handle_(s) {}
  unique_cpp_string(unique_cpp_string &&other) noexcept
      : handle_(other.release()) {}
  unique_cpp_string &operator=(unique_cpp_string &&other) noexcept {
    reset(other.release());
    return *this;
  }
  unique_cpp_string(const unique_cpp_string &) = delete;
  unique_cpp_string &operator=(const unique_cpp_string &) = delete;
  ~unique_cpp_string() { reset(); }

  cpp_string get() const noexcept { return handle_; }
  // Gives the string up without releasing it; the owner is empty afterwards.
  cpp_string release() noexcept { return std::exchange(handle_, cpp_string{}); }
  // Releases the string held, if any, and takes over s.  Resetting to the
  // handle already held changes nothing.
  void reset(cpp_string s = cpp_string{}) noexcept {
    if (s.ptr == handle_.ptr)
      return;
    cpp_string old = std::exchange(handle_, s);
    if (old.ptr != nullptr)
      vantrel_cpp_destroy(&old);
  }

  // The operations reach the handle through these.
  operator cpp_string &() & { return handle_; }
  operator const cpp_string &() const & { return handle_; }
  operator const cpp_string &() const && = delete;

  friend void swap(unique_cpp_string &a, unique_cpp_string &b) noexcept {
    std::swap(a.handle_, b.handle_);
  }

private:
  cpp_string handle_;
};

// An owner of new_cpp_string(args...), which it takes the same arguments as.
template <typename... Args>
unique_cpp_string make_unique_cpp_string(Args &&...args) {
  return unique_cpp_string(new_cpp_string(std::forward<Args>(args)...));
}

// Chosen over free(cpp_string &), which the owner would otherwise reach.
void free(const unique_cpp_string &) = delete;

} // namespace vantrel::cpp::strings

// Hashes of the content, so equal strings (==) hash alike.  A null handle or
// an empty owner raises constraint_error.
namespace std {
template <> struct hash<vantrel::cpp::strings::cpp_string> {
  size_t operator()(vantrel::cpp::strings::cpp_string s) const {
    return hash<string_view>()(vantrel::cpp::strings::view(s));
  }
};
template <> struct hash<vantrel::cpp::strings::unique_cpp_string> {
  size_t operator()(const vantrel::cpp::strings::unique_cpp_string &s) const {
    return hash<string_view>()(vantrel::cpp::strings::view(s.get()));
  }
};
} // namespace std

#endif // VANTREL_CPP_STRINGS_H
