// The comparisons: the 21 C functions, the package's six compare overloads
// and its relational operators.  This file is built as C++17 and as C++20:
// the operators must resolve without ambiguity against C++20's rewritten
// candidates too.  So the operators' null-text and null-handle rows live here
// as well as in test_bad_input.cpp, the home of refused input: here they run
// in both languages.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;
using test_support::error_text;
using test_support::expect_constraint_error;
using test_support::held;
using test_support::letters;
using namespace std::string_literals;

constexpr size_t npos = VANTREL_CPP_NPOS;

int sign(int v) { return (v > 0) - (v < 0); }

// One relation in its three operand forms: the C functions, the package's
// operators (called unqualified, from outside their namespace) and
// std::string's own operators.
struct relation {
  const char *name;
  bool (*c_strings)(const vantrel_cpp_string *, const vantrel_cpp_string *);
  bool (*c_text_string)(const char *, const vantrel_cpp_string *);
  bool (*c_string_text)(const vantrel_cpp_string *, const char *);
  bool (*package_strings)(vcs::cpp_string, vcs::cpp_string);
  bool (*package_text_string)(const char *, vcs::cpp_string);
  bool (*package_string_text)(vcs::cpp_string, const char *);
  bool (*std_strings)(const std::string &, const std::string &);
  bool (*std_text_string)(const char *, const std::string &);
  bool (*std_string_text)(const std::string &, const char *);
};

// (clang-format would take the stringized name for a directive.)
// clang-format off
#define RELATION(name, op)                                                     \
  {#name, vantrel_cpp_##name##_strings, vantrel_cpp_##name##_text_string,      \
   vantrel_cpp_##name##_string_text,                                           \
   [](vcs::cpp_string a, vcs::cpp_string b) { return a op b; },                \
   [](const char *a, vcs::cpp_string b) { return a op b; },                    \
   [](vcs::cpp_string a, const char *b) { return a op b; },                    \
   [](const std::string &a, const std::string &b) { return a op b; },          \
   [](const char *a, const std::string &b) { return a op b; },                 \
   [](const std::string &a, const char *b) { return a op b; }}
// clang-format on

const relation relations[] = {
    RELATION(eq, ==), RELATION(lt, <),  RELATION(le, <=),
    RELATION(gt, >),  RELATION(ge, >=),
};
#undef RELATION

std::string printable(const std::string &bytes) {
  std::string out = "\"";
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"') {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + "\"";
}

// --- Whole strings --------------------------------------------------------

// Where only bytes can decide, only the sign is defined; where sizes decide,
// the value is the size difference, whichever standard library the library
// was built against.
enum class value { exact, sign_only };

TEST(Compare, WholeStrings) {
  const struct {
    std::string left;
    std::string right;
    int expected;
    value kind;
  } rows[] = {
      {"abc", "ab", 1, value::exact},
      {"ab", "abc", -1, value::exact},
      {"", "abcd", -4, value::exact},
      {"", "", 0, value::exact},
      {"abc", "abc", 0, value::exact},
      {"abc", "abd", -1, value::sign_only},
      {"b", "abc", 1, value::sign_only},
      // Bytes are unsigned: 233 orders after z, and 0x80 after 0x7F.
      {"\xE9", "z", 1, value::sign_only},
      {"\x80", "\x7F", 1, value::sign_only},
      // NUL characters count like any other byte.
      {"a\0b"s, "a\0c"s, -1, value::sign_only},
      {"a\0b"s, "a\0b"s, 0, value::exact},
      {"a\0"s, "a", 1, value::exact},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(printable(row.left) + " against " + printable(row.right));
    const held a(row.left);
    const held b(row.right);
    const int forward = vantrel_cpp_compare(a.c(), b.c());
    const int backward = vantrel_cpp_compare(b.c(), a.c());
    if (row.kind == value::exact) {
      EXPECT_EQ(forward, row.expected);
      EXPECT_EQ(backward, -row.expected);
    } else {
      EXPECT_EQ(sign(forward), row.expected);
      EXPECT_EQ(sign(backward), -row.expected);
    }
    EXPECT_EQ(sign(forward), sign(row.left.compare(row.right)));
    EXPECT_EQ(compare(a.get(), b.get()), forward);
    for (const relation &r : relations) {
      SCOPED_TRACE(r.name);
      const bool want = r.std_strings(row.left, row.right);
      EXPECT_EQ(r.c_strings(a.c(), b.c()), want);
      EXPECT_EQ(r.package_strings(a.get(), b.get()), want);
      EXPECT_EQ(r.c_strings(b.c(), a.c()), r.std_strings(row.right, row.left));
    }
    EXPECT_EQ(a.get() != b.get(), row.left != row.right);
  }
}

