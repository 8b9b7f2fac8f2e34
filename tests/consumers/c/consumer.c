/* A C11 client of the installed library, built with
 * `cc -std=c11 $(pkg-config --cflags --libs vantrel_cpp)`: it creates a
 * string, appends to it, searches it and destroys it through the C functions.
 * The check compares its output with expected.txt. */
#include <stdio.h>
#include <string.h>

#include "vantrel-cpp.h"

int main(void) {
  /* EXPECTED_VERSION is pkg-config's Version field. */
  char version[32];
  vantrel_cpp_string s = {NULL};
  size_t at;

  snprintf(version, sizeof version, "%d.%d.%d", VANTREL_CPP_VERSION_MAJOR,
           VANTREL_CPP_VERSION_MINOR, VANTREL_CPP_VERSION_PATCH);
  if (strcmp(version, EXPECTED_VERSION) != 0) {
    fprintf(stderr, "header version %s, pkg-config version %s\n", version,
            EXPECTED_VERSION);
    return 1;
  }

  vantrel_cpp_init_with_text(&s, "hello");
  vantrel_cpp_append_text(&s, ", world");
  vantrel_cpp_push_back(&s, '!');
  at = vantrel_cpp_find_text(&s, "world", 0);
  printf("%s|%zu|%zu|%d\n", vantrel_cpp_c_str(&s), vantrel_cpp_size(&s), at,
         vantrel_cpp_find_char(&s, 'z', 0) == VANTREL_CPP_NPOS);
  vantrel_cpp_destroy(&s);
  return 0;
}
