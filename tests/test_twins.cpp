// The twins that never unwind (vantrel_cpp_try_NAME), measured against the
// throwing functions they wrap.  One table holds a case for every outcome each
// twin can reach: a success, and each failure its arguments can provoke.  The
// table is run in several ways:
//
//   - As is, against the throwing form on an identical fixture: the same
//     result, the same strings afterwards and the same allocations; or, for a
//     failure, the status of the exception's class, its what() as the last
//     error, and nothing changed.
//   - With each record argument NULL, or referring to no string, and with the
//     result address NULL: refused first, with the exact message, allocating
//     nothing and changing nothing.
//   - With each allocation of a successful case failing in turn
//     (VANTREL_CPP_NO_MEMORY, nothing changed, nothing leaked).
//
// Sections: the fixture; the table; the runs of the table; the rows the
// generic runs leave out (records that need not refer to a string, max_size
// and npos); the message rules.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp.h"

// What a C caller may pass to vantrel_cpp_status_name: any int.  In C++ an
// enumeration object cannot hold -1 or 1000, so the test reaches the same
// function through a declaration that takes an int, as C code does.
extern "C" const char *status_name_of_int(int status) noexcept
    __asm__("vantrel_cpp_status_name");

namespace {

constexpr std::size_t npos = VANTREL_CPP_NPOS;
constexpr std::size_t maximum = VANTREL_CPP_MAX_SIZE;

using test_support::sentinel;

// The characters the cases pass.  The long ones exceed the receiver's
// capacity with either standard library, so every growing twin allocates.
const char long_text[] = "a C text longer than any short-string buffer";
const char counted[] = "a buffer\0with a NUL inside, longer than s is";
constexpr std::size_t counted_size = sizeof counted - 1;
const std::string other_text =
    std::string("wxyz\0cd", 7) + std::string(33, '7');

// --- The fixture ---------------------------------------------------------

// What every case works on.  s holds "abcdef" filled up to its capacity with
// '#', so that any growth needs a new buffer; other holds other_text; none
// refers to no string; made is the record the constructors and substr fill.
// The arguments of a case name the records through a, b and c, which the
// runs point elsewhere (NULL, &none) to refuse them.
struct fixture {
  vantrel_cpp_string s{}, other{}, none{}, made{sentinel};
  vantrel_cpp_string *a = &s, *b = &other, *c = &made;
  // The record a successful destroy released: not read, not released again.
  const vantrel_cpp_string *released = nullptr;
  bool null_result = false;
  char buffer[16]; // copy's destination
  // Where a result goes.  Its bytes start as a pattern that no twin writes
  // on failure; a success is read back with memcpy, as the type it has.
  alignas(8) unsigned char result[16];

  fixture() {
    vantrel_cpp_init_with_text(&s, "abcdef");
    vantrel_cpp_resize_with_fill(&s, vantrel_cpp_capacity(&s), '#');
    vantrel_cpp_init_with_buffer(&other, other_text.data(), other_text.size());
    std::memset(buffer, '.', sizeof buffer);
    std::memset(result, 0xA5, sizeof result);
  }
  ~fixture() {
    if (released != &s)
      vantrel_cpp_destroy(&s);
    if (released != &other)
      vantrel_cpp_destroy(&other);
    if (made.ptr != sentinel)
      vantrel_cpp_destroy(&made);
  }
  fixture(const fixture &) = delete;
  fixture &operator=(const fixture &) = delete;

