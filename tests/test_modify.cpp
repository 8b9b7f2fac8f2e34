// Appending, assigning, inserting, replacing and erasing, through the C
// functions and through the package.  The rows here: results against
// std::string's own members, self-reference, and failed allocations that must
// change nothing.  Refused input (null handles, null texts and buffers,
// positions past the end, lengths past the maximum) has its rows in
// test_bad_input.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;
using vcs::cpp_string;

// As a length this means everything up to the end. Being a constant and not a macro, it also
// appears as npos in the row names made from the calls.
constexpr std::size_t npos = VANTREL_CPP_NPOS;
using test_support::letters;

// The receiver of most rows, with a NUL inside so a length is never measured
// where a size is meant; size 6.
const std::string small("abc\0ef", 6);
// The other string of most rows; size 4.
const std::string other("WX\0Z", 4);
// A receiver that lives on the heap with little room to spare, so the rows
// that grow it by tens of characters move it to new storage; a NUL at 30.
const std::string longer = [] {
  // The lambda is called on the spot, so the finished string can be const although it is edited
  // while being built. Its size is 70, but read as a C text it ends at index 30, and the two
  // lengths give different results in the rows that use it.
  std::string text = letters(70, 'a');
  text[30] = '\0';
  return text;
}();
// Arguments long enough to make any heap receiver here grow.
const std::string hundred = letters(100, 'A');
// This points into hundred's own storage. It stays valid because hundred is const and lives as
// long as the program's statics, and because it is defined first: objects in one source file are
// initialized in order of definition.
const char *const hundred_text = hundred.c_str();
// A counted text and a buffer with a NUL inside; as a C text it is "pq".
constexpr std::string_view nul_text("pq\0rs", 5);
// The same characters serve two kinds of call. Passed as a C text they give 2 characters, up to
// the NUL; passed with a count of 5 they give all 5. A function that mixed the two up would get a
// result of the wrong size.
const char *const nul_chars = nul_text.data();

using test_support::content;
using test_support::held;
using test_support::snapshot;
using test_support::snapshot_of;

using call_fn = std::function<void(cpp_string &s, cpp_string o)>;

// A row's name is the call itself.  s is the receiver and o the other string;
// m and mo are their std::string models.
// clang-format off
#define CALL(call)                                                             \
  #call, [](cpp_string &s [[maybe_unused]], cpp_string o [[maybe_unused]]) {   \
    call;                                                                      \
  }
// clang-format on

// --- Results against std::string -------------------------------------------

struct result_row {
  const char *name;
  // The receiver is passed by reference and the other string's handle by value. The copied handle
  // still names the same string, so a call that changed the other string's content would be
  // noticed afterwards.
  call_fn call;
  std::string target;
  // Applies the matching std::string member to the model. The model of the other string is const,
  // so a row can change only the receiver's model.
  std::function<void(std::string &m, const std::string &mo)> model;
};

// CALL supplies two initializers, the name and the callable, so one ROW fills all four fields of a
// result_row. Commas inside a call's parentheses do not split the macro's arguments; a comma
// outside any parentheses would.
#define ROW(call, target, model)                                               \
  {                                                                            \
    CALL(call), target,                                                        \
        [](std::string &m [[maybe_unused]],                                    \
           const std::string &mo [[maybe_unused]]) { model; }                  \
  }

// Runs each row on a string holding its target and on `other`, and compares
// with the model applied to std::string copies of both.
void expect_results(const std::vector<result_row> &rows) {
  for (const result_row &row : rows) {
    SCOPED_TRACE(std::string(row.name) + " on " +
                 testing::PrintToString(row.target));
    // Both strings are built anew for each row, so the rows do not depend on their order and a
    // failing row cannot spoil the next one.
    held s(row.target);
    held o(other);
    // A copy of the handle from before the call, to compare with the handle afterwards.
    const cpp_string handle = s.handle();
    // An exception is reported as a failure of this row without ending the test, so the checks
    // below and the remaining rows still run.
    EXPECT_NO_THROW(row.call(s.handle(), o.handle()));
    // The model starts from the same content and takes the same step. For an erase of 2 at
    // position 2 on small, both sides go from a, b, c, NUL, e, f to a, b, e, f.
    std::string m = row.target;
    row.model(m, other);
    // The pointer in the handle must not change even when the characters move to larger storage.
    // Callers may hold copies of a handle, and those would go stale if growing a string replaced
    // the pointer.
    EXPECT_EQ(s.handle().ptr, handle.ptr);
    EXPECT_EQ(content(s.handle()), m);
    // The other string is only read, so it must still equal its starting content. Rows that do not
    // use it pass this check trivially.
    EXPECT_EQ(content(o.handle()), other);
  }
}

