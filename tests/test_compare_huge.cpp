// The size difference of a comparison is clamped to the int range, never cut
// to its low 32 bits: strings whose sizes differ by more than 2147483647 still
// compare with the right sign.  One string of 2147483649 characters, built
// once, serves every case.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;

constexpr size_t npos = VANTREL_CPP_NPOS;
// INT_MAX + 2: "" against it differs by more than INT_MAX either way, and "a"
// against it by exactly 2^31, which a cut to 32 bits turns negative.
constexpr size_t huge_size = size_t{INT_MAX} + 2;

class HugeCompare : public ::testing::Test {
protected:
  static vantrel_cpp_string huge;
  static vantrel_cpp_string empty;
  static vantrel_cpp_string a;

  static void SetUpTestSuite() {
    vantrel_cpp_init_with_fill(&huge, huge_size, 'a');
    vantrel_cpp_init(&empty);
    vantrel_cpp_init_with_text(&a, "a");
  }
  static void TearDownTestSuite() {
    vantrel_cpp_destroy(&huge);
    vantrel_cpp_destroy(&empty);
    vantrel_cpp_destroy(&a);
  }

  // Each short string is a prefix of the huge one.
  struct short_string {
    const char *name;
    const vantrel_cpp_string *handle;
    const char *text;
  };
  static constexpr short_string shorts[] = {{"the empty string", &empty, ""},
                                            {"a", &a, "a"}};
};

vantrel_cpp_string HugeCompare::huge;
vantrel_cpp_string HugeCompare::empty;
vantrel_cpp_string HugeCompare::a;

// One test, so that a run under ctest, which starts a process for each test,
// builds the huge string once.
TEST_F(HugeCompare, ClampsTheSizeDifference) {
  ASSERT_EQ(vantrel_cpp_size(&huge), huge_size);
  for (const short_string &s : shorts) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(vantrel_cpp_compare(&huge, s.handle), INT_MAX);
    EXPECT_EQ(vantrel_cpp_compare(s.handle, &huge), INT_MIN);
    EXPECT_EQ(vcs::compare(huge, *s.handle), INT_MAX);
    EXPECT_EQ(vcs::compare(*s.handle, huge), INT_MIN);
  }

  // The orderings still put the shorter string first.
  for (const short_string &s : shorts) {
    SCOPED_TRACE(s.name);
    EXPECT_FALSE(vantrel_cpp_eq_strings(s.handle, &huge));
    EXPECT_TRUE(vantrel_cpp_lt_strings(s.handle, &huge));
    EXPECT_TRUE(vantrel_cpp_le_strings(s.handle, &huge));
    EXPECT_FALSE(vantrel_cpp_gt_strings(s.handle, &huge));
    EXPECT_FALSE(vantrel_cpp_ge_strings(s.handle, &huge));
    EXPECT_FALSE(vantrel_cpp_lt_strings(&huge, s.handle));
    EXPECT_FALSE(vantrel_cpp_le_strings(&huge, s.handle));
    EXPECT_TRUE(vantrel_cpp_gt_strings(&huge, s.handle));
    EXPECT_TRUE(vantrel_cpp_ge_strings(&huge, s.handle));
    const vcs::cpp_string shorter = *s.handle;
    const vcs::cpp_string longer = huge;
    EXPECT_TRUE(shorter < longer);
    EXPECT_TRUE(shorter <= longer);
    EXPECT_FALSE(shorter > longer);
    EXPECT_TRUE(longer > shorter);
    EXPECT_TRUE(longer >= shorter);
    EXPECT_FALSE(longer == shorter);
  }

  // A C text on either side: the three-way value clamps the same way, and the
  // relations answer for each operand's own side.
  for (const short_string &s : shorts) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(vantrel_cpp_compare_with_text(&huge, s.text), INT_MAX);
    EXPECT_EQ(vcs::compare(huge, s.text), INT_MAX);
    EXPECT_TRUE(vantrel_cpp_lt_text_string(s.text, &huge));
    EXPECT_FALSE(vantrel_cpp_ge_text_string(s.text, &huge));
    EXPECT_TRUE(vantrel_cpp_gt_string_text(&huge, s.text));
    EXPECT_FALSE(vantrel_cpp_le_string_text(&huge, s.text));
    EXPECT_FALSE(vantrel_cpp_eq_string_text(&huge, s.text));
    EXPECT_TRUE(s.text < vcs::cpp_string(huge));
    EXPECT_TRUE(vcs::cpp_string(huge) > s.text);
  }

  // The positional forms clamp too; parts of the huge string itself reach
  // the edges of the int range without a second huge string.
  const char *characters = vantrel_cpp_data(&huge);
  const struct {
    const char *name;
    int result;
    int expected;
  } rows[] = {
      {"all against a part of 2",
       vantrel_cpp_compare_substrings(&huge, 0, npos, &huge, 0, 2), INT_MAX},
      {"all against a part of 1",
       vantrel_cpp_compare_substrings(&huge, 0, npos, &huge, 0, 1), INT_MAX},
      {"a part of 2 against all",
       vantrel_cpp_compare_substrings(&huge, 0, 2, &huge, 0, npos), -INT_MAX},
      {"a part of 1 against all",
       vantrel_cpp_compare_substrings(&huge, 0, 1, &huge, 0, npos), INT_MIN},
      {"all against the empty string",
       vantrel_cpp_compare_with_substring(&huge, 0, npos, &empty), INT_MAX},
      {"the empty string against all",
       vantrel_cpp_compare_with_substring(&empty, 0, npos, &huge), INT_MIN},
      {"all against the text a",
       vantrel_cpp_compare_substring_with_text(&huge, 0, npos, "a"), INT_MAX},
      {"the empty string against all as a buffer",
       vantrel_cpp_compare_substring_with_buffer(&empty, 0, npos, characters,
                                                 huge_size),
       INT_MIN},
      {"a against all as a buffer",
       vantrel_cpp_compare_substring_with_buffer(&a, 0, npos, characters,
                                                 huge_size),
       INT_MIN},
      {"the package, all against a part of 1",
       vcs::compare(huge, 0, npos, huge, 0, 1), INT_MAX},
      {"the package, a against all as a buffer",
       vcs::compare(a, 0, npos, characters, huge_size), INT_MIN},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.result, row.expected);
  }
}

} // namespace
