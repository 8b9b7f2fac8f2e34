/* The twins from C built without exceptions support or unwind tables: every
 * status with its name and message, the string and every result left as they
 * were after each failure, and a failing twin inside a qsort comparator.  A
 * C++ exception that reached these frames would find no unwind tables and
 * terminate the process, so a clean exit shows that nothing unwound.
 *
 * Sections: helpers; successful calls; status names; failures, one row each;
 * a failing twin under qsort. */
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vantrel-cpp.h"

/* Under AddressSanitizer and valgrind, operator new aborts the process when
 * it cannot allocate instead of throwing std::bad_alloc, so there the
 * out-of-memory row cannot run. */
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
/* Clang answers through __has_feature, while GCC defines __SANITIZE_ADDRESS__. Both routes set the
   same macro, so the code below tests one name. */
#define UNDER_ADDRESS_SANITIZER 1
#endif
#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#endif
#ifndef RUNNING_ON_VALGRIND
/* Without the valgrind header the question cannot be asked at run time. The value 0 then lets
   operator_new_can_fail answer true in a build without AddressSanitizer. */
#define RUNNING_ON_VALGRIND 0
#endif

/* AddressSanitizer is fixed when the program is built, but the same binary may run with or without
   valgrind, so that half is asked at run time. check_failures consults this for a row that expects
   VANTREL_CPP_NO_MEMORY. */
static bool operator_new_can_fail(void) {
#ifdef UNDER_ADDRESS_SANITIZER
  return false;
#else
  return !RUNNING_ON_VALGRIND;
#endif
}

/* --- Helpers ------------------------------------------------------------ */

static int failures = 0;

/* A failed check is counted and reported, and the run goes on, so one run shows all the broken
   rows. main turns the count into the exit status. */
static void expect(bool ok, const char *row, const char *what) {
  if (!ok) {
    ++failures;
    fprintf(stderr, "failed: %s: %s\n", row, what);
  }
}

/* Both texts go to strcmp, so neither may be NULL. Unlike expect, it prints the two texts, which
   shows how a message's wording differs. */
static void expect_text(const char *got, const char *want, const char *row,
                        const char *what) {
  if (strcmp(got, want) != 0) {
    ++failures;
    fprintf(stderr, "failed: %s: %s is \"%s\", not \"%s\"\n", row, what, got,
            want);
  }
}

/* Prints the last error next to the status name. Successful twins leave that message alone, so it
   has a meaning just when status is a failure, which is when it is read. */
static void expect_ok(vantrel_cpp_status status, const char *what) {
  if (status != VANTREL_CPP_OK) {
    ++failures;
    fprintf(stderr, "failed: %s: %s: %s\n", what,
            vantrel_cpp_status_name(status), vantrel_cpp_last_error());
  }
}

/* s holds exactly the count bytes at want. */
static void expect_holds(const vantrel_cpp_string *s, const char *want,
                         size_t count, const char *row) {
  /* If a twin below fails and leaves its result alone, data stays NULL and the check after it
     fails instead of reading an indeterminate pointer. */
  size_t size = 0;
  const char *data = NULL;
  expect_ok(vantrel_cpp_try_size(s, &size), row);
  expect_ok(vantrel_cpp_try_data(s, &data), row);
  /* The order of the tests matters: memcmp runs once the size matches and data is not NULL, so it
     stays inside the string. memcmp is used because strcmp would stop at an embedded NUL, as in
     the three bytes of "a\0b". The last test wants the terminator just past the counted bytes. */
  expect(size == count && data != NULL && memcmp(data, want, count) == 0 &&
             data[count] == '\0',
         row, "the string's characters");
}

/* --- Successful calls --------------------------------------------------- */

