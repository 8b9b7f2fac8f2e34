// Construction, raw access and release: the C constructors, destroy, c_str
// and data, and the package's handle, constraint_error, new_cpp_string, c_str,
// both forms of data and free.  The rows here: what each makes and releases,
// the location of constraint_error, and failed allocations; a refused
// constructor or null handle has its row in test_bad_input.cpp.  The tests
// live outside the package's namespace and call the operations on handles
// unqualified, as client code does.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;

using test_support::sentinel;

// Long enough to need heap storage with any standard library.
const std::string long_text(80, 'L');

using test_support::content;

// --- The C constructors, destroy, c_str and data ----------------------------

TEST(LifetimeC, ConstructorsMakeTheRequestedContent) {
  // The rows cover empty, short, long and NUL-bearing content. The callable gets the address of a
  // record instead of returning one, so the loop decides what the record holds before
  // construction.
  const struct {
    const char *name;
    std::function<void(vantrel_cpp_string *)> make;
    // A std::string keeps its own size, so a row can expect NUL characters: std::string(3, '\0')
    // has size 3, where a plain C text would read as empty.
    std::string expected;
  } rows[] = {
      {"init", [](vantrel_cpp_string *r) { vantrel_cpp_init(r); }, ""},
      {"init_with_fill count 0",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_fill(r, 0, 'x'); },
       ""},
      {"init_with_fill NUL",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_fill(r, 3, '\0'); },
       std::string(3, '\0')},
      {"init_with_fill long",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_fill(r, 100, 'z'); },
       std::string(100, 'z')},
      {"init_with_fill byte 0xFF",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_fill(r, 2, '\xFF'); },
       "\xFF\xFF"},
      {"init_with_text empty",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_text(r, ""); }, ""},
      {"init_with_text",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_text(r, "hello"); },
       "hello"},
      {"init_with_text stops at the first NUL",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_text(r, "ab\0de"); },
       "ab"},
      {"init_with_text long",
       [](vantrel_cpp_string *r) {
         vantrel_cpp_init_with_text(r, long_text.c_str());
       },
       long_text},
      {"init_with_buffer keeps NUL characters",
       [](vantrel_cpp_string *r) {
         // Four characters are passed, the last of them a written NUL, so that NUL counts as
         // content and the terminator comes after it, at index 4.
         vantrel_cpp_init_with_buffer(r, "a\0b\0", 4);
       },
       std::string("a\0b\0", 4)},
      {"init_with_buffer ends at its count",
       [](vantrel_cpp_string *r) {
         // Only 5 of the 11 characters are taken. The source has a space, not a NUL, at index 5,
         // so the count alone ends the copy.
         vantrel_cpp_init_with_buffer(r, "hello world", 5);
       },
       "hello"},
      {"init_with_buffer empty",
       [](vantrel_cpp_string *r) { vantrel_cpp_init_with_buffer(r, "xyz", 0); },
       ""},
      {"init_with_buffer NULL with count 0",
       [](vantrel_cpp_string *r) {
         vantrel_cpp_init_with_buffer(r, nullptr, 0);
       },
       ""},
      {"init_with_buffer long",
       [](vantrel_cpp_string *r) {
         vantrel_cpp_init_with_buffer(r, long_text.data(), long_text.size());
       },
       long_text},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    vantrel_cpp_string r;
    // The record starts with a known non-null value, so the checks after the call can tell a
    // constructor that stored a new pointer from one that left the field alone.
    r.ptr = sentinel;
    row.make(&r);
    // These two are ASSERTs because the lines below read through the pointer. A failure ends the
    // whole test, not just this row.
    ASSERT_NE(r.ptr, sentinel);
    ASSERT_NE(r.ptr, nullptr);
    EXPECT_EQ(content(r), row.expected);
    // Room for the characters and no more, as std::string's own
    // constructor from the same characters leaves.
    EXPECT_EQ(vantrel_cpp_capacity(&r),
              std::string(row.expected.data(), row.expected.size()).capacity());
    EXPECT_EQ(vantrel_cpp_c_str(&r), vantrel_cpp_data(&r));
    // The index is the expected size, so this looks past the content even when that contains NULs:
    // for three NUL characters it reads index 3.
    EXPECT_EQ(vantrel_cpp_c_str(&r)[row.expected.size()], '\0');
    vantrel_cpp_destroy(&r);
  }
}

