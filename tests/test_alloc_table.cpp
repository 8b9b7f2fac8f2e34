// Allocation failure everywhere: every C function and package operation that
// can allocate runs with its k-th allocation failing, for k = 1, 2, ... until
// it succeeds.  Each failure must reach the caller as std::bad_alloc and leave
// both strings, every handle and the number of live allocations as they were.
// The number of failures injected is the number of allocations the call
// makes, and each row pins it: a stray temporary copy fails the row.
//
// The counts hold with libstdc++ and libc++ alike.  Every receiver is filled
// to its capacity (or has ample room), and every argument is longer than
// either library's short-string buffer, so a growing call takes exactly one
// new buffer and a constructor exactly two allocations (object, characters);
// the short rows of the counted constructors keep their characters inside
// the object, in one allocation.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;
using namespace std::literals;

using test_support::sentinel;

// All longer than 64 characters, so they live on the heap with any library.
const std::string receiver_text(80, 'r');
// Longer than any receiver's capacity, with a NUL inside that must survive.
const std::string other_text =
    std::string(60, 'o') + '\0' + std::string(59, 'p');
// It contains no NUL, because the calls get it through c_str() and find its length of 100 by the
// terminator.
const std::string c_text(100, 't');
// 110 characters with the NUL at index 50. A call that looked for a terminator instead of using
// the length would keep only the first 50.
const std::string counted_text =
    std::string(50, 'c') + '\0' + std::string(59, 'v');
// A view into counted_text, which must stay declared above it: namespace-scope objects in one file
// are initialised in the order of their definitions.
const std::string_view counted = counted_text;

using test_support::content;

// How much room the receiver has before the call.
enum class room {
  full, // size == capacity: any growth needs a new buffer
  ample // capacity far above what the call needs
};

// What a call works on.  other is only read; result receives a new string;
// copied receives the content data(s, as_string) returns.
struct strings {
  // The handles do not free themselves and the struct has no destructor, so a set made by prepare
  // has to be passed to release.
  vcs::cpp_string s;
  vcs::cpp_string other;
  // Starts as a mark that is no string. The test reads it to see whether a call wrote the record,
  // and release to see whether there is anything to destroy.
  vcs::cpp_string result{sentinel};
  std::string copied;
};

// Builds a fresh set for one row before any failure is armed, so the allocations made here are
// neither counted nor made to fail.
strings prepare(room r) {
  strings st;
  vantrel_cpp_init_with_text(&st.s, receiver_text.c_str());
  // Resizing to the current capacity makes the receiver full without a new buffer. Its length then
  // depends on the standard library, which is why the expected texts are worked out from the
  // actual content and not from receiver_text.
  if (r == room::full)
    vantrel_cpp_resize_with_fill(&st.s, vantrel_cpp_capacity(&st.s), 'r');
  else
    vantrel_cpp_reserve(&st.s, 1000);
  // Filled with an explicit length of 120, because a call that takes NUL-terminated text would
  // stop after the first 60 characters.
  vantrel_cpp_init(&st.other);
  vantrel_cpp_append_buffer(&st.other, other_text.data(), other_text.size());
  return st;
}

// Destroys the two strings that prepare made, and the result only if a call replaced the mark. The
// copied text is a std::string and releases itself.
void release(strings &st) {
  vantrel_cpp_destroy(&st.s);
  vantrel_cpp_destroy(&st.other);
  if (st.result.ptr != sentinel)
    vantrel_cpp_destroy(&st.result);
}

// Which string the successful call produces.
enum class target { receiver, result, copied };