// Equality of strings of one size reads every character however it reads
// them (by words for short strings, by memcmp for longer): strings of 1 to
// 40 characters that differ in any one place are unequal, both ways round.
TEST(Compare, EqualityTellsOneDifferentCharacterAnywhere) {
  for (size_t n = 1; n <= 40; ++n) {
    const std::string text = letters(n);
    const held a(text);
    const held same(text);
    EXPECT_TRUE(vantrel_cpp_eq_strings(a.c(), same.c())) << n;
    for (size_t at = 0; at < n; ++at) {
      std::string other = text;
      other[at] = '\0';
      const held b(other);
      EXPECT_FALSE(vantrel_cpp_eq_strings(a.c(), b.c())) << n << " at " << at;
      EXPECT_FALSE(vantrel_cpp_eq_strings(b.c(), a.c())) << n << " at " << at;
      EXPECT_FALSE(a.get() == b.get()) << n << " at " << at;
    }
  }
}

// Order, like equality, reads every character however it reads them (by
// the first character, by words up to 16 characters, by memcmp beyond): a
// difference in any one place of 1 to 40 characters orders the strings as
// std::string does, with bytes as unsigned values (0x80 after 'z'), whether
// the sizes are the same or one string runs on past the difference.
TEST(Compare, OrderFollowsOneDifferentCharacterAnywhere) {
  for (size_t n = 1; n <= 40; ++n) {
    const std::string text = letters(n);
    const held a(text);
    for (size_t at = 0; at < n; ++at)
      for (char c : {'\0', '\x80', '\xFF'})
        for (const char *tail : {"", "z"}) {
          std::string other = text;
          other[at] = c;
          other += tail;
          const held b(other);
          SCOPED_TRACE(printable(other) + " against " + printable(text));
          const int want = sign(text.compare(other));
          EXPECT_EQ(sign(vantrel_cpp_compare(a.c(), b.c())), want);
          EXPECT_EQ(sign(vantrel_cpp_compare(b.c(), a.c())), -want);
          EXPECT_EQ(vantrel_cpp_lt_strings(a.c(), b.c()), want < 0);
        }
  }
}

// --- A string against a C text --------------------------------------------

TEST(Compare, StringAgainstText) {
  const struct {
    std::string s;
    std::string text; // used up to its first NUL
    int expected;     // from the string's side
    value kind;
  } rows[] = {
      {"abd", "abc", 1, value::sign_only},
      {"abc", "abd", -1, value::sign_only},
      {"abc", "abc", 0, value::exact},
      {"", "abcd", -4, value::exact},
      {"abcd", "", 4, value::exact},
      {"", "", 0, value::exact},
      {"ab", "abc", -1, value::exact},
      {"\xE9", "z", 1, value::sign_only},
      // The string's NUL counts; the text ends at its first.
      {"a\0"s, "a", 1, value::exact},
      {"ab", "ab\0cd"s, 0, value::exact},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(printable(row.s) + " against the text " +
                 printable(row.text.c_str()));
    const held h(row.s);
    const char *text = row.text.c_str();
    const int result = vantrel_cpp_compare_with_text(h.c(), text);
    if (row.kind == value::exact)
      EXPECT_EQ(result, row.expected);
    else
      EXPECT_EQ(sign(result), row.expected);
    EXPECT_EQ(sign(result), sign(row.s.compare(text)));
    EXPECT_EQ(compare(h.get(), text), result);
    for (const relation &r : relations) {
      SCOPED_TRACE(r.name);
      const bool text_first = r.std_text_string(text, row.s);
      const bool string_first = r.std_string_text(row.s, text);
      EXPECT_EQ(r.c_text_string(text, h.c()), text_first);
      EXPECT_EQ(r.c_string_text(h.c(), text), string_first);
      EXPECT_EQ(r.package_text_string(text, h.get()), text_first);
      EXPECT_EQ(r.package_string_text(h.get(), text), string_first);
    }
    EXPECT_EQ(text != h.get(), text != row.s);
    EXPECT_EQ(h.get() != text, row.s != text);
  }
}

