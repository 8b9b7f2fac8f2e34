// Size, capacity and element access: the sixteen C functions and the
// package's operations over them.  The rows here: what each call gives and
// leaves, copy's failures (which must write neither the buffer nor *copied),
// and failed allocations.  Every other refusal (null handles, positions past
// the end, lengths past the maximum) has its row in test_bad_input.cpp.  The
// tests live outside the package's namespace and call the operations on
// handles unqualified, as client code does.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;
using test_support::thrown_by;

// 2^62 - 1, written as a literal so that the header's constant and the functions are both compared
// with a value that does not come from them.
constexpr std::size_t max_size_value = 4611686018427387903u;
// 2^64 - 1, the largest value of a 64-bit std::size_t. The rows below also pass it as a count
// meaning "to the end".
constexpr std::size_t npos_value = 18446744073709551615u;

using test_support::sentinel;

// Long enough to need heap storage with any standard library.
const std::string long_text(80, 'L');

// Five characters, the third of them NUL.
const std::string with_nul("ab\0de", 5);

using test_support::content;

using test_support::held;
using test_support::snapshot;
using test_support::snapshot_of;

// The text copy raises for a position past the end of "abcde", as
// libstdc++ spells it with every standard library.
std::string std_copy_error(std::size_t pos) {
  // The size in the message is fixed at 5, so this fits only strings of five characters.
  // std_copy_error(6) ends in "__pos (which is 6) > this->size() (which is 5)".
  return "basic_string::copy: __pos (which is " + std::to_string(pos) +
         ") > this->size() (which is 5)";
}

// --- Queries ---------------------------------------------------------------

TEST(AccessQueries, SizeLengthEmptyCapacity) {
  // with_nul separates a stored length from a scan for the terminator: its size is 5, while a scan
  // would stop at 2.
  for (const std::string &text :
       {std::string(), std::string("a"), with_nul, long_text}) {
    SCOPED_TRACE(testing::PrintToString(text));
    held s(text);
    EXPECT_EQ(vantrel_cpp_size(&s.handle()), text.size());
    EXPECT_EQ(vantrel_cpp_length(&s.handle()), text.size());
    EXPECT_EQ(vantrel_cpp_empty(&s.handle()), text.empty());
    // The capacity has only a lower bound here because its exact value depends on the standard
    // library. The last check of the loop then requires both interfaces to report the same number.
    EXPECT_GE(vantrel_cpp_capacity(&s.handle()), text.size());
    EXPECT_EQ(size(s.handle()), text.size());
    EXPECT_EQ(length(s.handle()), text.size());
    EXPECT_EQ(empty(s.handle()), text.empty());
    EXPECT_EQ(capacity(s.handle()), vantrel_cpp_capacity(&s.handle()));
  }
}

TEST(AccessQueries, MaxSizeAndNposAreTheLibraryConstants) {
  EXPECT_EQ(vantrel_cpp_max_size(nullptr), max_size_value)
      << "the record must not be read";
  EXPECT_EQ(VANTREL_CPP_MAX_SIZE, max_size_value);
  EXPECT_EQ(vantrel_cpp_npos(), npos_value);
  EXPECT_EQ(VANTREL_CPP_NPOS, npos_value);
  EXPECT_EQ(vcs::npos(), npos_value);
  // A real handle must give the same maximum as the null one above, since the limit does not
  // depend on the string.
  held s("abc");
  EXPECT_EQ(vantrel_cpp_max_size(&s.handle()), max_size_value);
  EXPECT_EQ(max_size(s.handle()), max_size_value);
}

TEST(AccessQueries, CharAtReadsEveryPositionBelowTheSize) {
  // The added character makes the size 6, so the loop's last index, 5, is still below it. Its
  // value lies above 127 and must come back unchanged whether char is signed or not.
  held s(with_nul + "\xFF");
  for (std::size_t i = 0; i <= with_nul.size(); ++i) {
    SCOPED_TRACE(i);
    const char expected = i < with_nul.size() ? with_nul[i] : '\xFF';
    EXPECT_EQ(vantrel_cpp_char_at(&s.handle(), i), expected);
    EXPECT_EQ(char_at(s.handle(), i), expected);
  }
}