// One call with its starting room, the string it produces, a reference for the outcome and its
// exact allocation count. The test reads the rows in order and shares no strings between them.
struct row {
  const char *name;
  // The constructor rows set this as well, although most do not use the receiver: it is then a
  // bystander whose content must stay.
  room receiver;
  // Selects which content is compared with expected after the successful attempt.
  target changes;
  // Runs once for every injected failure and once more to succeed, on the same strings, so it must
  // not use up its inputs.
  std::function<void(strings &)> call;
  // The content of the target after the call, from the receiver's content
  // before it (std::string's own member is the reference).
  std::function<std::string(std::string)> expected;
  // Both an upper and a lower bound. One allocation too many points to a temporary copy, and one
  // too few means that the row no longer reaches the failure it was written for.
  long allocations;
};

// The standard library's value, passed both to the calls under test and to the std::string members
// that give the reference.
const std::size_t npos = std::string::npos;

// A reference lambda takes the old content by value, so it may change its copy with insert or
// replace. Where a string is inserted into itself or replaces part of itself, the reference copies
// it first with std::string(b), so that the expected text does not rest on how std::string treats
// an argument that is part of itself.
const row rows[] = {
    // --- Constructors: the record is written only on success ---------------
    {"vantrel_cpp_init", room::full, target::result,
     [](strings &st) { vantrel_cpp_init(&st.result); },
     [](std::string) { return ""s; }, 1},
    {"vantrel_cpp_init_with_fill", room::full, target::result,
     [](strings &st) { vantrel_cpp_init_with_fill(&st.result, 100, 'f'); },
     [](std::string) { return std::string(100, 'f'); }, 2},
    {"vantrel_cpp_init_with_text", room::full, target::result,
     [](strings &st) {
       // The first allocation is the string object and the second its 100 characters. When the
       // second fails, the object already made has to be given back.
       vantrel_cpp_init_with_text(&st.result, c_text.c_str());
     },
     [](std::string) { return c_text; }, 2},
    {"vantrel_cpp_init_with_buffer short", room::full, target::result,
     [](strings &st) { vantrel_cpp_init_with_buffer(&st.result, "ab\0c", 4); },
     [](std::string) { return "ab\0c"s; }, 1},
    {"vantrel_cpp_init_with_buffer long", room::full, target::result,
     [](strings &st) {
       // The short row above keeps its four characters inside the object and so has one
       // allocation; these 110 need a buffer as well, which makes two.
       vantrel_cpp_init_with_buffer(&st.result, counted.data(), counted.size());
     },
     [](std::string) { return counted_text; }, 2},
    {"vantrel_cpp_substr", room::full, target::result,
     [](strings &st) { vantrel_cpp_substr(&st.result, &st.other, 5, npos); },
     [](std::string) { return other_text.substr(5); }, 2},
    {"new_cpp_string()", room::full, target::result,
     [](strings &st) { st.result = vcs::new_cpp_string(); },
     [](std::string) { return ""s; }, 1},
    {"new_cpp_string(string_view) short", room::full, target::result,
     [](strings &st) { st.result = vcs::new_cpp_string("ab\0c"sv); },
     [](std::string) { return "ab\0c"s; }, 1},
    {"new_cpp_string(string_view)", room::full, target::result,
     [](strings &st) { st.result = vcs::new_cpp_string(counted); },
     [](std::string) { return counted_text; }, 2},
    {"new_cpp_string(cpp_string) copies", room::full, target::result,
     [](strings &st) { st.result = vcs::new_cpp_string(st.other); },
     [](std::string) { return other_text; }, 2},
    {"new_cpp_string(const char *)", room::full, target::result,
     [](strings &st) { st.result = vcs::new_cpp_string(c_text.c_str()); },
     [](std::string) { return c_text; }, 2},
    {"new_cpp_string(count, c)", room::full, target::result,
     [](strings &st) { st.result = vcs::new_cpp_string(100, 'f'); },
     [](std::string) { return std::string(100, 'f'); }, 2},
    {"substr(s, pos, count)", room::full, target::result,
     [](strings &st) { st.result = substr(st.other, 5, 90); },
     [](std::string) { return other_text.substr(5, 90); }, 2},
    {"substr of the receiver itself", room::full, target::result,
     [](strings &st) { st.result = substr(st.s, 3); },
     [](std::string b) { return b.substr(3); }, 2},
    {"data(s, as_string)", room::full, target::copied,
     [](strings &st) { st.copied = data(st.other, vcs::as_string); },
     [](std::string) { return other_text; }, 1},

    // --- Size and capacity ------------------------------------------------
    {"vantrel_cpp_push_back", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_push_back(&st.s, '!'); },
     [](std::string b) { return b + '!'; }, 1},
    {"push_back", room::full, target::receiver,
     [](strings &st) { push_back(st.s, '!'); },
     [](std::string b) { return b + '!'; }, 1},
    {"vantrel_cpp_reserve", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_reserve(&st.s, 300); },
     [](std::string b) { return b; }, 1},
    {"reserve", room::full, target::receiver,
     [](strings &st) { reserve(st.s, 300); }, [](std::string b) { return b; },
     1},
    {"vantrel_cpp_resize", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_resize(&st.s, 300); },
     [](std::string b) { return b + std::string(300 - b.size(), '\0'); }, 1},
    {"resize(s, count)", room::full, target::receiver,
     [](strings &st) { resize(st.s, 300); },
     [](std::string b) { return b + std::string(300 - b.size(), '\0'); }, 1},
    {"vantrel_cpp_resize_with_fill", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_resize_with_fill(&st.s, 300, 'z'); },
     [](std::string b) { return b + std::string(300 - b.size(), 'z'); }, 1},
    {"resize(s, count, c)", room::full, target::receiver,
     [](strings &st) { resize(st.s, 300, 'z'); },
     [](std::string b) { return b + std::string(300 - b.size(), 'z'); }, 1},

    // --- Append: one new buffer, the characters read in place -------------
    {"vantrel_cpp_append_string", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_append_string(&st.s, &st.other); },
     [](std::string b) { return b + other_text; }, 1},
    {"vantrel_cpp_append_string to itself", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_append_string(&st.s, &st.s); },
     [](std::string b) { return b + b; }, 1},
    {"vantrel_cpp_append_substring", room::full, target::receiver,
     [](strings &st) {
       // Takes indexes 10 to 109 of the 120 characters. The NUL at 60 lies inside the range, and
       // the count is not cut short.
       vantrel_cpp_append_substring(&st.s, &st.other, 10, 100);
     },
     [](std::string b) { return b + other_text.substr(10, 100); }, 1},
    {"vantrel_cpp_append_text", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_append_text(&st.s, c_text.c_str()); },
     [](std::string b) { return b + c_text; }, 1},
    {"vantrel_cpp_append_buffer", room::full, target::receiver,
     [](strings &st) {
       // The receiver is full, so 110 more characters need one larger buffer. A second allocation
       // would mean that the text was copied somewhere on the way.
       vantrel_cpp_append_buffer(&st.s, counted.data(), counted.size());
     },
     [](std::string b) { return b + counted_text; }, 1},
    {"vantrel_cpp_append_fill", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_append_fill(&st.s, 100, 'f'); },
     [](std::string b) { return b + std::string(100, 'f'); }, 1},
    {"append(s, string_view)", room::full, target::receiver,
     [](strings &st) { append(st.s, counted); },
     [](std::string b) { return b + counted_text; }, 1},
    {"append(s, cpp_string)", room::full, target::receiver,
     [](strings &st) { append(st.s, st.other); },
     [](std::string b) { return b + other_text; }, 1},
    {"append(s, s)", room::full, target::receiver,
     [](strings &st) { append(st.s, st.s); },
     [](std::string b) { return b + b; }, 1},
    {"append(s, cpp_string, pos, count)", room::full, target::receiver,
     [](strings &st) { append(st.s, st.other, 10, 100); },
     [](std::string b) { return b + other_text.substr(10, 100); }, 1},
    {"append(s, s, pos)", room::full, target::receiver,
     [](strings &st) { append(st.s, st.s, 2); },
     [](std::string b) { return b + b.substr(2); }, 1},
    {"append(s, const char *)", room::full, target::receiver,
     [](strings &st) { append(st.s, c_text.c_str()); },
     [](std::string b) { return b + c_text; }, 1},
    {"append(s, const char *, count)", room::full, target::receiver,
     [](strings &st) { append(st.s, counted.data(), counted.size()); },
     [](std::string b) { return b + counted_text; }, 1},
    {"append(s, count, c)", room::full, target::receiver,
     [](strings &st) { append(st.s, 100, 'f'); },
     [](std::string b) { return b + std::string(100, 'f'); }, 1},
    // With room to spare nothing is allocated: no temporary copy of the text.
    {"append(s, string_view) within capacity", room::ample, target::receiver,
     [](strings &st) { append(st.s, counted); },
     [](std::string b) { return b + counted_text; }, 0},
    {"vantrel_cpp_append_buffer within capacity", room::ample, target::receiver,
     [](strings &st) {
       // The room is at least 1000 and the result has 80 + 110 = 190 characters, so nothing is
       // allocated. The first attempt succeeds, the failure check does not run, and the row rests
       // on the count of 0 and the final content.
       vantrel_cpp_append_buffer(&st.s, counted.data(), counted.size());
     },
     [](std::string b) { return b + counted_text; }, 0},
    {"append(s, const char *) within capacity", room::ample, target::receiver,
     [](strings &st) { append(st.s, c_text.c_str()); },
     [](std::string b) { return b + c_text; }, 0},

    // --- Assign ------------------------------------------------------------
    {"vantrel_cpp_assign_string", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_assign_string(&st.s, &st.other); },
     [](std::string) { return other_text; }, 1},
    {"vantrel_cpp_assign_text", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_assign_text(&st.s, c_text.c_str()); },
     [](std::string) { return c_text; }, 1},
    {"vantrel_cpp_assign_char", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_assign_char(&st.s, 'a'); },
     [](std::string) { return "a"s; }, 0},
    {"assign(s, string_view)", room::full, target::receiver,
     [](strings &st) { assign(st.s, counted); },
     [](std::string) { return counted_text; }, 1},
    {"assign(s, string_view) within capacity", room::ample, target::receiver,
     [](strings &st) { assign(st.s, counted); },
     [](std::string) { return counted_text; }, 0},
    {"assign(s, cpp_string)", room::full, target::receiver,
     [](strings &st) { assign(st.s, st.other); },
     [](std::string) { return other_text; }, 1},
    {"assign(s, const char *)", room::full, target::receiver,
     [](strings &st) { assign(st.s, c_text.c_str()); },
     [](std::string) { return c_text; }, 1},
    {"assign(s, c)", room::full, target::receiver,
     [](strings &st) { assign(st.s, 'a'); }, [](std::string) { return "a"s; },
     0},

    // --- Insert --------------------------------------------------------------
    {"vantrel_cpp_insert_string", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_insert_string(&st.s, 10, &st.other); },
     [](std::string b) { return b.insert(10, other_text); }, 1},
    {"vantrel_cpp_insert_string of itself", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_insert_string(&st.s, 10, &st.s); },
     [](std::string b) { return b.insert(10, std::string(b)); }, 1},
    {"vantrel_cpp_insert_substring", room::full, target::receiver,
     [](strings &st) {
       // Indexes 5 to 114 of the other string, 110 characters. Its NUL moves from 60 to 65: 55
       // into the range, after the 10 characters kept in front.
       vantrel_cpp_insert_substring(&st.s, 10, &st.other, 5, 110);
     },
     [](std::string b) { return b.insert(10, other_text, 5, 110); }, 1},
    {"vantrel_cpp_insert_text", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_insert_text(&st.s, 10, c_text.c_str()); },
     [](std::string b) { return b.insert(10, c_text); }, 1},
    {"vantrel_cpp_insert_buffer", room::full, target::receiver,
     [](strings &st) {
       // The inserted NUL ends up at index 60, which is the position 10 plus its place 50 in the
       // text. The receiver's tail has to follow after all 110 characters.
       vantrel_cpp_insert_buffer(&st.s, 10, counted.data(), counted.size());
     },
     [](std::string b) { return b.insert(10, counted_text); }, 1},
    {"vantrel_cpp_insert_fill", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_insert_fill(&st.s, 10, 100, 'f'); },
     [](std::string b) { return b.insert(10, 100, 'f'); }, 1},
    {"insert(s, pos, string_view)", room::full, target::receiver,
     [](strings &st) { insert(st.s, 10, counted); },
     [](std::string b) { return b.insert(10, counted_text); }, 1},
    {"insert(s, pos, string_view) within capacity", room::ample,
     target::receiver, [](strings &st) { insert(st.s, 10, counted); },
     [](std::string b) { return b.insert(10, counted_text); }, 0},
    {"insert(s, pos, cpp_string)", room::full, target::receiver,
     [](strings &st) { insert(st.s, 10, st.other); },
     [](std::string b) { return b.insert(10, other_text); }, 1},
    {"insert(s, pos, s)", room::full, target::receiver,
     [](strings &st) { insert(st.s, 10, st.s); },
     [](std::string b) { return b.insert(10, std::string(b)); }, 1},
    {"insert(s, pos, cpp_string, pos, count)", room::full, target::receiver,
     [](strings &st) { insert(st.s, 10, st.other, 5, 110); },
     [](std::string b) { return b.insert(10, other_text, 5, 110); }, 1},
    {"insert(s, pos, const char *)", room::full, target::receiver,
     [](strings &st) { insert(st.s, 10, c_text.c_str()); },
     [](std::string b) { return b.insert(10, c_text); }, 1},
    {"insert(s, pos, const char *, count)", room::full, target::receiver,
     [](strings &st) { insert(st.s, 10, counted.data(), counted.size()); },
     [](std::string b) { return b.insert(10, counted_text); }, 1},
    {"insert(s, pos, count, c)", room::full, target::receiver,
     [](strings &st) { insert(st.s, 10, 100, 'f'); },
     [](std::string b) { return b.insert(10, 100, 'f'); }, 1},

    // --- Replace -------------------------------------------------------------
    {"vantrel_cpp_replace_string", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_replace_string(&st.s, 5, 10, &st.other); },
     [](std::string b) { return b.replace(5, 10, other_text); }, 1},
    {"vantrel_cpp_replace_string by itself", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_replace_string(&st.s, 5, 10, &st.s); },
     [](std::string b) { return b.replace(5, 10, std::string(b)); }, 1},
    {"vantrel_cpp_replace_substring", room::full, target::receiver,
     [](strings &st) {
       // npos is cut to the 115 characters after index 5 of the other string. As 10 characters go
       // out, the receiver grows by 105 and needs a new buffer.
       vantrel_cpp_replace_substring(&st.s, 5, 10, &st.other, 5, npos);
     },
     [](std::string b) { return b.replace(5, 10, other_text, 5, npos); }, 1},
    {"vantrel_cpp_replace_text", room::full, target::receiver,
     [](strings &st) {
       // 100 characters take the place of 10, so the text grows by 90. A replacement no longer
       // than the range it replaces would fit the full receiver, and the count of 1 would not
       // hold.
       vantrel_cpp_replace_text(&st.s, 5, 10, c_text.c_str());
     },
     [](std::string b) { return b.replace(5, 10, c_text); }, 1},
    {"vantrel_cpp_replace_buffer", room::full, target::receiver,
     [](strings &st) {
       // Grows by 100: 110 characters in, 10 out. The NUL lands at index 55, which the comparison
       // of whole contents covers.
       vantrel_cpp_replace_buffer(&st.s, 5, 10, counted.data(), counted.size());
     },
     [](std::string b) { return b.replace(5, 10, counted_text); }, 1},
    {"vantrel_cpp_replace_fill", room::full, target::receiver,
     [](strings &st) { vantrel_cpp_replace_fill(&st.s, 5, 10, 100, 'f'); },
     [](std::string b) { return b.replace(5, 10, 100, 'f'); }, 1},
    {"replace(s, pos, count, string_view)", room::full, target::receiver,
     [](strings &st) { replace(st.s, 5, 10, counted); },
     [](std::string b) { return b.replace(5, 10, counted_text); }, 1},
    {"replace(s, pos, count, string_view) within capacity", room::ample,
     target::receiver, [](strings &st) { replace(st.s, 5, 10, counted); },
     [](std::string b) { return b.replace(5, 10, counted_text); }, 0},
    {"replace(s, pos, count, cpp_string)", room::full, target::receiver,
     [](strings &st) { replace(st.s, 5, 10, st.other); },
     [](std::string b) { return b.replace(5, 10, other_text); }, 1},
    {"replace(s, pos, count, s)", room::full, target::receiver,
     [](strings &st) { replace(st.s, 5, 10, st.s); },
     [](std::string b) { return b.replace(5, 10, std::string(b)); }, 1},
    {"replace(s, pos, count, cpp_string, pos, count)", room::full,
     target::receiver, [](strings &st) { replace(st.s, 5, 10, st.other, 5); },
     [](std::string b) { return b.replace(5, 10, other_text, 5, npos); }, 1},
    {"replace(s, pos, count, const char *)", room::full, target::receiver,
     [](strings &st) { replace(st.s, 5, 10, c_text.c_str()); },
     [](std::string b) { return b.replace(5, 10, c_text); }, 1},
    {"replace(s, pos, count, const char *, count)", room::full,
     target::receiver,
     [](strings &st) { replace(st.s, 5, 10, counted.data(), counted.size()); },
     [](std::string b) { return b.replace(5, 10, counted_text); }, 1},
    {"replace(s, pos, count, count, c)", room::full, target::receiver,
     [](strings &st) { replace(st.s, 5, 10, 100, 'f'); },
     [](std::string b) { return b.replace(5, 10, 100, 'f'); }, 1},
};