// A length that runs past the end of the source is cut, not refused: from position 2 of other with
// length 99, the 2 characters left are appended and small grows from 6 to 8. A start equal to the
// size, such as 4, appends nothing.
TEST(Modify, AppendAndAssignMatchStdString) {
  // Where a row passes a null buffer with count 0, its model uses an empty literal instead. Both
  // add nothing, and std::string is never handed a null pointer.
  expect_results({
      ROW(vantrel_cpp_append_string(&s, &o), small, m.append(mo)),
      ROW(vantrel_cpp_append_substring(&s, &o, 1, 2), small,
          m.append(mo, 1, 2)),
      ROW(vantrel_cpp_append_substring(&s, &o, 1, npos), small,
          m.append(mo, 1, npos)),
      ROW(vantrel_cpp_append_substring(&s, &o, 2, 99), small,
          m.append(mo, 2, 99)),
      ROW(vantrel_cpp_append_substring(&s, &o, 0, 0), small,
          m.append(mo, 0, 0)),
      ROW(vantrel_cpp_append_substring(&s, &o, 4, npos), small,
          m.append(mo, 4, npos)),
      ROW(vantrel_cpp_append_text(&s, nul_chars), small, m.append(nul_chars)),
      ROW(vantrel_cpp_append_text(&s, ""), small, m.append("")),
      ROW(vantrel_cpp_append_buffer(&s, nul_chars, 5), small,
          m.append(nul_chars, 5)),
      ROW(vantrel_cpp_append_buffer(&s, nullptr, 0), small, m.append("", 0)),
      // One character, into room (small) and into a string that may have
      // to grow for it (longer).
      ROW(vantrel_cpp_append_buffer(&s, "q", 1), small, m.append("q", 1)),
      ROW(vantrel_cpp_append_buffer(&s, "q", 1), longer, m.append("q", 1)),
      ROW(vantrel_cpp_append_fill(&s, 3, 'z'), small, m.append(3, 'z')),
      ROW(vantrel_cpp_append_fill(&s, 2, '\0'), small, m.append(2, '\0')),
      ROW(vantrel_cpp_append_fill(&s, 0, 'z'), small, m.append(0, 'z')),
      ROW(vantrel_cpp_assign_string(&s, &o), longer, m.assign(mo)),
      ROW(vantrel_cpp_assign_text(&s, nul_chars), small, m.assign(nul_chars)),
      ROW(vantrel_cpp_assign_text(&s, ""), longer, m.assign("")),
      ROW(vantrel_cpp_assign_char(&s, 'q'), longer, m.assign(1, 'q')),
      ROW(vantrel_cpp_assign_char(&s, '\0'), "", m.assign(1, '\0')),

      ROW(append(s, nul_text), small, m.append(nul_text)),
      ROW(append(s, std::string_view()), small, m.append(std::string_view())),
      ROW(append(s, o), small, m.append(mo)),
      ROW(append(s, o, 1), small, m.append(mo, 1)),
      ROW(append(s, o, 1, 2), small, m.append(mo, 1, 2)),
      ROW(append(s, nul_chars), small, m.append(nul_chars)),
      ROW(append(s, nul_chars, 5), small, m.append(nul_chars, 5)),
      ROW(append(s, 3, 'z'), small, m.append(3, 'z')),
      ROW(assign(s, nul_text), longer, m.assign(nul_text)),
      ROW(assign(s, std::string_view()), small, m.assign(std::string_view())),
      ROW(assign(s, o), small, m.assign(mo)),
      ROW(assign(s, nul_chars), small, m.assign(nul_chars)),
      ROW(assign(s, 'q'), small, m.assign(1, 'q')),
  });
}

