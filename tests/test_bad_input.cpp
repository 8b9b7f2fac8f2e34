// Bad input, the home of its rows for every function: null handles, null C
// texts and buffers, positions at and past the end (and which check comes
// first), counts of 0, the size and npos, and lengths just above the maximum
// size.  Each row states what the caller gets (the exception's type and whole
// text, or what the call returns); every refused call must leave both
// strings, every handle and the number of live allocations as they were, and
// no call may hand memmove or memcpy a count of 0.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

// C leaves memmove and memcpy undefined for an invalid address even with a
// count of 0, where std::string makes no call; so each row also checks that
// no such call was made.  These definitions come before the C library's in
// this program: they count the calls with a count of 0 and pass every call on.
namespace {
namespace zero_count {

using copy_function = void *(*)(void *, const void *, std::size_t);
// A running total for the whole program that is not reset, so check() compares two readings of it.
// It is atomic because a copy may be made on any thread, and its constant initialiser lets copies
// made before main() be counted.
std::atomic<long> calls{0};
// Each pointer stays null until the first call of its function. Constant initialisation matters
// here: the program's start-up code may copy memory before dynamic initialisers have run, and must
// find null rather than garbage.
std::atomic<copy_function> next_memmove{nullptr}, next_memcpy{nullptr};

// Both replacements come through here. The first call of each looks up the definition that this
// program hides and caches it in next; later calls use the cached pointer. The lookup is by name,
// so next and name must belong together.
void *pass_on(std::atomic<copy_function> &next, const char *name,
              void *destination, const void *source, std::size_t count) {
  // The pointer is read once into a local, so the test and the call use the same value. Relaxed
  // order is enough, because no other data is published through it.
  copy_function f = next.load(std::memory_order_relaxed);
  if (f == nullptr) {
    // RTLD_NEXT searches only the objects loaded after this one. A lookup that started at the
    // program itself would find the replacement again and recurse without end.
    f = reinterpret_cast<copy_function>(dlsym(RTLD_NEXT, name));
    // Two threads may both see null and both look the name up; they then store the same address,
    // so the order of the stores does not matter.
    next.store(f, std::memory_order_relaxed);
  }
  // The call is only counted, not stopped, so the code under test behaves as it would without the
  // counter and the row fails later, in check().
  if (count == 0)
    calls.fetch_add(1, std::memory_order_relaxed);
  // The real function's result is its destination, which callers of memmove and memcpy may rely
  // on.
  return f(destination, source, count);
}

} // namespace zero_count
} // namespace

// The C linkage gives this definition the library's own symbol name, so that calls bind to it.
// Copies that the compiler expands in place make no call, and so are not counted.
extern "C" void *memmove(void *destination, const void *source,
                         std::size_t count) noexcept {
  return zero_count::pass_on(zero_count::next_memmove, "memmove", destination,
                             source, count);
}

// It has a pointer of its own, apart from memmove's: sharing one would send overlapping moves to
// memcpy, or the other way round, depending on which was called first.
extern "C" void *memcpy(void *destination, const void *source,
                        std::size_t count) noexcept {
  return zero_count::pass_on(zero_count::next_memcpy, "memcpy", destination,
                             source, count);
}

namespace {

namespace vcs = vantrel::cpp::strings;
using test_support::type_name;
using namespace std::literals;

// The expected texts spell this value out as 18446744073709551615, so the tables hold only where
// std::size_t has 64 bits.
constexpr std::size_t npos = VANTREL_CPP_NPOS;
// The limit rows compute their counts from this value instead of writing a number, so they stay
// exactly one above it if it changes.
constexpr std::size_t maximum = VANTREL_CPP_MAX_SIZE;
// Being typed, it selects the const char * overloads and works as an operand of the relational
// operators, where a bare nullptr would leave the choice to overload resolution.
const char *const no_text = nullptr;

using test_support::sentinel;

using test_support::content;
using test_support::snapshot;
using test_support::snapshot_of;

// Results of searches are printed with this, so a row can expect "npos" as a word.
// position_error() does not use it, because the exception texts hold the digits.
std::string number(std::size_t n) {
  return n == npos ? "npos" : std::to_string(n);
}

// What every row works on: s holds "abcdef" and other "wxyz" unless the
// table says otherwise; null refers to no string; result is the record the C
// constructors write.
struct strings {
  // It owns nothing, so the destructor leaves it alone; expect_unchanged() checks that no refused
  // call has made it refer to something.
  vcs::cpp_string null;
  // The fixture owns both strings. A row may change them in place, but must not free them, since
  // the destructor does.
  vcs::cpp_string s, other;
  // It starts at the sentinel and not at null, so that a constructor which clears or fills the
  // record before it fails is noticed.
  vcs::cpp_string result{sentinel};

