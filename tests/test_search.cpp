// The searches: the 24 C functions and the package's 24 overloads, checked
// against std::string's own members for the same arguments and against the
// values the contract gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "alloc_fixture.h"
#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;
using test_support::error_text;
using test_support::expect_constraint_error;
using test_support::held;
using namespace std::string_literals;

constexpr size_t npos = VANTREL_CPP_NPOS;

// One search in all its forms: the four C functions, the package's four
// overloads and std::string's member in the same four forms.
struct search_family {
  const char *name;
  size_t (*c_string)(const vantrel_cpp_string *, const vantrel_cpp_string *,
                     size_t);
  size_t (*c_text)(const vantrel_cpp_string *, const char *, size_t);
  size_t (*c_buffer)(const vantrel_cpp_string *, const char *, size_t, size_t);
  size_t (*c_char)(const vantrel_cpp_string *, char, size_t);
  size_t (*package_string)(vcs::cpp_string, vcs::cpp_string, size_t);
  size_t (*package_text)(vcs::cpp_string, const char *, size_t);
  size_t (*package_buffer)(vcs::cpp_string, const char *, size_t, size_t);
  size_t (*package_char)(vcs::cpp_string, char, size_t);
  size_t (*std_string)(const std::string &, const std::string &, size_t);
  size_t (*std_text)(const std::string &, const char *, size_t);
  size_t (*std_buffer)(const std::string &, const char *, size_t, size_t);
  size_t (*std_char)(const std::string &, char, size_t);
};

// The package's overloads are told apart by the function pointer type.
// (clang-format would take the stringized name for a directive.)
// clang-format off
#define SEARCH_FAMILY(name, member)                                            \
  {#name, vantrel_cpp_##name##_string, vantrel_cpp_##name##_text,              \
   vantrel_cpp_##name##_buffer, vantrel_cpp_##name##_char,                     \
   static_cast<size_t (*)(vcs::cpp_string, vcs::cpp_string, size_t)>(         \
       vcs::name),                                                             \
   static_cast<size_t (*)(vcs::cpp_string, const char *, size_t)>(vcs::name),  \
   static_cast<size_t (*)(vcs::cpp_string, const char *, size_t, size_t)>(     \
       vcs::name),                                                             \
   static_cast<size_t (*)(vcs::cpp_string, char, size_t)>(vcs::name),          \
   [](const std::string &s, const std::string &p, size_t pos) {                \
     return s.member(p, pos);                                                  \
   },                                                                          \
   [](const std::string &s, const char *p, size_t pos) {                       \
     return s.member(p, pos);                                                  \
   },                                                                          \
   [](const std::string &s, const char *p, size_t pos, size_t n) {             \
     return s.member(p, pos, n);                                               \
   },                                                                          \
   [](const std::string &s, char c, size_t pos) { return s.member(c, pos); }}
// clang-format on

const search_family families[] = {
    SEARCH_FAMILY(find, find),
    SEARCH_FAMILY(reverse_find, rfind),
    SEARCH_FAMILY(find_first_of, find_first_of),
    SEARCH_FAMILY(find_first_not_of, find_first_not_of),
    SEARCH_FAMILY(find_last_of, find_last_of),
    SEARCH_FAMILY(find_last_not_of, find_last_not_of),
};
#undef SEARCH_FAMILY

const search_family &family(const std::string &name) {
  for (const search_family &f : families)
    if (name == f.name)
      return f;
  throw std::logic_error("no search named " + name);
}

// The searched strings: repeats, embedded NUL characters, bytes above 127,
// and the empty string.
const std::string haystacks[] = {
    "abcabc"s, "hello"s, "a\0b\0ab"s, "caf\xE9 \xE9t\xE9"s, ""s,
};

const std::string patterns[] = {
    ""s,      "a"s,      "b"s,       "c"s,         "l"s,     "bc"s,
    "ab"s,    "cx"s,     "abc"s,     "lo"s,        "hello"s, "xyz"s,
    "\0"s,    "a\0"s,    "\0b"s,     "a\0b"s,      "\0\0"s,  "\xE9"s,
    "\xE9t"s, "abcabc"s, "abcabcx"s, "\xE9 \xE9"s,
};

// Every start position that matters for s: each index, the end, one past it,
// and the huge ones that backward searches clamp to the end.
std::vector<size_t> positions(const std::string &s) {
  std::vector<size_t> result;
  for (size_t pos = 0; pos <= s.size() + 1; ++pos)
    result.push_back(pos);
  result.insert(result.end(), {s.size() + 100, npos - 1, npos});
  return result;
}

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

std::string position_name(size_t pos) {
  return pos == npos ? "npos" : std::to_string(pos);
}

