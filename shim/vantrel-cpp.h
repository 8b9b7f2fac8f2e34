/*
 * vantrel-cpp.h: the C interface of libvantrel_cpp.
 *
 * Every function here performs one member of a real std::string that lives on
 * the heap, reached through a one-word handle record.  The header is C11 and
 * C++17; the functions have C linkage, so any language with a C FFI can call
 * them.
 *
 * Handles
 *   A vantrel_cpp_string holds one field, ptr: the address of a heap
 *   std::string, or NULL.  Every function takes the address of a record, never
 *   the std::string address.  A record is written only by the constructors
 *   (vantrel_cpp_init*) and by vantrel_cpp_substr (its result record); every
 *   other function leaves every record as it found it.  The throwing functions
 *   do not test ptr: a record whose ptr is NULL or dangling is the caller's
 *   fault.  Their twins (vantrel_cpp_try_*) refuse a NULL record or ptr.
 *   The C++ package (vantrel-cpp-strings.h) tests every handle for you.
 *
 * Ownership
 *   A string made by vantrel_cpp_init, _init_with_fill, _init_with_text,
 *   _init_with_buffer or vantrel_cpp_substr belongs to the caller, who
 *   releases it with vantrel_cpp_destroy.  Copying a record copies the
 *   address: both copies refer to the same string, and after
 *   vantrel_cpp_destroy neither may be used again.
 *
 * Sizes, positions, npos
 *   Sizes, positions and counts are size_t byte counts; positions count
 *   from 0.  VANTREL_CPP_NPOS (all ones) as a result means "not found"; as a
 *   count it means "up to the end".  Characters are single bytes, compared by
 *   unsigned value.  A C text ends at its first NUL; a buffer is an address
 *   with an explicit count and may hold NUL characters.  A buffer with count
 *   0 is never read, whatever its address; a NULL one is an empty buffer.
 *
 * Errors
 *   Each function comes in two forms.  vantrel_cpp_NAME reports failure as a
 *   C++ exception (std::out_of_range, std::length_error,
 *   std::invalid_argument, std::logic_error, std::bad_alloc); it is for C++
 *   callers, and an exception must never cross a C or foreign frame.  Its
 *   twin vantrel_cpp_try_NAME never unwinds: it returns a vantrel_cpp_status
 *   and keeps the message for vantrel_cpp_last_error().  Code that is not C++
 *   (C, Python's ctypes, Rust, any other FFI) calls the twins.  Either way a
 *   call that fails leaves every string and record as it was.
 *
 * Threads
 *   No locks and no shared state.  A call that changes a string needs that
 *   string to itself; read-only calls on one string may run at once; different
 *   strings may be used from different threads at once.
 *
 * Sections
 *   Status codes; lifetime and raw access; size, capacity and element access;
 *   appending and assigning; inserting, replacing and erasing; searching;
 *   comparing; the twins that never unwind.
 */
#ifndef VANTREL_CPP_H
#define VANTREL_CPP_H

#include <stdbool.h>
#include <stddef.h>

#define VANTREL_CPP_VERSION_MAJOR 1
#define VANTREL_CPP_VERSION_MINOR 2
#define VANTREL_CPP_VERSION_PATCH 0
/* One number that orders releases: major * 10000 + minor * 100 + patch. */
#define VANTREL_CPP_VERSION                                                    \
  (VANTREL_CPP_VERSION_MAJOR * 10000 + VANTREL_CPP_VERSION_MINOR * 100 +       \
   VANTREL_CPP_VERSION_PATCH)

/* The largest size of a string (2^62 - 1), whichever standard library the
 * library was built against. */
#define VANTREL_CPP_MAX_SIZE ((size_t)4611686018427387903ULL)
/* The all-ones size: "not found" as a result, "to the end" as a count. */
#define VANTREL_CPP_NPOS ((size_t)-1)

/* In C++ the twins are declared noexcept: nothing unwinds out of them. */
#ifdef __cplusplus
#define VANTREL_CPP_NOEXCEPT noexcept
#else
#define VANTREL_CPP_NOEXCEPT
#endif

#if defined(VANTREL_CPP_STATIC)
#define VANTREL_CPP_API
#elif defined(_WIN32)
#if defined(VANTREL_CPP_BUILDING)
#define VANTREL_CPP_API __declspec(dllexport)
#else
#define VANTREL_CPP_API __declspec(dllimport)
#endif
#else
#define VANTREL_CPP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
/* In C++ the record is the package's handle type itself, so the package hands
 * the shim the address of its own handle with no cast, and client code finds
 * the package's operations by argument-dependent lookup. */