// The text-first forms answer for the text's side, not the string's.
TEST(Compare, TextFirstFormsAreMirrored) {
  const held abd("abd");
  EXPECT_TRUE(vantrel_cpp_lt_text_string("abc", abd.c()));
  EXPECT_FALSE(vantrel_cpp_gt_text_string("abc", abd.c()));
  EXPECT_FALSE(vantrel_cpp_lt_string_text(abd.c(), "abc"));
  EXPECT_TRUE(vantrel_cpp_gt_string_text(abd.c(), "abc"));
  EXPECT_TRUE("abc" < abd.get());
  EXPECT_FALSE(abd.get() < "abc");
  const held abc("abc");
  EXPECT_TRUE("abd" > abc.get());
  EXPECT_FALSE("abd" <= abc.get());
}

// --- Positional forms -----------------------------------------------------

enum class form { with_substring, substrings, with_text, with_buffer };

struct positional {
  form kind;
  std::string s;
  size_t pos;
  size_t count;
  // The other string, the C text (up to its first NUL) or the buffer.
  std::string other;
  size_t other_pos;   // substrings only
  size_t other_count; // substrings: of other; buffer: the buffer count
};

const char *form_name(form f) {
  switch (f) {
  case form::with_substring:
    return "compare_with_substring";
  case form::substrings:
    return "compare_substrings";
  case form::with_text:
    return "compare_substring_with_text";
  case form::with_buffer:
    return "compare_substring_with_buffer";
  }
  return "?";
}

int call_c(const positional &p, const held &s, const held &other) {
  switch (p.kind) {
  case form::with_substring:
    return vantrel_cpp_compare_with_substring(s.c(), p.pos, p.count, other.c());
  case form::substrings:
    return vantrel_cpp_compare_substrings(s.c(), p.pos, p.count, other.c(),
                                          p.other_pos, p.other_count);
  case form::with_text:
    return vantrel_cpp_compare_substring_with_text(s.c(), p.pos, p.count,
                                                   p.other.c_str());
  case form::with_buffer:
    return vantrel_cpp_compare_substring_with_buffer(
        s.c(), p.pos, p.count, p.other.data(), p.other_count);
  }
  return 0;
}

int call_package(const positional &p, const held &s, const held &other) {
  switch (p.kind) {
  case form::with_substring:
    return compare(s.get(), p.pos, p.count, other.get());
  case form::substrings:
    return compare(s.get(), p.pos, p.count, other.get(), p.other_pos,
                   p.other_count);
  case form::with_text:
    return compare(s.get(), p.pos, p.count, p.other.c_str());
  case form::with_buffer:
    return compare(s.get(), p.pos, p.count, p.other.data(), p.other_count);
  }
  return 0;
}

int call_std(const positional &p) {
  switch (p.kind) {
  case form::with_substring:
    return p.s.compare(p.pos, p.count, p.other);
  case form::substrings:
    return p.s.compare(p.pos, p.count, p.other, p.other_pos, p.other_count);
  case form::with_text:
    return p.s.compare(p.pos, p.count, p.other.c_str());
  case form::with_buffer:
    return p.s.compare(p.pos, p.count, p.other.data(), p.other_count);
  }
  return 0;
}

