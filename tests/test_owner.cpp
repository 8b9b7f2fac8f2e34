// The package's owner unique_cpp_string and make_unique_cpp_string, and the
// conveniences over any handle: view, operator<< and std::hash.  Rows of
// other operations on plain handles belong to their own suites.  This file is
// built as C++17 and as C++20: an owner must reach the operators without
// ambiguity against C++20's rewritten candidates too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;
using test_support::expect_constraint_error;
using test_support::held;
using namespace std::string_literals;

// Longer than any short-string buffer, so each string holds two allocations.
const std::string long_text(40, 'x');

// --- What compiles --------------------------------------------------------

template <typename T, typename = void> struct can_free : std::false_type {};
template <typename T>
struct can_free<T, std::void_t<decltype(free(std::declval<T>()))>>
    : std::true_type {};

template <typename T, typename = void> struct can_append : std::false_type {};
template <typename T>
struct can_append<T, std::void_t<decltype(append(std::declval<T>(), "x"))>>
    : std::true_type {};

static_assert(!std::is_copy_constructible_v<vcs::unique_cpp_string>);
static_assert(!std::is_copy_assignable_v<vcs::unique_cpp_string>);
static_assert(std::is_nothrow_move_constructible_v<vcs::unique_cpp_string>);
static_assert(std::is_nothrow_move_assignable_v<vcs::unique_cpp_string>);
static_assert(std::is_nothrow_swappable_v<vcs::unique_cpp_string>);
// Taking over a handle is explicit; assigning one is not possible.
static_assert(!std::is_convertible_v<vcs::cpp_string, vcs::unique_cpp_string>);
static_assert(!std::is_assignable_v<vcs::unique_cpp_string &, vcs::cpp_string>);
// free() never takes an owner, in any value category.
static_assert(can_free<vcs::cpp_string &>::value);
static_assert(!can_free<vcs::unique_cpp_string &>::value);
static_assert(!can_free<const vcs::unique_cpp_string &>::value);
static_assert(!can_free<vcs::unique_cpp_string>::value);
// A query takes any lasting owner, a changing operation a non-const one.
static_assert(std::is_convertible_v<vcs::unique_cpp_string &, vcs::cpp_string>);
static_assert(
    std::is_convertible_v<const vcs::unique_cpp_string &, vcs::cpp_string>);
static_assert(can_append<vcs::unique_cpp_string &>::value);
static_assert(!can_append<const vcs::unique_cpp_string &>::value);
// A temporary owner gives no handle that would outlive it.
static_assert(!std::is_convertible_v<vcs::unique_cpp_string, vcs::cpp_string>);
static_assert(!can_append<vcs::unique_cpp_string>::value);

// --- Making and releasing -------------------------------------------------