  template <typename T> T *result_address() {
    return null_result ? nullptr : reinterpret_cast<T *>(result);
  }
  template <typename T> void store(T value) {
    std::memcpy(result, &value, sizeof value);
  }
  template <typename T> T read() const {
    T value;
    std::memcpy(&value, result, sizeof value);
    return value;
  }
};

using test_support::content;

std::string show(const fixture &f, const vantrel_cpp_string &r) {
  if (&r == f.released)
    return "released";
  if (r.ptr == sentinel)
    return "unwritten";
  if (r.ptr == nullptr)
    return "null";
  return testing::PrintToString(content(r)) + " capacity " +
         std::to_string(vantrel_cpp_capacity(&r));
}

// Everything a case can change that two fixtures can share: the strings'
// contents and capacities, and copy's destination.
std::string state(const fixture &f) {
  return "s " + show(f, f.s) + "; other " + show(f, f.other) + "; none " +
         show(f, f.none) + "; made " + show(f, f.made) + "; buffer " +
         testing::PrintToString(std::string(f.buffer, sizeof f.buffer));
}

std::string describe(const fixture &, std::size_t n) {
  return n == npos ? "npos" : std::to_string(n);
}
// A three-way result by its sign: where bytes differ it is memcmp's value,
// whose size varies from call to call under the sanitizers' interceptors.
std::string describe(const fixture &, int n) {
  return n < 0 ? "negative" : n > 0 ? "positive" : "0";
}
std::string describe(const fixture &, bool b) { return b ? "true" : "false"; }
std::string describe(const fixture &, char c) {
  return "char " + std::to_string(static_cast<unsigned char>(c));
}
// An address is described by what it points at, so two fixtures agree.
std::string describe(const fixture &f, const char *p) {
  if (f.released != &f.s && p == vantrel_cpp_data(&f.s))
    return "the characters of s";
  if (f.released != &f.other && p == vantrel_cpp_data(&f.other))
    return "the characters of other";
  return "another address";
}
template <typename T> std::string describe_result(const fixture &f) {
  return describe(f, f.read<T>());
}

// Everything a refused call must leave as it was.
struct snapshot {
  explicit snapshot(const fixture &f)
      : text(state(f)), s(f.s.ptr), other(f.other.ptr), none(f.none.ptr),
        made(f.made.ptr), s_data(vantrel_cpp_data(&f.s)),
        other_data(vantrel_cpp_data(&f.other)) {
    std::memcpy(result, f.result, sizeof result);
  }
  std::string text;
  void *s, *other, *none, *made;
  const char *s_data, *other_data;
  unsigned char result[sizeof fixture::result];
};

void expect_unchanged(const fixture &f, const snapshot &before) {
  EXPECT_EQ(state(f), before.text);
  EXPECT_EQ(f.s.ptr, before.s);
  EXPECT_EQ(f.other.ptr, before.other);
  EXPECT_EQ(f.none.ptr, before.none);
  EXPECT_EQ(f.made.ptr, before.made) << "the record was written";
  EXPECT_EQ(vantrel_cpp_data(&f.s), before.s_data);
  EXPECT_EQ(vantrel_cpp_data(&f.other), before.other_data);
  EXPECT_EQ(std::memcmp(f.result, before.result, sizeof before.result), 0)
      << "the result address was written";
}

// The status a twin gives for what its throwing form raised.
vantrel_cpp_status status_for(std::type_index type) {
  if (type == typeid(std::out_of_range))
    return VANTREL_CPP_OUT_OF_RANGE;
  if (type == typeid(std::length_error))
    return VANTREL_CPP_LENGTH_ERROR;
  if (type == typeid(std::invalid_argument) || type == typeid(std::logic_error))
    return VANTREL_CPP_INVALID_ARGUMENT;
  if (type == typeid(std::bad_alloc))
    return VANTREL_CPP_NO_MEMORY;
  return VANTREL_CPP_UNKNOWN_ERROR;
}

// Makes the thread's last error a known text and returns it.
std::string known_last_error() {
  std::size_t ignored;
  vantrel_cpp_try_length(nullptr, &ignored);
  return "vantrel_cpp_try_length: the record s is null";
}

// --- The table -----------------------------------------------------------

// A record argument of a twin: its parameter name (as the messages give it),
// which of the fixture's pointers the case passes for it, and what the twin
// asks of it.
enum class kind {
  string,  // must refer to a string
  filled,  // a constructor's or substr's result: only its address is read
  released // destroy's: a NULL ptr is nothing to do
};
struct record_argument {
  const char *name;
  vantrel_cpp_string *fixture::*pointer;
  kind what;
};
using record_arguments = std::vector<record_argument>;

const record_arguments no_records{};
const record_arguments s_record{{"s", &fixture::a, kind::string}};
const record_arguments s_other_records{{"s", &fixture::a, kind::string},
                                       {"other", &fixture::b, kind::string}};
const record_arguments made_record{{"s", &fixture::c, kind::filled}};
const record_arguments substr_records{{"result", &fixture::c, kind::filled},
                                      {"source", &fixture::a, kind::string}};
const record_arguments destroyed_record{{"s", &fixture::a, kind::released}};

struct twin_case {
  const char *twin;
  const char *arguments; // as written in the table
  vantrel_cpp_status expected;
  const record_arguments *records;
  const char *result; // the result address's name, or nullptr
  vantrel_cpp_status (*run_twin)(fixture &);
  void (*run_throwing)(fixture &);
  std::string (*describe)(const fixture &); // the result, or nullptr
};

std::string label(const twin_case &c) {
  return std::string(c.twin) + "(" + c.arguments + ")";
}

// One case of a twin that returns nothing, and of one that returns a value of
// `type`; both forms get the same arguments.
#define TWIN_VOID(expected, name, records, ...)                                \
  twin_case {                                                                  \
    "vantrel_cpp_try_" #name, #__VA_ARGS__, VANTREL_CPP_##expected, &records,  \
        nullptr,                                                               \
        [](fixture &f) { return vantrel_cpp_try_##name(__VA_ARGS__); },        \
        [](fixture &f) { vantrel_cpp_##name(__VA_ARGS__); }, nullptr           \
  }
#define TWIN_VALUE(expected, type, name, records, ...)                         \
  twin_case {                                                                  \
    "vantrel_cpp_try_" #name, #__VA_ARGS__, VANTREL_CPP_##expected, &records,  \
        "result",                                                              \
        [](fixture &f) {                                                       \
          return vantrel_cpp_try_##name(__VA_ARGS__,                           \
                                        f.result_address<type>());             \
        },                                                                     \
        [](fixture &f) { f.store<type>(vantrel_cpp_##name(__VA_ARGS__)); },    \
        &describe_result<type>                                                 \
  }
// copy returns its count through its own last parameter.
#define TWIN_COPY(expected, ...)                                               \
  twin_case {                                                                  \
    "vantrel_cpp_try_copy", #__VA_ARGS__, VANTREL_CPP_##expected, &s_record,   \
        "copied",                                                              \
        [](fixture &f) {                                                       \
          return vantrel_cpp_try_copy(__VA_ARGS__,                             \
                                      f.result_address<std::size_t>());        \
        },                                                                     \
        [](fixture &f) {                                                       \
          vantrel_cpp_copy(__VA_ARGS__, f.result_address<std::size_t>());      \
        },                                                                     \
        &describe_result<std::size_t>                                          \
  }

// The four forms of a search from pos, and the three forms of a relation.
#define SEARCH_CASES(name, pos)                                                \
  TWIN_VALUE(OK, std::size_t, name##_string, s_other_records, f.a, f.b, pos),  \
      TWIN_VALUE(OK, std::size_t, name##_text, s_record, f.a, "cd", pos),      \
      TWIN_VALUE(INVALID_ARGUMENT, std::size_t, name##_text, s_record, f.a,    \
                 nullptr, pos),                                                \
      TWIN_VALUE(OK, std::size_t, name##_buffer, s_record, f.a, "d\0c", pos,   \
                 3),                                                           \
      TWIN_VALUE(INVALID_ARGUMENT, std::size_t, name##_buffer, s_record, f.a,  \
                 nullptr, pos, 1),                                             \
      TWIN_VALUE(OK, std::size_t, name##_char, s_record, f.a, 'd', pos)
#define RELATION_CASES(name)                                                   \
  TWIN_VALUE(OK, bool, name##_strings, s_other_records, f.a, f.b),             \
      TWIN_VALUE(OK, bool, name##_text_string, s_record, "abcdef", f.a),       \
      TWIN_VALUE(INVALID_ARGUMENT, bool, name##_text_string, s_record,         \
                 nullptr, f.a),                                                \
      TWIN_VALUE(OK, bool, name##_string_text, s_record, f.a, "abcdefz"),      \
      TWIN_VALUE(INVALID_ARGUMENT, bool, name##_string_text, s_record, f.a,    \
                 nullptr)

// Every twin's success, then each failure its arguments can provoke (a
// length error is left out where only a string of 2^62 characters reaches
// it).  Running out of memory is provoked by the allocation fixture instead.
const std::vector<twin_case> &cases() {
  static const std::vector<twin_case> table = {
      // Lifetime and raw access
      TWIN_VOID(OK, init, made_record, f.c),
      TWIN_VOID(OK, init_with_fill, made_record, f.c, 30, 'f'),
      TWIN_VOID(LENGTH_ERROR, init_with_fill, made_record, f.c, maximum + 1,
                'f'),
      TWIN_VOID(OK, init_with_text, made_record, f.c, long_text),
      TWIN_VOID(INVALID_ARGUMENT, init_with_text, made_record, f.c, nullptr),
      TWIN_VOID(OK, init_with_buffer, made_record, f.c, counted, counted_size),
      TWIN_VOID(INVALID_ARGUMENT, init_with_buffer, made_record, f.c, nullptr,
                1),
      TWIN_VOID(LENGTH_ERROR, init_with_buffer, made_record, f.c, "xy",
                maximum + 1),
      twin_case{"vantrel_cpp_try_destroy", "f.a", VANTREL_CPP_OK,
                &destroyed_record, nullptr,
                [](fixture &f) {
                  const vantrel_cpp_status status =
                      vantrel_cpp_try_destroy(f.a);
                  if (status == VANTREL_CPP_OK)
                    f.released = f.a;
                  return status;
                },
                [](fixture &f) {
                  vantrel_cpp_destroy(f.a);
                  f.released = f.a;
                },
                nullptr},
      TWIN_VALUE(OK, const char *, c_str, s_record, f.a),
      TWIN_VALUE(OK, const char *, data, s_record, f.a),

      // Size, capacity and element access
      TWIN_VALUE(OK, std::size_t, capacity, s_record, f.a),
      TWIN_VALUE(OK, char, char_at, s_record, f.a, 2),
      TWIN_VALUE(OUT_OF_RANGE, char, char_at, s_record, f.a, 100),
      TWIN_VOID(OK, clear, s_record, f.a),
      TWIN_COPY(OK, f.a, f.buffer, 4, 1),
      TWIN_COPY(OUT_OF_RANGE, f.a, f.buffer, 4, 100),
      TWIN_COPY(INVALID_ARGUMENT, f.a, nullptr, 4, 1),
      TWIN_VALUE(OK, bool, empty, s_record, f.a),
      TWIN_VALUE(OK, std::size_t, length, s_record, f.a),
      // Its record is not read: the records are tested in their own rows.
      TWIN_VALUE(OK, std::size_t, max_size, no_records, f.a),
      twin_case{"vantrel_cpp_try_npos", "", VANTREL_CPP_OK, &no_records,
                "result",
                [](fixture &f) {
                  return vantrel_cpp_try_npos(f.result_address<std::size_t>());
                },
                [](fixture &f) { f.store<std::size_t>(vantrel_cpp_npos()); },
                &describe_result<std::size_t>},
      TWIN_VOID(OK, pop_back, s_record, f.a),
      TWIN_VOID(OK, push_back, s_record, f.a, '!'),
      TWIN_VOID(OK, reserve, s_record, f.a, 100),
      TWIN_VOID(LENGTH_ERROR, reserve, s_record, f.a, maximum + 1),
      TWIN_VOID(OK, resize, s_record, f.a, 100),
      TWIN_VOID(LENGTH_ERROR, resize, s_record, f.a, maximum + 1),
      TWIN_VOID(OK, resize_with_fill, s_record, f.a, 100, 'z'),
      TWIN_VOID(LENGTH_ERROR, resize_with_fill, s_record, f.a, maximum + 1,
                'z'),
      TWIN_VALUE(OK, std::size_t, size, s_record, f.a),
      TWIN_VOID(OK, substr, substr_records, f.c, f.a, 2, 5),
      TWIN_VOID(OUT_OF_RANGE, substr, substr_records, f.c, f.a, 100, 1),
      TWIN_VOID(OK, swap_strings, s_other_records, f.a, f.b),

      // Appending and assigning
      TWIN_VOID(OK, append_string, s_other_records, f.a, f.b),
      TWIN_VOID(OK, append_substring, s_other_records, f.a, f.b, 2, 10),
      TWIN_VOID(OUT_OF_RANGE, append_substring, s_other_records, f.a, f.b, 100,
                1),
      TWIN_VOID(OK, append_text, s_record, f.a, long_text),
      TWIN_VOID(INVALID_ARGUMENT, append_text, s_record, f.a, nullptr),
      TWIN_VOID(OK, append_buffer, s_record, f.a, counted, counted_size),
      TWIN_VOID(INVALID_ARGUMENT, append_buffer, s_record, f.a, nullptr, 1),
      TWIN_VOID(LENGTH_ERROR, append_buffer, s_record, f.a, "xy", maximum),
      TWIN_VOID(OK, append_fill, s_record, f.a, 30, 'f'),
      TWIN_VOID(LENGTH_ERROR, append_fill, s_record, f.a, maximum, 'f'),
      TWIN_VOID(OK, assign_string, s_other_records, f.a, f.b),
      TWIN_VOID(OK, assign_text, s_record, f.a, long_text),
      TWIN_VOID(INVALID_ARGUMENT, assign_text, s_record, f.a, nullptr),
      TWIN_VOID(OK, assign_char, s_record, f.a, 'q'),

      // Inserting, replacing and erasing
      TWIN_VOID(OK, erase_sequence, s_record, f.a, 1, 3),
      TWIN_VOID(OUT_OF_RANGE, erase_sequence, s_record, f.a, 100, 1),
      TWIN_VOID(OK, insert_string, s_other_records, f.a, 2, f.b),
      TWIN_VOID(OUT_OF_RANGE, insert_string, s_other_records, f.a, 100, f.b),
      TWIN_VOID(OK, insert_substring, s_other_records, f.a, 2, f.b, 3, 10),
      TWIN_VOID(OUT_OF_RANGE, insert_substring, s_other_records, f.a, 100, f.b,
                3, 10),
      TWIN_VOID(OUT_OF_RANGE, insert_substring, s_other_records, f.a, 2, f.b,
                100, 10),
      TWIN_VOID(OK, insert_text, s_record, f.a, 2, long_text),
      TWIN_VOID(OUT_OF_RANGE, insert_text, s_record, f.a, 100, long_text),
      TWIN_VOID(INVALID_ARGUMENT, insert_text, s_record, f.a, 2, nullptr),
      TWIN_VOID(OK, insert_buffer, s_record, f.a, 2, counted, counted_size),
      TWIN_VOID(OUT_OF_RANGE, insert_buffer, s_record, f.a, 100, counted,
                counted_size),
      TWIN_VOID(INVALID_ARGUMENT, insert_buffer, s_record, f.a, 2, nullptr, 1),
      TWIN_VOID(LENGTH_ERROR, insert_buffer, s_record, f.a, 2, "xy", maximum),
      TWIN_VOID(OK, insert_fill, s_record, f.a, 2, 30, 'f'),
      TWIN_VOID(OUT_OF_RANGE, insert_fill, s_record, f.a, 100, 30, 'f'),
      TWIN_VOID(LENGTH_ERROR, insert_fill, s_record, f.a, 2, maximum, 'f'),
      TWIN_VOID(OK, replace_string, s_other_records, f.a, 1, 3, f.b),
      TWIN_VOID(OUT_OF_RANGE, replace_string, s_other_records, f.a, 100, 3,
                f.b),
      TWIN_VOID(OK, replace_substring, s_other_records, f.a, 1, 3, f.b, 2, 10),
      TWIN_VOID(OUT_OF_RANGE, replace_substring, s_other_records, f.a, 100, 3,
                f.b, 2, 10),
      TWIN_VOID(OUT_OF_RANGE, replace_substring, s_other_records, f.a, 1, 3,
                f.b, 100, 10),
      TWIN_VOID(OK, replace_text, s_record, f.a, 1, 3, long_text),
      TWIN_VOID(OUT_OF_RANGE, replace_text, s_record, f.a, 100, 3, long_text),
      TWIN_VOID(INVALID_ARGUMENT, replace_text, s_record, f.a, 1, 3, nullptr),
      TWIN_VOID(OK, replace_buffer, s_record, f.a, 1, 3, counted, counted_size),
      TWIN_VOID(OUT_OF_RANGE, replace_buffer, s_record, f.a, 100, 3, counted,
                counted_size),
      TWIN_VOID(INVALID_ARGUMENT, replace_buffer, s_record, f.a, 1, 3, nullptr,
                1),
      TWIN_VOID(LENGTH_ERROR, replace_buffer, s_record, f.a, 1, 1, "xy",
                maximum),
      TWIN_VOID(OK, replace_fill, s_record, f.a, 1, 3, 30, 'f'),
      TWIN_VOID(OUT_OF_RANGE, replace_fill, s_record, f.a, 100, 3, 30, 'f'),
      TWIN_VOID(LENGTH_ERROR, replace_fill, s_record, f.a, 1, 1, maximum, 'f'),

      // Searching
      SEARCH_CASES(find, 1),
      SEARCH_CASES(reverse_find, npos),
      SEARCH_CASES(find_first_of, 0),
      SEARCH_CASES(find_first_not_of, 1),
      SEARCH_CASES(find_last_of, npos),
      SEARCH_CASES(find_last_not_of, 4),

      // Comparing
      TWIN_VALUE(OK, int, compare, s_other_records, f.a, f.b),
      TWIN_VALUE(OK, int, compare_with_substring, s_other_records, f.a, 1, 3,
                 f.b),
      TWIN_VALUE(OUT_OF_RANGE, int, compare_with_substring, s_other_records,
                 f.a, 100, 3, f.b),
      TWIN_VALUE(OK, int, compare_substrings, s_other_records, f.a, 2, 2, f.b,
                 5, 2),
      TWIN_VALUE(OUT_OF_RANGE, int, compare_substrings, s_other_records, f.a,
                 100, 2, f.b, 5, 2),
      TWIN_VALUE(OUT_OF_RANGE, int, compare_substrings, s_other_records, f.a, 2,
                 2, f.b, 100, 2),
      TWIN_VALUE(OK, int, compare_with_text, s_record, f.a, "abcdefz"),
      TWIN_VALUE(INVALID_ARGUMENT, int, compare_with_text, s_record, f.a,
                 nullptr),
      TWIN_VALUE(OK, int, compare_substring_with_text, s_record, f.a, 1, 3,
                 "bcd"),
      TWIN_VALUE(OUT_OF_RANGE, int, compare_substring_with_text, s_record, f.a,
                 100, 3, "bcd"),
      TWIN_VALUE(INVALID_ARGUMENT, int, compare_substring_with_text, s_record,
                 f.a, 1, 3, nullptr),
      TWIN_VALUE(OK, int, compare_substring_with_buffer, s_record, f.a, 1, 3,
                 "bc\0", 3),
      TWIN_VALUE(OUT_OF_RANGE, int, compare_substring_with_buffer, s_record,
                 f.a, 100, 3, "bc\0", 3),
      TWIN_VALUE(INVALID_ARGUMENT, int, compare_substring_with_buffer, s_record,
                 f.a, 1, 3, nullptr, 1),
      RELATION_CASES(eq),
      RELATION_CASES(lt),
      RELATION_CASES(le),
      RELATION_CASES(gt),
      RELATION_CASES(ge),
  };
  return table;
}

#undef TWIN_VOID
#undef TWIN_VALUE
#undef TWIN_COPY
#undef SEARCH_CASES
#undef RELATION_CASES

// The twins whose success case allocates: each must fail with
// VANTREL_CPP_NO_MEMORY at every one of its allocations.
const std::set<std::string> allocating = {
    "vantrel_cpp_try_init",
    "vantrel_cpp_try_init_with_fill",
    "vantrel_cpp_try_init_with_text",
    "vantrel_cpp_try_init_with_buffer",
    "vantrel_cpp_try_push_back",
    "vantrel_cpp_try_reserve",
    "vantrel_cpp_try_resize",
    "vantrel_cpp_try_resize_with_fill",
    "vantrel_cpp_try_substr",
    "vantrel_cpp_try_append_string",
    "vantrel_cpp_try_append_substring",
    "vantrel_cpp_try_append_text",
    "vantrel_cpp_try_append_buffer",
    "vantrel_cpp_try_append_fill",
    "vantrel_cpp_try_assign_string",
    "vantrel_cpp_try_assign_text",
    "vantrel_cpp_try_insert_string",
    "vantrel_cpp_try_insert_substring",
    "vantrel_cpp_try_insert_text",
    "vantrel_cpp_try_insert_buffer",
    "vantrel_cpp_try_insert_fill",
    "vantrel_cpp_try_replace_string",
    "vantrel_cpp_try_replace_substring",
    "vantrel_cpp_try_replace_text",
    "vantrel_cpp_try_replace_buffer",
    "vantrel_cpp_try_replace_fill",
};

// --- The runs of the table -----------------------------------------------

// Runs a twin that must be refused, and checks the status, the message, that
// nothing changed and that nothing stays allocated (or, for the refusals of
// the twin's own argument tests, that nothing was allocated at all).
void expect_refused(fixture &f, const twin_case &c, vantrel_cpp_status status,
                    const std::string &message, bool allocates_nothing) {
  const snapshot before(f);
  const long live = alloc_fixture::live();
  const long made = alloc_fixture::made();
  const vantrel_cpp_status got = c.run_twin(f);
  const long live_after = alloc_fixture::live();
  const long made_after = alloc_fixture::made();
  EXPECT_EQ(got, status);
  EXPECT_EQ(vantrel_cpp_last_error(), message);
  EXPECT_EQ(live_after, live) << "the refused twin leaked";
  if (allocates_nothing) {
    EXPECT_EQ(made_after, made) << "the refusal allocated";
  }
  expect_unchanged(f, before);
}

// What the throwing form of a case did: what it raised, or how many
// allocations it made and how the number of live ones changed.
struct throwing_outcome {
  bool raised = false;
  std::type_index type = typeid(void);
  std::string what;
  long allocations = 0;
  long live_change = 0;
};

throwing_outcome run_throwing(const twin_case &c, fixture &model) {
  throwing_outcome out;
  out.what.reserve(256); // so that keeping the text allocates nothing
  const long live = alloc_fixture::live();
  const long made = alloc_fixture::made();
  try {
    c.run_throwing(model);
  } catch (const std::exception &e) {
    out.raised = true;
    out.type = typeid(e);
    out.what = e.what();
  }
  out.live_change = alloc_fixture::live() - live;
  out.allocations = alloc_fixture::made() - made;
  return out;
}

TEST(Twins, EveryTwinHasASuccessCase) {
  std::set<std::string> twins, succeeding;
  for (const twin_case &c : cases()) {
    twins.insert(c.twin);
    if (c.expected == VANTREL_CPP_OK)
      succeeding.insert(c.twin);
  }
  EXPECT_EQ(succeeding, twins);
  for (const std::string &name : allocating)
    EXPECT_EQ(twins.count(name), 1u) << name;
}

// Each case against the throwing form on an identical fixture.
TEST(Twins, BehaveAsTheThrowingForm) {
  for (const twin_case &c : cases()) {
    SCOPED_TRACE(label(c));
    fixture model;
    const throwing_outcome model_outcome = run_throwing(c, model);

    fixture f;
    if (!model_outcome.raised) {
      ASSERT_EQ(c.expected, VANTREL_CPP_OK) << "the throwing form succeeded";
      const std::string message = known_last_error();
      const long live = alloc_fixture::live();
      const long made = alloc_fixture::made();
      const vantrel_cpp_status got = c.run_twin(f);
      EXPECT_EQ(alloc_fixture::live() - live, model_outcome.live_change);
      EXPECT_EQ(alloc_fixture::made() - made, model_outcome.allocations);
      EXPECT_EQ(got, VANTREL_CPP_OK) << vantrel_cpp_last_error();
      EXPECT_EQ(vantrel_cpp_last_error(), message)
          << "a success changed the last error";
      if (c.describe != nullptr) {
        EXPECT_EQ(c.describe(f), c.describe(model));
      }
      EXPECT_EQ(state(f), state(model));
    } else {
      ASSERT_EQ(status_for(model_outcome.type), c.expected)
          << "the throwing form raised " << model_outcome.type.name() << ": "
          << model_outcome.what;
      expect_refused(f, c, c.expected, model_outcome.what, false);
    }
  }
}

// The twin's own argument tests: each record argument NULL and referring to
// no string, then the result address NULL.  They come before anything else,
// so every case, success or failure, is refused the same way.
TEST(Twins, RefuseNullRecordsAndResultAddressesFirst) {
  for (const twin_case &c : cases()) {
    SCOPED_TRACE(label(c));
    const std::string twin = c.twin;
    for (const record_argument &r : *c.records) {
      SCOPED_TRACE(std::string("record ") + r.name);
      const std::string null_message =
          twin + ": the record " + r.name + " is null";
      {
        fixture f;
        f.*r.pointer = nullptr;
        expect_refused(f, c, VANTREL_CPP_NULL_HANDLE, null_message, true);
      }
      if (c.result != nullptr) {
        SCOPED_TRACE("and the result address NULL");
        fixture f;
        f.*r.pointer = nullptr;
        f.null_result = true;
        expect_refused(f, c, VANTREL_CPP_NULL_HANDLE, null_message, true);
      }
      if (r.what == kind::string) {
        fixture f;
        f.*r.pointer = &f.none;
        expect_refused(f, c, VANTREL_CPP_NULL_HANDLE,
                       twin + ": the record " + r.name + " refers to no string",
                       true);
      }
    }
    if (c.records == &s_other_records) {
      SCOPED_TRACE("both records refer to no string: s is tested first");
      fixture f;
      f.a = f.b = &f.none;
      expect_refused(f, c, VANTREL_CPP_NULL_HANDLE,
                     twin + ": the record s refers to no string", true);
    }
    if (c.result != nullptr) {
      SCOPED_TRACE("the result address NULL");
      fixture f;
      f.null_result = true;
      expect_refused(f, c, VANTREL_CPP_INVALID_ARGUMENT,
                     twin + ": the result address " + c.result + " is null",
                     true);
    }
  }
}

// Each allocation of each successful case fails in turn: the twin returns
// VANTREL_CPP_NO_MEMORY with std::bad_alloc's text, changes nothing and
// leaks nothing, and makes no allocation that its throwing form does not.
TEST(Twins, ReportEveryAllocationFailure) {
  const std::string bad_alloc_text = std::bad_alloc().what();
  for (const twin_case &c : cases()) {
    if (c.expected != VANTREL_CPP_OK)
      continue;
    SCOPED_TRACE(label(c));
    fixture model;
    const long allocations =
        alloc_fixture::count([&] { c.run_throwing(model); });
    if (allocating.count(c.twin) != 0) {
      EXPECT_GT(allocations, 0) << "the case allocates nothing";
    }

    fixture f;
    const snapshot before(f);
    vantrel_cpp_status status = VANTREL_CPP_UNKNOWN_ERROR;
    long live_before = 0;
    // The twin reports a failure by status; each_failure moves on to the
    // next allocation when it sees std::bad_alloc.
    const std::function<void()> call = [&] {
      status = c.run_twin(f);
      if (status == VANTREL_CPP_NO_MEMORY)
        throw std::bad_alloc();
    };
    const std::function<void(long)> check = [&](long k) {
      // Read first: the checks below allocate for their messages.
      const long live = alloc_fixture::live();
      SCOPED_TRACE("allocation " + std::to_string(k) + " failed");
      EXPECT_EQ(live, live_before) << "the failed twin leaked";
      EXPECT_EQ(vantrel_cpp_last_error(), bad_alloc_text);
      expect_unchanged(f, before);
    };
    live_before = alloc_fixture::live();
    const long failures = alloc_fixture::each_failure(call, check);
    EXPECT_EQ(status, VANTREL_CPP_OK) << vantrel_cpp_last_error();
    EXPECT_EQ(failures, allocations);
    if (c.describe != nullptr) {
      EXPECT_EQ(c.describe(f), c.describe(model));
    }
    EXPECT_EQ(state(f), state(model));
  }
}

// --- The rows the generic runs leave out ---------------------------------
// A constructor's or substr's result record and destroy's record may hold a
// NULL ptr; max_size reads no record at all.

TEST(Twins, RecordsThatNeedNotReferToAString) {
  const struct {
    const char *name;
    std::function<vantrel_cpp_status(fixture &)> call;
    std::function<std::string(fixture &)> outcome;
    std::string expected;
  } rows[] = {
      {"vantrel_cpp_try_init",
       [](fixture &f) { return vantrel_cpp_try_init(&f.made); },
       [](fixture &f) { return content(f.made); }, ""},
      {"vantrel_cpp_try_init_with_fill",
       [](fixture &f) {
         return vantrel_cpp_try_init_with_fill(&f.made, 3, 'x');
       },
       [](fixture &f) { return content(f.made); }, "xxx"},
      {"vantrel_cpp_try_init_with_text",
       [](fixture &f) {
         return vantrel_cpp_try_init_with_text(&f.made, "abc");
       },
       [](fixture &f) { return content(f.made); }, "abc"},
      {"vantrel_cpp_try_init_with_buffer",
       [](fixture &f) {
         return vantrel_cpp_try_init_with_buffer(&f.made, "a\0b", 3);
       },
       [](fixture &f) { return content(f.made); }, std::string("a\0b", 3)},
      {"vantrel_cpp_try_substr",
       [](fixture &f) {
         return vantrel_cpp_try_substr(&f.made, &f.other, 0, 6);
       },
       [](fixture &f) { return content(f.made); }, std::string("wxyz\0c", 6)},
      {"vantrel_cpp_try_destroy does nothing",
       [](fixture &f) { return vantrel_cpp_try_destroy(&f.none); },
       [](fixture &f) { return show(f, f.none) + ", made " + show(f, f.made); },
       "null, made null"},
      {"vantrel_cpp_try_max_size, record NULL",
       [](fixture &f) {
         return vantrel_cpp_try_max_size(nullptr,
                                         f.result_address<std::size_t>());
       },
       [](fixture &f) { return describe_result<std::size_t>(f); },
       "4611686018427387903"},
      {"vantrel_cpp_try_max_size, record referring to no string",
       [](fixture &f) {
         return vantrel_cpp_try_max_size(&f.none,
                                         f.result_address<std::size_t>());
       },
       [](fixture &f) { return describe_result<std::size_t>(f); },
       "4611686018427387903"},
      {"vantrel_cpp_try_npos",
       [](fixture &f) {
         return vantrel_cpp_try_npos(f.result_address<std::size_t>());
       },
       [](fixture &f) { return describe_result<std::size_t>(f); }, "npos"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    fixture f;
    f.made.ptr = nullptr;
    const std::string s_before = state(f);
    const std::string message = known_last_error();
    const long live = alloc_fixture::live();
    const vantrel_cpp_status status = row.call(f);
    EXPECT_EQ(status, VANTREL_CPP_OK) << vantrel_cpp_last_error();
    if (status != VANTREL_CPP_OK)
      continue;
    EXPECT_EQ(vantrel_cpp_last_error(), message);
    EXPECT_EQ(row.outcome(f), row.expected);
    if (f.made.ptr == nullptr) {
      EXPECT_EQ(alloc_fixture::live(), live);
      EXPECT_EQ(state(f), s_before);
    }
  }
}

// --- The message rules ---------------------------------------------------

TEST(TwinMessages, EachThreadStartsEmptyAndKeepsItsOwn) {
  const std::string main_message = known_last_error();
  fixture f;
  std::string first, after_success, after_failure, after_second_success;
  std::thread thread([&] {
    std::size_t n = 0;
    first = vantrel_cpp_last_error();
    vantrel_cpp_try_size(&f.s, &n);
    after_success = vantrel_cpp_last_error();
    vantrel_cpp_try_char_at(&f.none, 0, nullptr);
    after_failure = vantrel_cpp_last_error();
    vantrel_cpp_try_size(&f.s, &n);
    after_second_success = vantrel_cpp_last_error();
  });
  thread.join();
  EXPECT_EQ(first, "");
  EXPECT_EQ(after_success, "");
  EXPECT_EQ(after_failure,
            "vantrel_cpp_try_char_at: the record s refers to no string");
  EXPECT_EQ(after_second_success, after_failure);
  EXPECT_EQ(vantrel_cpp_last_error(), main_message);
}

TEST(TwinMessages, StatusNames) {
  const struct {
    int status;
    const char *name;
  } rows[] = {
      {VANTREL_CPP_OK, "VANTREL_CPP_OK"},
      {VANTREL_CPP_OUT_OF_RANGE, "VANTREL_CPP_OUT_OF_RANGE"},
      {VANTREL_CPP_LENGTH_ERROR, "VANTREL_CPP_LENGTH_ERROR"},
      {VANTREL_CPP_INVALID_ARGUMENT, "VANTREL_CPP_INVALID_ARGUMENT"},
      {VANTREL_CPP_NO_MEMORY, "VANTREL_CPP_NO_MEMORY"},
      {VANTREL_CPP_NULL_HANDLE, "VANTREL_CPP_NULL_HANDLE"},
      {VANTREL_CPP_UNKNOWN_ERROR, "VANTREL_CPP_UNKNOWN_ERROR"},
      {-1, "unknown status"},
      {7, "unknown status"},
      {1000, "unknown status"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.status);
    EXPECT_STREQ(status_name_of_int(row.status), row.name);
  }
  EXPECT_STREQ(vantrel_cpp_status_name(VANTREL_CPP_NULL_HANDLE),
               "VANTREL_CPP_NULL_HANDLE");
}

TEST(TwinMessages, VersionIsTheHeaders) {
  EXPECT_EQ(vantrel_cpp_version(), VANTREL_CPP_VERSION);
}

} // namespace