TEST(Compare, PositionalForms) {
  const struct {
    positional args;
    int expected;
    value kind;
  } rows[] = {
      {{form::with_substring, "hello", 1, 3, "ell", 0, 0}, 0, value::exact},
      {{form::with_substring, "hello", 1, npos, "ello", 0, 0}, 0, value::exact},
      {{form::with_substring, "hello", 5, npos, "", 0, 0}, 0, value::exact},
      {{form::with_substring, "hello", 5, 2, "a", 0, 0}, -1, value::exact},
      {{form::with_substring, "hello", 0, npos, "he", 0, 0}, 3, value::exact},
      {{form::with_substring, "hello", 0, 2, "hex", 0, 0}, -1, value::exact},
      {{form::with_substring, "hello", 1, 2, "ea", 0, 0}, 1, value::sign_only},
      {{form::substrings, "hello", 1, 3, "yellow", 1, 3}, 0, value::exact},
      {{form::substrings, "hello", 1, npos, "yellow", 1, 4}, 0, value::exact},
      {{form::substrings, "hello", 0, npos, "yellow", 1, npos},
       1,
       value::sign_only},
      {{form::substrings, "hello", 1, 3, "yellow", 1, npos}, -2, value::exact},
      {{form::substrings, "abc", 3, npos, "abc", 3, npos}, 0, value::exact},
      {{form::substrings, "a\0b"s, 0, 3, "xa\0c"s, 1, 3}, -1, value::sign_only},
      {{form::with_text, "abc", 0, 2, "ab", 0, 0}, 0, value::exact},
      {{form::with_text, "abc", 0, npos, "ab\0x"s, 0, 0}, 1, value::exact},
      {{form::with_text, "abc", 3, npos, "", 0, 0}, 0, value::exact},
      {{form::with_text, "abc", 1, 1, "c", 0, 0}, -1, value::sign_only},
      {{form::with_buffer, "abc", 0, npos, "abc\0"s, 0, 4}, -1, value::exact},
      {{form::with_buffer, "abc", 0, npos, "abc\0"s, 0, 3}, 0, value::exact},
      {{form::with_buffer, "abc", 3, npos, "", 0, 0}, 0, value::exact},
      {{form::with_buffer, "a\0c"s, 0, npos, "a\0b"s, 0, 3},
       1,
       value::sign_only},
      {{form::with_buffer, "\xE9"s, 0, npos, "z", 0, 1}, 1, value::sign_only},
  };
  for (const auto &row : rows) {
    const positional &p = row.args;
    SCOPED_TRACE(std::string(form_name(p.kind)) + " on " + printable(p.s) +
                 " at " + std::to_string(p.pos) + " against " +
                 printable(p.other));
    const held s(p.s);
    const held other(p.other);
    const int result = call_c(p, s, other);
    if (row.kind == value::exact)
      EXPECT_EQ(result, row.expected);
    else
      EXPECT_EQ(sign(result), row.expected);
    EXPECT_EQ(sign(result), sign(call_std(p)));
    EXPECT_EQ(call_package(p, s, other), result);
  }
}

// A position past the size it indexes raises std::out_of_range with the
// standard library's own text, the string's position tested first.
TEST(Compare, PositionalFormsRefusePositionsPastTheEnd) {
  const positional rows[] = {
      {form::with_substring, "hello", 6, npos, "", 0, 0},
      {form::with_substring, "abc", 4, 0, "abc", 0, 0},
      {form::substrings, "hello", 1, 3, "yellow", 7, 3},
      {form::substrings, "hello", 6, 3, "yellow", 1, 3},
      {form::substrings, "hello", 6, 3, "yellow", 7, 3},
      {form::substrings, "abc", 4, npos, "abc", 0, npos},
      {form::substrings, "abc", 3, npos, "abc", 4, npos},
      {form::with_text, "abc", 4, npos, "ab", 0, 0},
      {form::with_text, "abc", npos, 0, "", 0, 0},
      {form::with_buffer, "abc", 4, npos, "abc", 0, 3},
      {form::with_buffer, "", 1, 0, "", 0, 0},
  };
  for (const positional &p : rows) {
    SCOPED_TRACE(std::string(form_name(p.kind)) + " on " + printable(p.s) +
                 " at " + std::to_string(p.pos) + ", other at " +
                 std::to_string(p.other_pos));
    const std::string standard =
        error_text<std::out_of_range>([&] { call_std(p); });
    ASSERT_NE(standard, "<no exception>");
    const held s(p.s);
    const held other(p.other);
    EXPECT_EQ(error_text<std::out_of_range>([&] { call_c(p, s, other); }),
              standard);
    EXPECT_EQ(error_text<std::out_of_range>([&] { call_package(p, s, other); }),
              standard);
    EXPECT_EQ(s.content(), p.s);
    EXPECT_EQ(other.content(), p.other);
  }
}