static void check_successes(void) {
  vantrel_cpp_string s = {NULL}, part = {NULL}, released = {NULL};
  size_t at = 0, copied = 0, n = 0;
  /* '?' differs from the '!' expected later, so a char_at that stored nothing would be noticed. */
  char c = '?', out[8] = {0};
  int order = 0;
  bool less = false;

  /* Sets the version reported by the linked library against the one in the header this test was
     compiled with. */
  expect(vantrel_cpp_version() == VANTREL_CPP_VERSION, "version", "value");

  /* The count 3 is what carries the bytes past the NUL; read as C text, the same literal would end
     after "a". */
  expect_ok(vantrel_cpp_try_init_with_buffer(&s, "a\0b", 3),
            "init_with_buffer");
  expect_holds(&s, "a\0b", 3, "init_with_buffer keeps the NUL");
  /* Must find the NUL at index 1, inside the string, not the terminator at index 3. */
  expect_ok(vantrel_cpp_try_find_char(&s, '\0', 0, &at), "find_char");
  expect(at == 1, "find_char", "the embedded NUL's position");
  expect_ok(vantrel_cpp_try_destroy(&s), "destroy");

  expect_ok(vantrel_cpp_try_init_with_text(&s, "hello world"), "init");
  /* The position found here feeds the replacement below: 'w' is at index 6 of "hello world", and
     five characters give way to five, so the size stays 11. */
  expect_ok(vantrel_cpp_try_find_text(&s, "world", 0, &at), "find_text");
  expect(at == 6, "find_text", "position");
  expect_ok(vantrel_cpp_try_replace_text(&s, at, 5, "there"), "replace_text");
  /* A NULL buffer is accepted because its count is 0; the row append_null_buffer passes count 2
     and must be refused. */
  expect_ok(vantrel_cpp_try_append_buffer(&s, NULL, 0), "empty NULL buffer");
  /* Position 11 equals the size, which insertion allows, and brings the string to 12 characters. */
  expect_ok(vantrel_cpp_try_insert_text(&s, 11, "!"), "insert at the end");
  expect_holds(&s, "hello there!", 12, "after the changes");
  expect_ok(vantrel_cpp_try_char_at(&s, 11, &c), "char_at the last");
  expect(c == '!', "char_at", "value");
  /* The count comes before the position: 5 characters from index 6, "there". They are compared by
     count, so the check does not depend on a terminator in out. */
  expect_ok(vantrel_cpp_try_copy(&s, out, 5, 6, &copied), "copy");
  expect(copied == 5 && memcmp(out, "there", 5) == 0, "copy", "characters");

  /* VANTREL_CPP_NPOS as the count means up to the end, here the 6 characters from index 6 to 11. */
  expect_ok(vantrel_cpp_try_substr(&part, &s, 6, VANTREL_CPP_NPOS), "substr");
  expect_holds(&part, "there!", 6, "substr to the end");
  expect_ok(vantrel_cpp_try_compare(&part, &s, &order), "compare");
  expect(order > 0, "compare", "'t' orders after 'h'");
  /* The texts first differ at index 3, where 'l' orders before 'p', so the longer string is still
     the lesser one. */
  expect_ok(vantrel_cpp_try_lt_string_text(&s, "help", &less), "lt");
  expect(less, "lt_string_text", "\"hello...\" < \"help\"");

  /* max_size never reads its record; destroying a record that refers to no
   * string is nothing to do. */
  expect_ok(vantrel_cpp_try_max_size(NULL, &n), "max_size of NULL");
  expect(n == VANTREL_CPP_MAX_SIZE, "max_size", "value");
  expect_ok(vantrel_cpp_try_npos(&n), "npos");
  expect(n == VANTREL_CPP_NPOS, "npos", "value");
  expect_ok(vantrel_cpp_try_destroy(&released), "destroy of ptr NULL");

  expect_ok(vantrel_cpp_try_destroy(&part), "destroy");
  expect_ok(vantrel_cpp_try_destroy(&s), "destroy");
}

/* --- Status names ------------------------------------------------------- */