// For each row it prepares the strings, notes their state, lets every allocation of the call fail
// in turn, checks the one success and releases the strings. A failed attempt is not repaired
// before the next one, so each k also shows that the call can be repeated after a failure.
TEST(AllocationFailure, LeavesEverythingAsItWasAndLeaksNothing) {
  long injected = 0;
  for (const row &r : rows) {
    SCOPED_TRACE(r.name);
    strings st = prepare(r.receiver);
    // Taken from the prepared string, because a full receiver is as long as its capacity, not
    // necessarily 80 characters.
    const std::string before = content(st.s);
    const std::size_t capacity_before = vantrel_cpp_capacity(&st.s);
    // Keeps the pointer only, not a second string: the checks compare it to see that the record
    // still names the same object.
    const vcs::cpp_string s_before = st.s;
    const vcs::cpp_string other_before = st.other;
    // Declared before the lambda that captures it by reference, and given its value once both
    // callables exist. check therefore reads the final value, not this 0.
    long live_before = 0;

    // Captures st by reference, so all attempts work on the one prepared set, and the successful
    // attempt leaves its result there for the checks after the loop.
    const std::function<void()> call = [&] { r.call(st); };
    const std::function<void(long)> check = [&](long k) {
      // Read first: the checks below allocate for their messages.
      const long live = alloc_fixture::live();
      // Names the allocation in a failure message: in a constructor with two, 1 is the object and
      // 2 the characters. Building this text allocates too, so it has to come after live has been
      // read.
      SCOPED_TRACE("allocation " + std::to_string(k) + " failed");
      // Equality catches both directions. A higher number is a leak; a lower one means that the
      // call released memory which one of the strings still owned.
      EXPECT_EQ(live, live_before) << "the failed call leaked";
      EXPECT_EQ(st.s.ptr, s_before.ptr);
      EXPECT_EQ(st.other.ptr, other_before.ptr);
      // For the package rows this holds if the exception leaves before the assignment to the
      // record takes place; the C functions get the record's address and must hold back the write
      // themselves.
      EXPECT_EQ(st.result.ptr, sentinel) << "the record was written";
      EXPECT_EQ(content(st.s), before);
      // The content alone would not show a receiver that had lost its spare room or moved to
      // another buffer size, so the capacity is compared as well.
      EXPECT_EQ(vantrel_cpp_capacity(&st.s), capacity_before);
      EXPECT_EQ(content(st.other), other_text);
      // Concerns the data(s, as_string) row: its single allocation fails while the copy is being
      // made, so nothing may have reached the target.
      EXPECT_TRUE(st.copied.empty());
    };
    // Counted once the two std::function objects hold their closures.
    live_before = alloc_fixture::live();
    // Stops at the first k that no longer causes a failure. A constructor with two allocations
    // fails for k = 1 and 2 and succeeds for 3, which gives 2.
    const long failures = alloc_fixture::each_failure(call, check);
    injected += failures;
    EXPECT_EQ(failures, r.allocations) << "allocations made by the call";

    // The call that finally succeeded did its work.
    switch (r.changes) {
    // A row that changes the receiver must not touch the result record, and release relies on the
    // mark still being there.
    case target::receiver:
      EXPECT_EQ(content(st.s), r.expected(before));
      EXPECT_EQ(st.result.ptr, sentinel);
      break;
    case target::result:
      // An ASSERT, since content would otherwise read the mark as a string. It ends the test, so
      // the rows after this one are not run.
      ASSERT_NE(st.result.ptr, sentinel);
      EXPECT_EQ(content(st.result), r.expected(before));
      // The receiver must be unchanged even when it is the source, as in the row that takes a
      // substr of the receiver itself.
      EXPECT_EQ(content(st.s), before);
      break;
    case target::copied:
      EXPECT_EQ(st.copied, r.expected(before));
      break;
    }
    // Holds after success too: growth replaces the character buffer but not the string object, so
    // other copies of the handle remain usable.
    EXPECT_EQ(st.s.ptr, s_before.ptr);
    EXPECT_EQ(content(st.other), other_text);
    // Comes after the last check because it ends the life of all the strings. The next row starts
    // with a new set and sees nothing of this one.
    release(st);
  }
  // For the reader of the log only. The sum is not compared with anything; the exact counts are
  // checked row by row above.
  std::printf("[ figures  ] %zu rows, %ld allocation failures injected\n",
              std::size(rows), injected);
}

// The fixture itself: a failure that is never reached fails nothing, and a
// failure that is reached comes back as std::bad_alloc.
TEST(AllocationFailure, FixtureFailsExactlyTheArmedAllocation) {
  // Declared outside the two blocks because the second one works on the string that the first one
  // makes.
  vcs::cpp_string s;
  {
    // Making the string takes two allocations, the object and its 100 characters, so the third
    // does not occur inside this block. The guard goes at the closing brace, and its failure must
    // not carry over into the next block.
    alloc_fixture::fail_at failure(3);
    vantrel_cpp_init_with_text(&s, c_text.c_str());
    EXPECT_FALSE(failure.fired());
  }
  {
    // The append needs room for 600 characters and so a new buffer, and that first allocation is
    // the one that fails.
    alloc_fixture::fail_at failure(1);
    EXPECT_THROW(vantrel_cpp_append_fill(&s, 500, 'x'), std::bad_alloc);
    EXPECT_TRUE(failure.fired());
  }
  // The refused append must leave the 100 characters from the first block. The string is still
  // owned here and has to be destroyed.
  EXPECT_EQ(content(s), c_text);
  vantrel_cpp_destroy(&s);
}

} // namespace
