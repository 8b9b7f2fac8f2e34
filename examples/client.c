/* A C client of the twins, the functions vantrel_cpp_try_* that report
 * failure as a status instead of a C++ exception.  It reads the lines of a
 * text file, replaces a word in each, sorts the lines and prints them; then
 * it makes each class of failure happen once, handles it and goes on.
 *
 *   vantrel_cpp_c_client [file]     (default: the words.txt shipped with it)
 */
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vantrel-cpp.h"

#ifndef CLIENT_SAMPLE_FILE
#define CLIENT_SAMPLE_FILE "words.txt"
#endif

/* Every twin returns VANTREL_CPP_OK or the class of its failure, and keeps
 * the failure's message for vantrel_cpp_last_error().  Prints a failure's
 * status and message, and says whether the call failed. */
static bool report(const char *call, vantrel_cpp_status status) {
  if (status == VANTREL_CPP_OK)
    return false;
  printf("  %-28s -> %s: %s\n", call, vantrel_cpp_status_name(status),
         vantrel_cpp_last_error());
  return true;
}

/* Replaces every occurrence of word in line by replacement. */
static vantrel_cpp_status replace_all(vantrel_cpp_string *line,
                                      const char *word,
                                      const char *replacement) {
  size_t at = 0;
  for (;;) {
    vantrel_cpp_status status = vantrel_cpp_try_find_text(line, word, at, &at);
    if (status != VANTREL_CPP_OK || at == VANTREL_CPP_NPOS)
      return status;
    status = vantrel_cpp_try_replace_text(line, at, strlen(word), replacement);
    if (status != VANTREL_CPP_OK)
      return status;
    at += strlen(replacement);
  }
}

/* qsort's comparator.  A twin that fails leaves its result false, so a pair
 * it cannot compare counts as equal and the sort still ends. */
static int by_text(const void *a, const void *b) {
  bool a_first = false, b_first = false;
  vantrel_cpp_try_lt_strings(a, b, &a_first);
  vantrel_cpp_try_lt_strings(b, a, &b_first);
  return (int)b_first - (int)a_first;
}

/* Reads every line of in, without its newline, into a new string each (a
 * line longer than text is split), and replaces "dog" by "cat" in each.
 * Returns the number of lines read. */
static size_t read_lines(FILE *in, vantrel_cpp_string **lines, bool *ok) {
  char text[1024];
  size_t count = 0, room = 0;
  while (fgets(text, sizeof text, in) != NULL) {
    if (count == room) {
      room = room == 0 ? 8 : 2 * room;
      vantrel_cpp_string *grown = realloc(*lines, room * sizeof **lines);
      if (grown == NULL) {
        fputs("vantrel_cpp_c_client: no memory for the lines\n", stderr);
        *ok = false;
        break;
      }
      *lines = grown;
    }
    vantrel_cpp_string *line = &(*lines)[count];
    if (report("init_with_buffer", vantrel_cpp_try_init_with_buffer(
                                       line, text, strcspn(text, "\n")))) {
      *ok = false;
      break;
    }
    ++count;
    if (report("replace_all", replace_all(line, "dog", "cat"))) {
      *ok = false;
      break;
    }
  }
  return count;
}

/* One failure of each class, each handled where it happens; afterwards the
 * string is as it was. */
static void show_failures(void) {
  vantrel_cpp_string s = {NULL}, gone = {NULL};
  const char *text = NULL;
  size_t size = 0;
  char c = '?';

  if (report("init_with_text", vantrel_cpp_try_init_with_text(&s, "sample")))
    return;
  printf("failures, each handled:\n");
  report("char_at(s, 10)", vantrel_cpp_try_char_at(&s, 10, &c));
  report("append_text(s, NULL)", vantrel_cpp_try_append_text(&s, NULL));
  report("resize(s, MAX_SIZE + 1)",
         vantrel_cpp_try_resize(&s, VANTREL_CPP_MAX_SIZE + 1));
  /* MAX_SIZE is allowed, but no machine has 2^62 bytes to give. */
  report("reserve(s, MAX_SIZE)",
         vantrel_cpp_try_reserve(&s, VANTREL_CPP_MAX_SIZE));
  report("size(NULL)", vantrel_cpp_try_size(NULL, &size));

  /* A released string's record still holds the old address: set it to NULL
   * and every later call is refused instead of touching freed memory. */
  vantrel_cpp_try_init_with_text(&gone, "temporary");
  vantrel_cpp_try_destroy(&gone);
  gone.ptr = NULL;
  report("size(gone)", vantrel_cpp_try_size(&gone, &size));

  if (!report("c_str(s)", vantrel_cpp_try_c_str(&s, &text)))
    printf("and s is still \"%s\"\n", text);
  vantrel_cpp_try_destroy(&s);
}

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : CLIENT_SAMPLE_FILE;
  vantrel_cpp_string *lines = NULL;
  bool ok = true;

  FILE *in = fopen(path, "r");
  if (in == NULL) {
    fprintf(stderr, "vantrel_cpp_c_client: cannot open %s\n", path);
    return 1;
  }
  const size_t count = read_lines(in, &lines, &ok);
  fclose(in);

  qsort(lines, count, sizeof *lines, by_text);
  printf("%zu lines, \"dog\" replaced by \"cat\", sorted:\n", count);
  for (size_t i = 0; i < count; ++i) {
    const char *text = NULL;
    if (!report("c_str", vantrel_cpp_try_c_str(&lines[i], &text)))
      printf("  %s\n", text);
  }

  show_failures();

  for (size_t i = 0; i < count; ++i)
    vantrel_cpp_try_destroy(&lines[i]);
  free(lines);
  return ok ? 0 : 1;
}