namespace vantrel {
namespace cpp {
namespace strings {
struct cpp_string {
  void *ptr = nullptr;
};
} // namespace strings
} // namespace cpp
} // namespace vantrel
typedef vantrel::cpp::strings::cpp_string vantrel_cpp_string;
static_assert(sizeof(vantrel_cpp_string) == sizeof(void *),
              "a handle is exactly one pointer wide");
extern "C" {
#else
typedef struct vantrel_cpp_string {
  void *ptr;
} vantrel_cpp_string;
_Static_assert(sizeof(vantrel_cpp_string) == sizeof(void *),
               "a handle is exactly one pointer wide");
#endif

/*
 * Status codes (since 1.1)
 *
 * What a twin vantrel_cpp_try_NAME returns: VANTREL_CPP_OK, or the class of
 * the failure.  The code names the class; vantrel_cpp_last_error() gives the
 * message.
 */
typedef enum vantrel_cpp_status {
  VANTREL_CPP_OK = 0,
  VANTREL_CPP_OUT_OF_RANGE = 1,     /* std::out_of_range: a bad position */
  VANTREL_CPP_LENGTH_ERROR = 2,     /* std::length_error: past MAX_SIZE */
  VANTREL_CPP_INVALID_ARGUMENT = 3, /* a null text, buffer or result address
                                       (std::invalid_argument, or another
                                       std::logic_error) */
  VANTREL_CPP_NO_MEMORY = 4,        /* std::bad_alloc */
  VANTREL_CPP_NULL_HANDLE = 5,      /* a null record address, or a record
                                       whose ptr is NULL */
  VANTREL_CPP_UNKNOWN_ERROR = 6     /* any other exception */
} vantrel_cpp_status;

/*
 * Lifetime and raw access
 *
 *   vantrel_cpp_init            new empty string
 *   vantrel_cpp_init_with_fill  new string of count copies of c
 *   vantrel_cpp_init_with_text  new string holding a C text
 *   vantrel_cpp_init_with_buffer  new string of count characters from buffer
 *                               (since 1.1)
 *   vantrel_cpp_destroy         release a string
 *   vantrel_cpp_c_str           address of the characters, NUL-terminated
 *   vantrel_cpp_data            the same address
 *
 * A constructor stores the new string's address into *s only once the string
 * is complete; what *s held before is neither read nor released.  On failure
 * (std::bad_alloc; std::length_error "basic_string::_M_create" when count
 * exceeds VANTREL_CPP_MAX_SIZE; std::logic_error "basic_string: construction
 * from null is not valid" for a NULL text; std::invalid_argument
 * "vantrel_cpp_init_with_buffer: the buffer is null but its count is not 0")
 * *s is not written and nothing stays allocated.  init_with_buffer keeps every
 * character, NUL included, and allocates once for the record's object and at
 * most once for the characters, with a capacity that fits the count.  The
 * caller releases the string with vantrel_cpp_destroy, which does nothing for a
 * NULL ptr and leaves the record holding the old address. The address from
 * c_str and data stays valid until the string is next changed or destroyed; the
 * byte at index size() there is NUL.
 */
VANTREL_CPP_API void vantrel_cpp_init(vantrel_cpp_string *s);
VANTREL_CPP_API void vantrel_cpp_init_with_fill(vantrel_cpp_string *s,
                                                size_t count, char c);
VANTREL_CPP_API void vantrel_cpp_init_with_text(vantrel_cpp_string *s,
                                                const char *text);
VANTREL_CPP_API void vantrel_cpp_init_with_buffer(vantrel_cpp_string *s,
                                                  const char *buffer,
                                                  size_t count);
VANTREL_CPP_API void vantrel_cpp_destroy(vantrel_cpp_string *s);
VANTREL_CPP_API const char *vantrel_cpp_c_str(const vantrel_cpp_string *s);
VANTREL_CPP_API const char *vantrel_cpp_data(const vantrel_cpp_string *s);

/*
 * Size, capacity and element access
 *
 *   vantrel_cpp_size, _length    number of characters
 *   vantrel_cpp_capacity         characters it can hold without growing
 *   vantrel_cpp_empty            size is 0
 *   vantrel_cpp_max_size         VANTREL_CPP_MAX_SIZE; s is not read
 *   vantrel_cpp_npos             VANTREL_CPP_NPOS
 *   vantrel_cpp_char_at          the character at pos, bounds-checked
 *   vantrel_cpp_copy             copy characters out into a caller's buffer
 *   vantrel_cpp_clear            size becomes 0; capacity is kept
 *   vantrel_cpp_push_back        append one character
 *   vantrel_cpp_pop_back         remove the last character
 *   vantrel_cpp_reserve          make room for count characters
 *   vantrel_cpp_resize           cut, or lengthen with NUL characters
 *   vantrel_cpp_resize_with_fill cut, or lengthen with c
 *   vantrel_cpp_substr           a new string from a range of another
 *   vantrel_cpp_swap_strings     exchange two strings' contents
 *
 * char_at raises std::out_of_range "basic_string::at: __n (which is POS) >=
 * this->size() (which is SIZE)" when pos >= size.  copy writes min(count,
 * size - pos) characters, with no NUL after them, to buffer and that number to
 * *copied; buffer must not overlap the string's characters.  pos > size
 * raises std::out_of_range "basic_string::copy: __pos (which is POS) >
 * this->size() (which is SIZE)"; then a NULL buffer while characters are to be
 * copied raises std::invalid_argument "vantrel_cpp_copy: the destination is
 * null but characters are to be copied", and a NULL copied
 * std::invalid_argument "vantrel_cpp_copy: the result address copied is
 * null"; either way nothing is written.  pop_back on an
 * empty string does nothing.  push_back, reserve and the resize forms raise
 * std::length_error ("basic_string::_M_create" for push_back and reserve,
 * "basic_string::_M_replace_aux" for resize) past VANTREL_CPP_MAX_SIZE and
 * std::bad_alloc, leaving the string as it was.  substr takes min(count,
 * size - pos) characters from pos (NUL characters included) into a new string,
 * owned by the caller, whose address goes into *result; pos > size raises
 * std::out_of_range "basic_string::substr: __pos (which is POS) > this->size()
 * (which is SIZE)" and *result is not written.  swap_strings exchanges
 * contents; each record keeps its address.
 */
VANTREL_CPP_API size_t vantrel_cpp_capacity(const vantrel_cpp_string *s);
VANTREL_CPP_API char vantrel_cpp_char_at(const vantrel_cpp_string *s,
                                         size_t pos);
VANTREL_CPP_API void vantrel_cpp_clear(vantrel_cpp_string *s);
VANTREL_CPP_API void vantrel_cpp_copy(const vantrel_cpp_string *s, char *buffer,
                                      size_t count, size_t pos, size_t *copied);
VANTREL_CPP_API bool vantrel_cpp_empty(const vantrel_cpp_string *s);
VANTREL_CPP_API size_t vantrel_cpp_length(const vantrel_cpp_string *s);
VANTREL_CPP_API size_t vantrel_cpp_max_size(const vantrel_cpp_string *s);
VANTREL_CPP_API size_t vantrel_cpp_npos(void);
VANTREL_CPP_API void vantrel_cpp_pop_back(vantrel_cpp_string *s);
VANTREL_CPP_API void vantrel_cpp_push_back(vantrel_cpp_string *s, char c);
VANTREL_CPP_API void vantrel_cpp_reserve(vantrel_cpp_string *s, size_t count);
VANTREL_CPP_API void vantrel_cpp_resize(vantrel_cpp_string *s, size_t count);
VANTREL_CPP_API void vantrel_cpp_resize_with_fill(vantrel_cpp_string *s,
                                                  size_t count, char c);
VANTREL_CPP_API size_t vantrel_cpp_size(const vantrel_cpp_string *s);
VANTREL_CPP_API void vantrel_cpp_substr(vantrel_cpp_string *result,
                                        const vantrel_cpp_string *source,
                                        size_t pos, size_t count);
VANTREL_CPP_API void vantrel_cpp_swap_strings(vantrel_cpp_string *s,
                                              vantrel_cpp_string *other);

/*
 * Appending and assigning
 *
 *   vantrel_cpp_append_string     append all of other
 *   vantrel_cpp_append_substring  append min(count, other size - pos) from pos
 *   vantrel_cpp_append_text       append a C text
 *   vantrel_cpp_append_buffer     append count characters from buffer
 *   vantrel_cpp_append_fill       append count copies of c
 *   vantrel_cpp_assign_string     become a copy of other
 *   vantrel_cpp_assign_text       become a C text
 *   vantrel_cpp_assign_char       become the one character c
 *
 * Raises: std::out_of_range "basic_string::append: __pos (which is POS) >
 * this->size() (which is OTHER SIZE)" when pos exceeds other's size (checked
 * first); std::length_error "basic_string::append" when the result would
 * exceed VANTREL_CPP_MAX_SIZE ("basic_string::_M_replace_aux" for the fill
 * form, "basic_string::_M_replace" for assign_text); std::invalid_argument
 * naming the function for a NULL text, or a NULL buffer with count above 0;
 * std::bad_alloc.  A failed call leaves the string as it was.  other may be the
 * same string: the characters are those it held before the call, so appending a
 * string to itself doubles it.
 */
VANTREL_CPP_API void vantrel_cpp_append_string(vantrel_cpp_string *s,
                                               const vantrel_cpp_string *other);
VANTREL_CPP_API void
vantrel_cpp_append_substring(vantrel_cpp_string *s,
                             const vantrel_cpp_string *other, size_t pos,
                             size_t count);
VANTREL_CPP_API void vantrel_cpp_append_text(vantrel_cpp_string *s,
                                             const char *text);
VANTREL_CPP_API void vantrel_cpp_append_buffer(vantrel_cpp_string *s,
                                               const char *buffer,
                                               size_t count);
VANTREL_CPP_API void vantrel_cpp_append_fill(vantrel_cpp_string *s,
                                             size_t count, char c);
VANTREL_CPP_API void vantrel_cpp_assign_string(vantrel_cpp_string *s,
                                               const vantrel_cpp_string *other);
VANTREL_CPP_API void vantrel_cpp_assign_text(vantrel_cpp_string *s,
                                             const char *text);
VANTREL_CPP_API void vantrel_cpp_assign_char(vantrel_cpp_string *s, char c);

/*
 * Inserting, replacing and erasing
 *
 *   vantrel_cpp_erase_sequence     remove min(count, size - pos) from pos
 *   vantrel_cpp_insert_string      insert all of other before pos
 *   vantrel_cpp_insert_substring   insert a range of other before pos
 *   vantrel_cpp_insert_text        insert a C text before pos
 *   vantrel_cpp_insert_buffer      insert count characters before pos
 *   vantrel_cpp_insert_fill        insert count copies of c before pos
 *   vantrel_cpp_replace_string     replace the range (pos, count) by other
 *   vantrel_cpp_replace_substring  ... by a range of other
 *   vantrel_cpp_replace_text       ... by a C text
 *   vantrel_cpp_replace_buffer     ... by buffer_count characters
 *   vantrel_cpp_replace_fill       ... by fill_count copies of c
 *
 * A range (pos, count) holds min(count, size - pos) characters, so npos means
 * "to the end"; pos == size is the end and is allowed.  A position above the
 * size of the string it indexes raises std::out_of_range "NAME: __pos (which
 * is POS) > this->size() (which is SIZE)", where NAME is "basic_string::erase"
 * for erase_sequence, "basic_string::insert" for insert_fill and for the
 * source position of insert_substring, and "basic_string::replace" for every
 * other check.  In the substring forms the source position is checked first.
 * Growth past VANTREL_CPP_MAX_SIZE raises std::length_error
 * ("basic_string::_M_replace", or "basic_string::_M_replace_aux" for the fill
 * forms); a NULL text, or a NULL buffer with a count above 0, raises
 * std::invalid_argument naming the function before anything else; memory
 * exhaustion raises std::bad_alloc.  A failed call leaves the string as it
 * was.  Characters taken from the string itself are those it held before the
 * call.
 */
VANTREL_CPP_API void vantrel_cpp_erase_sequence(vantrel_cpp_string *s,
                                                size_t pos, size_t count);
VANTREL_CPP_API void vantrel_cpp_insert_string(vantrel_cpp_string *s,
                                               size_t pos,
                                               const vantrel_cpp_string *other);
VANTREL_CPP_API void
vantrel_cpp_insert_substring(vantrel_cpp_string *s, size_t pos,
                             const vantrel_cpp_string *other, size_t other_pos,
                             size_t count);
VANTREL_CPP_API void vantrel_cpp_insert_text(vantrel_cpp_string *s, size_t pos,
                                             const char *text);
VANTREL_CPP_API void vantrel_cpp_insert_buffer(vantrel_cpp_string *s,
                                               size_t pos, const char *buffer,
                                               size_t count);
VANTREL_CPP_API void vantrel_cpp_insert_fill(vantrel_cpp_string *s, size_t pos,
                                             size_t count, char c);
VANTREL_CPP_API void
vantrel_cpp_replace_string(vantrel_cpp_string *s, size_t pos, size_t count,
                           const vantrel_cpp_string *other);
VANTREL_CPP_API void
vantrel_cpp_replace_substring(vantrel_cpp_string *s, size_t pos, size_t count,
                              const vantrel_cpp_string *other, size_t other_pos,
                              size_t other_count);
VANTREL_CPP_API void vantrel_cpp_replace_text(vantrel_cpp_string *s, size_t pos,
                                              size_t count, const char *text);
VANTREL_CPP_API void vantrel_cpp_replace_buffer(vantrel_cpp_string *s,
                                                size_t pos, size_t count,
                                                const char *buffer,
                                                size_t buffer_count);
VANTREL_CPP_API void vantrel_cpp_replace_fill(vantrel_cpp_string *s, size_t pos,
                                              size_t count, size_t fill_count,
                                              char c);

/*
 * Searching
 *
 *   vantrel_cpp_find_*               first occurrence of the pattern at or
 *                                    after pos
 *   vantrel_cpp_reverse_find_*       last occurrence beginning at or before pos
 *   vantrel_cpp_find_first_of_*      first character at or after pos that is
 *                                    in the set
 *   vantrel_cpp_find_first_not_of_*  ... that is not in the set
 *   vantrel_cpp_find_last_of_*       last character at or before pos that is
 *                                    in the set
 *   vantrel_cpp_find_last_not_of_*   ... that is not in the set
 *
 * Each search has four forms: _string (all of other's characters, NUL
 * included), _text (a C text), _buffer (count characters; pos comes before
 * count, as in std::string) and _char (one character).  The result is the
 * position found, or VANTREL_CPP_NPOS.  The results are exactly those of the
 * std::string members: an empty pattern is found at pos while pos <= size
 * (forwards) and at min(pos, size) backwards; an empty set matches nothing
 * for _of and everything for _not_of; a backward search with pos past the end
 * searches from the end.  Nothing is changed or allocated.  The only error is
 * std::invalid_argument naming the function, for a NULL text or a NULL buffer
 * with count above 0.
 */
VANTREL_CPP_API size_t vantrel_cpp_find_string(const vantrel_cpp_string *s,
                                               const vantrel_cpp_string *other,
                                               size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_text(const vantrel_cpp_string *s,
                                             const char *text, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_buffer(const vantrel_cpp_string *s,
                                               const char *buffer, size_t pos,
                                               size_t count);
VANTREL_CPP_API size_t vantrel_cpp_find_char(const vantrel_cpp_string *s,
                                             char c, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_reverse_find_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_reverse_find_text(
    const vantrel_cpp_string *s, const char *text, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_reverse_find_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count);
VANTREL_CPP_API size_t
vantrel_cpp_reverse_find_char(const vantrel_cpp_string *s, char c, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_first_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_first_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_first_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count);
VANTREL_CPP_API size_t
vantrel_cpp_find_first_of_char(const vantrel_cpp_string *s, char c, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_first_not_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_first_not_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_first_not_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count);
VANTREL_CPP_API size_t vantrel_cpp_find_first_not_of_char(
    const vantrel_cpp_string *s, char c, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_last_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_last_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_last_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count);
VANTREL_CPP_API size_t
vantrel_cpp_find_last_of_char(const vantrel_cpp_string *s, char c, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_last_not_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_last_not_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos);
VANTREL_CPP_API size_t vantrel_cpp_find_last_not_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count);
VANTREL_CPP_API size_t vantrel_cpp_find_last_not_of_char(
    const vantrel_cpp_string *s, char c, size_t pos);

/*
 * Comparing
 *
 *   vantrel_cpp_compare                        s against other
 *   vantrel_cpp_compare_with_substring         s's range (pos, count)
 *                                              against other
 *   vantrel_cpp_compare_substrings             s's range against other's
 *                                              range (other_pos, other_count)
 *   vantrel_cpp_compare_with_text              s against a C text
 *   vantrel_cpp_compare_substring_with_text    s's range against a C text
 *   vantrel_cpp_compare_substring_with_buffer  s's range against a buffer
 *   vantrel_cpp_{eq,lt,le,gt,ge}_strings       s OP other
 *   vantrel_cpp_{eq,lt,le,gt,ge}_text_string   text OP s (text comes first)
 *   vantrel_cpp_{eq,lt,le,gt,ge}_string_text   s OP text
 *
 * The order is std::string::compare's: bytes as unsigned values over the
 * common length, then the shorter string first.  Where bytes differ, a
 * three-way result has the sign of their order (the difference of the first
 * bytes that differ, or memcmp's value; only its sign is defined),
 * otherwise it is the size difference clamped to [INT_MIN, INT_MAX] (so ""
 * against "abcd" is -4), the same whichever standard library the library
 * was built against.  Only the positional forms raise std::out_of_range,
 * with the standard library's own text, when a position exceeds the size it
 * indexes (s's position is tested first).  A NULL text, or a NULL buffer
 * with count above 0, raises std::invalid_argument naming the function.
 * Nothing is changed or allocated.
 */
VANTREL_CPP_API int vantrel_cpp_compare(const vantrel_cpp_string *s,
                                        const vantrel_cpp_string *other);
VANTREL_CPP_API int
vantrel_cpp_compare_with_substring(const vantrel_cpp_string *s, size_t pos,
                                   size_t count,
                                   const vantrel_cpp_string *other);
VANTREL_CPP_API int
vantrel_cpp_compare_substrings(const vantrel_cpp_string *s, size_t pos,
                               size_t count, const vantrel_cpp_string *other,
                               size_t other_pos, size_t other_count);
VANTREL_CPP_API int vantrel_cpp_compare_with_text(const vantrel_cpp_string *s,
                                                  const char *text);
VANTREL_CPP_API int
vantrel_cpp_compare_substring_with_text(const vantrel_cpp_string *s, size_t pos,
                                        size_t count, const char *text);
VANTREL_CPP_API int vantrel_cpp_compare_substring_with_buffer(
    const vantrel_cpp_string *s, size_t pos, size_t count, const char *buffer,
    size_t buffer_count);

VANTREL_CPP_API bool vantrel_cpp_eq_strings(const vantrel_cpp_string *s,
                                            const vantrel_cpp_string *other);
VANTREL_CPP_API bool vantrel_cpp_eq_text_string(const char *text,
                                                const vantrel_cpp_string *s);
VANTREL_CPP_API bool vantrel_cpp_eq_string_text(const vantrel_cpp_string *s,
                                                const char *text);
VANTREL_CPP_API bool vantrel_cpp_lt_strings(const vantrel_cpp_string *s,
                                            const vantrel_cpp_string *other);
VANTREL_CPP_API bool vantrel_cpp_lt_text_string(const char *text,
                                                const vantrel_cpp_string *s);
VANTREL_CPP_API bool vantrel_cpp_lt_string_text(const vantrel_cpp_string *s,
                                                const char *text);
VANTREL_CPP_API bool vantrel_cpp_le_strings(const vantrel_cpp_string *s,
                                            const vantrel_cpp_string *other);
VANTREL_CPP_API bool vantrel_cpp_le_text_string(const char *text,
                                                const vantrel_cpp_string *s);
VANTREL_CPP_API bool vantrel_cpp_le_string_text(const vantrel_cpp_string *s,
                                                const char *text);
VANTREL_CPP_API bool vantrel_cpp_gt_strings(const vantrel_cpp_string *s,
                                            const vantrel_cpp_string *other);
VANTREL_CPP_API bool vantrel_cpp_gt_text_string(const char *text,
                                                const vantrel_cpp_string *s);
VANTREL_CPP_API bool vantrel_cpp_gt_string_text(const vantrel_cpp_string *s,
                                                const char *text);
VANTREL_CPP_API bool vantrel_cpp_ge_strings(const vantrel_cpp_string *s,
                                            const vantrel_cpp_string *other);
VANTREL_CPP_API bool vantrel_cpp_ge_text_string(const char *text,
                                                const vantrel_cpp_string *s);
VANTREL_CPP_API bool vantrel_cpp_ge_string_text(const vantrel_cpp_string *s,
                                                const char *text);

/*
 * The twins that never unwind (since 1.1)
 *
 *   vantrel_cpp_try_NAME     NAME, reporting failure as a status
 *   vantrel_cpp_last_error   the message of this thread's last failure
 *   vantrel_cpp_status_name  the name of a status, "VANTREL_CPP_OK" ...
 *   vantrel_cpp_version      VANTREL_CPP_VERSION of the library itself
 *
 * Every function vantrel_cpp_NAME above has a twin vantrel_cpp_try_NAME for
 * callers that cannot catch C++ exceptions.  A twin takes NAME's parameters
 * in the same order; where NAME returns a value, the twin takes one more,
 * last, the address where that value is written (vantrel_cpp_try_copy writes
 * through copy's own `copied`).  The twin returns VANTREL_CPP_OK and behaves
 * exactly as NAME does, or returns the status of the failure:
 *
 *   VANTREL_CPP_OUT_OF_RANGE      NAME raised std::out_of_range
 *   VANTREL_CPP_LENGTH_ERROR      NAME raised std::length_error
 *   VANTREL_CPP_INVALID_ARGUMENT  NAME raised std::invalid_argument or
 *                                 another std::logic_error (a NULL text or
 *                                 buffer), or the result address is NULL
 *   VANTREL_CPP_NO_MEMORY         NAME raised std::bad_alloc
 *   VANTREL_CPP_NULL_HANDLE       a record argument is NULL, or refers to no
 *                                 string (its ptr is NULL)
 *   VANTREL_CPP_UNKNOWN_ERROR     NAME raised anything else
 *
 * Records are tested first, then the result address, then NAME runs.  A
 * failed twin changes nothing: no string, no record, no result address is
 * written and nothing stays allocated.  The record that a constructor or
 * substr fills is not read (only its address must not be NULL);
 * vantrel_cpp_try_destroy on a record whose ptr is NULL does nothing and
 * returns VANTREL_CPP_OK; vantrel_cpp_try_max_size does not read its record.
 *
 * vantrel_cpp_last_error() returns the message of the calling thread's last
 * failed twin: the exception's what() text exactly (as NAME would raise it),
 * or for VANTREL_CPP_NULL_HANDLE and a NULL result address a text naming the
 * twin and the argument.  It is "" before the thread's first failure, and a
 * successful twin leaves it as it was.  The text lives in a fixed per-thread
 * buffer (VANTREL_CPP_ERROR_CAPACITY bytes with its NUL; a longer message is
 * cut), so recording it never allocates; it stays valid until the thread's
 * next failed twin.  vantrel_cpp_status_name gives "unknown status" for a
 * value outside the enumeration.  vantrel_cpp_version lets a caller that
 * cannot see this header's macros (another language's FFI) detect a library
 * older than the header it was written for.
 */
#define VANTREL_CPP_ERROR_CAPACITY 256
VANTREL_CPP_API const char *vantrel_cpp_last_error(void) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API const char *
vantrel_cpp_status_name(vantrel_cpp_status status) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API int vantrel_cpp_version(void) VANTREL_CPP_NOEXCEPT;

/* Twins: lifetime and raw access.  On failure the constructors leave *s
 * unwritten. */
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_init(vantrel_cpp_string *s)
    VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_init_with_fill(
    vantrel_cpp_string *s, size_t count, char c) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_init_with_text(
    vantrel_cpp_string *s, const char *text) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_init_with_buffer(vantrel_cpp_string *s, const char *buffer,
                                 size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_destroy(vantrel_cpp_string *s) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_c_str(
    const vantrel_cpp_string *s, const char **result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_data(
    const vantrel_cpp_string *s, const char **result) VANTREL_CPP_NOEXCEPT;

/* Twins: size, capacity and element access.  vantrel_cpp_try_copy needs a
 * non-NULL copied; try_substr fills *result only on success. */
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_capacity(
    const vantrel_cpp_string *s, size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_char_at(
    const vantrel_cpp_string *s, size_t pos, char *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_clear(vantrel_cpp_string *s)
    VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_copy(const vantrel_cpp_string *s, char *buffer, size_t count,
                     size_t pos, size_t *copied) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_empty(
    const vantrel_cpp_string *s, bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_length(
    const vantrel_cpp_string *s, size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_max_size(
    const vantrel_cpp_string *s, size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_npos(size_t *result)
    VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_pop_back(vantrel_cpp_string *s) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_push_back(vantrel_cpp_string *s, char c) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_reserve(
    vantrel_cpp_string *s, size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_resize(
    vantrel_cpp_string *s, size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_resize_with_fill(
    vantrel_cpp_string *s, size_t count, char c) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_size(
    const vantrel_cpp_string *s, size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_substr(
    vantrel_cpp_string *result, const vantrel_cpp_string *source, size_t pos,
    size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_swap_strings(
    vantrel_cpp_string *s, vantrel_cpp_string *other) VANTREL_CPP_NOEXCEPT;

/* Twins: appending and assigning. */
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_append_string(
    vantrel_cpp_string *s,
    const vantrel_cpp_string *other) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_append_substring(
    vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos,
    size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_append_text(
    vantrel_cpp_string *s, const char *text) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_append_buffer(vantrel_cpp_string *s, const char *buffer,
                              size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_append_fill(
    vantrel_cpp_string *s, size_t count, char c) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_assign_string(
    vantrel_cpp_string *s,
    const vantrel_cpp_string *other) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_assign_text(
    vantrel_cpp_string *s, const char *text) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_assign_char(vantrel_cpp_string *s, char c) VANTREL_CPP_NOEXCEPT;

/* Twins: inserting, replacing and erasing. */
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_erase_sequence(
    vantrel_cpp_string *s, size_t pos, size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_insert_string(
    vantrel_cpp_string *s, size_t pos,
    const vantrel_cpp_string *other) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_insert_substring(
    vantrel_cpp_string *s, size_t pos, const vantrel_cpp_string *other,
    size_t other_pos, size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_insert_text(
    vantrel_cpp_string *s, size_t pos, const char *text) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_insert_buffer(
    vantrel_cpp_string *s, size_t pos, const char *buffer,
    size_t count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_insert_fill(vantrel_cpp_string *s, size_t pos, size_t count,
                            char c) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_replace_string(
    vantrel_cpp_string *s, size_t pos, size_t count,
    const vantrel_cpp_string *other) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_replace_substring(
    vantrel_cpp_string *s, size_t pos, size_t count,
    const vantrel_cpp_string *other, size_t other_pos,
    size_t other_count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_replace_text(vantrel_cpp_string *s, size_t pos, size_t count,
                             const char *text) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_replace_buffer(
    vantrel_cpp_string *s, size_t pos, size_t count, const char *buffer,
    size_t buffer_count) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_replace_fill(vantrel_cpp_string *s, size_t pos, size_t count,
                             size_t fill_count, char c) VANTREL_CPP_NOEXCEPT;

/* Twins: searching.  The only failures are a NULL record, a NULL result
 * address, and a NULL text or buffer (VANTREL_CPP_INVALID_ARGUMENT). */
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_find_text(const vantrel_cpp_string *s, const char *text,
                          size_t pos, size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_find_char(const vantrel_cpp_string *s, char c, size_t pos,
                          size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_reverse_find_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_reverse_find_text(
    const vantrel_cpp_string *s, const char *text, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_reverse_find_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_reverse_find_char(
    const vantrel_cpp_string *s, char c, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_of_char(
    const vantrel_cpp_string *s, char c, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_not_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_not_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_not_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_first_not_of_char(
    const vantrel_cpp_string *s, char c, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_of_char(
    const vantrel_cpp_string *s, char c, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_not_of_string(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_not_of_text(
    const vantrel_cpp_string *s, const char *text, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_not_of_buffer(
    const vantrel_cpp_string *s, const char *buffer, size_t pos, size_t count,
    size_t *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_find_last_not_of_char(
    const vantrel_cpp_string *s, char c, size_t pos,
    size_t *result) VANTREL_CPP_NOEXCEPT;

/* Twins: comparing.  Only the positional forms can give
 * VANTREL_CPP_OUT_OF_RANGE. */
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_compare(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other,
    int *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_compare_with_substring(
    const vantrel_cpp_string *s, size_t pos, size_t count,
    const vantrel_cpp_string *other, int *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_compare_substrings(
    const vantrel_cpp_string *s, size_t pos, size_t count,
    const vantrel_cpp_string *other, size_t other_pos, size_t other_count,
    int *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_compare_with_text(const vantrel_cpp_string *s, const char *text,
                                  int *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_compare_substring_with_text(
    const vantrel_cpp_string *s, size_t pos, size_t count, const char *text,
    int *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_compare_substring_with_buffer(const vantrel_cpp_string *s,
                                              size_t pos, size_t count,
                                              const char *buffer,
                                              size_t buffer_count,
                                              int *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_eq_strings(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other,
    bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_eq_text_string(const char *text, const vantrel_cpp_string *s,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_eq_string_text(const vantrel_cpp_string *s, const char *text,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_lt_strings(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other,
    bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_lt_text_string(const char *text, const vantrel_cpp_string *s,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_lt_string_text(const vantrel_cpp_string *s, const char *text,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_le_strings(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other,
    bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_le_text_string(const char *text, const vantrel_cpp_string *s,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_le_string_text(const vantrel_cpp_string *s, const char *text,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_gt_strings(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other,
    bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_gt_text_string(const char *text, const vantrel_cpp_string *s,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_gt_string_text(const vantrel_cpp_string *s, const char *text,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status vantrel_cpp_try_ge_strings(
    const vantrel_cpp_string *s, const vantrel_cpp_string *other,
    bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_ge_text_string(const char *text, const vantrel_cpp_string *s,
                               bool *result) VANTREL_CPP_NOEXCEPT;
VANTREL_CPP_API vantrel_cpp_status
vantrel_cpp_try_ge_string_text(const vantrel_cpp_string *s, const char *text,
                               bool *result) VANTREL_CPP_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* VANTREL_CPP_H */