// A constructor treats its record as raw memory: it does not look at the old pointer, so a caller
// that reuses a live record must keep a copy of it or lose the first string.
TEST(LifetimeC, ConstructorOverwritesALiveRecordWithoutReleasingIt) {
  vantrel_cpp_string r;
  vantrel_cpp_init_with_text(&r, long_text.c_str());
  // Copying the record copies just the pointer. Once r is constructed again, this copy is the one
  // way left to reach and release the first string.
  const vantrel_cpp_string earlier = r;

  const long live_before = alloc_fixture::live();
  const long made_before = alloc_fixture::made();
  vantrel_cpp_init_with_text(&r, "new");
  // Live allocations grow by exactly the number made only if none was released. If two were made
  // and the earlier string's storage were freed, live would grow by less than 2.
  EXPECT_EQ(alloc_fixture::live() - live_before,
            alloc_fixture::made() - made_before)
      << "the constructor released something";

  // The first string is still allocated here, so its address cannot have been handed out again,
  // and two different pointers mean two separate strings.
  EXPECT_NE(r.ptr, earlier.ptr);
  EXPECT_EQ(content(r), "new");
  EXPECT_EQ(content(earlier), long_text);
  vantrel_cpp_destroy(&r);
  // destroy needs a pointer to a non-const record, and the saved one is const, so the release goes
  // through a copy holding the same pointer.
  vantrel_cpp_string last = earlier;
  vantrel_cpp_destroy(&last);
}

// After destroy the field still holds the old address, now dangling. The test compares that value
// but does not read through it; a caller must not use it either.
TEST(LifetimeC, DestroyReleasesEverythingAndLeavesTheRecord) {
  const long before = alloc_fixture::live();
  vantrel_cpp_string r;
  vantrel_cpp_init_with_text(&r, long_text.c_str());
  void *const address = r.ptr;
  vantrel_cpp_destroy(&r);
  EXPECT_EQ(r.ptr, address);
  EXPECT_EQ(alloc_fixture::live(), before);

  // A record with a null pointer is accepted and stays null, unlike the package's free, which
  // throws constraint_error for a null handle.
  vantrel_cpp_string null_record{};
  vantrel_cpp_destroy(&null_record);
  EXPECT_EQ(null_record.ptr, nullptr);
}

TEST(LifetimeC, RawAccessGivesTheStoredCharactersWithoutCopying) {
  vantrel_cpp_string r;
  vantrel_cpp_init_with_text(&r, long_text.c_str());
  const char *c_str = nullptr;
  const char *data = nullptr;
  // Both pointers are captured by reference so that they outlive the counted call and can be
  // compared below. A count of 0 rules out a copy made on the heap.
  EXPECT_EQ(alloc_fixture::count([&] {
              c_str = vantrel_cpp_c_str(&r);
              data = vantrel_cpp_data(&r);
            }),
            0);
  EXPECT_EQ(c_str, data);
  EXPECT_EQ(c_str, vantrel_cpp_c_str(&r)) << "the address moved";
  EXPECT_EQ(std::string(c_str), long_text);
  vantrel_cpp_destroy(&r);
}

// --- The package handle and constraint_error --------------------------------

TEST(LifetimeHandle, IsNullByDefault) {
  // No braces here on purpose to the check: default initialization would leave a bare pointer
  // field indeterminate, so null has to come from the type itself. The braced form is checked
  // separately below.
  vcs::cpp_string declared;
  EXPECT_EQ(declared.ptr, nullptr);
  EXPECT_EQ(vcs::cpp_string{}.ptr, nullptr);
}

TEST(LifetimeConstraintError, CarriesThePackageLocation) {
  try {
    // The call must leave by an exception. If it returned, FAIL would report it, and an exception
    // of another type would pass this handler and fail the test.
    vcs::raise_null_handle();
    FAIL() << "raise_null_handle returned";
  } catch (const vcs::constraint_error &e) {
    test_support::expect_package_location(e);
    EXPECT_EQ(e.what(), test_support::null_handle_text());
  }
}