// Every form of every search, on every fixture string, pattern and start
// position, gives what std::string's member gives for the same arguments.
TEST(Search, EveryFormAgreesWithTheStandardMember) {
  for (const std::string &s : haystacks) {
    const held h(s);
    for (const std::string &p : patterns) {
      const held other(p);
      for (size_t pos : positions(s)) {
        for (const search_family &f : families) {
          SCOPED_TRACE(std::string(f.name) + " in " + printable(s) + " for " +
                       printable(p) + " from " + position_name(pos));
          const size_t whole = f.std_string(s, p, pos);
          const size_t text = f.std_text(s, p.c_str(), pos);
          EXPECT_EQ(f.c_string(h.c(), other.c(), pos), whole);
          EXPECT_EQ(f.c_buffer(h.c(), p.data(), pos, p.size()), whole);
          EXPECT_EQ(f.c_text(h.c(), p.c_str(), pos), text);
          EXPECT_EQ(f.package_string(h.get(), other.get(), pos), whole);
          EXPECT_EQ(f.package_buffer(h.get(), p.data(), pos, p.size()), whole);
          EXPECT_EQ(f.package_text(h.get(), p.c_str(), pos), text);
          if (p.size() == 1) {
            const size_t one = f.std_char(s, p[0], pos);
            EXPECT_EQ(f.c_char(h.c(), p[0], pos), one);
            EXPECT_EQ(f.package_char(h.get(), p[0], pos), one);
          }
        }
      }
    }
  }
}

// The values the contract gives, for patterns without NUL characters: the
// string, text and buffer forms agree, and so does the char form for a
// pattern of one character.
TEST(Search, GivesTheDocumentedPositions) {
  const struct {
    const char *search;
    std::string s;
    std::string pattern;
    size_t pos;
    size_t expected;
  } rows[] = {
      {"find", "abcabc", "bc", 0, 1},
      {"find", "abcabc", "bc", 2, 4},
      {"find", "abcabc", "bc", 5, npos},
      {"reverse_find", "abcabc", "bc", npos, 4},
      {"reverse_find", "abcabc", "bc", 3, 1},
      {"reverse_find", "abcabc", "bc", 0, npos},
      {"find", "abcabc", "", 6, 6},
      {"find", "abcabc", "", 7, npos},
      {"reverse_find", "abcabc", "", npos, 6},
      {"reverse_find", "abcabc", "", 2, 2},
      {"find_first_of", "abcabc", "cx", 0, 2},
      {"find_first_of", "abcabc", "", 0, npos},
      {"find_first_of", "abcabc", "", 3, npos},
      {"find_first_of", "abcabc", "", 6, npos},
      {"find_first_not_of", "abcabc", "ab", 0, 2},
      {"find_first_not_of", "abcabc", "", 3, 3},
      {"find_first_not_of", "abcabc", "", 6, npos},
      {"find_last_of", "abcabc", "ab", npos, 4},
      {"find_last_of", "abcabc", "ab", 3, 3},
      {"find_last_of", "abcabc", "c", 1, npos},
      {"find_last_not_of", "abcabc", "c", npos, 4},
      {"find_last_not_of", "abcabc", "", npos, 5},
      // Bytes above 127 are matched by value.
      {"find", "caf\xE9", "\xE9", 0, 3},
      {"reverse_find", "\xE9x\xE9y", "\xE9", 1, 0},
      {"find_first_of", "caf\xE9 \xE9", "z\xE9", 4, 5},
      {"find_first_not_of", "\xE9\xE9x", "\xE9", 0, 2},
      {"find_last_of", "\xE9x\xE9y", "\xE9", npos, 2},
      {"find_last_not_of", "x\xE9\xE9", "\xE9", npos, 0},
      // On the empty string only the empty pattern is found, at 0.
      {"find", "", "", 0, 0},
      {"find", "", "", 1, npos},
      {"reverse_find", "", "", npos, 0},
      {"reverse_find", "", "", 3, 0},
      {"find", "", "a", 0, npos},
      {"reverse_find", "", "a", npos, npos},
      {"find_first_of", "", "a", 0, npos},
      {"find_first_not_of", "", "", 0, npos},
      {"find_last_of", "", "a", npos, npos},
      {"find_last_not_of", "", "", npos, npos},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string(row.search) + " in " + printable(row.s) + " for " +
                 printable(row.pattern) + " from " + position_name(row.pos));
    const search_family &f = family(row.search);
    const held h(row.s);
    const held other(row.pattern);
    const std::string &p = row.pattern;
    EXPECT_EQ(f.std_string(row.s, p, row.pos), row.expected);
    EXPECT_EQ(f.c_text(h.c(), p.c_str(), row.pos), row.expected);
    EXPECT_EQ(f.c_buffer(h.c(), p.data(), row.pos, p.size()), row.expected);
    EXPECT_EQ(f.c_string(h.c(), other.c(), row.pos), row.expected);
    EXPECT_EQ(f.package_text(h.get(), p.c_str(), row.pos), row.expected);
    EXPECT_EQ(f.package_buffer(h.get(), p.data(), row.pos, p.size()),
              row.expected);
    EXPECT_EQ(f.package_string(h.get(), other.get(), row.pos), row.expected);
    if (p.size() == 1) {
      EXPECT_EQ(f.c_char(h.c(), p[0], row.pos), row.expected);
      EXPECT_EQ(f.package_char(h.get(), p[0], row.pos), row.expected);
    }
  }
}

