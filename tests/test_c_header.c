/* The C header compiles as C11 and its functions work from C: create, change,
 * search, compare and destroy a string. */
#include <stdio.h>
#include <string.h>

#include "vantrel-cpp.h"

/* Failed checks are only counted, so one run reports each of them; main turns the tally into the
   exit status. */
static int failures = 0;

static void expect(int ok, const char *what) {
  if (!ok) {
    ++failures;
    fprintf(stderr, "failed: %s\n", what);
  }
}

int main(void) {
  vantrel_cpp_string s = {NULL};
  vantrel_cpp_string t = {NULL};
  size_t copied = 0;
  char out[8] = {0};

  vantrel_cpp_init_with_text(&s, "hello");
  /* The explicit count carries the bytes past the embedded NUL: 5 + 6 gives size 11, with the NUL
     at index 5 + 2 = 7. */
  vantrel_cpp_append_buffer(&s, " w\0rld", 6);
  expect(vantrel_cpp_size(&s) == 11, "size after appending a buffer");
  expect(vantrel_cpp_find_char(&s, '\0', 0) == 7, "find the embedded NUL");
  expect(vantrel_cpp_find_text(&s, "xyz", 0) == VANTREL_CPP_NPOS, "npos");
  expect(vantrel_cpp_npos() == VANTREL_CPP_NPOS, "npos constant");
  expect(vantrel_cpp_max_size(&s) == VANTREL_CPP_MAX_SIZE, "max size");

  vantrel_cpp_substr(&t, &s, 0, 5);
  expect(vantrel_cpp_eq_string_text(&t, "hello"), "substring equals hello");
  /* The first five bytes match, so the sizes, 5 against 11, decide. */
  expect(vantrel_cpp_compare(&t, &s) < 0, "a prefix orders first");
  /* Count comes before position: 3 characters from index 1 of "hello" are "ell". */
  vantrel_cpp_copy(&s, out, 3, 1, &copied);
  expect(copied == 3 && memcmp(out, "ell", 3) == 0, "copy out");
  expect(strcmp(vantrel_cpp_c_str(&t), "hello") == 0, "c_str");

  vantrel_cpp_destroy(&t);
  vantrel_cpp_destroy(&s);
  if (failures == 0)
    puts("C header: all checks passed");
  return failures == 0 ? 0 : 1;
}