// --- copy --------------------------------------------------------------------

TEST(AccessCopy, WritesTheRangeAndNothingElse) {
  // A row expects min(count, 5 - pos) characters: count 10 at position 2 gives the 3 characters
  // "cde", and npos at position 1 gives 4. Position 5 equals the size and is still valid; it
  // copies nothing.
  const struct {
    const char *name;
    std::size_t count, pos;
    std::string expected;
  } rows[] = {
      {"prefix", 3, 0, "abc"},
      {"whole", 5, 0, "abcde"},
      {"count past the end", 10, 2, "cde"},
      {"npos", npos_value, 1, "bcde"},
      {"position at the size", 3, 5, ""},
      {"count 0", 0, 1, ""},
  };
  held s("abcde");
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    char buffer[8];
    // The marks reveal any byte written beyond the range, a terminating NUL included. After the
    // "prefix" row the whole buffer must read "abc#####".
    std::memset(buffer, '#', sizeof buffer);
    // No row copies 99 characters, so a result that was not written cannot pass for a right one.
    std::size_t copied = 99;
    vantrel_cpp_copy(&s.handle(), buffer, row.count, row.pos, &copied);
    EXPECT_EQ(copied, row.expected.size());
    EXPECT_EQ(std::string(buffer, sizeof buffer),
              row.expected + std::string(8 - row.expected.size(), '#'));

    // The C call has left the expected text in the buffer. Without new marks a package copy that
    // wrote nothing would pass.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(copy(s.handle(), buffer, row.count, row.pos),
              row.expected.size());
    EXPECT_EQ(std::string(buffer, sizeof buffer),
              row.expected + std::string(8 - row.expected.size(), '#'));
  }
  EXPECT_EQ(content(s.handle()), "abcde");
}

TEST(AccessCopy, CopiesNulCharactersAndStartsAtZeroByDefault) {
  held s(with_nul);
  // There is room for the five characters and no terminator, as copy does not add one. The check
  // below therefore builds its string with an explicit length.
  char buffer[5] = {};
  EXPECT_EQ(copy(s.handle(), buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 5), with_nul);
}

TEST(AccessCopy, NullDestinationIsFineWhenNothingIsCopied) {
  held s("abcde");
  std::size_t copied = 99;
  // The count is 3, but position 5 is the end of the string, so no character remains to be written
  // and the null destination is accepted. At position 1 the same count is refused, as the next
  // test shows.
  vantrel_cpp_copy(&s.handle(), nullptr, 3, 5, &copied);
  EXPECT_EQ(copied, 0u);
  copied = 99;
  vantrel_cpp_copy(&s.handle(), nullptr, 0, 2, &copied);
  EXPECT_EQ(copied, 0u);
  EXPECT_EQ(copy(s.handle(), nullptr, 0), 0u);
}

// The rows with two faults pin the order of the checks: the position comes first, then the
// destination, then the result address. Swapping two of them in the library would change the
// exception a caller sees.
TEST(AccessCopy, FailureWritesNeitherBufferNorResult) {
  const char null_copied[] =
      "vantrel_cpp_copy: the result address copied is null";
  const struct {
    const char *name;
    bool null_destination, null_copied;
    std::size_t pos;
    std::type_index type;
    std::string what;
  } rows[] = {
      {"position above the size", false, false, 6, typeid(std::out_of_range),
       std_copy_error(6)},
      {"null destination", true, false, 1, typeid(std::invalid_argument),
       "vantrel_cpp_copy: the destination is null but characters are to be "
       "copied"},
      {"null destination and position above the size", true, false, 6,
       typeid(std::out_of_range), std_copy_error(6)},
      // Checked last, so the other refusals keep their errors (the twin,
      // which tests every result address first, returns
      // VANTREL_CPP_INVALID_ARGUMENT for all three).
      {"null result address", false, true, 1, typeid(std::invalid_argument),
       null_copied},
      {"null result address and position above the size", false, true, 6,
       typeid(std::out_of_range), std_copy_error(6)},
      {"null result address and destination", true, true, 1,
       typeid(std::invalid_argument),
       "vantrel_cpp_copy: the destination is null but characters are to be "
       "copied"},
  };
  held s("abcde");
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The real buffer is watched even in the rows that pass null, so its marks are checked in the
    // same way for all of them.
    char *const destination = row.null_destination ? nullptr : buffer;
    std::size_t copied = 99;
    std::size_t *const result = row.null_copied ? nullptr : &copied;
    // A count of 3 would copy "bcd" from position 1, so in the rows with a valid position it is
    // the null pointer that causes the refusal.
    const auto got = thrown_by([&] {
      vantrel_cpp_copy(&s.handle(), destination, 3, row.pos, result);
    });
    // This has to be an ASSERT because the next lines dereference got. It leaves the whole test,
    // so later rows do not run after such a failure.
    ASSERT_TRUE(got) << "nothing was raised";
    EXPECT_TRUE(got->type == row.type) << got->type.name();
    EXPECT_EQ(got->what, row.what);
    EXPECT_EQ(copied, 99u);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, '#'));
  }
}