// --- new_cpp_string, c_str, data, free --------------------------------------

TEST(LifetimeNewCppString, EveryFormMakesTheRequestedContent) {
  const struct {
    const char *name;
    // The handle comes back by value, and whoever receives it owns the string; the loop below
    // releases it with free.
    std::function<vcs::cpp_string()> make;
    std::string expected;
  } rows[] = {
      {"no argument", [] { return vcs::new_cpp_string(); }, ""},
      {"C text", [] { return vcs::new_cpp_string("hello"); }, "hello"},
      {"C text empty", [] { return vcs::new_cpp_string(""); }, ""},
      {"C text stops at the first NUL",
       [] { return vcs::new_cpp_string("ab\0de"); }, "ab"},
      {"C text long", [] { return vcs::new_cpp_string(long_text.c_str()); },
       long_text},
      {"counted text",
       [] { return vcs::new_cpp_string(std::string_view("hello")); }, "hello"},
      {"counted text empty",
       [] { return vcs::new_cpp_string(std::string_view()); }, ""},
      {"counted text keeps NUL characters",
       [] { return vcs::new_cpp_string(std::string_view("ab\0de", 5)); },
       std::string("ab\0de", 5)},
      {"counted text ends at its count, not at a NUL",
       [] { return vcs::new_cpp_string(std::string_view("hello world", 5)); },
       "hello"},
      {"counted text long",
       [] { return vcs::new_cpp_string(std::string_view(long_text)); },
       long_text},
      {"fill", [] { return vcs::new_cpp_string(4, 'q'); }, "qqqq"},
      {"fill count 0", [] { return vcs::new_cpp_string(0, 'q'); }, ""},
      {"fill NUL", [] { return vcs::new_cpp_string(3, '\0'); },
       std::string(3, '\0')},
      {"fill long", [] { return vcs::new_cpp_string(100, 'f'); },
       std::string(100, 'f')},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    vcs::cpp_string s = row.make();
    ASSERT_NE(s.ptr, nullptr);
    EXPECT_EQ(content(s), row.expected);
    EXPECT_EQ(c_str(s)[row.expected.size()], '\0');
    // The argument's type leads the unqualified name to the package's free. The C library's free
    // takes a void pointer, to which a handle does not convert, so it is no match for this call.
    free(s);
  }
}

// The copy is first changed while the source lives, then read after the source is freed. Shared
// characters would show up in one of the two steps.
TEST(LifetimeNewCppString, CopyIsEqualAndSeparate) {
  for (const std::string &text :
       {std::string(), std::string("ab\0de", 5), long_text}) {
    SCOPED_TRACE(testing::PrintToString(text));
    vcs::cpp_string source = vcs::new_cpp_string(std::string_view(text));
    vcs::cpp_string copy = vcs::new_cpp_string(source);
    ASSERT_NE(copy.ptr, source.ptr);
    EXPECT_EQ(content(copy), text);

    vantrel_cpp_append_text(&copy, "+");
    EXPECT_EQ(content(source), text);
    free(source);
    EXPECT_EQ(content(copy), text + "+");
    free(copy);
  }
}

TEST(LifetimeRawAccess, CStrAndDataShareOneAddress) {
  vcs::cpp_string s = vcs::new_cpp_string(std::string_view("ab\0de", 5));
  static_assert(std::is_same_v<decltype(data(s)), const char *>);
  EXPECT_EQ(c_str(s), data(s));
  EXPECT_EQ(data(s), vantrel_cpp_data(&s));
  // Index 5 is the size, so this is the terminator; the NUL at index 2 is content.
  EXPECT_EQ(data(s)[5], '\0');
  free(s);
}