// Position 6 is the size of small and still valid: inserting there appends, and erasing or
// replacing there removes nothing. Lengths are cut at the end, so erasing 99 characters from
// position 3 leaves the first 3.
TEST(Modify, EraseInsertAndReplaceMatchStdString) {
  // In a replacement the removed and the inserted lengths are independent. Replacing from position
  // 1 to the end of small with the whole of other keeps 1 character and adds 4, giving size 5;
  // replacing 2 characters by 2 keeps the size at 6.
  expect_results({
      ROW(vantrel_cpp_erase_sequence(&s, 2, 2), small, m.erase(2, 2)),
      ROW(vantrel_cpp_erase_sequence(&s, 1, 0), small, m.erase(1, 0)),
      ROW(vantrel_cpp_erase_sequence(&s, 3, 99), small, m.erase(3, 99)),
      ROW(vantrel_cpp_erase_sequence(&s, 0, npos), small, m.erase(0, npos)),
      ROW(vantrel_cpp_erase_sequence(&s, 6, 5), small, m.erase(6, 5)),
      ROW(vantrel_cpp_erase_sequence(&s, 6, npos), small, m.erase(6, npos)),

      ROW(vantrel_cpp_insert_string(&s, 2, &o), small, m.insert(2, mo)),
      ROW(vantrel_cpp_insert_string(&s, 6, &o), small, m.insert(6, mo)),
      ROW(vantrel_cpp_insert_substring(&s, 2, &o, 1, 2), small,
          m.insert(2, mo, 1, 2)),
      ROW(vantrel_cpp_insert_substring(&s, 3, &o, 1, 99), small,
          m.insert(3, mo, 1, 99)),
      ROW(vantrel_cpp_insert_substring(&s, 6, &o, 0, npos), small,
          m.insert(6, mo, 0, npos)),
      ROW(vantrel_cpp_insert_substring(&s, 0, &o, 4, 1), small,
          m.insert(0, mo, 4, 1)),
      ROW(vantrel_cpp_insert_text(&s, 2, nul_chars), small,
          m.insert(2, nul_chars)),
      ROW(vantrel_cpp_insert_text(&s, 6, ""), small, m.insert(6, "")),
      ROW(vantrel_cpp_insert_buffer(&s, 2, nul_chars, 5), small,
          m.insert(2, nul_chars, 5)),
      ROW(vantrel_cpp_insert_buffer(&s, 6, nul_chars, 5), small,
          m.insert(6, nul_chars, 5)),
      ROW(vantrel_cpp_insert_buffer(&s, 0, nullptr, 0), small,
          m.insert(0, "", 0)),
      ROW(vantrel_cpp_insert_fill(&s, 2, 3, 'z'), small, m.insert(2, 3, 'z')),
      ROW(vantrel_cpp_insert_fill(&s, 6, 1, '\0'), small, m.insert(6, 1, '\0')),
      ROW(vantrel_cpp_insert_fill(&s, 0, 0, 'z'), small, m.insert(0, 0, 'z')),

      ROW(vantrel_cpp_replace_string(&s, 1, 2, &o), small, m.replace(1, 2, mo)),
      ROW(vantrel_cpp_replace_string(&s, 2, 0, &o), small, m.replace(2, 0, mo)),
      ROW(vantrel_cpp_replace_string(&s, 1, npos, &o), small,
          m.replace(1, npos, mo)),
      ROW(vantrel_cpp_replace_string(&s, 6, 3, &o), small, m.replace(6, 3, mo)),
      ROW(vantrel_cpp_replace_substring(&s, 1, 2, &o, 1, 2), small,
          m.replace(1, 2, mo, 1, 2)),
      ROW(vantrel_cpp_replace_substring(&s, 0, 99, &o, 0, npos), small,
          m.replace(0, 99, mo, 0, npos)),
      ROW(vantrel_cpp_replace_substring(&s, 2, 1, &o, 4, 1), small,
          m.replace(2, 1, mo, 4, 1)),
      ROW(vantrel_cpp_replace_substring(&s, 6, 0, &o, 1, 99), small,
          m.replace(6, 0, mo, 1, 99)),
      ROW(vantrel_cpp_replace_text(&s, 1, 2, nul_chars), small,
          m.replace(1, 2, nul_chars)),
      ROW(vantrel_cpp_replace_text(&s, 1, 2, ""), small, m.replace(1, 2, "")),
      ROW(vantrel_cpp_replace_buffer(&s, 1, 2, nul_chars, 5), small,
          m.replace(1, 2, nul_chars, 5)),
      ROW(vantrel_cpp_replace_buffer(&s, 1, 2, nullptr, 0), small,
          m.replace(1, 2, "", 0)),
      ROW(vantrel_cpp_replace_fill(&s, 1, 2, 3, 'z'), small,
          m.replace(1, 2, 3, 'z')),
      ROW(vantrel_cpp_replace_fill(&s, 1, npos, 0, 'z'), small,
          m.replace(1, npos, 0, 'z')),
      ROW(vantrel_cpp_replace_fill(&s, 6, 0, 2, '\0'), small,
          m.replace(6, 0, 2, '\0')),

      ROW(erase(s), small, m.erase()),
      ROW(erase(s, 2), small, m.erase(2)),
      ROW(erase(s, 2, 3), small, m.erase(2, 3)),
      ROW(insert(s, 2, nul_text), small, m.insert(2, nul_text)),
      ROW(insert(s, 2, o), small, m.insert(2, mo)),
      ROW(insert(s, 1, o, 2), small, m.insert(1, mo, 2)),
      ROW(insert(s, 1, o, 1, 2), small, m.insert(1, mo, 1, 2)),
      ROW(insert(s, 2, nul_chars), small, m.insert(2, nul_chars)),
      ROW(insert(s, 2, nul_chars, 5), small, m.insert(2, nul_chars, 5)),
      ROW(insert(s, 6, 3, 'z'), small, m.insert(6, 3, 'z')),
      ROW(replace(s, 1, 2, nul_text), small, m.replace(1, 2, nul_text)),
      ROW(replace(s, 1, 2, o), small, m.replace(1, 2, mo)),
      ROW(replace(s, 1, 2, o, 1), small, m.replace(1, 2, mo, 1)),
      ROW(replace(s, 1, 2, o, 1, 2), small, m.replace(1, 2, mo, 1, 2)),
      ROW(replace(s, 1, 2, nul_chars), small, m.replace(1, 2, nul_chars)),
      ROW(replace(s, 1, 2, nul_chars, 5), small, m.replace(1, 2, nul_chars, 5)),
      ROW(replace(s, 1, 2, 3, 'z'), small, m.replace(1, 2, 3, 'z')),
  });
}