#define NAME_ROW(status)                                                       \
  { status, #status }

static void check_status_names(void) {
  /* NAME_ROW takes the expected name from the enumerator's own spelling through the # operator, so
     value and text cannot drift apart. The last two rows cast numbers that must have no name;
     giving a new status the value 7 would mean changing that row. */
  static const struct {
    vantrel_cpp_status status;
    const char *name;
  } rows[] = {
      NAME_ROW(VANTREL_CPP_OK),
      NAME_ROW(VANTREL_CPP_OUT_OF_RANGE),
      NAME_ROW(VANTREL_CPP_LENGTH_ERROR),
      NAME_ROW(VANTREL_CPP_INVALID_ARGUMENT),
      NAME_ROW(VANTREL_CPP_NO_MEMORY),
      NAME_ROW(VANTREL_CPP_NULL_HANDLE),
      NAME_ROW(VANTREL_CPP_UNKNOWN_ERROR),
      {(vantrel_cpp_status)7, "unknown status"},
      {(vantrel_cpp_status)-1, "unknown status"},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    expect_text(vantrel_cpp_status_name(rows[i].status), rows[i].name,
                rows[i].name, "status_name");
}

/* --- Failures, one row each --------------------------------------------- */

/* What a row works on: s holds "hello"; released refers to no string; every
 * result address a row passes points into result, which starts filled with a
 * pattern that a failed twin must leave. */
typedef struct fixture {
  vantrel_cpp_string s;
  vantrel_cpp_string released;
  /* The members share their storage, so checking bytes afterwards catches a write through
     whichever member the row passed, with no need to know which one it was. */
  union {
    char c;
    int order;
    size_t n;
    vantrel_cpp_string record;
    unsigned char bytes[sizeof(size_t)];
  } result;
} fixture;

/* Not zero, so a twin that clears its result to 0 or NULL on failure is caught. The bytes compared
   with it are unsigned char; in a signed char, 0xA5 would read back as a negative number and not
   match. */
enum { PATTERN = 0xA5 };

/* Position 5 is the size of "hello". at refuses it, although the terminator is stored there. */
static vantrel_cpp_status char_at_end(fixture *f) {
  return vantrel_cpp_try_char_at(&f->s, 5, &f->result.c);
}
/* Uses 6, not 5, because erasing at a position equal to the size is allowed; 6 is the first
   position refused. The substr and compare rows use 6 for the same reason. */
static vantrel_cpp_status erase_past_end(fixture *f) {
  return vantrel_cpp_try_erase_sequence(&f->s, 6, 1);
}
static vantrel_cpp_status substr_past_end(fixture *f) {
  return vantrel_cpp_try_substr(&f->result.record, &f->s, 6, 1);
}
/* The same string stands on both sides, so the position is the sole reason to fail. */
static vantrel_cpp_status compare_past_end(fixture *f) {
  return vantrel_cpp_try_compare_with_substring(&f->s, 6, 1, &f->s,
                                                &f->result.order);
}
static vantrel_cpp_status resize_past_max(fixture *f) {
  return vantrel_cpp_try_resize(&f->s, VANTREL_CPP_MAX_SIZE + 1);
}
/* The 5 characters held plus VANTREL_CPP_MAX_SIZE - 4 come to one more than the maximum, although
   the count alone is within it. */
static vantrel_cpp_status append_fill_past_max(fixture *f) {
  return vantrel_cpp_try_append_fill(&f->s, VANTREL_CPP_MAX_SIZE - 4, 'x');
}
static vantrel_cpp_status init_fill_past_max(fixture *f) {
  return vantrel_cpp_try_init_with_fill(&f->result.record,
                                        VANTREL_CPP_MAX_SIZE + 1, 'x');
}
static vantrel_cpp_status append_null_text(fixture *f) {
  return vantrel_cpp_try_append_text(&f->s, NULL);
}
/* Two arguments are bad at once: the text is NULL, and 9 lies beyond the size 5, which alone would
   be out of range. The expected status shows which is tested first. */
static vantrel_cpp_status insert_null_text_past_end(fixture *f) {
  return vantrel_cpp_try_insert_text(&f->s, 9, NULL);
}
static vantrel_cpp_status find_null_text(fixture *f) {
  return vantrel_cpp_try_find_text(&f->s, NULL, 0, &f->result.n);
}
/* Here the expected message is the standard library's own, while the other rows with a null text
   expect one that names the function. */
static vantrel_cpp_status init_null_text(fixture *f) {
  return vantrel_cpp_try_init_with_text(&f->result.record, NULL);
}
static vantrel_cpp_status append_null_buffer(fixture *f) {
  return vantrel_cpp_try_append_buffer(&f->s, NULL, 2);
}
static vantrel_cpp_status init_null_buffer(fixture *f) {
  return vantrel_cpp_try_init_with_buffer(&f->result.record, NULL, 3);
}
/* Position 0 and count 2 both fit "hello", so the null destination is what must be refused. */
static vantrel_cpp_status copy_null_destination(fixture *f) {
  return vantrel_cpp_try_copy(&f->s, NULL, 2, 0, &f->result.n);
}
static vantrel_cpp_status size_null_result(fixture *f) {
  return vantrel_cpp_try_size(&f->s, NULL);
}
/* The destination points into result, so characters copied before the refusal would break the
   pattern and be seen by check_failure. */
static vantrel_cpp_status copy_null_copied(fixture *f) {
  return vantrel_cpp_try_copy(&f->s, (char *)f->result.bytes, 2, 0, NULL);
}
/* The maximum size passes the length check, so the request reaches the allocator and fails there.
   That gives VANTREL_CPP_NO_MEMORY where one more would give VANTREL_CPP_LENGTH_ERROR. */
static vantrel_cpp_status reserve_max(fixture *f) {
  return vantrel_cpp_try_reserve(&f->s, VANTREL_CPP_MAX_SIZE);
}
static vantrel_cpp_status size_null_record(fixture *f) {
  return vantrel_cpp_try_size(NULL, &f->result.n);
}
static vantrel_cpp_status size_null_record_and_result(fixture *f) {
  (void)f;
  return vantrel_cpp_try_size(NULL, NULL);
}
static vantrel_cpp_status size_released(fixture *f) {
  return vantrel_cpp_try_size(&f->released, &f->result.n);
}
static vantrel_cpp_status append_released(fixture *f) {
  return vantrel_cpp_try_append_string(&f->s, &f->released);
}
/* Record, position and text are all bad. With insert_null_text_past_end, this row pins the order
   of the tests: record first, then text, then position. */
static vantrel_cpp_status insert_null_text_into_released(fixture *f) {
  return vantrel_cpp_try_insert_text(&f->released, 9, NULL);
}
static vantrel_cpp_status substr_into_null(fixture *f) {
  return vantrel_cpp_try_substr(NULL, &f->s, 0, 1);
}
static vantrel_cpp_status substr_of_released(fixture *f) {
  return vantrel_cpp_try_substr(&f->result.record, &f->released, 0, 1);
}
static vantrel_cpp_status destroy_null_record(fixture *f) {
  (void)f;
  return vantrel_cpp_try_destroy(NULL);
}

/* One failing call and what it must report. check_failure supplies a new fixture for each row, so
   rows do not depend on strings left by earlier ones. */
struct failure_row {
  const char *name;
  vantrel_cpp_status (*call)(fixture *f);
  vantrel_cpp_status status;
  const char *status_name;
  /* The whole message, or NULL where the standard library words it. */
  const char *message;
};

/* Fills the fields of failure_row by position, so reordering them means changing this macro too.
   The function's name doubles as the row's name in reports. Adjacent string literals join into
   one, so a message split over lines is still a single argument. */
#define FAILURE_ROW(call, status, message)                                     \
  { #call, call, status, #status, message }

/* The messages that begin with basic_string carry libstdc++'s wording, parameter names such as
   __pos included, and are compared in full. Another standard library would word them differently. */
static const struct failure_row failure_rows[] = {
    FAILURE_ROW(char_at_end, VANTREL_CPP_OUT_OF_RANGE,
                "basic_string::at: __n (which is 5) >= this->size() (which "
                "is 5)"),
    FAILURE_ROW(erase_past_end, VANTREL_CPP_OUT_OF_RANGE,
                "basic_string::erase: __pos (which is 6) > this->size() "
                "(which is 5)"),
    FAILURE_ROW(substr_past_end, VANTREL_CPP_OUT_OF_RANGE,
                "basic_string::substr: __pos (which is 6) > this->size() "
                "(which is 5)"),
    FAILURE_ROW(compare_past_end, VANTREL_CPP_OUT_OF_RANGE, NULL),
    FAILURE_ROW(resize_past_max, VANTREL_CPP_LENGTH_ERROR,
                "basic_string::_M_replace_aux"),
    FAILURE_ROW(append_fill_past_max, VANTREL_CPP_LENGTH_ERROR,
                "basic_string::_M_replace_aux"),
    FAILURE_ROW(init_fill_past_max, VANTREL_CPP_LENGTH_ERROR,
                "basic_string::_M_create"),
    FAILURE_ROW(append_null_text, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_append_text: the C text is null"),
    /* The text is refused before the position is looked at. */
    FAILURE_ROW(insert_null_text_past_end, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_insert_text: the C text is null"),
    FAILURE_ROW(find_null_text, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_find_text: the C text is null"),
    FAILURE_ROW(init_null_text, VANTREL_CPP_INVALID_ARGUMENT,
                "basic_string: construction from null is not valid"),
    FAILURE_ROW(append_null_buffer, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_append_buffer: the buffer is null but its count "
                "is not 0"),
    FAILURE_ROW(init_null_buffer, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_init_with_buffer: the buffer is null but its "
                "count is not 0"),
    FAILURE_ROW(copy_null_destination, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_copy: the destination is null but characters "
                "are to be copied"),
    FAILURE_ROW(size_null_result, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_try_size: the result address result is null"),
    FAILURE_ROW(copy_null_copied, VANTREL_CPP_INVALID_ARGUMENT,
                "vantrel_cpp_try_copy: the result address copied is null"),
    FAILURE_ROW(reserve_max, VANTREL_CPP_NO_MEMORY, "std::bad_alloc"),
    FAILURE_ROW(size_null_record, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_size: the record s is null"),
    /* Records are tested before the result address. */
    FAILURE_ROW(size_null_record_and_result, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_size: the record s is null"),
    FAILURE_ROW(size_released, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_size: the record s refers to no string"),
    FAILURE_ROW(append_released, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_append_string: the record other refers to "
                "no string"),
    FAILURE_ROW(insert_null_text_into_released, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_insert_text: the record s refers to no "
                "string"),
    FAILURE_ROW(substr_into_null, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_substr: the record result is null"),
    FAILURE_ROW(substr_of_released, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_substr: the record source refers to no "
                "string"),
    FAILURE_ROW(destroy_null_record, VANTREL_CPP_NULL_HANDLE,
                "vantrel_cpp_try_destroy: the record s is null"),
};

/* Runs one row in a fixed order: build the fixture, note the capacity, lay the pattern, make the
   failing call, save its message, then look for changes. The calls that inspect the string come
   after the message is saved. */
static void check_failure(const struct failure_row *row) {
  fixture f;
  size_t capacity = 0, size = 0;
  char message[VANTREL_CPP_ERROR_CAPACITY];

  f.s.ptr = NULL;
  f.released.ptr = NULL;
  expect_ok(vantrel_cpp_try_init_with_text(&f.s, "hello"), row->name);
  expect_ok(vantrel_cpp_try_capacity(&f.s, &capacity), row->name);
  /* Comes after the setup and right before the call, so a changed byte can be blamed on the row's
     twin. */
  memset(&f.result, PATTERN, sizeof f.result);

  const vantrel_cpp_status status = row->call(&f);
  expect(status == row->status, row->name, "status");
  expect_text(vantrel_cpp_status_name(status), row->status_name, row->name,
              "status_name");
  /* Keeps a copy because the comparison after the later successful calls needs the text as it was
     now, not a pointer to storage that those calls might change. */
  snprintf(message, sizeof message, "%s", vantrel_cpp_last_error());
  if (row->message != NULL)
    expect_text(message, row->message, row->name, "last_error");
  else
    expect(message[0] != '\0', row->name, "last_error is not empty");

  /* Nothing changed: the string, its capacity, the records, the results. */
  expect_holds(&f.s, "hello", 5, row->name);
  /* A changed capacity reveals a reallocation that kept the characters, which the check of "hello"
     alone would miss. */
  size_t capacity_after = 0;
  expect_ok(vantrel_cpp_try_capacity(&f.s, &capacity_after), row->name);
  expect(capacity_after == capacity, row->name, "capacity kept");
  expect(f.released.ptr == NULL, row->name, "released record kept");
  bool untouched = true;
  /* Gathers all the bytes into one flag, so a row reports a stray write once and not byte by byte. */
  for (size_t i = 0; i < sizeof f.result.bytes; ++i)
    untouched = untouched && f.result.bytes[i] == PATTERN;
  expect(untouched, row->name, "no result written");

  /* A successful twin leaves the message as it was. */
  expect_ok(vantrel_cpp_try_size(&f.s, &size), row->name);
  expect_text(vantrel_cpp_last_error(), message, row->name,
              "last_error after a success");
  expect_ok(vantrel_cpp_try_destroy(&f.s), row->name);
}

static void check_failures(void) {
  for (size_t i = 0; i < sizeof failure_rows / sizeof failure_rows[0]; ++i) {
    const struct failure_row *row = &failure_rows[i];
    /* A skipped row is announced on standard output and does not count as a failure, so the run
       can still exit with 0. */
    if (row->status == VANTREL_CPP_NO_MEMORY && !operator_new_can_fail()) {
      printf("skipped %s: operator new here aborts instead of throwing "
             "std::bad_alloc\n",
             row->name);
      continue;
    }
    check_failure(row);
  }
}

/* --- A failing twin under qsort ----------------------------------------- */

static int refusals = 0;

/* Orders strings through the twins and records that refer to no string last;
 * a twin that refuses a record is counted and the sort goes on. */
static int compare_records(const void *a, const void *b) {
  const vantrel_cpp_string *x = a, *y = b;
  int order = 0;
  if (vantrel_cpp_try_compare(x, y, &order) == VANTREL_CPP_OK)
    return order;
  ++refusals;
  /* Gives 1 when x alone is released, -1 when y alone is, and 0 when both are. Released records
     thus go last and equal each other, the consistent order qsort requires. */
  return (x->ptr == NULL) - (y->ptr == NULL);
}

static void check_qsort(void) {
  static const char *const words[] = {"pear", NULL, "apple", "fig", NULL};
  static const char *const sorted[] = {"apple", "fig", "pear"};
  /* An enumeration constant makes records an ordinary array of 5, where a const variable in C
     would make it one of variable length. */
  enum { COUNT = sizeof words / sizeof words[0] };
  vantrel_cpp_string records[COUNT];

  for (size_t i = 0; i < COUNT; ++i) {
    /* Set before the test of words[i], so a record whose word is NULL is a released one and not an
       indeterminate pointer. */
    records[i].ptr = NULL;
    if (words[i] != NULL)
      expect_ok(vantrel_cpp_try_init_with_text(&records[i], words[i]), "init");
  }
  qsort(records, COUNT, sizeof records[0], compare_records);

  /* Makes sure the test exercised what it is for: without a refusal in the comparator, a correct
     order would prove nothing about failing twins. */
  expect(refusals > 0, "qsort", "the comparator saw a refused record");
  /* Either message is accepted because the C standard does not fix which pairs qsort compares or
     on which side a released record arrives. Successful comparisons after the last refusal leave
     its message in place. */
  const char *message = vantrel_cpp_last_error();
  expect(strcmp(message, "vantrel_cpp_try_compare: the record s refers to no "
                         "string") == 0 ||
             strcmp(message, "vantrel_cpp_try_compare: the record other "
                             "refers to no string") == 0,
         "qsort", "the refusal's message");
  for (size_t i = 0; i < sizeof sorted / sizeof sorted[0]; ++i)
    expect_holds(&records[i], sorted[i], strlen(sorted[i]), sorted[i]);
  /* Covers indexes 3 and 4, where the two NULL words must end up. */
  for (size_t i = sizeof sorted / sizeof sorted[0]; i < COUNT; ++i)
    expect(records[i].ptr == NULL, "qsort", "released records last");

  /* Destroying every record, those that refer to no string included. */
  for (size_t i = 0; i < COUNT; ++i)
    expect_ok(vantrel_cpp_try_destroy(&records[i]), "destroy after qsort");
}

/* The order of the calls matters: check_successes must come before the checks that provoke
   failures, since the message has to be still empty after it. */
int main(void) {
  expect_text(vantrel_cpp_last_error(), "", "before any failure", "last_error");
  check_successes();
  expect_text(vantrel_cpp_last_error(), "", "after successes only",
              "last_error");
  check_status_names();
  check_failures();
  check_qsort();
  if (failures == 0)
    puts("twins from C: all checks passed");
  /* Returns 1 and not the count, because systems that keep just the low 8 bits of an exit status
     would turn 256 failures into 0. */
  return failures == 0 ? 0 : 1;
}