// --- Null texts and buffers -----------------------------------------------

// A null C text, or a null buffer with a count above 0, raises
// std::invalid_argument naming the C function; the package passes the text
// on, so the error is the same through it.
TEST(Compare, NullTextAndNullBuffer) {
  const held h("abc");
  const vcs::cpp_string s = h.get();
  const char *const null_text = nullptr;
  const struct {
    const char *function;
    std::function<void()> call;
  } rows[] = {
      {"vantrel_cpp_compare_with_text",
       [&] { vantrel_cpp_compare_with_text(h.c(), null_text); }},
      {"vantrel_cpp_compare_with_text", [&] { compare(s, null_text); }},
      {"vantrel_cpp_compare_substring_with_text",
       [&] {
         vantrel_cpp_compare_substring_with_text(h.c(), 0, npos, null_text);
       }},
      {"vantrel_cpp_compare_substring_with_text",
       [&] { compare(s, 0, npos, null_text); }},
      {"vantrel_cpp_eq_text_string",
       [&] { vantrel_cpp_eq_text_string(null_text, h.c()); }},
      {"vantrel_cpp_eq_string_text",
       [&] { vantrel_cpp_eq_string_text(h.c(), null_text); }},
      {"vantrel_cpp_lt_text_string",
       [&] { vantrel_cpp_lt_text_string(null_text, h.c()); }},
      {"vantrel_cpp_lt_string_text",
       [&] { vantrel_cpp_lt_string_text(h.c(), null_text); }},
      {"vantrel_cpp_le_text_string",
       [&] { vantrel_cpp_le_text_string(null_text, h.c()); }},
      {"vantrel_cpp_le_string_text",
       [&] { vantrel_cpp_le_string_text(h.c(), null_text); }},
      {"vantrel_cpp_gt_text_string",
       [&] { vantrel_cpp_gt_text_string(null_text, h.c()); }},
      {"vantrel_cpp_gt_string_text",
       [&] { vantrel_cpp_gt_string_text(h.c(), null_text); }},
      {"vantrel_cpp_ge_text_string",
       [&] { vantrel_cpp_ge_text_string(null_text, h.c()); }},
      {"vantrel_cpp_ge_string_text",
       [&] { vantrel_cpp_ge_string_text(h.c(), null_text); }},
      {"vantrel_cpp_eq_text_string", [&] { (void)(null_text == s); }},
      {"vantrel_cpp_eq_string_text", [&] { (void)(s == null_text); }},
      {"vantrel_cpp_eq_string_text", [&] { (void)(s != null_text); }},
      {"vantrel_cpp_lt_text_string", [&] { (void)(null_text < s); }},
      {"vantrel_cpp_lt_string_text", [&] { (void)(s < null_text); }},
      {"vantrel_cpp_le_text_string", [&] { (void)(null_text <= s); }},
      {"vantrel_cpp_le_string_text", [&] { (void)(s <= null_text); }},
      {"vantrel_cpp_gt_text_string", [&] { (void)(null_text > s); }},
      {"vantrel_cpp_gt_string_text", [&] { (void)(s > null_text); }},
      {"vantrel_cpp_ge_text_string", [&] { (void)(null_text >= s); }},
      {"vantrel_cpp_ge_string_text", [&] { (void)(s >= null_text); }},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.function);
    EXPECT_EQ(error_text<std::invalid_argument>(row.call),
              std::string(row.function) + ": the C text is null");
  }
  const std::string buffer_error = "vantrel_cpp_compare_substring_with_buffer: "
                                   "the buffer is null but its count is not 0";
  EXPECT_EQ(error_text<std::invalid_argument>([&] {
              vantrel_cpp_compare_substring_with_buffer(h.c(), 0, npos, nullptr,
                                                        1);
            }),
            buffer_error);
  EXPECT_EQ(error_text<std::invalid_argument>(
                [&] { compare(s, 0, npos, nullptr, 3); }),
            buffer_error);
  // A null buffer of count 0 is the empty buffer.
  EXPECT_EQ(
      vantrel_cpp_compare_substring_with_buffer(h.c(), 0, npos, nullptr, 0), 3);
  EXPECT_EQ(
      vantrel_cpp_compare_substring_with_buffer(h.c(), 3, npos, nullptr, 0), 0);
  EXPECT_EQ(compare(s, 1, npos, nullptr, 0), 2);
  EXPECT_EQ(h.content(), "abc");
}