  // The texts come in as std::string, so a NUL inside them counts towards the size: "abc\0ef"s
  // makes an s of size 6.
  explicit strings(const std::string &s_text = "abcdef",
                   const std::string &other_text = "wxyz")
      : s(vcs::new_cpp_string(s_text)), other(vcs::new_cpp_string(other_text)) {
  }
  // A copy would hold the same pointers, and both destructors would then destroy the same strings.
  strings(const strings &) = delete;
  strings &operator=(const strings &) = delete;
  // This runs once per row, after the checks, so a row that stores a new string in result need not
  // free it.
  ~strings() {
    vantrel_cpp_destroy(&s);
    vantrel_cpp_destroy(&other);
    // The sentinel marks a record that no constructor has written; it refers to no string, so it
    // must not be handed to the library to be destroyed.
    if (result.ptr != sentinel)
      vantrel_cpp_destroy(&result);
  }
};

// Everything a refused call must leave as it was: every record, and what
// both strings look like.
struct fixture_state {
  // Building this may itself allocate for the two snapshots, so it has to be done before the
  // caller reads the number of live allocations.
  explicit fixture_state(const strings &f)
      : null(f.null.ptr), s(f.s.ptr), other(f.other.ptr), result(f.result.ptr),
        s_look(snapshot_of(f.s)), other_look(snapshot_of(f.other)) {}
  // The pointers are kept only to be compared, not followed, so the sentinel and null can be held
  // like the others.
  void *null, *s, *other, *result;
  // Equal pointers would not show a string changed in place, so the appearance of both strings is
  // kept as well.
  snapshot s_look, other_look;
};

// Every check is an EXPECT, so one failing row reports all that changed at once. It is meant for
// refused calls only, since a successful one may rightly change s or result.
void expect_unchanged(const strings &f, const fixture_state &before) {
  EXPECT_EQ(f.null.ptr, before.null);
  EXPECT_EQ(f.s.ptr, before.s);
  EXPECT_EQ(f.other.ptr, before.other);
  EXPECT_EQ(f.result.ptr, before.result) << "a refused call wrote the record";
  EXPECT_EQ(snapshot_of(f.s), before.s_look);
  EXPECT_EQ(snapshot_of(f.other), before.other_look);
}

// A call returns what the caller gets back, printed ("" for nothing).
using call_type = std::function<std::string(strings &)>;

// What the caller gets: "<exception type>: <whole text>" for a refused call,
// otherwise what it returns; and s's content afterwards (nullopt: as before).
struct outcome {
  // Compared as a whole with what check() puts together, so one field covers both the return value
  // and the error. A call that returns nothing gives "".
  std::string gets;
  // Left out, it demands that s keeps its text. A row that empties s must therefore say so: {"",
  // ""} expects an empty s, while {""} expects "abcdef" still.
  std::optional<std::string> s = std::nullopt;
};

// Runs the call on a fresh fixture: on s and other as given, or on "abcdef"
// and "wxyz".
void check(const call_type &call, const outcome &expected,
           const std::string &s_text = "abcdef",
           const std::string &other_text = "wxyz") {
  // Each run gets its own fixture, so a row that changes s cannot influence the next one and the
  // rows may stand in any order.
  strings f(s_text, other_text);
  // Taken before the counters are read: what the snapshots allocate belongs to the test and not to
  // the call.
  const fixture_state before(f);
  std::string got;
  got.reserve(256); // so that describing a refusal allocates nothing
  bool refused = false;
  // Read only after the fixture, the snapshot and the reserved text exist. Moved further up, it
  // would charge their allocations to a refused call.
  const long live = alloc_fixture::live();
  // The fixture's own copies are already made at this point, so the difference taken below belongs
  // to the row.
  const long zero_counts = zero_count::calls.load();
  try {
    // On success the result may replace the reserved buffer. That does no harm, because live
    // allocations are compared only after a refusal.
    got = call(f);
  } catch (const std::exception &e) {
    // Only types derived from std::exception are described here. Anything else leaves check() and
    // is reported by GoogleTest as a failure of the whole test, so the remaining rows are not run.
    refused = true;
    // The type is part of the text, so a row tells std::logic_error from std::invalid_argument,
    // though the second derives from the first. The text must fit the 256 characters reserved, or
    // this line itself would add a live allocation.
    got.assign(type_name(e)).append(": ").append(e.what());
  }
  // This holds for successful calls as well as refused ones, and covers the whole row, including
  // what it does to print its result.
  EXPECT_EQ(zero_count::calls.load(), zero_counts)
      << "memmove or memcpy was called with a count of 0";
  // A successful call may rightly leave more allocated than before, for example a longer s or a
  // new string in result, so the count says nothing there.
  if (refused) {
    // The exception object is gone by now, as its handler has ended, so its text is not counted as
    // a leak.
    EXPECT_EQ(alloc_fixture::live(), live) << "the refused call leaked";
  }
  EXPECT_EQ(got, expected.gets);
  if (refused) {
    // The row's expected s is not looked at here: a refusal means that s is as it was, so error
    // outcomes leave that field out.
    expect_unchanged(f, before);
  } else {
    // Even a call that makes s grow must keep its handle; callers hold that pointer and could not
    // learn of a new one.
    EXPECT_EQ(f.s.ptr, before.s);
    // The content is compared with its full length, so an expectation such as "abcdefX\0Y"s checks
    // what follows the NUL too.
    EXPECT_EQ(content(f.s), expected.s.value_or(before.s_look.text));
    // Here other is only ever a source, so it must look the same after success as well. result is
    // not compared: rows that fill it return its content instead.
    EXPECT_EQ(snapshot_of(f.other), before.other_look);
  }
}

// For example, ("basic_string::erase", 7, 6) gives "std::out_of_range: basic_string::erase: __pos
// (which is 7) > this->size() (which is 6)". The wording is that of libstdc++, so the expectations
// are tied to that library.
outcome position_error(const char *name, std::size_t pos, std::size_t size) {
  // Both numbers go through std::to_string, so npos appears as its digits. The name passed in is
  // that of the member which raises the error, and that need not be the one the caller used.
  return {"std::out_of_range: "s + name + ": __pos (which is " +
          std::to_string(pos) + ") > this->size() (which is " +
          std::to_string(size) + ")"};
}

// In libstdc++ the whole text of this error is the name of the member that refused, so the rows
// also pin down which internal step made the check.
outcome length_error(const char *name) {
  return {"std::length_error: "s + name};
}

// Here function is the C function's name even when a row calls a package overload, because the
// overload hands its argument on and the error comes from below.
outcome invalid(const char *function, const char *what) {
  return {"std::invalid_argument: "s + function + ": " + what};
}
// Used for functions that measure the text themselves: they have no count that could excuse a null
// pointer.
outcome null_text(const char *function) {
  return invalid(function, "the C text is null");
}
// The count decides: null with a count of 1 gives this error, while null with a count of 0 is
// accepted, as rows of its own show.
outcome null_buffer(const char *function) {
  return invalid(function, "the buffer is null but its count is not 0");
}

// A row whose name is its call, made on the fixture's s, o (its other) and
// result, with nothing to return.
// clang-format off
#define CALL_ROW(call, expected)                                               \
  {#call,                                                                      \
   [](strings &f) {                                                            \
     [[maybe_unused]] vcs::cpp_string &s = f.s;                                \
     [[maybe_unused]] vcs::cpp_string &o = f.other;                            \
     [[maybe_unused]] vcs::cpp_string &result = f.result;                      \
     call;                                                                     \
     return ""s;                                                               \
   },                                                                          \
   expected}
// clang-format on

// A row of the null-handle table whose name is its call, made on the
// fixture's s and null.
// clang-format off
#define NULL_ROW(call)                                                         \
  {#call,                                                                      \
   [](strings &f) {                                                            \
     [[maybe_unused]] vcs::cpp_string &s = f.s;                                \
     [[maybe_unused]] vcs::cpp_string &null = f.null;                          \
     call;                                                                     \
   }}
// clang-format on

// Where the library leaves a bad position to the standard member itself,
// the caller gets that member's own error.
outcome standard_error(const std::function<void(std::string &)> &member) {
  // The model has the same text as the fixture's s, so sizes printed in the member's error agree
  // with those the library should print.
  std::string model = "abcdef";
  try {
    // The member is run while the table is being built, so the expected text always comes from the
    // standard library this test is linked with, not from a copy of its wording.
    member(model);
  } catch (const std::exception &e) {
    // Put together in the same form as in check(), type first, so that the two can be compared as
    // whole strings.
    return {type_name(e) + ": "s + e.what()};
  }
  // Without this, a member that accepted the arguments would leave an empty outcome behind, which
  // a call that succeeds could match.
  ADD_FAILURE() << "the standard member raised nothing";
  return {};
}

// --- Null handles ------------------------------------------------------------
// Every package operation refuses a null handle in any position with
// constraint_error before it looks at any other argument (the rows pass bad
// texts and positions too), and allocates nothing but the error itself.

TEST(NullHandle, EveryOperationRaisesConstraintErrorFirst) {
  // The operations are called without a qualifier and found through their cpp_string argument.
  // Calls that have no such argument, elsewhere in these tables, need vcs:: in front.
  const struct {
    const char *name;
    // It returns nothing, as every row expects the same error; there is no result to compare, only
    // the state left behind.
    std::function<void(strings &)> call;
  } rows[] = {
      {"new_cpp_string(null)", [](strings &f) { new_cpp_string(f.null); }},
      {"c_str", [](strings &f) { c_str(f.null); }},
      {"data", [](strings &f) { data(f.null); }},
      {"data(as_string)", [](strings &f) { data(f.null, vcs::as_string); }},
      {"free", [](strings &f) { free(f.null); }},
      {"capacity", [](strings &f) { capacity(f.null); }},
      {"char_at", [](strings &f) { char_at(f.null, npos); }},
      {"clear", [](strings &f) { clear(f.null); }},
      {"copy", [](strings &f) { copy(f.null, nullptr, 5, npos); }},
      {"empty", [](strings &f) { empty(f.null); }},
      {"length", [](strings &f) { length(f.null); }},
      {"max_size", [](strings &f) { max_size(f.null); }},
      {"pop_back", [](strings &f) { pop_back(f.null); }},
      {"push_back", [](strings &f) { push_back(f.null, 'x'); }},
      {"reserve", [](strings &f) { reserve(f.null, npos); }},
      {"resize", [](strings &f) { resize(f.null, npos); }},
      {"resize fill", [](strings &f) { resize(f.null, npos, 'x'); }},
      {"size", [](strings &f) { size(f.null); }},
      {"substr", [](strings &f) { substr(f.null, npos); }},
      {"swap(null, s)", [](strings &f) { swap(f.null, f.s); }},
      {"swap(s, null)", [](strings &f) { swap(f.s, f.null); }},
      {"swap(null, null)", [](strings &f) { swap(f.null, f.null); }},

      {"append string_view",
       [](strings &f) { append(f.null, std::string_view("xy")); }},
      {"append(null, s)", [](strings &f) { append(f.null, f.s); }},
      {"append(s, null)", [](strings &f) { append(f.s, f.null); }},
      {"append(null, s, pos)", [](strings &f) { append(f.null, f.s, npos); }},
      {"append(s, null, pos)", [](strings &f) { append(f.s, f.null, npos); }},
      {"append text", [](strings &f) { append(f.null, no_text); }},
      {"append buffer", [](strings &f) { append(f.null, no_text, 3); }},
      {"append fill", [](strings &f) { append(f.null, npos, 'x'); }},
      {"assign string_view",
       [](strings &f) { assign(f.null, std::string_view("xy")); }},
      {"assign(null, s)", [](strings &f) { assign(f.null, f.s); }},
      {"assign(s, null)", [](strings &f) { assign(f.s, f.null); }},
      {"assign text", [](strings &f) { assign(f.null, no_text); }},
      {"assign char", [](strings &f) { assign(f.null, 'x'); }},

      {"erase", [](strings &f) { erase(f.null, npos); }},
      {"insert string_view",
       [](strings &f) { insert(f.null, npos, std::string_view("xy")); }},
      {"insert(null, pos, s)", [](strings &f) { insert(f.null, npos, f.s); }},
      {"insert(s, pos, null)", [](strings &f) { insert(f.s, npos, f.null); }},
      {"insert(null, pos, s, pos)",
       [](strings &f) { insert(f.null, 0, f.s, npos); }},
      {"insert(s, pos, null, pos)",
       [](strings &f) { insert(f.s, 0, f.null, npos); }},
      {"insert text", [](strings &f) { insert(f.null, npos, no_text); }},
      {"insert buffer", [](strings &f) { insert(f.null, npos, no_text, 3); }},
      {"insert fill", [](strings &f) { insert(f.null, npos, npos, 'x'); }},
      {"replace string_view",
       [](strings &f) { replace(f.null, npos, 1, std::string_view("xy")); }},
      {"replace(null, pos, count, s)",
       [](strings &f) { replace(f.null, npos, 1, f.s); }},
      {"replace(s, pos, count, null)",
       [](strings &f) { replace(f.s, npos, 1, f.null); }},
      {"replace(null, pos, count, s, pos)",
       [](strings &f) { replace(f.null, 0, 1, f.s, npos); }},
      {"replace(s, pos, count, null, pos)",
       [](strings &f) { replace(f.s, 0, 1, f.null, npos); }},
      {"replace text", [](strings &f) { replace(f.null, npos, 1, no_text); }},
      {"replace buffer",
       [](strings &f) { replace(f.null, npos, 1, no_text, 3); }},
      {"replace fill", [](strings &f) { replace(f.null, npos, 1, npos, 'x'); }},

  // clang-format off
#define SEARCH_ROWS(name)                                                      \
      {#name "(null, s)", [](strings &f) { name(f.null, f.s, 0); }},           \
      {#name "(s, null)", [](strings &f) { name(f.s, f.null, 0); }},           \
      {#name " text", [](strings &f) { name(f.null, no_text, 0); }},           \
      {#name " buffer", [](strings &f) { name(f.null, no_text, 0, 3); }},      \
      {#name " char", [](strings &f) { name(f.null, 'x', 0); }},
      SEARCH_ROWS(find) SEARCH_ROWS(reverse_find) SEARCH_ROWS(find_first_of)
      SEARCH_ROWS(find_first_not_of) SEARCH_ROWS(find_last_of)
      SEARCH_ROWS(find_last_not_of)
#undef SEARCH_ROWS
      // clang-format on

      {"compare(null, s)", [](strings &f) { compare(f.null, f.s); }},
      {"compare(s, null)", [](strings &f) { compare(f.s, f.null); }},
      {"compare(null, pos, count, s)",
       [](strings &f) { compare(f.null, npos, 1, f.s); }},
      {"compare(s, pos, count, null)",
       [](strings &f) { compare(f.s, npos, 1, f.null); }},
      {"compare(null, pos, count, s, pos, count)",
       [](strings &f) { compare(f.null, npos, 1, f.s, npos, 1); }},
      {"compare(s, pos, count, null, pos, count)",
       [](strings &f) { compare(f.s, npos, 1, f.null, npos, 1); }},
      {"compare text", [](strings &f) { compare(f.null, no_text); }},
      {"compare substring text",
       [](strings &f) { compare(f.null, npos, 1, no_text); }},
      {"compare substring buffer",
       [](strings &f) { compare(f.null, npos, 1, no_text, 3); }},

  // clang-format off
#define RELATION_ROWS(op)                                                      \
      {"null " #op " s", [](strings &f) { (void)(f.null op f.s); }},           \
      {"s " #op " null", [](strings &f) { (void)(f.s op f.null); }},           \
      {"text " #op " null", [](strings &f) { (void)(no_text op f.null); }},    \
      {"null " #op " text", [](strings &f) { (void)(f.null op no_text); }},
      RELATION_ROWS(==) RELATION_ROWS(!=) RELATION_ROWS(<) RELATION_ROWS(<=)
      RELATION_ROWS(>) RELATION_ROWS(>=)
#undef RELATION_ROWS
      // clang-format on

      // The changing operations, with a real string on the other side.
      NULL_ROW(append(s, null, 99, 1)),
      NULL_ROW(append(null, "pq\0rs"sv)),
      NULL_ROW(append(null, null, 99)),
      NULL_ROW(append(null, "x", npos)),
      NULL_ROW(assign(null, "pq\0rs"sv)),
      NULL_ROW(erase(null, 99)),
      NULL_ROW(insert(s, 99, null)),
      NULL_ROW(insert(s, 99, null, 99, 1)),
      NULL_ROW(insert(null, 99, "pq\0rs"sv)),
      NULL_ROW(insert(null, 99, s)),
      NULL_ROW(insert(null, 99, s, 99)),
      NULL_ROW(insert(null, 99, no_text)),
      NULL_ROW(insert(null, 99, "x", npos)),
      NULL_ROW(insert(null, 99, npos, 'x')),
      NULL_ROW(replace(s, 99, 1, null)),
      NULL_ROW(replace(s, 99, 1, null, 99, 1)),
      NULL_ROW(replace(null, 99, 1, "pq\0rs"sv)),
      NULL_ROW(replace(null, 99, 1, s)),
      NULL_ROW(replace(null, 99, 1, s, 99)),
      NULL_ROW(replace(null, 99, 1, no_text)),
      NULL_ROW(replace(null, 99, 1, "x", npos)),
      NULL_ROW(replace(null, 99, 1, npos, 'x')),
  };

  // Raising the error allocates its text; the operation may add nothing.
  const long error_allocations = alloc_fixture::count([] {
    try {
      // The cost is measured, not written down as a number, because how often an exception
      // allocates is up to the standard library. The operations are compared with this figure
      // below.
      vcs::raise_null_handle();
    } catch (const vcs::constraint_error &) {
    }
  });

  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // A new fixture per row keeps a row that wrongly changed something from spoiling those after
    // it.
    strings f;
    const fixture_state before(f);
    std::string what;
    // Reserved before the counters are read, so storing the error's text below adds no allocation
    // to the ones being counted.
    what.reserve(256);
    const long live = alloc_fixture::live();
    // Live allocations alone would miss an operation that allocates something and frees it again
    // before it refuses, so the number made is compared too.
    const long made = alloc_fixture::made();
    try {
      row.call(f);
      // Reached only if the call was accepted. The text then fails the comparison below with a
      // readable reason.
      what = "(nothing raised)";
    } catch (const vcs::constraint_error &e) {
      what.assign(e.what());
      // This runs before the counters are read again, so it must not allocate, or the row would
      // fail as if the operation had.
      test_support::expect_package_location(e);
    } catch (const std::exception &e) {
      // The type is put in front only for an unexpected exception, so an error of the wrong type
      // shows up when the text is compared.
      what.assign(type_name(e)).append(": ").append(e.what());
    }
    // Equality, not an upper bound: a refused operation makes as many allocations as raising the
    // error alone, no more and no fewer.
    EXPECT_EQ(alloc_fixture::made() - made, error_allocations);
    EXPECT_EQ(alloc_fixture::live(), live);
    // One text for every row: the error does not depend on which handle was null or on which other
    // arguments were bad.
    EXPECT_EQ(what, test_support::null_handle_text());
    // The rows that pass s together with null matter most here, since s must not have been touched
    // before the null was noticed.
    expect_unchanged(f, before);
  }
}

// --- Null C texts and buffers ------------------------------------------------
// Refused with std::invalid_argument naming the C function, before any other
// check (the rows pass bad positions and counts too); the package overloads
// pass them on to the C functions, which give the same errors.  A null buffer
// with count 0 is an empty buffer.

TEST(NullText, RefusedBeforeAnythingElse) {
  // The table mixes C functions with package overloads on purpose. The expected text names the C
  // function in both cases, which shows that the overload hands the null on instead of checking
  // it.
  const struct {
    const char *name;
    call_type call;
    // A refusal is written with null_text() or null_buffer(); a row with a plain string expects
    // the call to succeed.
    outcome expected;
  } rows[] = {
      {"vantrel_cpp_init_with_text",
       [](strings &f) {
         // This row and the next differ from the rest: the error is a std::logic_error with the
         // wording of the std::string constructor, not a std::invalid_argument naming the C
         // function. result must still hold the sentinel.
         vantrel_cpp_init_with_text(&f.result, nullptr);
         return ""s;
       },
       {"std::logic_error: basic_string: construction from null is not "
        "valid"}},
      {"new_cpp_string(const char *)",
       [](strings &f) {
         // The assignment is not reached when the constructor throws, so f.result keeps the
         // sentinel and expect_unchanged() can check it.
         f.result = vcs::new_cpp_string(no_text);
         return ""s;
       },
       {"std::logic_error: basic_string: construction from null is not "
        "valid"}},
      {"vantrel_cpp_init_with_buffer, count past the maximum",
       [](strings &f) {
         // Two arguments are bad, null and a count of npos. The expected error is the one for
         // null, so that check comes before the check on the length.
         vantrel_cpp_init_with_buffer(&f.result, nullptr, npos);
         return ""s;
       },
       null_buffer("vantrel_cpp_init_with_buffer")},
      {"vantrel_cpp_append_text",
       [](strings &f) {
         vantrel_cpp_append_text(&f.s, nullptr);
         return ""s;
       },
       null_text("vantrel_cpp_append_text")},
      {"append(s, const char *)",
       [](strings &f) {
         append(f.s, no_text);
         return ""s;
       },
       null_text("vantrel_cpp_append_text")},
      {"vantrel_cpp_append_buffer, count past the maximum",
       [](strings &f) {
         vantrel_cpp_append_buffer(&f.s, nullptr, npos);
         return ""s;
       },
       null_buffer("vantrel_cpp_append_buffer")},
      {"append(s, const char *, count)",
       [](strings &f) {
         append(f.s, no_text, 1);
         return ""s;
       },
       null_buffer("vantrel_cpp_append_buffer")},
      {"vantrel_cpp_append_buffer, null with count 0",
       [](strings &f) {
         // Success without effect: nothing is returned and s keeps "abcdef". The pointer is not
         // looked at when there is nothing to append.
         vantrel_cpp_append_buffer(&f.s, nullptr, 0);
         return ""s;
       },
       {""}},
      {"vantrel_cpp_assign_text",
       [](strings &f) {
         vantrel_cpp_assign_text(&f.s, nullptr);
         return ""s;
       },
       null_text("vantrel_cpp_assign_text")},
      {"assign(s, const char *)",
       [](strings &f) {
         assign(f.s, no_text);
         return ""s;
       },
       null_text("vantrel_cpp_assign_text")},
      {"vantrel_cpp_insert_text, bad position",
       [](strings &f) {
         // With npos as the position too, the error must still speak of the null text. A check of
         // the position first would give std::out_of_range.
         vantrel_cpp_insert_text(&f.s, npos, nullptr);
         return ""s;
       },
       null_text("vantrel_cpp_insert_text")},
      {"insert(s, pos, const char *)",
       [](strings &f) {
         // Position 7 is one past the end of the six characters of s, so this shows the same order
         // of checks through the package overload.
         insert(f.s, 7, no_text);
         return ""s;
       },
       null_text("vantrel_cpp_insert_text")},
      {"vantrel_cpp_insert_buffer, bad position and count",
       [](strings &f) {
         // Position, pointer and count are all bad at once; only the null pointer is reported.
         vantrel_cpp_insert_buffer(&f.s, npos, nullptr, npos);
         return ""s;
       },
       null_buffer("vantrel_cpp_insert_buffer")},
      {"insert(s, pos, const char *, count)",
       [](strings &f) {
         insert(f.s, 7, no_text, 2);
         return ""s;
       },
       null_buffer("vantrel_cpp_insert_buffer")},
      {"vantrel_cpp_insert_buffer, null with count 0",
       [](strings &f) {
         // Position 6 is the end of "abcdef" and therefore valid, so this call passes every check
         // and inserts nothing.
         vantrel_cpp_insert_buffer(&f.s, 6, nullptr, 0);
         return ""s;
       },
       {""}},
      {"vantrel_cpp_replace_text, bad position",
       [](strings &f) {
         vantrel_cpp_replace_text(&f.s, npos, 1, nullptr);
         return ""s;
       },
       null_text("vantrel_cpp_replace_text")},
      {"replace(s, pos, count, const char *)",
       [](strings &f) {
         replace(f.s, 7, 1, no_text);
         return ""s;
       },
       null_text("vantrel_cpp_replace_text")},
      {"vantrel_cpp_replace_buffer, bad position and count",
       [](strings &f) {
         // The count of characters to remove is 0, but it is the last argument, the buffer's
         // count, that decides whether null is refused.
         vantrel_cpp_replace_buffer(&f.s, npos, 0, nullptr, npos);
         return ""s;
       },
       null_buffer("vantrel_cpp_replace_buffer")},
      {"replace(s, pos, count, const char *, count)",
       [](strings &f) {
         replace(f.s, 7, 1, no_text, 2);
         return ""s;
       },
       null_buffer("vantrel_cpp_replace_buffer")},
      // Refused before a valid position, and before one past the end.
      CALL_ROW(vantrel_cpp_append_buffer(&s, nullptr, 1),
               null_buffer("vantrel_cpp_append_buffer")),
      CALL_ROW(vantrel_cpp_insert_text(&s, 0, nullptr),
               null_text("vantrel_cpp_insert_text")),
      CALL_ROW(vantrel_cpp_insert_text(&s, 7, nullptr),
               null_text("vantrel_cpp_insert_text")),
      CALL_ROW(vantrel_cpp_insert_buffer(&s, 0, nullptr, 2),
               null_buffer("vantrel_cpp_insert_buffer")),
      CALL_ROW(vantrel_cpp_insert_buffer(&s, 7, nullptr, npos),
               null_buffer("vantrel_cpp_insert_buffer")),
      CALL_ROW(vantrel_cpp_replace_text(&s, 0, 1, nullptr),
               null_text("vantrel_cpp_replace_text")),
      CALL_ROW(vantrel_cpp_replace_text(&s, 7, 1, nullptr),
               null_text("vantrel_cpp_replace_text")),
      CALL_ROW(vantrel_cpp_replace_buffer(&s, 0, 1, nullptr, 2),
               null_buffer("vantrel_cpp_replace_buffer")),
      CALL_ROW(vantrel_cpp_replace_buffer(&s, 7, 1, nullptr, 2),
               null_buffer("vantrel_cpp_replace_buffer")),
      CALL_ROW(insert(s, 7, no_text, 1),
               null_buffer("vantrel_cpp_insert_buffer")),
      CALL_ROW(replace(s, 7, 1, no_text, 1),
               null_buffer("vantrel_cpp_replace_buffer")),
      {"vantrel_cpp_replace_buffer, null with count 0",
       [](strings &f) {
         // The two characters from position 1, "bc", are replaced by nothing. A null buffer with a
         // count of 0 thus works as an erase and leaves "adef".
         vantrel_cpp_replace_buffer(&f.s, 1, 2, nullptr, 0);
         return ""s;
       },
       {"", "adef"}},

  // clang-format off
#define SEARCH_ROWS(name)                                                      \
      {"vantrel_cpp_" #name "_text",                                           \
       [](strings &f) {                                                        \
         return number(vantrel_cpp_##name##_text(&f.s, nullptr, npos));        \
       },                                                                      \
       null_text("vantrel_cpp_" #name "_text")},                               \
      {#name "(s, const char *)",                                              \
       [](strings &f) { return number(name(f.s, no_text, 0)); },               \
       null_text("vantrel_cpp_" #name "_text")},                               \
      {"vantrel_cpp_" #name "_buffer",                                         \
       [](strings &f) {                                                        \
         return number(vantrel_cpp_##name##_buffer(&f.s, nullptr, 0, npos));   \
       },                                                                      \
       null_buffer("vantrel_cpp_" #name "_buffer")},                           \
      {#name "(s, const char *, pos, count)",                                  \
       [](strings &f) { return number(name(f.s, no_text, 0, 1)); },            \
       null_buffer("vantrel_cpp_" #name "_buffer")},
      SEARCH_ROWS(find) SEARCH_ROWS(reverse_find) SEARCH_ROWS(find_first_of)
      SEARCH_ROWS(find_first_not_of) SEARCH_ROWS(find_last_of)
      SEARCH_ROWS(find_last_not_of)
#undef SEARCH_ROWS
      // clang-format on
      // An empty buffer: what an empty pattern or set gives.
      {"vantrel_cpp_find_buffer, null with count 0",
       [](strings &f) {
         // The arguments after the buffer are position and then count. The empty pattern is found
         // where the search starts, at 2.
         return number(vantrel_cpp_find_buffer(&f.s, nullptr, 2, 0));
       },
       {"2"}},
      {"vantrel_cpp_find_first_not_of_buffer, null with count 0",
       [](strings &f) {
         // No character belongs to the empty set, so the first one outside it is the one at the
         // start position, 2.
         return number(
             vantrel_cpp_find_first_not_of_buffer(&f.s, nullptr, 2, 0));
       },
       {"2"}},
      {"vantrel_cpp_find_last_of_buffer, null with count 0",
       [](strings &f) {
         // The opposite case: nothing can belong to the empty set, so even a search over the whole
         // string finds nothing.
         return number(vantrel_cpp_find_last_of_buffer(&f.s, nullptr, npos, 0));
       },
       {"npos"}},

      {"vantrel_cpp_compare_with_text",
       [](strings &f) {
         return std::to_string(vantrel_cpp_compare_with_text(&f.s, nullptr));
       },
       null_text("vantrel_cpp_compare_with_text")},
      {"compare(s, const char *)",
       [](strings &f) { return std::to_string(compare(f.s, no_text)); },
       null_text("vantrel_cpp_compare_with_text")},
      {"vantrel_cpp_compare_substring_with_text, bad position",
       [](strings &f) {
         return std::to_string(
             vantrel_cpp_compare_substring_with_text(&f.s, npos, 1, nullptr));
       },
       null_text("vantrel_cpp_compare_substring_with_text")},
      {"compare(s, pos, count, const char *)",
       [](strings &f) { return std::to_string(compare(f.s, 7, 1, no_text)); },
       null_text("vantrel_cpp_compare_substring_with_text")},
      {"vantrel_cpp_compare_substring_with_buffer, bad position",
       [](strings &f) {
         // The null buffer has a count of 1 here, so it is refused, and before the position npos
         // is looked at.
         return std::to_string(vantrel_cpp_compare_substring_with_buffer(
             &f.s, npos, 1, nullptr, 1));
       },
       null_buffer("vantrel_cpp_compare_substring_with_buffer")},
      {"compare(s, pos, count, const char *, count)",
       [](strings &f) {
         return std::to_string(compare(f.s, 7, 1, no_text, 2));
       },
       null_buffer("vantrel_cpp_compare_substring_with_buffer")},
      {"vantrel_cpp_compare_substring_with_buffer, null with count 0",
       [](strings &f) {
         // The substring from position 6 is empty, since nothing is left there, and so is the
         // buffer. Two empty ranges compare equal, which gives 0.
         return std::to_string(
             vantrel_cpp_compare_substring_with_buffer(&f.s, 6, 1, nullptr, 0));
       },
       {"0"}},

  // clang-format off
#define RELATION_ROWS(name, op)                                                \
      {"vantrel_cpp_" #name "_text_string",                                    \
       [](strings &f) {                                                        \
         return std::to_string(                                                \
             vantrel_cpp_##name##_text_string(nullptr, &f.s));                 \
       },                                                                      \
       null_text("vantrel_cpp_" #name "_text_string")},                        \
      {"vantrel_cpp_" #name "_string_text",                                    \
       [](strings &f) {                                                        \
         return std::to_string(                                                \
             vantrel_cpp_##name##_string_text(&f.s, nullptr));                 \
       },                                                                      \
       null_text("vantrel_cpp_" #name "_string_text")},                        \
      {"text " #op " s",                                                       \
       [](strings &f) { return std::to_string(no_text op f.s); },              \
       null_text("vantrel_cpp_" #name "_text_string")},                        \
      {"s " #op " text",                                                       \
       [](strings &f) { return std::to_string(f.s op no_text); },              \
       null_text("vantrel_cpp_" #name "_string_text")},
      RELATION_ROWS(eq, ==) RELATION_ROWS(lt, <) RELATION_ROWS(le, <=)
      RELATION_ROWS(gt, >) RELATION_ROWS(ge, >=)
#undef RELATION_ROWS
      // clang-format on
      {"text != s", [](strings &f) { return std::to_string(no_text != f.s); },
       null_text("vantrel_cpp_eq_text_string")},
      {"s != text", [](strings &f) { return std::to_string(f.s != no_text); },
       null_text("vantrel_cpp_eq_string_text")},

      // The destination of copy, while characters are to be copied.
      {"vantrel_cpp_copy to null",
       [](strings &f) {
         // The starting value differs from any count this call could store. It serves the compiler
         // and the reader here, as the call is expected to throw before the value is printed.
         std::size_t copied = 99;
         vantrel_cpp_copy(&f.s, nullptr, 1, 5, &copied);
         return std::to_string(copied);
       },
       invalid("vantrel_cpp_copy",
               "the destination is null but characters are to be copied")},
      {"copy(s, nullptr, count, pos)",
       [](strings &f) { return std::to_string(copy(f.s, nullptr, npos, 0)); },
       invalid("vantrel_cpp_copy",
               "the destination is null but characters are to be copied")},
      {"vantrel_cpp_copy to null, nothing to copy",
       [](strings &f) {
         std::size_t copied = 99;
         // At position 6 nothing is left of s, so none of the five characters asked for are copied
         // and the null destination is accepted. The 99 must have been overwritten with 0.
         vantrel_cpp_copy(&f.s, nullptr, 5, 6, &copied);
         return std::to_string(copied);
       },
       {"0"}},
      {"vantrel_cpp_copy to null, position past the end",
       [](strings &f) {
         std::size_t copied = 99;
         // Position 7 is past the end. The expected error is the one about the position, so it is
         // checked before the question whether the destination is needed.
         vantrel_cpp_copy(&f.s, nullptr, 5, 7, &copied);
         return std::to_string(copied);
       },
       position_error("basic_string::copy", 7, 6)},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // No texts are passed, so s is "abcdef" and other "wxyz" for all of these rows.
    check(row.call, row.expected);
  }
}

// --- Positions at the end, one past it, and npos -----------------------------
// A position may equal the size of the string it indexes (the end); one beyond
// it, and npos, are refused with the exact text.  Searches accept any position.

TEST(Position, AtTheEndOnePastItAndNpos) {
  // Each row's call takes the position under test; s is "abcdef" (size 6),
  // other "wxyz" (size 4).
  const struct {
    const char *name;
    // The position is a parameter, so one row describes the call once and is run for three
    // positions.
    std::function<std::string(strings &, std::size_t pos)> call;
    std::size_t size; // the size of the string pos indexes
    // They belong, in this order, to pos = size, size + 1 and npos. For size 6 that is 6, 7 and
    // npos.
    outcome at_end, past_end, at_npos;
  } rows[] = {
      {"vantrel_cpp_char_at(&s, pos)",
       [](strings &f, std::size_t pos) {
         // The end is refused here, unlike in the other calls that change or copy: there is no
         // character at position 6 to return. The member's text also differs, with __n and >=, so
         // position_error() cannot be used.
         return std::string(1, vantrel_cpp_char_at(&f.s, pos));
       },
       6,
       {"std::out_of_range: basic_string::at: __n (which is 6) >= "
        "this->size() (which is 6)"},
       {"std::out_of_range: basic_string::at: __n (which is 7) >= "
        "this->size() (which is 6)"},
       {"std::out_of_range: basic_string::at: __n (which is "
        "18446744073709551615) >= this->size() (which is 6)"}},
      {"char_at(s, pos)",
       [](strings &f, std::size_t pos) {
         return std::string(1, char_at(f.s, pos));
       },
       6,
       {"std::out_of_range: basic_string::at: __n (which is 6) >= "
        "this->size() (which is 6)"},
       {"std::out_of_range: basic_string::at: __n (which is 7) >= "
        "this->size() (which is 6)"},
       {"std::out_of_range: basic_string::at: __n (which is "
        "18446744073709551615) >= this->size() (which is 6)"}},
      {"copy(s, buffer, 2, pos)",
       [](strings &f, std::size_t pos) {
         // Two dots and the terminating NUL. At most two characters are copied, so the NUL stays,
         // the buffer can be printed, and dots that remain show what was not written.
         char buffer[3] = "..";
         const std::size_t n = copy(f.s, buffer, 2, pos);
         return std::to_string(n) + " " + buffer;
       },
       6,
       {"0 .."},
       position_error("basic_string::copy", 7, 6),
       position_error("basic_string::copy", npos, 6)},
      {"substr(s, pos, 2)",
       [](strings &f, std::size_t pos) {
         // The call makes a new string that the row owns, as the fixture only destroys its own.
         // When the call is refused there is nothing to free.
         vcs::cpp_string r = substr(f.s, pos, 2);
         const std::string got = "\"" + content(r) + "\"";
         free(r);
         return got;
       },
       6,
       {"\"\""},
       position_error("basic_string::substr", 7, 6),
       position_error("basic_string::substr", npos, 6)},
      {"vantrel_cpp_substr(&result, &s, pos, 2)",
       [](strings &f, std::size_t pos) {
         // Here the new string goes into the fixture's record, so its destructor frees it. For the
         // two bad positions, the record must still hold the sentinel.
         vantrel_cpp_substr(&f.result, &f.s, pos, 2);
         return "\"" + content(f.result) + "\"";
       },
       6,
       {"\"\""},
       position_error("basic_string::substr", 7, 6),
       position_error("basic_string::substr", npos, 6)},
      {"erase(s, pos, 1)",
       [](strings &f, std::size_t pos) {
         // Position 6 is allowed although nothing is left to erase: the count of 1 is cut to 0 and
         // s stays "abcdef".
         erase(f.s, pos, 1);
         return ""s;
       },
       6,
       {"", "abcdef"},
       position_error("basic_string::erase", 7, 6),
       position_error("basic_string::erase", npos, 6)},
      {"append(s, other, pos, 2)",
       [](strings &f, std::size_t pos) {
         // The position indexes other and not s, so the end is 4 and the first bad position is 5.
         append(f.s, f.other, pos, 2);
         return ""s;
       },
       4,
       {"", "abcdef"},
       position_error("basic_string::append", 5, 4),
       position_error("basic_string::append", npos, 4)},
      {"insert(s, pos, other)",
       [](strings &f, std::size_t pos) {
         // The errors name basic_string::replace, because libstdc++ carries out this insertion as
         // a replacement of no characters. Only the fill form further down reports
         // basic_string::insert for the target's position.
         insert(f.s, pos, f.other);
         return ""s;
       },
       6,
       {"", "abcdefwxyz"},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"insert(s, pos, other, 1, 2)",
       [](strings &f, std::size_t pos) {
         // Two characters of "wxyz" from position 1 are "xy", so inserting at the end gives
         // "abcdefxy".
         insert(f.s, pos, f.other, 1, 2);
         return ""s;
       },
       6,
       {"", "abcdefxy"},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"insert(s, 1, other, pos, 2)",
       [](strings &f, std::size_t pos) {
         // Now the source's position is tested, with the target fixed at 1. At 4 there is nothing
         // left to take, so s does not change, and past it the error names insert and size 4.
         insert(f.s, 1, f.other, pos, 2);
         return ""s;
       },
       4,
       {"", "abcdef"},
       position_error("basic_string::insert", 5, 4),
       position_error("basic_string::insert", npos, 4)},
      {"insert(s, pos, const char *)",
       [](strings &f, std::size_t pos) {
         insert(f.s, pos, "XY");
         return ""s;
       },
       6,
       {"", "abcdefXY"},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"insert(s, pos, const char *, count)",
       [](strings &f, std::size_t pos) {
         // The explicit count of 3 carries the NUL along. If the text were measured instead, only
         // "X" would arrive.
         insert(f.s, pos, "X\0Y", 3);
         return ""s;
       },
       6,
       {"", "abcdefX\0Y"s},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"insert(s, pos, string_view)",
       [](strings &f, std::size_t pos) {
         // The sv literal knows its length, NUL included, so this form must give the same result
         // as the one with pointer and count.
         insert(f.s, pos, "X\0Y"sv);
         return ""s;
       },
       6,
       {"", "abcdefX\0Y"s},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"insert(s, pos, 2, 'z')",
       [](strings &f, std::size_t pos) {
         // For a fill, the bad position is reported under the name insert, while the other forms
         // of insertion above report replace.
         insert(f.s, pos, 2, 'z');
         return ""s;
       },
       6,
       {"", "abcdefzz"},
       position_error("basic_string::insert", 7, 6),
       position_error("basic_string::insert", npos, 6)},
      {"replace(s, pos, 1, other)",
       [](strings &f, std::size_t pos) {
         // At the end there is nothing to remove, so the count of 1 is cut to 0 and the
         // replacement acts as an append.
         replace(f.s, pos, 1, f.other);
         return ""s;
       },
       6,
       {"", "abcdefwxyz"},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"replace(s, pos, 1, other, 1, 2)",
       [](strings &f, std::size_t pos) {
         replace(f.s, pos, 1, f.other, 1, 2);
         return ""s;
       },
       6,
       {"", "abcdefxy"},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"replace(s, 1, 1, other, pos, 2)",
       [](strings &f, std::size_t pos) {
         // At source position 4 nothing is left to take, yet the "b" of s is still removed, giving
         // "acdef".
         replace(f.s, 1, 1, f.other, pos, 2);
         return ""s;
       },
       4,
       {"", "acdef"},
       position_error("basic_string::replace", 5, 4),
       position_error("basic_string::replace", npos, 4)},
      {"replace(s, pos, 1, const char *)",
       [](strings &f, std::size_t pos) {
         replace(f.s, pos, 1, "XY");
         return ""s;
       },
       6,
       {"", "abcdefXY"},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"replace(s, pos, 1, const char *, count)",
       [](strings &f, std::size_t pos) {
         replace(f.s, pos, 1, "X\0Y", 3);
         return ""s;
       },
       6,
       {"", "abcdefX\0Y"s},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"replace(s, pos, 1, string_view)",
       [](strings &f, std::size_t pos) {
         replace(f.s, pos, 1, "X\0Y"sv);
         return ""s;
       },
       6,
       {"", "abcdefX\0Y"s},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"replace(s, pos, 1, 2, 'z')",
       [](strings &f, std::size_t pos) {
         replace(f.s, pos, 1, 2, 'z');
         return ""s;
       },
       6,
       {"", "abcdefzz"},
       position_error("basic_string::replace", 7, 6),
       position_error("basic_string::replace", npos, 6)},
      {"compare(s, pos, 1, other)",
       [](strings &f, std::size_t pos) {
         // From position 6 the substring is empty. Compared with "wxyz" no characters differ, so
         // the result is the difference of the lengths, 0 - 4 = -4.
         return std::to_string(compare(f.s, pos, 1, f.other));
       },
       6,
       {"-4"},
       standard_error([](std::string &m) { m.compare(7, 1, "wxyz"s); }),
       standard_error([](std::string &m) { m.compare(npos, 1, "wxyz"s); })},
      {"compare(s, pos, 1, other, 0, 2)",
       [](strings &f, std::size_t pos) {
         // Only "wx" of other is compared, so the same rule gives 0 - 2 = -2.
         return std::to_string(compare(f.s, pos, 1, f.other, 0, 2));
       },
       6,
       {"-2"},
       standard_error([](std::string &m) { m.compare(7, 1, "wxyz"s, 0, 2); }),
       standard_error(
           [](std::string &m) { m.compare(npos, 1, "wxyz"s, 0, 2); })},
      {"compare(s, 0, 1, other, pos, 2)",
       [](strings &f, std::size_t pos) {
         // The position indexes other. At its end the "a" of s is compared with nothing, which
         // gives 1 - 0 = 1.
         return std::to_string(compare(f.s, 0, 1, f.other, pos, 2));
       },
       4,
       {"1"},
       standard_error([](std::string &m) { m.compare(0, 1, "wxyz"s, 5, 2); }),
       standard_error(
           [](std::string &m) { m.compare(0, 1, "wxyz"s, npos, 2); })},
      {"compare(s, pos, 1, const char *)",
       [](strings &f, std::size_t pos) {
         return std::to_string(compare(f.s, pos, 1, "wx"));
       },
       6,
       {"-2"},
       standard_error([](std::string &m) { m.compare(7, 1, "wx"); }),
       standard_error([](std::string &m) { m.compare(npos, 1, "wx"); })},
      {"compare(s, pos, 1, const char *, count)",
       [](strings &f, std::size_t pos) {
         // The length of 3 includes the NUL: 0 - 3 = -3. A text measured up to the NUL would give
         // -1.
         return std::to_string(compare(f.s, pos, 1, "w\0x", 3));
       },
       6,
       {"-3"},
       standard_error([](std::string &m) { m.compare(7, 1, "w\0x", 3); }),
       standard_error([](std::string &m) { m.compare(npos, 1, "w\0x", 3); })},

      // Searches: no position is an error.
      {"find(s, \"\", pos)",
       [](strings &f, std::size_t pos) { return number(find(f.s, "", pos)); },
       6,
       {"6"},
       {"npos"},
       {"npos"}},
      {"find(s, 'f', pos)",
       [](strings &f, std::size_t pos) { return number(find(f.s, 'f', pos)); },
       6,
       {"npos"},
       {"npos"},
       {"npos"}},
      {"reverse_find(s, \"\", pos)",
       [](strings &f, std::size_t pos) {
         // A start beyond the last possible match is cut back to it. The empty pattern still fits
         // at 6, so all three positions give 6.
         return number(reverse_find(f.s, "", pos));
       },
       6,
       {"6"},
       {"6"},
       {"6"}},
      {"reverse_find(s, other, pos), other not there",
       [](strings &f, std::size_t pos) {
         return number(reverse_find(f.s, f.other, pos));
       },
       6,
       {"npos"},
       {"npos"},
       {"npos"}},
      {"find_first_of(s, \"fa\", pos)",
       [](strings &f, std::size_t pos) {
         // The search runs forwards from pos, and no character is left at 6 or later, so it finds
         // nothing although "f" and "a" are both in s.
         return number(find_first_of(f.s, "fa", pos));
       },
       6,
       {"npos"},
       {"npos"},
       {"npos"}},
      {"find_first_not_of(s, \"xy\", pos)",
       [](strings &f, std::size_t pos) {
         return number(find_first_not_of(f.s, "xy", pos));
       },
       6,
       {"npos"},
       {"npos"},
       {"npos"}},
      {"find_last_of(s, \"fa\", pos)",
       [](strings &f, std::size_t pos) {
         // The search runs backwards, so a start past the end is cut to the last character. That
         // is "f" at 5, which is in the set.
         return number(find_last_of(f.s, "fa", pos));
       },
       6,
       {"5"},
       {"5"},
       {"5"}},
      {"find_last_not_of(s, 'f', pos)",
       [](strings &f, std::size_t pos) {
         // The start is cut to 5 again, but "f" is now what must not match, so the search goes one
         // step back to "e" at 4.
         return number(find_last_not_of(f.s, 'f', pos));
       },
       6,
       {"4"},
       {"4"},
       {"4"}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // This array and the next are read with the same index, so their orders must agree.
    const std::size_t pos[] = {row.size, row.size + 1, npos};
    // Pointers to the row's outcomes, which live as long as the table, so nothing is copied.
    const outcome *expected[] = {&row.at_end, &row.past_end, &row.at_npos};
    for (int i = 0; i < 3; ++i) {
      // This adds the position to the row's name in a failure message, since three runs share one
      // row.
      SCOPED_TRACE("pos " + number(pos[i]));
      // The lambda fixes the position, which turns the row's two-argument call into the form
      // check() takes. Capturing by reference is enough, as check() has finished with it before i
      // changes.
      check([&](strings &f) { return row.call(f, pos[i]); }, *expected[i]);
    }
  }
}

// Every C function and package form that takes a position names its member
// and the sizes in the error.  Here s holds "abc\0ef" (size 6) and other
// "WX\0Z" (size 4), so a length measured where a size is meant would show.
TEST(Position, OnePastTheEndNamesTheMemberAndTheSize) {
  // Position 7 against a size of 6. A length measured up to the NUL of "abc\0ef" would print 3
  // here instead.
  const outcome target_erase = position_error("basic_string::erase", 7, 6);
  // Only the fill form of insertion uses this one; every other insertion with a bad target
  // position expects target_replace.
  const outcome target_insert = position_error("basic_string::insert", 7, 6);
  const outcome target_replace = position_error("basic_string::replace", 7, 6);
  // Position 5 against a size of 4, where a measured length would print 2. A count of 0 does not
  // excuse the position, as the first row shows.
  const outcome source_append = position_error("basic_string::append", 5, 4);
  // Also expected when the target's position is bad as well, because the source's position is
  // checked before it.
  const outcome source_insert = position_error("basic_string::insert", 5, 4);
  // It has the same member name as target_replace, so only the numbers, 5 and 4 against 7 and 6,
  // tell which position was refused.
  const outcome source_replace = position_error("basic_string::replace", 5, 4);
  const struct {
    const char *name;
    call_type call;
    outcome expected;
  } rows[] = {
      CALL_ROW(vantrel_cpp_append_substring(&s, &o, 5, 0), source_append),
      CALL_ROW(vantrel_cpp_append_substring(&s, &o, 5, npos), source_append),
      CALL_ROW(vantrel_cpp_erase_sequence(&s, 7, 0), target_erase),
      CALL_ROW(vantrel_cpp_erase_sequence(&s, npos, npos),
               position_error("basic_string::erase", npos, 6)),
      CALL_ROW(vantrel_cpp_insert_string(&s, 7, &o), target_replace),
      CALL_ROW(vantrel_cpp_insert_substring(&s, 7, &o, 0, 1), target_replace),
      CALL_ROW(vantrel_cpp_insert_substring(&s, 0, &o, 5, 0), source_insert),
      CALL_ROW(vantrel_cpp_insert_substring(&s, 7, &o, 5, 1), source_insert),
      CALL_ROW(vantrel_cpp_insert_text(&s, 7, "x"), target_replace),
      CALL_ROW(vantrel_cpp_insert_buffer(&s, 7, "x", 1), target_replace),
      CALL_ROW(vantrel_cpp_insert_fill(&s, 7, 1, 'x'), target_insert),
      CALL_ROW(vantrel_cpp_replace_string(&s, 7, 0, &o), target_replace),
      CALL_ROW(vantrel_cpp_replace_substring(&s, 7, 0, &o, 0, 1),
               target_replace),
      CALL_ROW(vantrel_cpp_replace_substring(&s, 0, 1, &o, 5, 1),
               source_replace),
      CALL_ROW(vantrel_cpp_replace_substring(&s, 7, 1, &o, 5, 1),
               source_replace),
      CALL_ROW(vantrel_cpp_replace_text(&s, 7, 1, "x"), target_replace),
      CALL_ROW(vantrel_cpp_replace_buffer(&s, 7, 1, "x", 1), target_replace),
      CALL_ROW(vantrel_cpp_replace_fill(&s, 7, 1, 1, 'x'), target_replace),
      // The position is checked before the growth (the buffer is not read).
      CALL_ROW(vantrel_cpp_insert_buffer(&s, 7, "x", npos), target_replace),
      CALL_ROW(vantrel_cpp_insert_fill(&s, 7, npos, 'x'), target_insert),
      CALL_ROW(vantrel_cpp_replace_fill(&s, 7, 0, npos, 'x'), target_replace),

      CALL_ROW(append(s, o, 5), source_append),
      CALL_ROW(erase(s, 7), target_erase),
      CALL_ROW(insert(s, 7, "pq\0rs"sv), target_replace),
      CALL_ROW(insert(s, 7, o), target_replace),
      CALL_ROW(insert(s, 7, o, 5, 1), source_insert),
      CALL_ROW(insert(s, 7, "x"), target_replace),
      CALL_ROW(insert(s, 7, "x", 1), target_replace),
      CALL_ROW(insert(s, 7, 1, 'x'), target_insert),
      CALL_ROW(replace(s, 7, 0, "pq\0rs"sv), target_replace),
      CALL_ROW(replace(s, 7, 0, o), target_replace),
      CALL_ROW(replace(s, 7, 0, o, 5), source_replace),
      CALL_ROW(replace(s, 7, 0, o, 0), target_replace),
      CALL_ROW(replace(s, 7, 0, "x"), target_replace),
      CALL_ROW(replace(s, 7, 0, "x", 1), target_replace),
      CALL_ROW(replace(s, 7, 0, 1, 'x'), target_replace),
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // The s suffix is needed on both texts: converted from a plain literal, each std::string would
    // end at its first NUL, and the sizes in the errors would not be tested.
    check(row.call, row.expected, "abc\0ef"s, "WX\0Z"s);
  }
}

// The order of the checks when more than one argument is bad.
TEST(Position, WhichCheckComesFirst) {
  const struct {
    const char *name;
    call_type call;
    outcome expected;
  } rows[] = {
      {"insert_substring: the source position first",
       [](strings &f) {
         // Both positions are one too far, 7 for s and 5 for other. The numbers in the error, 5
         // and 4, show which of them was looked at.
         insert(f.s, 7, f.other, 5, 1);
         return ""s;
       },
       position_error("basic_string::insert", 5, 4)},
      {"replace_substring: the source position first",
       [](strings &f) {
         // The member's name is the same for both positions here, so the numbers alone decide.
         replace(f.s, 7, 1, f.other, 5, 1);
         return ""s;
       },
       position_error("basic_string::replace", 5, 4)},
      {"replace: the position before the length",
       [](strings &f) {
         // A fill of npos characters would be a std::length_error by itself; the bad position must
         // be reported instead.
         replace(f.s, 7, 0, npos, 'x');
         return ""s;
       },
       position_error("basic_string::replace", 7, 6)},
      {"compare_substrings: s's position first",
       [](strings &f) {
         // The model is called with the same two bad positions, so the order of the checks is
         // taken from the standard member and not written into the table.
         return std::to_string(compare(f.s, 7, 1, f.other, 5, 1));
       },
       standard_error([](std::string &m) { m.compare(7, 1, "wxyz"s, 5, 1); })},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    check(row.call, row.expected);
  }
}

// --- Counts of 0, the size, and npos -----------------------------------------
// A count selects min(count, what is left); as a fill or buffer count, npos
// is a length past the maximum.

TEST(Count, ZeroTheSizeAndNpos) {
  // The buffer argument holds 8 characters, a NUL among them; a count past
  // the maximum is refused before it is read.
  static const char buffer[] = "XYZ\0UVWT";
  const struct {
    const char *name;
    std::function<std::string(strings &, std::size_t count)> call;
    // They belong to counts of 0, 6 and npos. Where the operation starts inside s, 6 is already
    // more than what is left, so it must give the same as npos.
    outcome zero, size, at_npos;
  } rows[] = {
      {"substr(s, 2, count)",
       [](strings &f, std::size_t count) {
         // From position 2 four characters are left, so a count of 6 and one of npos both give
         // "cdef".
         vcs::cpp_string r = substr(f.s, 2, count);
         const std::string got = "\"" + content(r) + "\"";
         free(r);
         return got;
       },
       {"\"\""},
       {"\"cdef\""},
       {"\"cdef\""}},
      {"copy(s, buffer, count, 2)",
       [](strings &f, std::size_t count) {
         // Seven dots and a NUL. Even with a count of npos only the four characters left in s may
         // be written, and the dots after "cdef" show that no more were.
         char out[8] = ".......";
         const std::size_t n = copy(f.s, out, count, 2);
         return std::to_string(n) + " " + out;
       },
       {"0 ......."},
       {"4 cdef..."},
       {"4 cdef..."}},
      {"erase(s, 2, count)",
       [](strings &f, std::size_t count) {
         erase(f.s, 2, count);
         return ""s;
       },
       {"", "abcdef"},
       {"", "ab"},
       {"", "ab"}},
      {"append(s, other, 1, count)",
       [](strings &f, std::size_t count) {
         // The count is limited by what other has left from position 1, "xyz", not by the size of
         // s.
         append(f.s, f.other, 1, count);
         return ""s;
       },
       {"", "abcdef"},
       {"", "abcdefxyz"},
       {"", "abcdefxyz"}},
      {"insert(s, 1, other, 1, count)",
       [](strings &f, std::size_t count) {
         insert(f.s, 1, f.other, 1, count);
         return ""s;
       },
       {"", "abcdef"},
       {"", "axyzbcdef"},
       {"", "axyzbcdef"}},
      {"replace(s, 1, count, \"XY\")",
       [](strings &f, std::size_t count) {
         // With a count of 0 nothing is removed and "XY" is inserted before "b"; with 6 or npos
         // everything after the "a" is replaced.
         replace(f.s, 1, count, "XY");
         return ""s;
       },
       {"", "aXYbcdef"},
       {"", "aXY"},
       {"", "aXY"}},
      {"replace(s, 1, 2, other, 1, count)",
       [](strings &f, std::size_t count) {
         // The range removed is always "bc"; only the number of characters taken from other
         // varies. Taking none leaves "adef".
         replace(f.s, 1, 2, f.other, 1, count);
         return ""s;
       },
       {"", "adef"},
       {"", "axyzdef"},
       {"", "axyzdef"}},
      {"append(s, count, 'z')",
       [](strings &f, std::size_t count) {
         // A fill has no source that could limit its count, so npos is taken as a real length and
         // refused.
         append(f.s, count, 'z');
         return ""s;
       },
       {"", "abcdef"},
       {"", "abcdefzzzzzz"},
       length_error("basic_string::_M_replace_aux")},
      {"insert(s, 1, count, 'z')",
       [](strings &f, std::size_t count) {
         insert(f.s, 1, count, 'z');
         return ""s;
       },
       {"", "abcdef"},
       {"", "azzzzzzbcdef"},
       length_error("basic_string::_M_replace_aux")},
      {"replace(s, 1, 2, count, 'z')",
       [](strings &f, std::size_t count) {
         // The refused case must leave "bc" in place: the length is checked before anything is
         // removed.
         replace(f.s, 1, 2, count, 'z');
         return ""s;
       },
       {"", "adef"},
       {"", "azzzzzzdef"},
       length_error("basic_string::_M_replace_aux")},
      {"append(s, buffer, count)",
       [](strings &f, std::size_t count) {
         // The first six characters of the buffer are "XYZ\0UV", so the NUL in the middle must be
         // carried along.
         append(f.s, buffer, count);
         return ""s;
       },
       {"", "abcdef"},
       {"", "abcdefXYZ\0UV"s},
       length_error("basic_string::append")},
      {"insert(s, 1, buffer, count)",
       [](strings &f, std::size_t count) {
         // Insertion from a buffer reports basic_string::_M_replace, unlike appending above, which
         // reports the public member's name.
         insert(f.s, 1, buffer, count);
         return ""s;
       },
       {"", "abcdef"},
       {"", "aXYZ\0UVbcdef"s},
       length_error("basic_string::_M_replace")},
      {"replace(s, 1, 2, buffer, count)",
       [](strings &f, std::size_t count) {
         replace(f.s, 1, 2, buffer, count);
         return ""s;
       },
       {"", "adef"},
       {"", "aXYZ\0UVdef"s},
       length_error("basic_string::_M_replace")},
      {"resize(s, count)",
       [](strings &f, std::size_t count) {
         // A size of 0 empties s, which the outcome must state as {"", ""}; a size of 6 is the
         // present one and changes nothing.
         resize(f.s, count);
         return ""s;
       },
       {"", ""},
       {"", "abcdef"},
       length_error("basic_string::_M_replace_aux")},
      {"resize(s, count, 'z')",
       [](strings &f, std::size_t count) {
         resize(f.s, count, 'z');
         return ""s;
       },
       {"", ""},
       {"", "abcdef"},
       length_error("basic_string::_M_replace_aux")},
      {"reserve(s, count)",
       [](strings &f, std::size_t count) {
         // Only the content is checked, and it must not change, whether the request is below or
         // equal to the size of s. The refused request names _M_create, the step that would
         // allocate.
         reserve(f.s, count);
         return ""s;
       },
       {""},
       {""},
       length_error("basic_string::_M_create")},
      {"new_cpp_string(count, 'z')",
       [](strings &f, std::size_t count) {
         // For the count of npos, nothing is assigned and the record must still hold the sentinel.
         // In the other cases the fixture's destructor frees the new string.
         f.result = vcs::new_cpp_string(count, 'z');
         return "\"" + content(f.result) + "\"";
       },
       {"\"\""},
       {"\"zzzzzz\""},
       length_error("basic_string::_M_create")},
      {"compare(s, 0, count, \"abc\")",
       [](strings &f, std::size_t count) {
         // With a count of 0 an empty range meets "abc": 0 - 3 = -3. With the whole of s the first
         // three characters agree, so the lengths decide: 6 - 3 = 3.
         return std::to_string(compare(f.s, 0, count, "abc"));
       },
       {"-3"},
       {"3"},
       {"3"}},
      {"compare(s, 0, count, s, 0, 3)",
       [](strings &f, std::size_t count) {
         // The same string is on both sides, so this also covers an operand compared with a part
         // of itself.
         return std::to_string(compare(f.s, 0, count, f.s, 0, 3));
       },
       {"-3"},
       {"3"},
       {"3"}},
      {"compare(s, 0, 3, s, 0, count)",
       [](strings &f, std::size_t count) {
         // The mirror image of the row above: the count is on the right-hand side now, so the
         // signs are reversed.
         return std::to_string(compare(f.s, 0, 3, f.s, 0, count));
       },
       {"3"},
       {"-3"},
       {"-3"}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t count[] = {0, 6, npos};
    const outcome *expected[] = {&row.zero, &row.size, &row.at_npos};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("count " + number(count[i]));
      // Each count runs on its own fixture, so a count of 0 that empties s does not affect the run
      // with 6.
      check([&](strings &f) { return row.call(f, count[i]); }, *expected[i]);
    }
  }
}

// An address that refers to no object, for buffers of count 0.
const char *const nowhere = reinterpret_cast<const char *>(std::uintptr_t{16});

// A buffer count of 0 reads nothing, so the address may be one that refers to
// no object; no call here may hand it to memmove or memcpy (check() makes
// sure), and the rows with as many characters in as out take the fast path.
TEST(Count, ZeroReadsNothingFromTheBuffer) {
  const struct {
    const char *name;
    call_type call;
    outcome expected;
  } rows[] = {
      {"vantrel_cpp_init_with_buffer",
       [](strings &f) {
         // Although the address is not null, it cannot be read: a constructor that touched it
         // would crash instead of giving an empty string.
         vantrel_cpp_init_with_buffer(&f.result, nowhere, 0);
         return "\"" + content(f.result) + "\"";
       },
       {"\"\""}},
      CALL_ROW(vantrel_cpp_append_buffer(&s, nowhere, 0), {""}),
      CALL_ROW(vantrel_cpp_insert_buffer(&s, 1, nowhere, 0), {""}),
      CALL_ROW(vantrel_cpp_replace_buffer(&s, 1, 0, nowhere, 0), {""}),
      // At the end, the range holds none of the two asked for.
      CALL_ROW(vantrel_cpp_replace_buffer(&s, 6, 2, nowhere, 0), {""}),
      CALL_ROW(vantrel_cpp_replace_buffer(&s, 1, 2, nowhere, 0),
               (outcome{"", "adef"})),
      CALL_ROW(replace(s, 3, 0, nowhere, 0), {""}),
      CALL_ROW(vantrel_cpp_replace_text(&s, 2, 0, ""), {""}),
      {"vantrel_cpp_assign_text, an empty text to an empty string",
       [](strings &f) {
         // The string is emptied first so that both lengths are 0; only then could assigning make
         // a copy of 0 characters onto 0. The pointer in s must stay the same throughout.
         vantrel_cpp_clear(&f.s);
         vantrel_cpp_assign_text(&f.s, "");
         return ""s;
       },
       {"", ""}},
      {"vantrel_cpp_compare_substring_with_buffer",
       [](strings &f) {
         // Position 6 leaves an empty range in s, which is compared with an empty buffer, so there
         // is nothing to read on either side.
         return std::to_string(
             vantrel_cpp_compare_substring_with_buffer(&f.s, 6, 1, nowhere, 0));
       },
       {"0"}},
  // clang-format off
#define SEARCH_ROW(name, expected)                                             \
      {"vantrel_cpp_" #name "_buffer",                                         \
       [](strings &f) {                                                        \
         return number(vantrel_cpp_##name##_buffer(&f.s, nowhere, 2, 0));      \
       },                                                                      \
       {expected}},
      // An empty pattern matches at the start position; an empty set holds
      // nothing, so every character is outside it.
      SEARCH_ROW(find, "2") SEARCH_ROW(reverse_find, "2")
      SEARCH_ROW(find_first_of, "npos") SEARCH_ROW(find_first_not_of, "2")
      SEARCH_ROW(find_last_of, "npos") SEARCH_ROW(find_last_not_of, "2")
#undef SEARCH_ROW
      // clang-format on
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // The check on zero counts inside check() is the real point here. The expected results would
    // not show a copy that was asked to move nothing.
    check(row.call, row.expected);
  }
}

// --- Lengths just above the maximum size -------------------------------------
// The result would hold maximum + 1 characters: refused with the documented
// std::length_error before anything is allocated or read.  (The buffers and
// views are short: a length check that read them would be caught by the
// sanitizers.)

TEST(MaxSize, OneAboveIsRefused) {
  static const char buffer[] = "XY";
  // s holds 6 characters: 6 + (max - 5) is one above the maximum, as is
  // 6 - 2 + (max - 3) when two are replaced.
  const std::size_t append_one_above = maximum - 5;
  const std::size_t replace_one_above = maximum - 3;
  const struct {
    const char *name;
    call_type call;
    outcome expected;
  } rows[] = {
      {"vantrel_cpp_init_with_fill",
       [](strings &f) {
         // The constructors have no existing text to add to, so their limit is the count itself:
         // maximum + 1. They report _M_create.
         vantrel_cpp_init_with_fill(&f.result, maximum + 1, 'x');
         return ""s;
       },
       length_error("basic_string::_M_create")},
      {"new_cpp_string(count, c)",
       [](strings &f) {
         f.result = vcs::new_cpp_string(maximum + 1, 'x');
         return ""s;
       },
       length_error("basic_string::_M_create")},
      {"vantrel_cpp_init_with_buffer",
       [](strings &f) {
         vantrel_cpp_init_with_buffer(&f.result, buffer, maximum + 1);
         return ""s;
       },
       length_error("basic_string::_M_create")},
      {"new_cpp_string(string_view): no object is made",
       [](strings &f) {
         // Making a view reads nothing, so one may claim maximum + 1 characters over a buffer of
         // three bytes. Only code that looked at its content would go wrong.
         f.result = vcs::new_cpp_string(std::string_view(buffer, maximum + 1));
         return ""s;
       },
       length_error("basic_string::_M_create")},
      {"reserve",
       [](strings &f) {
         // Reserving asks for a capacity and not for an addition to the size, so the six
         // characters of s play no part in the limit.
         reserve(f.s, maximum + 1);
         return ""s;
       },
       length_error("basic_string::_M_create")},
      CALL_ROW(vantrel_cpp_init_with_fill(&result, npos, 'x'),
               length_error("basic_string::_M_create")),
      CALL_ROW(vantrel_cpp_resize(&s, maximum + 1),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(resize(s, maximum + 1, 'x'),
               length_error("basic_string::_M_replace_aux")),
      {"vantrel_cpp_reserve",
       [](strings &f) {
         vantrel_cpp_reserve(&f.s, maximum + 1);
         return ""s;
       },
       length_error("basic_string::_M_create")},
      {"resize(s, count)",
       [](strings &f) {
         // Growing from 6 means adding maximum - 5 characters as a fill, which is why the error is
         // the one of the fill step and not the one of reserve.
         resize(f.s, maximum + 1);
         return ""s;
       },
       length_error("basic_string::_M_replace_aux")},
      {"vantrel_cpp_resize_with_fill",
       [](strings &f) {
         vantrel_cpp_resize_with_fill(&f.s, maximum + 1, 'x');
         return ""s;
       },
       length_error("basic_string::_M_replace_aux")},
      {"append(s, count, c)",
       [=](strings &f) {
         append(f.s, append_one_above, 'x');
         return ""s;
       },
       length_error("basic_string::_M_replace_aux")},
      {"insert(s, pos, count, c)",
       [=](strings &f) {
         // The position does not change the sum: inserting at the end, 6 + (maximum - 5) is still
         // maximum + 1.
         insert(f.s, 6, append_one_above, 'x');
         return ""s;
       },
       length_error("basic_string::_M_replace_aux")},
      {"replace(s, pos, count, count, c)",
       [=](strings &f) {
         // The two characters removed count in the caller's favour. The same count would be
         // further above the limit if they were ignored, so the other rows for replace use npos to
         // cover wrapping.
         replace(f.s, 1, 2, replace_one_above, 'x');
         return ""s;
       },
       length_error("basic_string::_M_replace_aux")},
      {"vantrel_cpp_append_buffer",
       [=](strings &f) {
         vantrel_cpp_append_buffer(&f.s, buffer, append_one_above);
         return ""s;
       },
       length_error("basic_string::append")},
      {"append(s, string_view)",
       [=](strings &f) {
         append(f.s, std::string_view(buffer, append_one_above));
         return ""s;
       },
       length_error("basic_string::append")},
      {"assign(s, string_view)",
       [](strings &f) {
         // Assignment replaces all six characters, so what is left to add to is 0 and the count
         // must be maximum + 1 itself, not maximum - 5.
         assign(f.s, std::string_view(buffer, maximum + 1));
         return ""s;
       },
       length_error("basic_string::_M_replace")},
      {"vantrel_cpp_insert_buffer",
       [=](strings &f) {
         // The refusal has to come before the tail of s is moved to make room, or
         // expect_unchanged() would find s altered.
         vantrel_cpp_insert_buffer(&f.s, 0, buffer, append_one_above);
         return ""s;
       },
       length_error("basic_string::_M_replace")},
      {"insert(s, pos, string_view)",
       [=](strings &f) {
         insert(f.s, 3, std::string_view(buffer, append_one_above));
         return ""s;
       },
       length_error("basic_string::_M_replace")},
      {"vantrel_cpp_replace_buffer",
       [=](strings &f) {
         // Four of the six characters stay, and 4 + (maximum - 3) is one above the limit. The
         // buffer holds just "XY", so the count must be refused before a copy begins.
         vantrel_cpp_replace_buffer(&f.s, 1, 2, buffer, replace_one_above);
         return ""s;
       },
       length_error("basic_string::_M_replace")},
      {"replace(s, pos, count, string_view)",
       [=](strings &f) {
         replace(f.s, 1, 2, std::string_view(buffer, replace_one_above));
         return ""s;
       },
       length_error("basic_string::_M_replace")},

      // The checks subtract before they compare, so a count near npos cannot
      // wrap around.
      CALL_ROW(vantrel_cpp_append_buffer(&s, "x", npos),
               length_error("basic_string::append")),
      CALL_ROW(vantrel_cpp_append_fill(&s, npos, 'x'),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(vantrel_cpp_append_fill(&s, maximum - 6 + 1, 'x'),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(vantrel_cpp_insert_buffer(&s, 2, "x", npos),
               length_error("basic_string::_M_replace")),
      CALL_ROW(vantrel_cpp_insert_buffer(&s, 6, "x", maximum - 6 + 1),
               length_error("basic_string::_M_replace")),
      CALL_ROW(vantrel_cpp_insert_fill(&s, 2, npos, 'x'),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(vantrel_cpp_replace_buffer(&s, 0, npos, "x", npos),
               length_error("basic_string::_M_replace")),
      CALL_ROW(vantrel_cpp_replace_fill(&s, 1, 2, maximum - 4 + 1, 'x'),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(vantrel_cpp_replace_fill(&s, 0, 0, npos, 'x'),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(append(s, "x", npos), length_error("basic_string::append")),
      CALL_ROW(append(s, npos, 'x'),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(insert(s, 2, "x", npos),
               length_error("basic_string::_M_replace")),
      CALL_ROW(insert(s, 2, npos, 'x'),
               length_error("basic_string::_M_replace_aux")),
      CALL_ROW(replace(s, 1, 1, "x", npos),
               length_error("basic_string::_M_replace")),
      CALL_ROW(replace(s, 1, 1, npos, 'x'),
               length_error("basic_string::_M_replace_aux")),
  };
  // A NUL inside s: its size is 6 however a text would measure it.
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // Only the text of s is given, so other keeps its default "wxyz". A length taken as 3, up to
    // the NUL, would put most of the computed counts below the limit and let the calls through.
    check(row.call, row.expected, "abc\0ef"s);
  }
}

} // namespace