// A C text ends at its first NUL; a buffer and another string carry theirs.
TEST(Search, TextStopsAtItsNulWhileBufferAndStringIncludeIt) {
  const struct {
    const char *search;
    std::string s;
    std::string bytes;
    size_t pos;
    size_t text_expected;  // for bytes up to the first NUL
    size_t whole_expected; // for all of bytes
  } rows[] = {
      {"find", "ab a\0b"s, "a\0b"s, 0, 0, 3},
      {"find", "ab a\0"s, "a\0"s, 0, 0, 3},
      {"reverse_find", "a\0b a"s, "a\0b"s, npos, 4, 0},
      {"find_first_of", "xy\0z"s, "\0z"s, 0, npos, 2},
      {"find_first_of", "a\0b"s, "b\0"s, 0, 2, 1},
      {"find_first_not_of", "\0\0x"s, "\0"s, 0, 0, 2},
      {"find_last_of", "a\0bb"s, "\0x"s, npos, npos, 1},
      {"find_last_not_of", "ab\0\0"s, "\0a"s, npos, 3, 1},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(std::string(row.search) + " in " + printable(row.s) + " for " +
                 printable(row.bytes));
    const search_family &f = family(row.search);
    const held h(row.s);
    const held other(row.bytes);
    const std::string &b = row.bytes;
    EXPECT_EQ(f.std_text(row.s, b.c_str(), row.pos), row.text_expected);
    EXPECT_EQ(f.std_string(row.s, b, row.pos), row.whole_expected);
    EXPECT_EQ(f.c_text(h.c(), b.c_str(), row.pos), row.text_expected);
    EXPECT_EQ(f.package_text(h.get(), b.c_str(), row.pos), row.text_expected);
    EXPECT_EQ(f.c_buffer(h.c(), b.data(), row.pos, b.size()),
              row.whole_expected);
    EXPECT_EQ(f.package_buffer(h.get(), b.data(), row.pos, b.size()),
              row.whole_expected);
    EXPECT_EQ(f.c_string(h.c(), other.c(), row.pos), row.whole_expected);
    EXPECT_EQ(f.package_string(h.get(), other.get(), row.pos),
              row.whole_expected);
  }
}

// Both handle arguments may refer to the same string.
TEST(Search, HandleSearchedForItself) {
  for (const std::string &s : {"abcabc"s, "a\0b"s, "\xE9x"s, ""s}) {
    const held h(s);
    SCOPED_TRACE(printable(s));
    EXPECT_EQ(vantrel_cpp_find_string(h.c(), h.c(), 0), 0u);
    EXPECT_EQ(vantrel_cpp_reverse_find_string(h.c(), h.c(), npos), 0u);
    EXPECT_EQ(vcs::find(h.get(), h.get(), 0), 0u);
    EXPECT_EQ(vcs::reverse_find(h.get(), h.get(), npos), 0u);
    for (const search_family &f : families) {
      for (size_t pos : positions(s)) {
        SCOPED_TRACE(std::string(f.name) + " from " + position_name(pos));
        EXPECT_EQ(f.c_string(h.c(), h.c(), pos), f.std_string(s, s, pos));
        EXPECT_EQ(f.package_string(h.get(), h.get(), pos),
                  f.std_string(s, s, pos));
      }
    }
    EXPECT_EQ(h.content(), s);
  }
}

// A set of one character is that character: find_first_of and find_last_of
// in the char form are find and reverse_find, for every byte and position.
TEST(Search, CharSetOfOneIsTheCharacterItself) {
  const std::string s = "abc\0\xE9"
                        "abc\0\xE9\x7F\x80\xFF\x01 "s;
  const held h(s);
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    for (size_t pos : positions(s)) {
      SCOPED_TRACE("byte " + std::to_string(b) + " from " + position_name(pos));
      const size_t forward = vantrel_cpp_find_char(h.c(), c, pos);
      const size_t backward = vantrel_cpp_reverse_find_char(h.c(), c, pos);
      EXPECT_EQ(forward, s.find(c, pos));
      EXPECT_EQ(backward, s.rfind(c, pos));
      EXPECT_EQ(vantrel_cpp_find_first_of_char(h.c(), c, pos), forward);
      EXPECT_EQ(vantrel_cpp_find_last_of_char(h.c(), c, pos), backward);
      EXPECT_EQ(vcs::find_first_of(h.get(), c, pos), forward);
      EXPECT_EQ(vcs::find_last_of(h.get(), c, pos), backward);
    }
  }
}