// --- The package's handle check -------------------------------------------

// A null handle raises constraint_error before anything is compared or read:
// before a null text, and before a position is checked.
TEST(Compare, PackageRefusesNullHandles) {
  const held h("abc");
  const vcs::cpp_string s = h.get();
  const vcs::cpp_string null;
  const char *const null_text = nullptr;
  const std::function<void()> calls[] = {
      [&] { compare(null, s); },
      [&] { compare(s, null); },
      [&] { compare(null, null); },
      [&] { compare(null, 0, npos, s); },
      [&] { compare(s, 0, npos, null); },
      [&] { compare(null, 99, npos, s); },
      [&] { compare(s, 99, npos, null); },
      [&] { compare(null, 0, npos, s, 0, npos); },
      [&] { compare(s, 0, npos, null, 0, npos); },
      [&] { compare(s, 99, npos, null, 99, npos); },
      [&] { compare(null, "abc"); },
      [&] { compare(null, null_text); },
      [&] { compare(null, 0, npos, "abc"); },
      [&] { compare(null, 99, npos, null_text); },
      [&] { compare(null, 0, npos, "abc", 3); },
      [&] { compare(null, 99, npos, nullptr, 3); },
      [&] { (void)(null != s); },
      [&] { (void)(s != null); },
      [&] { (void)("abc" != null); },
      [&] { (void)(null != "abc"); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE("call " + std::to_string(i));
    expect_constraint_error(calls[i]);
  }
  for (const relation &r : relations) {
    SCOPED_TRACE(r.name);
    expect_constraint_error([&] { r.package_strings(null, s); });
    expect_constraint_error([&] { r.package_strings(s, null); });
    expect_constraint_error([&] { r.package_strings(null, null); });
    expect_constraint_error([&] { r.package_text_string("abc", null); });
    expect_constraint_error([&] { r.package_text_string(null_text, null); });
    expect_constraint_error([&] { r.package_string_text(null, "abc"); });
    expect_constraint_error([&] { r.package_string_text(null, null_text); });
  }
  EXPECT_EQ(h.content(), "abc");
}

// --- Handles and contents -------------------------------------------------

// The same handle on both sides compares equal to itself, and so do two
// handles to separate strings of equal content: contents are compared, never
// handle values.
TEST(Compare, SameHandleAndEqualContents) {
  const held a("a\0bc"s);
  const held b("a\0bc"s);
  const struct {
    const char *name;
    const held &right;
  } rows[] = {{"the same handle", a}, {"an equal string", b}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const vcs::cpp_string x = a.get();
    const vcs::cpp_string y = row.right.get();
    EXPECT_EQ(vantrel_cpp_compare(a.c(), row.right.c()), 0);
    EXPECT_EQ(
        vantrel_cpp_compare_substrings(a.c(), 1, npos, row.right.c(), 1, npos),
        0);
    EXPECT_EQ(vantrel_cpp_compare_with_substring(a.c(), 0, npos, row.right.c()),
              0);
    EXPECT_EQ(compare(x, y), 0);
    EXPECT_EQ(compare(x, 0, npos, y), 0);
    EXPECT_EQ(compare(x, 0, 4, y, 0, 4), 0);
    EXPECT_LT(compare(x, 1, npos, y), 0); // "\0bc" against "a\0bc"
    for (const relation &r : relations) {
      SCOPED_TRACE(r.name);
      const bool want = r.std_strings("x", "x");
      EXPECT_EQ(r.c_strings(a.c(), row.right.c()), want);
      EXPECT_EQ(r.package_strings(x, y), want);
    }
    EXPECT_FALSE(x != y);
  }
}

// Comparisons read only: no allocation, no change to a handle or a string.
TEST(Compare, ChangesAndAllocatesNothing) {
  const held a("abc");
  const held b("abd");
  const vcs::cpp_string x = a.get();
  const vcs::cpp_string y = b.get();
  const long allocations = alloc_fixture::count([&] {
    vantrel_cpp_compare(a.c(), b.c());
    vantrel_cpp_compare_with_substring(a.c(), 1, 2, b.c());
    vantrel_cpp_compare_substrings(a.c(), 0, 2, b.c(), 0, 2);
    vantrel_cpp_compare_with_text(a.c(), "abc");
    vantrel_cpp_compare_substring_with_text(a.c(), 0, npos, "ab");
    vantrel_cpp_compare_substring_with_buffer(a.c(), 0, npos, "ab\0", 3);
    for (const relation &r : relations) {
      r.c_strings(a.c(), b.c());
      r.c_text_string("abc", a.c());
      r.c_string_text(a.c(), "abc");
      r.package_strings(x, y);
      r.package_text_string("abc", x);
      r.package_string_text(x, "abc");
    }
    compare(x, y);
    compare(x, 0, npos, y);
    compare(x, 0, npos, y, 1, 1);
    compare(x, "ab");
    compare(x, 1, 1, "b");
    compare(x, 1, 1, "b", 1);
    (void)(x != y);
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(a.get().ptr, x.ptr);
  EXPECT_EQ(a.content(), "abc");
  EXPECT_EQ(b.content(), "abd");
}

// Written outside the package's namespace with no using-directive: every
// operator and compare is found by argument-dependent lookup, and none is
// ambiguous, in C++17 and in C++20 alike (where != and the reversed operand
// orders are also rewritten candidates).
TEST(Compare, OperatorsResolveByArgumentDependentLookup) {
  const held a("abc");
  const held b("abd");
  const vcs::cpp_string x = a.get();
  const vcs::cpp_string y = b.get();
  static_assert(std::is_same_v<decltype(x == y), bool>);
  static_assert(std::is_same_v<decltype("abc" == x), bool>);
  static_assert(std::is_same_v<decltype(x != "abc"), bool>);
  static_assert(std::is_same_v<decltype(compare(x, "abc")), int>);
  EXPECT_TRUE(x == x);
  EXPECT_TRUE(x != y);
  EXPECT_TRUE(x < y);
  EXPECT_TRUE(x <= y);
  EXPECT_TRUE(y > x);
  EXPECT_TRUE(y >= x);
  EXPECT_TRUE("abc" == x);
  EXPECT_TRUE(x == "abc");
  EXPECT_TRUE("abc" != y);
  EXPECT_TRUE(y != "abc");
  EXPECT_TRUE("abc" < y);
  EXPECT_TRUE(y > "abc");
  EXPECT_TRUE("abd" <= y);
  EXPECT_TRUE(y >= "abd");
  EXPECT_FALSE("abd" < y);
  EXPECT_FALSE(x > "abc");
  EXPECT_LT(compare(x, y), 0);
  EXPECT_EQ(compare(x, "abc"), 0);
#if __cplusplus >= 202002L
  // C++20 rewrites != as the negation of ==; the package declares no != of
  // its own there, so these are the rewritten forms.
  EXPECT_FALSE(x != x);
  EXPECT_FALSE("abc" != x);
  EXPECT_FALSE(x != "abc");
#else
  // C++17 uses the package's inline != overloads.
  EXPECT_FALSE(vcs::operator!=(x, x));
  EXPECT_FALSE(vcs::operator!=("abc", x));
  EXPECT_FALSE(vcs::operator!=(x, "abc"));
#endif
}

} // namespace