// Characters taken from the receiver itself are those it held before the
// call, also when the call moves them to new storage (the long rows).
TEST(Modify, SelfReferenceUsesTheContentFromBeforeTheCall) {
  // The arguments that point into s are evaluated inside the row's callable, on the string made
  // for that row. Inserting 60 characters from offset 5 at position 10 is the hard case: the
  // source spans the insertion point, so shifting the tail first would alter what is still to be
  // copied. The C text from offset 4 of longer ends at the NUL, so it has 26 characters, and
  // replacing 8 by them gives 70 - 8 + 26 = 88.
  expect_results({
      ROW(vantrel_cpp_append_string(&s, &s), small, m.append(m)),
      ROW(vantrel_cpp_append_string(&s, &s), longer, m.append(m)),
      ROW(vantrel_cpp_append_substring(&s, &s, 2, npos), longer,
          m.append(m, 2, npos)),
      ROW(vantrel_cpp_append_text(&s, vantrel_cpp_c_str(&s)), longer,
          m.append(m.c_str())),
      ROW(vantrel_cpp_append_buffer(&s, vantrel_cpp_data(&s) + 1, 60), longer,
          m.append(m.data() + 1, 60)),
      ROW(vantrel_cpp_append_buffer(&s, vantrel_cpp_data(&s) + 2, 1), small,
          m.append(m.data() + 2, 1)),
      ROW(vantrel_cpp_append_substring(&s, &s, 69, 1), longer,
          m.append(m, 69, 1)),
      ROW(vantrel_cpp_assign_string(&s, &s), longer, m.assign(m)),
      ROW(vantrel_cpp_insert_string(&s, 2, &s), small, m.insert(2, m)),
      ROW(vantrel_cpp_insert_string(&s, 40, &s), longer, m.insert(40, m)),
      ROW(vantrel_cpp_insert_substring(&s, 1, &s, 3, npos), longer,
          m.insert(1, m, 3, npos)),
      ROW(vantrel_cpp_insert_text(&s, 5, vantrel_cpp_c_str(&s)), longer,
          m.insert(5, m.c_str())),
      ROW(vantrel_cpp_insert_buffer(&s, 10, vantrel_cpp_data(&s) + 5, 60),
          longer, m.insert(10, m.data() + 5, 60)),
      ROW(vantrel_cpp_replace_string(&s, 1, 3, &s), longer, m.replace(1, 3, m)),
      ROW(vantrel_cpp_replace_substring(&s, 0, 2, &s, 3, npos), small,
          m.replace(0, 2, m, 3, npos)),
      ROW(vantrel_cpp_replace_substring(&s, 50, 5, &s, 2, 60), longer,
          m.replace(50, 5, m, 2, 60)),
      ROW(vantrel_cpp_replace_text(&s, 2, 8, vantrel_cpp_c_str(&s) + 4), longer,
          m.replace(2, 8, m.c_str() + 4)),
      ROW(vantrel_cpp_replace_buffer(&s, 0, 1, vantrel_cpp_data(&s) + 2, 66),
          longer, m.replace(0, 1, m.data() + 2, 66)),

      ROW(append(s, s), longer, m.append(m)),
      ROW(append(s, std::string_view(vcs::data(s) + 1, 60)), longer,
          m.append(std::string_view(m.data() + 1, 60))),
      ROW(assign(s, s), longer, m.assign(m)),
      ROW(assign(s, std::string_view(vcs::data(s) + 5, 20)), longer,
          m.assign(std::string_view(m.data() + 5, 20))),
      ROW(insert(s, 0, s), small, m.insert(0, m)),
      ROW(insert(s, 3, s, 1), longer, m.insert(3, m, 1)),
      ROW(insert(s, 7, std::string_view(vcs::data(s), 70)), longer,
          m.insert(7, std::string_view(m.data(), 70))),
      ROW(replace(s, 0, npos, s), small, m.replace(0, npos, m)),
      ROW(replace(s, 4, 1, s, 10, 50), longer, m.replace(4, 1, m, 10, 50)),
      ROW(replace(s, 4, 1, std::string_view(vcs::data(s) + 2, 68)), longer,
          m.replace(4, 1, std::string_view(m.data() + 2, 68))),
  });
}