// A search changes neither the handle nor the string, and allocates nothing.
TEST(Search, ChangesAndAllocatesNothing) {
  const std::string s = "abc\0abc"s;
  const held h(s);
  const held other("bc"s);
  const vcs::cpp_string before = h.get();
  for (const search_family &f : families) {
    SCOPED_TRACE(f.name);
    const long allocations = alloc_fixture::count([&] {
      f.c_string(h.c(), other.c(), 1);
      f.c_text(h.c(), "bc", 1);
      f.c_buffer(h.c(), "c\0", 1, 2);
      f.c_char(h.c(), 'c', 1);
      f.package_string(h.get(), other.get(), 1);
      f.package_text(h.get(), "bc", 1);
      f.package_buffer(h.get(), "c\0", 1, 2);
      f.package_char(h.get(), 'c', 1);
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(h.get().ptr, before.ptr);
    EXPECT_EQ(h.content(), s);
    EXPECT_EQ(other.content(), "bc");
  }
}

// A null C text, or a null buffer with characters to read, raises
// std::invalid_argument naming the C function; a null buffer of count 0 is the
// empty pattern or set.  The package passes the text on, so the error is the
// same through it.
TEST(Search, NullTextAndNullBuffer) {
  const std::string s = "abcabc";
  const held h(s);
  for (const search_family &f : families) {
    SCOPED_TRACE(f.name);
    const std::string text_error =
        "vantrel_cpp_"s + f.name + "_text: the C text is null";
    const std::string buffer_error =
        "vantrel_cpp_"s + f.name +
        "_buffer: the buffer is null but its count is not 0";
    EXPECT_EQ(
        error_text<std::invalid_argument>([&] { f.c_text(h.c(), nullptr, 0); }),
        text_error);
    EXPECT_EQ(error_text<std::invalid_argument>(
                  [&] { f.package_text(h.get(), nullptr, 0); }),
              text_error);
    EXPECT_EQ(error_text<std::invalid_argument>(
                  [&] { f.c_buffer(h.c(), nullptr, 0, 1); }),
              buffer_error);
    EXPECT_EQ(error_text<std::invalid_argument>(
                  [&] { f.package_buffer(h.get(), nullptr, npos, 3); }),
              buffer_error);
    for (size_t pos : positions(s)) {
      SCOPED_TRACE("from " + position_name(pos));
      EXPECT_EQ(f.c_buffer(h.c(), nullptr, pos, 0),
                f.std_buffer(s, "", pos, 0));
      EXPECT_EQ(f.package_buffer(h.get(), nullptr, pos, 0),
                f.std_buffer(s, "", pos, 0));
    }
    EXPECT_EQ(h.content(), s);
  }
}

// Every overload refuses a null handle before it reads anything else, the
// searched string's handle first.
TEST(Search, PackageRefusesNullHandles) {
  const held h("abc");
  const vcs::cpp_string null;
  for (const search_family &f : families) {
    SCOPED_TRACE(f.name);
    expect_constraint_error([&] { f.package_string(null, h.get(), 0); });
    expect_constraint_error([&] { f.package_string(h.get(), null, 0); });
    expect_constraint_error([&] { f.package_string(null, null, 0); });
    expect_constraint_error([&] { f.package_text(null, "a", 0); });
    expect_constraint_error([&] { f.package_text(null, nullptr, 0); });
    expect_constraint_error([&] { f.package_buffer(null, "a", 0, 1); });
    expect_constraint_error([&] { f.package_buffer(null, nullptr, 0, 1); });
    expect_constraint_error([&] { f.package_char(null, 'a', npos); });
  }
  EXPECT_EQ(h.content(), "abc");
}

// The default start positions: forwards from 0, backwards from the end.
TEST(Search, PackageDefaultPositions) {
  const held h("abcabc");
  const held bc("bc");
  EXPECT_EQ(vcs::find(h.get(), bc.get()), 1u);
  EXPECT_EQ(vcs::find(h.get(), "bc"), 1u);
  EXPECT_EQ(vcs::find(h.get(), 'c'), 2u);
  EXPECT_EQ(vcs::reverse_find(h.get(), bc.get()), 4u);
  EXPECT_EQ(vcs::reverse_find(h.get(), "bc"), 4u);
  EXPECT_EQ(vcs::reverse_find(h.get(), 'a'), 3u);
  EXPECT_EQ(vcs::find_first_of(h.get(), "cx"), 2u);
  EXPECT_EQ(vcs::find_first_not_of(h.get(), "ab"), 2u);
  EXPECT_EQ(vcs::find_last_of(h.get(), "ab"), 4u);
  EXPECT_EQ(vcs::find_last_not_of(h.get(), 'c'), 4u);
}

// --- Differential check of the set searches -------------------------------
// The library may test set membership its own way (a bit table, special
// cases for small sets); whatever it does must be exactly std::string's
// answer for every byte value, set and start position.

// A deterministic generator, so a failure names a case that can be replayed.
class generator {
public:
  unsigned next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<unsigned>(state_ >> 32);
  }
  char byte() { return static_cast<char>(next() & 0xFF); }
  size_t below(size_t n) { return next() % n; }

private:
  uint64_t state_ = 0x9E3779B97F4A7C15u;
};

// Sets of 0 to 32 characters, several of each size: some hold NUL, some only
// bytes above 127, some repeat their own characters.
std::vector<std::string> sets(generator &random) {
  std::vector<std::string> result;
  for (size_t size = 0; size <= 32; ++size) {
    for (int kind = 0; kind < 4; ++kind) {
      std::string set;
      for (size_t i = 0; i < size; ++i) {
        char c = random.byte();
        if (kind == 1)
          c = static_cast<char>(c | 0x80);
        if (kind == 2 && i > 0 && random.below(2) == 0)
          c = set[random.below(i)];
        set += c;
      }
      if (kind == 0 && size > 0)
        set[random.below(size)] = '\0';
      result.push_back(set);
    }
  }
  return result;
}

// Every byte value once, shuffled, then some of them again.
std::string every_byte(generator &random) {
  std::string s;
  for (int b = 0; b < 256; ++b)
    s += static_cast<char>(b);
  for (size_t i = s.size() - 1; i > 0; --i)
    std::swap(s[i], s[random.below(i + 1)]);
  for (int i = 0; i < 64; ++i)
    s += s[random.below(256)];
  return s;
}

// The set's own characters with one outsider among them, so that the _not_of
// searches must scan across members to find it.
std::string members_around_outsider(const std::string &set) {
  std::string outsider;
  for (int b = 0; b < 256 && outsider.empty(); ++b)
    if (set.find(static_cast<char>(b)) == std::string::npos)
      outsider = std::string(1, static_cast<char>(b));
  return set + set + set + outsider + set;
}

TEST(Search, DifferentialAgainstTheStandardMembers) {
  generator random;
  const std::vector<std::string> all_sets = sets(random);
  const std::string common = every_byte(random);
  const search_family *const set_searches[] = {
      &family("find_first_of"), &family("find_first_not_of"),
      &family("find_last_of"), &family("find_last_not_of")};
  const search_family *const pattern_searches[] = {&family("find"),
                                                   &family("reverse_find")};
  int mismatches = 0;
  // Compares each form's result with the standard member's for s, p, pos.
  auto check = [&](const search_family &f, const std::string &s,
                   const std::string &p, size_t pos,
                   std::initializer_list<std::pair<const char *, size_t>> got) {
    const size_t want = f.std_buffer(s, p.data(), pos, p.size());
    for (const auto &[form, result] : got)
      if (result != want && ++mismatches <= 10)
        ADD_FAILURE() << f.name << " (" << form << " form) in " << printable(s)
                      << " for " << printable(p) << " from "
                      << position_name(pos) << ": " << position_name(result)
                      << ", the standard member gives " << position_name(want);
  };
  for (size_t i = 0; i < all_sets.size(); ++i) {
    const std::string &set = all_sets[i];
    const held held_set(set);
    const std::string around = members_around_outsider(set);
    for (const std::string *s : {&common, &around}) {
      const held h(*s);
      // Patterns that occur in s, so the pattern searches find something: a
      // piece of the common string, or the set among its own members.
      std::string piece = set;
      if (s == &common) {
        const size_t length = set.size() % 9;
        piece = s->substr(random.below(s->size() - length + 1), length);
      }
      const held held_piece(piece);
      for (size_t pos : positions(*s)) {
        for (const search_family *f : set_searches)
          check(*f, *s, set, pos,
                {{"buffer", f->c_buffer(h.c(), set.data(), pos, set.size())},
                 {"string", f->c_string(h.c(), held_set.c(), pos)}});
        // The pattern searches scan far for each position: one set of each
        // size is enough for them.
        if (i % 4 != 0)
          continue;
        for (const search_family *f : pattern_searches)
          check(
              *f, *s, piece, pos,
              {{"buffer", f->c_buffer(h.c(), piece.data(), pos, piece.size())},
               {"string", f->c_string(h.c(), held_piece.c(), pos)}});
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// --- Differential check over generated inputs -----------------------------
// Periodic, textual and random strings of every length to 300 and a few long
// ones, patterns that hit, nearly hit and miss, and sets of 0 to 256 distinct
// bytes, from every start position.  The check scripts run this suite once
// as built, once with VANTREL_CPP_NO_VECTOR=1, and once with each value of
// VANTREL_CPP_LONG_SCAN, so the vector code and the plain code both answer,
// and both ways of scanning a long string backwards for one character.

// Pattern and set bytes are placed flush against a page the process may not
// read, after them or before them, so a search that reads one byte outside
// its buffer faults.
class guarded_bytes {
public:
  guarded_bytes()
      : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))),
        base_(
            static_cast<char *>(mmap(nullptr, 4 * page_, PROT_READ | PROT_WRITE,
                                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {
    if (base_ == MAP_FAILED || mprotect(base_, page_, PROT_NONE) != 0 ||
        mprotect(base_ + 3 * page_, page_, PROT_NONE) != 0)
      throw std::runtime_error("cannot map the guard pages");
  }
  ~guarded_bytes() { munmap(base_, 4 * page_); }
  guarded_bytes(const guarded_bytes &) = delete;
  guarded_bytes &operator=(const guarded_bytes &) = delete;

  // A copy of bytes ending at the upper guard page, or (at_end false)
  // beginning at the lower one.
  const char *place(const std::string &bytes, bool at_end) {
    if (bytes.size() > 2 * page_)
      throw std::logic_error("too long for the guarded pages");
    char *first = at_end ? base_ + 3 * page_ - bytes.size() : base_ + page_;
    std::memcpy(first, bytes.data(), bytes.size());
    return first;
  }

private:
  size_t page_;
  char *base_;
};

// Text with the letter frequencies of prose.
const char prose[] =
    "The licence grants you the freedom to run, study, share and change the "
    "software; it forbids no one to sell copies, and requires only that the "
    "same freedoms pass on with them. Kinds of work: Quixotic jazz.\n";

// The searched strings of one kind and length.
std::string haystack(int kind, size_t length, generator &random) {
  std::string s(length, 'a');
  for (size_t i = 0; i < length; ++i)
    switch (kind) {
    case 0: // random bytes
      s[i] = random.byte();
      break;
    case 1: // random lowercase letters
      s[i] = static_cast<char>('a' + random.below(26));
      break;
    case 2: // two letters, so that partial matches abound
      s[i] = random.below(4) == 0 ? 'b' : 'a';
      break;
    case 3: // abab...
      s[i] = i % 2 == 0 ? 'a' : 'b';
      break;
    case 4: // prose
      s[i] = prose[i % (sizeof prose - 1)];
      break;
    default: // aaaa...
      break;
    }
  return s;
}

const char *const haystack_kinds[] = {"random bytes", "letters", "two letters",
                                      "abab",         "prose",   "a run"};

// Patterns for s: pieces of it (hits), pieces with their first or last
// character changed (near misses), and periodic ones and their mirrors.
std::vector<std::string> patterns_for(const std::string &s, generator &random,
                                      bool long_ones) {
  std::vector<std::string> result = {
      ""s,
      "aba"s,
      "abaa"s,
      std::string(50, 'a') + "b" + std::string(49, 'a'),
      "ab"s + "ab" + "ab" + "ab" + "aa",
      "aab"s,
      std::string(33, 'a'),
  };
  std::string ab49;
  for (int i = 0; i < 49; ++i)
    ab49 += "ab";
  result.push_back(ab49 + "aa");
  // Their mirror images, which give the backward search the forward one's
  // hard cases.
  for (size_t i = 1, fixed = result.size(); i < fixed; ++i) {
    std::string mirrored(result[i].rbegin(), result[i].rend());
    if (mirrored != result[i])
      result.push_back(std::move(mirrored));
  }
  std::vector<size_t> lengths = {1, 2, 3, 4, 6, 16, 100};
  if (long_ones)
    lengths.push_back(1000);
  for (size_t length : lengths) {
    if (length > s.size())
      break;
    std::string piece = s.substr(random.below(s.size() - length + 1), length);
    result.push_back(piece);
    piece.back() = static_cast<char>(piece.back() ^ 1);
    result.push_back(piece);
    piece.front() = static_cast<char>(piece.front() ^ 0x80);
    result.push_back(piece);
  }
  return result;
}

// The start positions for s: every one to past its end for short strings;
// for longer ones those near either end and every fifth between, and the
// block edges, the middle and the end for long ones; and the huge ones.
std::vector<size_t> start_positions(const std::string &s) {
  const size_t n = s.size();
  if (n <= 128)
    return positions(s);
  if (n > 300)
    return {0,      1,      31,     32,    33,    n / 2, n - 1001, n - 101,
            n - 33, n - 32, n - 31, n - 2, n - 1, n,     n + 1,    npos};
  std::vector<size_t> result;
  for (size_t pos = 0; pos <= n + 1; ++pos)
    if (pos < 40 || pos + 40 > n || pos % 5 == 0)
      result.push_back(pos);
  result.insert(result.end(), {n + 100, npos - 1, npos});
  return result;
}

// Compares one search's buffer form, with the pattern or set at a guarded
// edge, and its char form for one character, with the standard member.
class differential {
public:
  void check(const search_family &f, const std::string &s, const held &h,
             const std::string &label, const std::string &p, size_t pos) {
    const bool at_end = (++calls_ & 1) != 0;
    const char *placed = guard_.place(p, at_end);
    compare(f, "buffer", label, p, pos,
            f.c_buffer(h.c(), placed, pos, p.size()),
            f.std_buffer(s, p.data(), pos, p.size()));
    if (p.size() == 1)
      compare(f, "char", label, p, pos, f.c_char(h.c(), p[0], pos),
              f.std_char(s, p[0], pos));
  }
  int mismatches() const { return mismatches_; }

private:
  void compare(const search_family &f, const char *form,
               const std::string &label, const std::string &p, size_t pos,
               size_t got, size_t want) {
    if (got != want && ++mismatches_ <= 10)
      ADD_FAILURE() << f.name << " (" << form << " form) in " << label
                    << " for "
                    << (p.size() <= 64 ? printable(p)
                                       : std::to_string(p.size()) + " bytes " +
                                             printable(p.substr(0, 32)) + "...")
                    << " from " << position_name(pos) << ": "
                    << position_name(got) << ", the standard member gives "
                    << position_name(want);
  }

  guarded_bytes guard_;
  unsigned calls_ = 0;
  int mismatches_ = 0;
};

std::string label_of(int kind, const std::string &s) {
  return std::string(haystack_kinds[kind]) + " of " + std::to_string(s.size()) +
         (s.size() <= 64 ? " " + printable(s) : std::string());
}

TEST(Search, PatternsAgreeWithTheStandardMembersOnGeneratedInputs) {
  generator random;
  differential diff;
  const search_family *const searches[] = {&family("find"),
                                           &family("reverse_find")};
  // Every length to 300, each of one kind in turn, then long ones of every
  // kind with a hit planted near each end.
  std::vector<std::pair<int, std::string>> inputs;
  for (size_t length = 0; length <= 300; ++length) {
    const int kind = static_cast<int>(length % 6);
    inputs.emplace_back(kind, haystack(kind, length, random));
  }
  for (int kind = 0; kind < 6; ++kind) {
    std::string s = haystack(kind, 6000, random);
    s.replace(700, 9,
              "ab"
              "ab"
              "ab"
              "ab"
              "a");
    s[6000 - 800] = 'b';
    inputs.emplace_back(kind, s);
  }
  for (const auto &[kind, s] : inputs) {
    const held h(s);
    const std::string label = label_of(kind, s);
    for (const std::string &p : patterns_for(s, random, s.size() > 300))
      for (size_t pos : start_positions(s))
        for (const search_family *f : searches)
          diff.check(*f, s, h, label, p, pos);
  }
  EXPECT_EQ(diff.mismatches(), 0);
}

// Long patterns far along a long text in which their first character (and,
// backwards, their last) stands every few places, of letters none of which
// the search takes for common: that character fails near the start, which
// sends the search to the filter at once however long the text.
TEST(Search, LongPatternsFarAlongTheirDenseFirstCharacter) {
  generator random;
  differential diff;
  std::string s(8000, ' ');
  for (char &c : s)
    c = "bgkmpvwy"[random.below(8)];
  const held h(s);
  const search_family *const searches[] = {&family("find"),
                                           &family("reverse_find")};
  for (size_t length : {16, 100, 1000})
    for (size_t at : {s.size() - length - 3, size_t{5}}) {
      const std::string p = s.substr(at, length);
      const std::string label = std::to_string(length) + " letters at " +
                                std::to_string(at) + " of 8000 dense ones";
      for (size_t pos : {size_t{0}, size_t{2}, s.size() / 2, npos})
        for (const search_family *f : searches)
          diff.check(*f, s, h, label, p, pos);
    }
  EXPECT_EQ(diff.mismatches(), 0);
}

// Puts `piece` at every place of a run of length 'a' characters and checks
// each search of `searches` from each position of starts(f), for the
// pattern or set pattern(f).
template <typename Starts, typename Pattern>
void check_at_every_place(differential &diff, size_t length,
                          const std::string &piece,
                          const std::vector<const search_family *> &searches,
                          Starts starts, Pattern pattern) {
  std::string s(length, 'a');
  for (size_t at = 0; at + piece.size() <= length; ++at) {
    s.replace(at, piece.size(), piece);
    const held h(s);
    const std::string label =
        piece + " at " + std::to_string(at) + " of " + std::to_string(length);
    for (const search_family *f : searches)
      for (size_t pos : starts(*f))
        diff.check(*f, s, h, label, pattern(*f), pos);
    s.replace(at, piece.size(), piece.size(), 'a');
  }
}

// One character unlike the rest at every place of a run of 'a', over
// lengths that put the ends of the scans' 128-character steps at every
// offset, and in a longer run, backwards from 32 places in turn, so that the
// 32-byte boundaries the backward scan aligns its reads to fall at every
// offset whatever the string's address: a scan that skips a character
// where two steps meet misses it (the loop's aligned reads are taken where
// long scans are the loop's: VANTREL_CPP_LONG_SCAN=loop on any processor).
TEST(Search, LoneCharacterIsFoundAtEveryPlace) {
  differential diff;
  std::vector<const search_family *> all;
  for (const search_family &f : families)
    all.push_back(&f);
  auto x_or_a = [](const search_family &f) {
    return std::strstr(f.name, "not_of") != nullptr ? "a" : "x";
  };
  for (size_t length = 100; length <= 300; ++length)
    check_at_every_place(
        diff, length, "x", all,
        [](const search_family &) {
          return std::vector<size_t>{0, npos};
        },
        x_or_a);
  check_at_every_place(
      diff, 1100, "x", all,
      [](const search_family &f) {
        std::vector<size_t> starts;
        if (std::strstr(f.name, "reverse") != nullptr ||
            std::strstr(f.name, "last") != nullptr)
          for (size_t pos = 1024; pos < 1024 + 32; ++pos)
            starts.push_back(pos);
        return starts;
      },
      x_or_a);
  EXPECT_EQ(diff.mismatches(), 0);
}

// A pattern of two characters unlike the rest at every place of a run of
// 'a' long enough that a backward search gives the nearest stretch to
// memrchr and, where long scans are the loop's, scans the rest its own way,
// so that where the two meet falls at every offset from the pattern: a
// search that loses a character there misses it.  From the end and from
// three places before it, so the meeting place moves against the string's
// 32-byte boundaries too.  The pattern's last character is rare in one and
// common in the other, so both ways a backward search picks the character
// it looks for take part.
TEST(Search, PairIsFoundBackwardsAtEveryPlace) {
  differential diff;
  for (const std::string p : {"xy", "xe"})
    check_at_every_place(
        diff, 2300, p, {&family("reverse_find")},
        [](const search_family &) {
          return std::vector<size_t>{2048, 2061, 2079, npos};
        },
        [&p](const search_family &) { return p; });
  EXPECT_EQ(diff.mismatches(), 0);
}

// size distinct bytes: random ones with NUL among them, bytes above 127 only,
// or a run of consecutive values from a random start.
std::string distinct_set(size_t size, int kind, generator &random) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  if (kind == 2) {
    const size_t start = random.below(256);
    std::string set;
    for (size_t i = 0; i < size; ++i)
      set += all[(start + i) % 256];
    return set;
  }
  if (kind == 1)
    all = all.substr(128);
  for (size_t i = all.size() - 1; i > 0; --i)
    std::swap(all[i], all[random.below(i + 1)]);
  std::string set = all.substr(0, std::min(size, all.size()));
  if (kind == 0 && !set.empty() && set.find('\0') == std::string::npos)
    set[random.below(set.size())] = '\0';
  return set;
}

// A string whose characters are members of set with the given chance (in
// 64ths), outsiders otherwise.
std::string mixed(const std::string &set, size_t length, unsigned chance,
                  generator &random) {
  std::string outsiders;
  for (int b = 0; b < 256; ++b)
    if (set.find(static_cast<char>(b)) == std::string::npos)
      outsiders += static_cast<char>(b);
  std::string s(length, '\0');
  for (char &c : s) {
    const bool member = random.below(64) < chance;
    const std::string &from =
        (member && !set.empty()) || outsiders.empty() ? set : outsiders;
    c = from[random.below(from.size())];
  }
  return s;
}

TEST(Search, SetsAgreeWithTheStandardMembersOnGeneratedInputs) {
  generator random;
  differential diff;
  const search_family *const searches[] = {
      &family("find_first_of"), &family("find_first_not_of"),
      &family("find_last_of"), &family("find_last_not_of")};
  const size_t sizes[] = {0,  1,  2,   3,   4,   5,   6,   7,   8,  9,
                          12, 15, 16,  17,  24,  31,  32,  33,  48, 63,
                          64, 65, 100, 127, 128, 129, 200, 255, 256};
  const unsigned chances[] = {0, 1, 32, 63, 64};
  size_t made = 0;
  for (size_t size : sizes)
    for (int kind = 0; kind < 3; ++kind) {
      const std::string set = distinct_set(size, kind, random);
      for (unsigned chance : chances) {
        // Every length to 300 in turn, and now and then a long string.
        const size_t turn = made++ % 310;
        const size_t n = turn <= 300 ? turn : 70000;
        const std::string s = mixed(set, n, chance, random);
        const held h(s);
        const std::string label = "a string of " + std::to_string(s.size()) +
                                  " with members " + std::to_string(chance) +
                                  "/64 of the time";
        for (size_t pos : start_positions(s))
          for (const search_family *f : searches)
            diff.check(*f, s, h, label, set, pos);
      }
    }
  // Short strings of members only or of outsiders only, of every length to
  // 33, for every set: the answer of the searches of the others or of the
  // members is then npos, which a block shorter than 16 must not take its
  // padding for.
  for (size_t size : sizes)
    for (int kind = 0; kind < 3; ++kind) {
      const std::string set = distinct_set(size, kind, random);
      for (unsigned chance : {0u, 64u})
        for (size_t n = 1; n <= 33; ++n) {
          const std::string s = mixed(set, n, chance, random);
          const held h(s);
          const std::string label = "a string of " + std::to_string(n) +
                                    (chance == 0 ? " outsiders" : " members") +
                                    " only";
          for (size_t pos : start_positions(s))
            for (const search_family *f : searches)
              diff.check(*f, s, h, label, set, pos);
        }
    }
  // Long strings of members only or of outsiders only, with one character
  // of the other kind planted far from either end: the searches that end
  // there run past the first 256 characters, where the member compares and
  // the chunks hand the rest to the table.
  for (size_t size : {2, 3, 5, 8, 9, 16, 33, 64, 65})
    for (int kind = 0; kind < 3; ++kind) {
      const std::string set = distinct_set(size, kind, random);
      const std::string outsider = mixed(set, 1, 0, random);
      for (unsigned chance : {0u, 64u})
        for (size_t at : {289, 4000}) {
          std::string s = mixed(set, 6000, chance, random);
          const char planted =
              chance == 0 ? set[random.below(size)] : outsider[0];
          s[at] = planted;
          s[s.size() - 1 - at] = planted;
          const held h(s);
          const std::string label =
              "a string of 6000 " +
              std::string(chance == 0 ? "outsiders" : "members") +
              " with one other at " + std::to_string(at) + " from each end";
          for (size_t pos : start_positions(s))
            for (const search_family *f : searches)
              diff.check(*f, s, h, label, set, pos);
        }
    }
  EXPECT_EQ(diff.mismatches(), 0);
}

// One member among outsiders (and one outsider among members) at every place
// of every length to 70 and of the lengths around 128 and 256, for a set of
// each size where the way of searching changes: the blocks of 16 and 32,
// the two blocks over 33 to 64 characters and the hand-over past the first
// 256 meet at every offset from the answer, so a block that stops one
// character short or starts one too late misses it.  The member is the
// set's last, which a compare of too few members drops first.
TEST(Search, SetMemberIsFoundAtEveryPlace) {
  differential diff;
  const std::vector<const search_family *> of = {&family("find_first_of"),
                                                 &family("find_last_of")};
  const std::vector<const search_family *> not_of = {
      &family("find_first_not_of"), &family("find_last_not_of")};
  auto ends = [](const search_family &) {
    return std::vector<size_t>{0, npos};
  };
  std::vector<size_t> lengths = {127, 128, 129, 255, 256, 257, 288, 289};
  for (size_t length = 1; length <= 70; ++length)
    lengths.push_back(length);
  for (size_t size : {2, 3, 5, 8, 9, 16, 17, 64, 65}) {
    // Members 'b' onwards, so the run of 'a' holds none; for the others,
    // 'a' with bytes from 128 on, so 'x' is the one outsider.
    std::string members, with_a = "a";
    for (size_t k = 0; k < size; ++k)
      members += static_cast<char>('b' + k);
    for (size_t k = 1; k < size; ++k)
      with_a += static_cast<char>(128 + k);
    for (size_t length : lengths) {
      check_at_every_place(diff, length, members.substr(size - 1), of, ends,
                           [&](const search_family &) { return members; });
      check_at_every_place(diff, length, "x", not_of, ends,
                           [&](const search_family &) { return with_a; });
    }
  }
  EXPECT_EQ(diff.mismatches(), 0);
}

} // namespace
