/* A C11 client of the installed library, built with
 * `cc -std=c11 $(pkg-config [--static] --cflags --libs vantrel_cpp)` and by
 * the C-only CMake project in ../find-package-c: it creates a string, appends
 * to it, searches it and destroys it through the twins, and handles a failed
 * call.  The check compares its output with expected.txt. */
#include <stdio.h>
#include <string.h>

#include "vantrel-cpp.h"

int main(void) {
  /* EXPECTED_VERSION is the version that pkg-config or the CMake package
   * reports. */
  char version[32];
  vantrel_cpp_string s = {NULL};
  size_t at = 0, size = 0, missing = 0;
  char c = '?';
  vantrel_cpp_status status;

  snprintf(version, sizeof version, "%d.%d.%d", VANTREL_CPP_VERSION_MAJOR,
           VANTREL_CPP_VERSION_MINOR, VANTREL_CPP_VERSION_PATCH);
  if (strcmp(version, EXPECTED_VERSION) != 0 ||
      vantrel_cpp_version() != VANTREL_CPP_VERSION) {
    fprintf(stderr, "header %s, pkg-config %s, library %d\n", version,
            EXPECTED_VERSION, vantrel_cpp_version());
    return 1;
  }

  if (vantrel_cpp_try_init_with_text(&s, "hello") != VANTREL_CPP_OK ||
      vantrel_cpp_try_append_text(&s, ", world") != VANTREL_CPP_OK ||
      vantrel_cpp_try_push_back(&s, '!') != VANTREL_CPP_OK ||
      vantrel_cpp_try_find_text(&s, "world", 0, &at) != VANTREL_CPP_OK ||
      vantrel_cpp_try_find_char(&s, 'z', 0, &missing) != VANTREL_CPP_OK ||
      vantrel_cpp_try_size(&s, &size) != VANTREL_CPP_OK) {
    fprintf(stderr, "%s\n", vantrel_cpp_last_error());
    return 1;
  }
  printf("%s|%zu|%zu|%d\n", vantrel_cpp_c_str(&s), size, at,
         missing == VANTREL_CPP_NPOS);

  status = vantrel_cpp_try_char_at(&s, 99, &c);
  printf("%s|%s|%c\n", vantrel_cpp_status_name(status),
         vantrel_cpp_last_error(), c);
  vantrel_cpp_try_destroy(&s);
  return 0;
}