// The counted-text overloads take every character of the view straight from
// its storage: with room in the receiver they allocate nothing.
TEST(Modify, CountedTextsKeepEveryCharacterAndAllocateNothing) {
  // The count is given explicitly because a view made from the bare literal would stop at the NUL
  // and hold 1 character instead of 3.
  const std::string_view text("a\0b", 3);
  // Each row pairs a package call with the same step on a std::string. The callables refer to text
  // by reference, which is fine because they are used only within this test.
  const struct {
    const char *name;
    std::function<void(cpp_string &)> call;
    std::function<void(std::string &)> model;
  } rows[] = {
      {"append", [&](cpp_string &s) { append(s, text); },
       [&](std::string &m) { m.append(text); }},
      {"assign", [&](cpp_string &s) { assign(s, text); },
       [&](std::string &m) { m.assign(text); }},
      {"insert", [&](cpp_string &s) { insert(s, 2, text); },
       [&](std::string &m) { m.insert(2, text); }},
      {"replace", [&](cpp_string &s) { replace(s, 1, 2, text); },
       [&](std::string &m) { m.replace(1, 2, text); }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    held s(longer);
    // Room is made before counting starts, so growth cannot account for an allocation. The largest
    // result is 70 + 3 = 73 characters, well within 200.
    vcs::reserve(s.handle(), 200);
    // The callable is wrapped before it is counted, since building a std::function may itself
    // allocate.
    const std::function<void()> call = [&] { row.call(s.handle()); };
    EXPECT_EQ(alloc_fixture::count(call), 0);
    // The expected sizes differ by row: 73 after append and insert, 3 after assign, and 70 - 2 + 3
    // = 71 after replace.
    std::string m = longer;
    row.model(m);
    EXPECT_EQ(content(s.handle()), m);
  }
}

// --- Failed allocations ------------------------------------------------------

// Whichever allocation of a call fails, the receiver keeps its content, size,
// capacity and storage, and nothing stays allocated.
TEST(Modify, FailedAllocationChangesNothing) {
  const struct {
    const char *name;
    // These rows carry no model, because the test compares the strings with their own state from
    // before the call and not with a computed result.
    call_fn call;
  } rows[] = {
      {CALL(vantrel_cpp_append_string(&s, &o))},
      {CALL(vantrel_cpp_append_string(&s, &s))},
      {CALL(vantrel_cpp_append_substring(&s, &o, 10, npos))},
      {CALL(vantrel_cpp_append_text(&s, hundred_text))},
      {CALL(vantrel_cpp_append_buffer(&s, hundred.data(), 100))},
      {CALL(vantrel_cpp_append_fill(&s, 100, 'z'))},
      {CALL(vantrel_cpp_assign_string(&s, &o))},
      {CALL(vantrel_cpp_assign_text(&s, hundred_text))},
      {CALL(vantrel_cpp_assign_char(&s, 'q'))},
      {CALL(vantrel_cpp_erase_sequence(&s, 5, 10))},
      {CALL(vantrel_cpp_insert_string(&s, 3, &o))},
      {CALL(vantrel_cpp_insert_string(&s, 3, &s))},
      {CALL(vantrel_cpp_insert_substring(&s, 3, &o, 10, npos))},
      {CALL(vantrel_cpp_insert_text(&s, 3, hundred_text))},
      {CALL(vantrel_cpp_insert_buffer(&s, 3, hundred.data(), 100))},
      {CALL(vantrel_cpp_insert_fill(&s, 3, 100, 'z'))},
      {CALL(vantrel_cpp_replace_string(&s, 3, 2, &o))},
      {CALL(vantrel_cpp_replace_substring(&s, 3, 2, &o, 10, npos))},
      {CALL(vantrel_cpp_replace_substring(&s, 3, 2, &s, 0, npos))},
      {CALL(vantrel_cpp_replace_text(&s, 3, 2, hundred_text))},
      {CALL(vantrel_cpp_replace_buffer(&s, 3, 2, hundred.data(), 100))},
      {CALL(vantrel_cpp_replace_fill(&s, 3, 2, 100, 'z'))},

      {CALL(append(s, std::string_view(hundred)))},
      {CALL(append(s, o))},
      {CALL(append(s, o, 10))},
      {CALL(append(s, hundred_text))},
      {CALL(append(s, hundred.data(), 100))},
      {CALL(append(s, 100, 'z'))},
      {CALL(assign(s, std::string_view(hundred)))},
      {CALL(assign(s, o))},
      {CALL(assign(s, hundred_text))},
      {CALL(assign(s, 'q'))},
      {CALL(erase(s, 5, 10))},
      {CALL(insert(s, 3, std::string_view(hundred)))},
      {CALL(insert(s, 3, o))},
      {CALL(insert(s, 3, o, 10))},
      {CALL(insert(s, 3, hundred_text))},
      {CALL(insert(s, 3, hundred.data(), 100))},
      {CALL(insert(s, 3, 100, 'z'))},
      {CALL(replace(s, 3, 2, std::string_view(hundred)))},
      {CALL(replace(s, 3, 2, o))},
      {CALL(replace(s, 3, 2, o, 10))},
      {CALL(replace(s, 3, 2, hundred_text))},
      {CALL(replace(s, 3, 2, hundred.data(), 100))},
      {CALL(replace(s, 3, 2, 100, 'z'))},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    held s(longer);
    // The other string has 100 characters here, not the 4 used for the result rows, so adding it
    // to the 70 of the receiver asks for a size of 170. From position 10 to the end it still gives
    // 90.
    held o(hundred);
    // The snapshots are taken before the live count below, so whatever memory they hold is part of
    // that baseline and does not look like a leak.
    const snapshot s_before = snapshot_of(s.handle());
    const snapshot o_before = snapshot_of(o.handle());
    // Declared before the callables so that after_failure can capture it by reference. Its real
    // value is stored only after both callables exist, because they may hold heap memory of their
    // own.
    long live = 0;
    const std::function<void()> call = [&] {
      row.call(s.handle(), o.handle());
    };
    const std::function<void(long)> after_failure = [&](long k) {
      // Read first, since the trace message built on the next line and the snapshots compared
      // after it may allocate and would raise the count.
      const long live_now = alloc_fixture::live();
      SCOPED_TRACE("allocation " + std::to_string(k) + " failed");
      EXPECT_EQ(live_now, live);
      // This also keeps the runs comparable: the next attempt works on the same two strings, so it
      // must find them just as the first one did.
      EXPECT_EQ(snapshot_of(s.handle()), s_before);
      EXPECT_EQ(snapshot_of(o.handle()), o_before);
    };
    live = alloc_fixture::live();
    // The call is tried with one allocation failing after another until a run goes through, and
    // the number of failed runs is returned. The successful run does change s, so its size
    // afterwards is the size of the finished result.
    const long failures = alloc_fixture::each_failure(call, after_failure);
    // A call that outgrew the storage had an allocation to fail.
    if (vcs::size(s.handle()) > s_before.capacity) {
      // The check applies only when the result no longer fits the old capacity. Erasing 10 of 70
      // characters or assigning a single one fits in place and may finish without an allocation,
      // so for such rows zero failures is a valid outcome.
      EXPECT_GE(failures, 1);
    }
  }
}

} // namespace