TEST(Owner, MakesFromEveryArgumentFormOfNewCppString) {
  const held source("copied\0too"s);
  vcs::unique_cpp_string owner_source = vcs::make_unique_cpp_string("owned");
  const struct {
    const char *name;
    std::function<vcs::unique_cpp_string()> make;
    std::string expected;
  } rows[] = {
      {"none", [] { return vcs::make_unique_cpp_string(); }, ""},
      {"C text", [] { return vcs::make_unique_cpp_string("a\0b"); }, "a"},
      {"counted text",
       [] { return vcs::make_unique_cpp_string(std::string_view("a\0b", 3)); },
       "a\0b"s},
      {"fill", [] { return vcs::make_unique_cpp_string(3, 'z'); }, "zzz"},
      {"handle", [&] { return vcs::make_unique_cpp_string(source.get()); },
       "copied\0too"s},
      {"owner", [&] { return vcs::make_unique_cpp_string(owner_source); },
       "owned"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    vcs::unique_cpp_string s = row.make();
    EXPECT_EQ(test_support::content(s.get()), row.expected);
  }
  // The copies are separate strings.
  EXPECT_EQ(source.content(), "copied\0too"s);
  EXPECT_EQ(test_support::content(owner_source.get()), "owned");
}

TEST(Owner, FailedMakeLeavesNothing) {
  const long before = alloc_fixture::live();
  EXPECT_THROW(vcs::make_unique_cpp_string(static_cast<const char *>(nullptr)),
               std::logic_error);
  EXPECT_THROW(vcs::make_unique_cpp_string(vcs::cpp_string{}),
               vcs::constraint_error);
  EXPECT_EQ(alloc_fixture::live(), before);
}

TEST(Owner, DestructorReleasesTheString) {
  const long before = alloc_fixture::live();
  {
    vcs::unique_cpp_string s = vcs::make_unique_cpp_string(long_text);
    EXPECT_EQ(alloc_fixture::live() - before, 2);
  }
  EXPECT_EQ(alloc_fixture::live(), before);
  // An empty owner has nothing to release.
  { vcs::unique_cpp_string empty; }
  EXPECT_EQ(alloc_fixture::live(), before);
}

TEST(Owner, MovesTransferTheHandle) {
  const long before = alloc_fixture::live();
  vcs::unique_cpp_string a = vcs::make_unique_cpp_string(long_text);
  const vcs::cpp_string handle = a.get();

  vcs::unique_cpp_string b(std::move(a));
  EXPECT_EQ(b.get().ptr, handle.ptr);
  EXPECT_EQ(a.get().ptr, nullptr); // NOLINT(bugprone-use-after-move)

  // Move assignment releases what the target held.
  vcs::unique_cpp_string c = vcs::make_unique_cpp_string(long_text + "c");
  c = std::move(b);
  EXPECT_EQ(c.get().ptr, handle.ptr);
  EXPECT_EQ(b.get().ptr, nullptr); // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(alloc_fixture::live() - before, 2);

  // Moving an owner into itself keeps its string.
  vcs::unique_cpp_string &alias = c;
  c = std::move(alias);
  EXPECT_EQ(c.get().ptr, handle.ptr);
  EXPECT_EQ(test_support::content(c.get()), long_text);

  // Moving an empty owner in releases the string.
  c = vcs::unique_cpp_string();
  EXPECT_EQ(c.get().ptr, nullptr);
  EXPECT_EQ(alloc_fixture::live(), before);
}

TEST(Owner, ReleaseAndReset) {
  const long before = alloc_fixture::live();
  vcs::unique_cpp_string s = vcs::make_unique_cpp_string(long_text);
  const vcs::cpp_string first = s.get();

  // Resetting to the handle already held changes nothing.
  s.reset(s.get());
  EXPECT_EQ(s.get().ptr, first.ptr);
  EXPECT_EQ(test_support::content(first), long_text);

  // reset(other) releases the old string and takes over the new one.
  s.reset(vcs::new_cpp_string(long_text + "2"));
  EXPECT_EQ(alloc_fixture::live() - before, 2);
  EXPECT_EQ(test_support::content(s.get()), long_text + "2");

  // release() hands the string back to the caller, who frees it.
  vcs::cpp_string released = s.release();
  EXPECT_EQ(s.get().ptr, nullptr);
  EXPECT_EQ(alloc_fixture::live() - before, 2);
  vcs::free(released);
  EXPECT_EQ(alloc_fixture::live(), before);

  // reset() releases at once, and leaves the owner empty.
  s.reset(vcs::new_cpp_string(long_text));
  s.reset();
  EXPECT_EQ(s.get().ptr, nullptr);
  EXPECT_EQ(alloc_fixture::live(), before);
  s.reset();
  EXPECT_EQ(alloc_fixture::live(), before);
}

// A loader whose third line throws half way: every string made so far, the
// one in hand included, is released as the exception leaves.
TEST(Owner, ThrowingLoopLeaksNothing) {
  const std::string lines[] = {long_text + " one", long_text + " two", "3",
                               long_text + " four", long_text + " five"};
  const long before = alloc_fixture::live();
  std::size_t loaded = 0;
  try {
    std::vector<vcs::unique_cpp_string> kept;
    for (const std::string &line : lines) {
      vcs::unique_cpp_string s = vcs::make_unique_cpp_string(line);
      append(s, " end");
      char_at(s, 10); // out of range for the short line
      kept.push_back(std::move(s));
      ++loaded;
    }
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range &) {
  }
  EXPECT_EQ(loaded, 2u);
  EXPECT_EQ(alloc_fixture::live(), before);
}

// --- Operations on an owner -----------------------------------------------

TEST(Owner, TakesThePackageOperationsAsAHandle) {
  vcs::unique_cpp_string s = vcs::make_unique_cpp_string("hello");
  const vcs::cpp_string handle = s.get();
  append(s, ", world");
  replace(s, find(s, 'w'), 5, "there");
  EXPECT_TRUE(s == "hello, there");
  EXPECT_TRUE("hello, there" == s);
  EXPECT_FALSE(s != "hello, there");
  EXPECT_TRUE(s < "i");
  EXPECT_EQ(size(s), 12u);
  EXPECT_EQ(s.get().ptr, handle.ptr);

  const vcs::unique_cpp_string other = vcs::make_unique_cpp_string("there");
  EXPECT_EQ(find(s, other), 7u);
  EXPECT_LT(compare(s, other), 0);
  EXPECT_TRUE(other > s);
  EXPECT_FALSE(other == s);
  vcs::unique_cpp_string copy = vcs::make_unique_cpp_string(s);
  EXPECT_TRUE(copy == s);
  EXPECT_NE(copy.get().ptr, s.get().ptr);

  // swap of two owners exchanges the handles; the package's swap of the
  // handles they hold exchanges the contents.
  vcs::unique_cpp_string a = vcs::make_unique_cpp_string("a");
  vcs::unique_cpp_string b = vcs::make_unique_cpp_string("b");
  const vcs::cpp_string a_handle = a.get();
  swap(a, b);
  EXPECT_EQ(b.get().ptr, a_handle.ptr);
  EXPECT_TRUE(b == "a");
  vcs::cpp_string &a_ref = a;
  vcs::cpp_string &b_ref = b;
  swap(a_ref, b_ref);
  EXPECT_EQ(b.get().ptr, a_handle.ptr);
  EXPECT_TRUE(b == "b");
}

TEST(Owner, EmptyOwnerRaisesConstraintError) {
  vcs::unique_cpp_string empty;
  vcs::unique_cpp_string moved_from = vcs::make_unique_cpp_string("x");
  vcs::unique_cpp_string target(std::move(moved_from));
  const std::function<void()> calls[] = {
      [&] { size(empty); },
      [&] { append(empty, "x"); },
      [&] { (void)(empty == "x"); },
      [&] { size(moved_from); }, // NOLINT(bugprone-use-after-move)
      [&] { vcs::make_unique_cpp_string(empty); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    expect_constraint_error(calls[i]);
  }
}

// --- Sorting and hashing --------------------------------------------------

// Enough strings that std::sort partitions, and so swaps, rather than only
// inserting.
std::vector<std::string> shuffled_words() {
  std::vector<std::string> words;
  for (int i = 0; i < 100; ++i)
    words.push_back("word " + std::to_string((i * 37) % 100));
  return words;
}

TEST(Sort, OwnersMoveTheirHandles) {
  const std::vector<std::string> words = shuffled_words();
  std::vector<vcs::unique_cpp_string> owners;
  std::map<void *, std::string> text_of;
  for (const std::string &word : words) {
    owners.push_back(vcs::make_unique_cpp_string(word));
    text_of[owners.back().get().ptr] = word;
  }
  std::sort(owners.begin(), owners.end());

  std::vector<std::string> expected = words;
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(owners.size(), expected.size());
  for (std::size_t i = 0; i < owners.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(test_support::content(owners[i].get()), expected[i]);
    // Each handle still holds the text it was made with.
    EXPECT_EQ(text_of.at(owners[i].get().ptr), expected[i]);
  }
}

TEST(Sort, PlainHandlesExchangeContents) {
  const std::vector<std::string> words = shuffled_words();
  std::vector<vcs::cpp_string> handles;
  for (const std::string &word : words)
    handles.push_back(vcs::new_cpp_string(word));
  const std::vector<vcs::cpp_string> copies = handles;
  std::sort(handles.begin(), handles.end());

  std::vector<std::string> expected = words;
  std::sort(expected.begin(), expected.end());
  std::set<void *> before;
  std::set<void *> after;
  std::size_t moved_text = 0;
  for (std::size_t i = 0; i < handles.size(); ++i) {
    EXPECT_EQ(test_support::content(handles[i]), expected[i]);
    before.insert(copies[i].ptr);
    after.insert(handles[i].ptr);
    moved_text += test_support::content(copies[i]) != words[i];
  }
  // The same strings, each released once below; but a copy taken before the
  // sort may now read another text.
  EXPECT_EQ(after, before);
  EXPECT_GT(moved_text, 0u);
  for (vcs::cpp_string &h : handles)
    vcs::free(h);
}

TEST(Hash, EqualContentsHashAlike) {
  const struct {
    const char *name;
    std::string left;
    std::string right;
  } rows[] = {
      {"empty", "", ""},
      {"text", "hello", "hello"},
      {"NUL inside", "a\0b"s, "a\0b"s},
      {"long", long_text, long_text},
  };
  const std::hash<vcs::cpp_string> hash_handle;
  const std::hash<vcs::unique_cpp_string> hash_owner;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const held left(row.left);
    const vcs::unique_cpp_string right =
        vcs::make_unique_cpp_string(std::string_view(row.right));
    EXPECT_EQ(hash_handle(left.get()), hash_handle(right.get()));
    EXPECT_EQ(hash_owner(right), hash_handle(left.get()));
    EXPECT_EQ(hash_handle(left.get()), std::hash<std::string_view>()(row.left));
  }
}

TEST(Hash, UnorderedSetsHoldOneStringPerContent) {
  std::unordered_set<vcs::unique_cpp_string> owners;
  for (const std::string &text : {"a"s, "b"s, "a"s, "a\0"s, "a\0"s})
    owners.insert(vcs::make_unique_cpp_string(std::string_view(text)));
  EXPECT_EQ(owners.size(), 3u);
  const vcs::unique_cpp_string key = vcs::make_unique_cpp_string("a\0"s);
  ASSERT_NE(owners.find(key), owners.end());
  EXPECT_TRUE(*owners.find(key) == key);
  EXPECT_EQ(owners.count(vcs::make_unique_cpp_string("c")), 0u);

  const held a("a");
  const held b("b");
  const held another_a("a");
  std::unordered_set<vcs::cpp_string> handles = {a.get(), b.get(),
                                                 another_a.get()};
  EXPECT_EQ(handles.size(), 2u);
  EXPECT_EQ(handles.count(key.get()), 0u);
  EXPECT_EQ(handles.count(another_a.get()), 1u);
}

// --- view and operator<< --------------------------------------------------

const std::string contents[] = {"", "hello", "\0"s, "a\0b\0"s, long_text};

TEST(View, IsTheWholeContentInPlace) {
  for (const std::string &text : contents) {
    SCOPED_TRACE(::testing::PrintToString(text));
    vcs::unique_cpp_string s =
        vcs::make_unique_cpp_string(std::string_view(text));
    const std::string_view v = view(s);
    EXPECT_EQ(v, text);
    EXPECT_EQ(v.data(), c_str(s));
    // Still valid after calls that change nothing.
    find(s, "b");
    EXPECT_EQ(view(s).data(), v.data());
    EXPECT_EQ(v, text);
  }
}

TEST(Stream, WritesEveryCharacter) {
  for (const std::string &text : contents) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const vcs::unique_cpp_string s =
        vcs::make_unique_cpp_string(std::string_view(text));
    std::ostringstream out;
    out << s << '|' << s.get();
    EXPECT_EQ(out.str(), text + "|" + text);
  }
  // Width and fill act as for a std::string.
  const held abc("abc");
  std::ostringstream padded;
  padded << std::setw(6) << std::setfill('*') << abc.get() << abc.get();
  EXPECT_EQ(padded.str(), "***abcabc");
}

TEST(Conveniences, NullHandleRaisesConstraintErrorAndWritesNothing) {
  const vcs::cpp_string null{};
  const vcs::unique_cpp_string empty;
  std::ostringstream out;
  const std::function<void()> calls[] = {
      [&] { view(null); },
      [&] { view(empty); },
      [&] { out << null; },
      [&] { out << empty; },
      [&] { std::hash<vcs::cpp_string>()(null); },
      [&] { std::hash<vcs::unique_cpp_string>()(empty); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    expect_constraint_error(calls[i]);
  }
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(out.good());
}

} // namespace