TEST(LifetimeRawAccess, DataAsStringIsTheWholeContent) {
  for (const std::string &text : {std::string(), std::string("ab\0de", 5),
                                  std::string(3, '\0'), long_text}) {
    SCOPED_TRACE(testing::PrintToString(text));
    vcs::cpp_string s = vcs::new_cpp_string(std::string_view(text));
    // The tag argument selects the overload that returns a std::string by value, so the result
    // owns its characters and does not depend on the handle staying alive.
    static_assert(
        std::is_same_v<decltype(data(s, vcs::as_string)), std::string>);
    EXPECT_EQ(data(s, vcs::as_string), text);
    free(s);
  }
}

// free takes the handle by reference and sets it to null, so a second free of the same variable is
// caught as a null handle. Other copies of the handle are not reset and would dangle.
TEST(LifetimeFree, ReleasesTheStringAndNullsTheHandle) {
  const long before = alloc_fixture::live();
  vcs::cpp_string s = vcs::new_cpp_string(long_text.c_str());
  free(s);
  EXPECT_EQ(s.ptr, nullptr);
  EXPECT_EQ(alloc_fixture::live(), before);
  EXPECT_THROW(free(s), vcs::constraint_error);
  EXPECT_EQ(s.ptr, nullptr);
}

// --- Failed construction -------------------------------------------------

TEST(LifetimeFailedConstruction, AllocationFailureLeavesTheRecordAndNoMemory) {
  // The source is built before any allocation is made to fail, so the row that copies it has a
  // whole string to start from.
  vcs::cpp_string source = vcs::new_cpp_string(std::string_view(long_text));
  const struct {
    const char *name;
    std::function<void(vcs::cpp_string &)> make;
  } rows[] = {
      {"vantrel_cpp_init", [](vcs::cpp_string &r) { vantrel_cpp_init(&r); }},
      {"vantrel_cpp_init_with_fill short",
       [](vcs::cpp_string &r) { vantrel_cpp_init_with_fill(&r, 3, 'x'); }},
      {"vantrel_cpp_init_with_fill long",
       [](vcs::cpp_string &r) { vantrel_cpp_init_with_fill(&r, 100, 'x'); }},
      {"vantrel_cpp_init_with_text short",
       [](vcs::cpp_string &r) { vantrel_cpp_init_with_text(&r, "abc"); }},
      {"vantrel_cpp_init_with_text long",
       [](vcs::cpp_string &r) {
         vantrel_cpp_init_with_text(&r, long_text.c_str());
       }},
      {"new_cpp_string()",
       [](vcs::cpp_string &r) { r = vcs::new_cpp_string(); }},
      {"new_cpp_string(C text)",
       [](vcs::cpp_string &r) { r = vcs::new_cpp_string(long_text.c_str()); }},
      {"new_cpp_string(counted text)",
       [](vcs::cpp_string &r) {
         r = vcs::new_cpp_string(std::string_view(long_text));
       }},
      {"new_cpp_string(source)",
       [&source](vcs::cpp_string &r) { r = vcs::new_cpp_string(source); }},
      {"new_cpp_string(count, c)",
       [](vcs::cpp_string &r) { r = vcs::new_cpp_string(100, 'x'); }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    vcs::cpp_string r;
    // Declared ahead of the callables because check captures it by reference; its value is set
    // just before the failures begin.
    long before = 0;
    // Both callables exist before the count is taken: a std::function may
    // hold its target on the heap.
    const std::function<void()> call = [&] {
      // The call runs again for each failed allocation, so the sentinel is put back at the start
      // of every run.
      r.ptr = sentinel;
      row.make(r);
    };
    const std::function<void(long)> check = [&](long k) {
      SCOPED_TRACE(k);
      // For the package rows the sentinel survives only if the exception leaves before the
      // assignment to r takes place.
      EXPECT_EQ(r.ptr, sentinel);
      EXPECT_EQ(alloc_fixture::live(), before);
    };
    before = alloc_fixture::live();
    // The call is repeated with a later allocation failing each time until one run succeeds. That
    // last run leaves a real string in r, which is why r is checked and destroyed below.
    const long failures = alloc_fixture::each_failure(call, check);
    EXPECT_GT(failures, 0) << "the constructor allocated nothing";
    ASSERT_NE(r.ptr, sentinel);
    vantrel_cpp_destroy(&r);
  }
  EXPECT_EQ(content(source), long_text);
  free(source);
}

} // namespace