// --- Changing the size -------------------------------------------------------

TEST(AccessClear, EmptiesAndKeepsTheCapacity) {
  // Eighty characters give a capacity well above that of a new empty string, so a clear that
  // dropped the buffer would show in the capacity.
  held c(long_text);
  const std::size_t c_capacity = vantrel_cpp_capacity(&c.handle());
  vantrel_cpp_clear(&c.handle());
  EXPECT_TRUE(vantrel_cpp_empty(&c.handle()));
  EXPECT_EQ(vantrel_cpp_c_str(&c.handle())[0], '\0');
  EXPECT_EQ(vantrel_cpp_capacity(&c.handle()), c_capacity);

  held p(long_text);
  // Keeps the pointer from before the call. The last check compares it to show that clear works on
  // the same string object and does not put a new one in the record.
  const vcs::cpp_string handle = p.handle();
  const std::size_t p_capacity = capacity(p.handle());
  clear(p.handle());
  EXPECT_TRUE(empty(p.handle()));
  EXPECT_EQ(capacity(p.handle()), p_capacity);
  EXPECT_EQ(p.handle().ptr, handle.ptr);
}

// Both interfaces go through the same steps. A NUL is pushed like any other character, and it must
// count in the size and be removed by one pop.
TEST(AccessPushPop, AppendAndRemoveTheLastCharacter) {
  const struct {
    const char *name;
    std::function<void(vcs::cpp_string &, char)> push_back;
    std::function<void(vcs::cpp_string &)> pop_back;
  } rows[] = {
      {"C", [](vcs::cpp_string &s, char c) { vantrel_cpp_push_back(&s, c); },
       [](vcs::cpp_string &s) { vantrel_cpp_pop_back(&s); }},
      {"package", [](vcs::cpp_string &s, char c) { push_back(s, c); },
       [](vcs::cpp_string &s) { pop_back(s); }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    held s("ab");
    // This is the address of the string object, not of its characters, so it has to stay the same
    // through every push and pop below.
    void *const address = s.handle().ptr;
    row.push_back(s.handle(), '\0');
    row.push_back(s.handle(), 'c');
    EXPECT_EQ(content(s.handle()), std::string("ab\0c", 4));
    row.pop_back(s.handle());
    row.pop_back(s.handle());
    EXPECT_EQ(content(s.handle()), "ab");
    // Two pops have already turned "ab\0c" into "ab"; these two remove what is left.
    row.pop_back(s.handle());
    row.pop_back(s.handle());
    EXPECT_EQ(content(s.handle()), "");
    EXPECT_EQ(vantrel_cpp_c_str(&s.handle())[0], '\0');

    // An empty string stays as it was.
    row.pop_back(s.handle());
    EXPECT_EQ(content(s.handle()), "");
    EXPECT_EQ(s.handle().ptr, address);
  }
}

TEST(AccessPushPop, PushBackGrowsPastTheCapacityKeepingTheContent) {
  held s("x");
  std::string expected = "x";
  const std::size_t first_capacity = capacity(s.handle());
  // Pushes until the first growth instead of a fixed number of times, because the initial capacity
  // differs between standard libraries.
  while (capacity(s.handle()) == first_capacity) {
    // The letter follows from the current size, so the text runs "xbcd..." and a character lost or
    // misplaced while the buffer moves shows up. The cast is needed because the sum is an int.
    const char c = static_cast<char>('a' + expected.size() % 26);
    push_back(s.handle(), c);
    expected += c;
  }
  EXPECT_EQ(content(s.handle()), expected);
  // The index equals the size, so this reads the terminator, which must have been written again in
  // the new buffer.
  EXPECT_EQ(vantrel_cpp_c_str(&s.handle())[expected.size()], '\0');
}

TEST(AccessReserve, MakesRoomWithoutChangingTheContent) {
  held c("abc");
  // Room for 200 characters is more than a short-string buffer holds, so the text has to move to
  // the heap and arrive there whole.
  vantrel_cpp_reserve(&c.handle(), 200);
  EXPECT_GE(vantrel_cpp_capacity(&c.handle()), 200u);
  EXPECT_EQ(content(c.handle()), "abc");

  // The NUL checks that the move goes by length; a move that stopped at the terminator would keep
  // only "ab".
  held p(with_nul);
  reserve(p.handle(), 300);
  EXPECT_GE(capacity(p.handle()), 300u);
  EXPECT_EQ(content(p.handle()), with_nul);
  // The room is there: filling it moves nothing.
  const char *const where = data(p.handle());
  // 300 is exactly the room asked for. A larger count could need a new buffer, and the pointer
  // comparison below would no longer be justified.
  resize(p.handle(), 300, 'r');
  EXPECT_EQ(data(p.handle()), where);
}

TEST(AccessResize, CutsOrLengthens) {
  // A row without a fill uses the form that lengthens with NUL, so "abc" at 6 becomes "abc" and
  // three NULs. When the count does not exceed the size, the fill must have no effect: the 80
  // characters cut to 3 give "LLL", without an x.
  const struct {
    const char *name;
    std::string start;
    std::size_t count;
    std::optional<char> fill;
    std::string expected;
  } rows[] = {
      {"longer with NUL", "abc", 6, std::nullopt, std::string("abc\0\0\0", 6)},
      {"longer with fill", "abc", 5, 'x', "abcxx"},
      {"much longer with fill", "abc", 100, 'y', "abc" + std::string(97, 'y')},
      {"shorter", "abcdef", 2, std::nullopt, "ab"},
      {"shorter with fill", long_text, 3, 'x', "LLL"},
      {"same size", "abc", 3, 'x', "abc"},
      {"to 0", "abc", 0, std::nullopt, ""},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    held c(row.start);
    held p(row.start);
    const vcs::cpp_string handle = p.handle();
    if (row.fill) {
      vantrel_cpp_resize_with_fill(&c.handle(), row.count, *row.fill);
      resize(p.handle(), row.count, *row.fill);
    } else {
      vantrel_cpp_resize(&c.handle(), row.count);
      resize(p.handle(), row.count);
    }
    EXPECT_EQ(content(c.handle()), row.expected);
    EXPECT_EQ(content(p.handle()), row.expected);
    // The terminator has to follow the new size after cutting as well as after lengthening.
    EXPECT_EQ(vantrel_cpp_c_str(&c.handle())[row.count], '\0');
    // Even at 100 characters, where the text needs a bigger buffer, the string object itself stays
    // where it was.
    EXPECT_EQ(p.handle().ptr, handle.ptr);
  }
}

// --- substr and swap ---------------------------------------------------------

TEST(AccessSubstr, MakesANewStringFromTheRange) {
  // The count is cut to what the source has left: position 2 of "abcdef" with count 100 gives 4
  // characters. A position equal to the size gives an empty string, not an error.
  const struct {
    const char *name;
    std::string source;
    std::size_t pos, count;
    std::string expected;
  } rows[] = {
      {"whole, NUL included", with_nul, 0, npos_value, with_nul},
      {"middle across the NUL", with_nul, 1, 3, std::string("b\0d", 3)},
      {"count past the end", "abcdef", 2, 100, "cdef"},
      {"count 0", "abcdef", 2, 0, ""},
      {"position at the size", "abcdef", 6, npos_value, ""},
      {"long", long_text + "xyz", 3, npos_value, long_text.substr(3) + "xyz"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    held source(row.source);

    vcs::cpp_string c;
    // Marks the record as not yet written. The ASSERT below stops the test before content and
    // destroy would take the mark for a string.
    c.ptr = sentinel;
    vantrel_cpp_substr(&c, &source.handle(), row.pos, row.count);
    ASSERT_NE(c.ptr, sentinel);
    // The result needs an object of its own, because the destroy below would otherwise release the
    // source too.
    EXPECT_NE(c.ptr, source.handle().ptr);
    EXPECT_EQ(content(c), row.expected);
    EXPECT_EQ(vantrel_cpp_c_str(&c)[row.expected.size()], '\0');
    vantrel_cpp_destroy(&c);

    vcs::cpp_string p = substr(source.handle(), row.pos, row.count);
    EXPECT_NE(p.ptr, source.handle().ptr);
    EXPECT_EQ(content(p), row.expected);
    // The new string belongs to the caller, so each result is released here, once for the C
    // function and once for the package.
    free(p);

    EXPECT_EQ(content(source.handle()), row.source);
  }
}

TEST(AccessSubstr, DefaultsTakeEverythingFromThePosition) {
  held s(with_nul);
  vcs::cpp_string whole = substr(s.handle());
  vcs::cpp_string tail = substr(s.handle(), 2);
  EXPECT_EQ(content(whole), with_nul);
  EXPECT_EQ(content(tail), with_nul.substr(2));
  free(whole);
  free(tail);
}

TEST(AccessSubstr, ResultOutlivesItsSource) {
  vcs::cpp_string source = vcs::new_cpp_string(long_text.c_str());
  // Sixty characters are still heap-sized, so a result that shared the source's buffer would be
  // caught by the push_back or by the free that follow.
  vcs::cpp_string part = substr(source, 10, 60);
  push_back(source, '!');
  EXPECT_EQ(content(part), long_text.substr(10, 60));
  free(source);
  EXPECT_EQ(content(part), long_text.substr(10, 60));
  free(part);
}

// The texts change places while both pointers stay, so a copy of a handle made earlier still
// refers to the same object and sees its new text.
TEST(AccessSwap, ExchangesContentsAndKeepsAddresses) {
  const struct {
    const char *name;
    std::function<void(vcs::cpp_string &, vcs::cpp_string &)> swap;
  } rows[] = {
      {"vantrel_cpp_swap_strings",
       [](vcs::cpp_string &a, vcs::cpp_string &b) {
         vantrel_cpp_swap_strings(&a, &b);
       }},
      {"swap", [](vcs::cpp_string &a, vcs::cpp_string &b) { swap(a, b); }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    held a("short");
    held b(long_text);
    void *const a_address = a.handle().ptr;
    void *const b_address = b.handle().ptr;
    row.swap(a.handle(), b.handle());
    EXPECT_EQ(a.handle().ptr, a_address);
    EXPECT_EQ(b.handle().ptr, b_address);
    EXPECT_EQ(content(a.handle()), long_text);
    EXPECT_EQ(content(b.handle()), "short");

    // A second record with the same pointer. Swapping a string with itself has to change nothing
    // even though the two records have different addresses.
    vcs::cpp_string same = a.handle();
    row.swap(a.handle(), same);
    EXPECT_EQ(content(a.handle()), long_text);
    EXPECT_EQ(a.handle().ptr, a_address);
  }
}

// --- Allocation failure ------------------------------------------------------

TEST(AccessAllocationFailure, LeavesTheStringAndTheResultRecordAsTheyWere) {
  // Brings a string to the state in which the operation must allocate.
  using prepare = std::function<void(vcs::cpp_string &)>;
  const prepare as_is = [](vcs::cpp_string &) {};
  // Fills the string up to its capacity, which needs no new buffer itself but makes the next
  // pushed character need one.
  const prepare full = [](vcs::cpp_string &s) { resize(s, capacity(s), 'f'); };
  using op = std::function<void(vcs::cpp_string &, vcs::cpp_string &)>;
  // A row's call gets the string and a result record. Only the substr rows write the record; the
  // others leave it with the mark it was given.
  const struct {
    const char *name;
    prepare before;
    op call;
  } rows[] = {
      {"vantrel_cpp_substr short", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &r) {
         vantrel_cpp_substr(&r, &s, 1, 3);
       }},
      {"vantrel_cpp_substr long", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &r) {
         vantrel_cpp_substr(&r, &s, 2, npos_value);
       }},
      {"substr short", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &r) { r = substr(s, 1, 3); }},
      {"substr long", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &r) { r = substr(s, 2); }},
      {"vantrel_cpp_push_back at capacity", full,
       [](vcs::cpp_string &s, vcs::cpp_string &) {
         vantrel_cpp_push_back(&s, 'p');
       }},
      {"push_back at capacity", full,
       [](vcs::cpp_string &s, vcs::cpp_string &) { push_back(s, 'p'); }},
      {"vantrel_cpp_reserve", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &) {
         // The count is relative to the current capacity, so a new buffer is needed however much
         // room the library gave the string at first.
         vantrel_cpp_reserve(&s, vantrel_cpp_capacity(&s) + 100);
       }},
      {"reserve", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &) {
         reserve(s, capacity(s) + 100);
       }},
      {"vantrel_cpp_resize", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &) {
         vantrel_cpp_resize(&s, vantrel_cpp_capacity(&s) + 100);
       }},
      {"resize", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &) {
         resize(s, capacity(s) + 100);
       }},
      {"vantrel_cpp_resize_with_fill", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &) {
         vantrel_cpp_resize_with_fill(&s, vantrel_cpp_capacity(&s) + 100, 'r');
       }},
      {"resize with fill", as_is,
       [](vcs::cpp_string &s, vcs::cpp_string &) {
         resize(s, capacity(s) + 100, 'r');
       }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    held s(long_text);
    row.before(s.handle());
    // Taken after the preparation, since filling the string changes its content.
    const snapshot before = snapshot_of(s.handle());
    vcs::cpp_string result;
    long live = 0;
    // Both callables exist before the count is taken: a std::function may
    // hold its target on the heap.
    const std::function<void()> call = [&] {
      // The mark is set on every attempt, so the check sees what that one attempt did to the
      // record.
      result.ptr = sentinel;
      row.call(s.handle(), result);
    };
    const std::function<void(long)> check = [&](long k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(result.ptr, sentinel);
      EXPECT_EQ(snapshot_of(s.handle()), before);
      // A long substr makes two allocations. When the second fails, the object from the first must
      // have been released, or this count is one too high.
      EXPECT_EQ(alloc_fixture::live(), live);
    };
    live = alloc_fixture::live();
    const long failures = alloc_fixture::each_failure(call, check);
    // With no failure injected, check would never have run and the row would prove nothing.
    EXPECT_GT(failures, 0) << "the operation allocated nothing";
    // The mark is not a string and must not be destroyed, so only a record that a substr row
    // filled is released.
    if (result.ptr != sentinel)
      vantrel_cpp_destroy(&result);
  }
}

// --- Client code -------------------------------------------------------------

// Generic client code brings in the standard names and still reaches the
// package's operations for a handle.
template <typename String> std::size_t swap_and_measure(String &a, String &b) {
  using std::size;
  using std::swap;
  // The call is unqualified, so argument-dependent lookup adds the package's functions to the std
  // ones named above. Writing std::swap and std::size here would shut them out.
  swap(a, b);
  return size(a);
}

TEST(AccessClientCode, FindsTheOperationsWithoutQualification) {
  vcs::cpp_string s = vcs::new_cpp_string("ab");
  append(s, "x");
  push_back(s, 'y');
  EXPECT_EQ(size(s), 4u);
  EXPECT_EQ(char_at(s, 2), 'x');
  // A copy with characters of its own: cutting it to "a" must leave s at "abxy".
  vcs::cpp_string t = new_cpp_string(s);
  resize(t, 1);
  // After the swap s holds "a" and t holds "abxy", and the function measures its first argument,
  // hence 1.
  EXPECT_EQ(swap_and_measure(s, t), 1u);
  EXPECT_STREQ(c_str(s), "a");
  EXPECT_STREQ(c_str(t), "abxy");
  free(s);
  free(t);
}

} // namespace
