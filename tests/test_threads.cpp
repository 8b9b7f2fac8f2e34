// Threads: every read-only call on shared strings from several threads at
// once, each result checked against the value the same call gave before the
// threads started; meanwhile other threads change strings of their own.  The
// library has no shared state, so under ThreadSanitizer (scripts/check.d/
// 60-tsan.sh) this must run without a report.
//
// Meanwhile each thread's last error of the twins is its own: threads that
// fail in different ways at once each read back their own message.
//
// VANTREL_CPP_THREAD_ITERATIONS sets how often each reader runs every probe
// (default: a few, so the test stays quick in the ordinary suites).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "test_support.h"
#include "vantrel-cpp-strings.h"

namespace {

namespace vcs = vantrel::cpp::strings;
using namespace std::literals;

constexpr std::size_t npos = VANTREL_CPP_NPOS;

// Folds the n bytes one at a time: XOR the byte in, then multiply, wrapping modulo 2^64. The order
// of the bytes therefore counts, and NUL bytes are included because the length comes from n. The
// unsigned char cast keeps a negative char from spreading sign bits into h. With n 0 the starting
// value comes back.
std::uint64_t hash(const char *p, std::size_t n) {
  std::uint64_t h = 14695981039346656037u;
  for (std::size_t i = 0; i < n; ++i)
    h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211u;
  return h;
}
// Takes string results and the char pointer of what(), whose length then ends at its first NUL.
std::uint64_t hash(std::string_view s) { return hash(s.data(), s.size()); }

// Text that is not a number gives 0, so the loops run no round and the first test fails on its
// count of checks. Both tests call this before they start a thread.
int iterations() {
  const char *text = std::getenv("VANTREL_CPP_THREAD_ITERATIONS");
  return text != nullptr ? std::atoi(text) : 20;
}

// The shared strings: a long one with NUL characters inside, a pattern that
// occurs in it, and a short one.  Nothing changes them while threads run.
struct shared_strings {
  // The sv suffix keeps the characters after the NUL, which a plain pointer would cut off. The
  // text has 125 characters with the NUL at index 19; the positions in the probes below rely on
  // this layout.
  vcs::cpp_string text = vcs::new_cpp_string(
      "the quick brown fox\0jumps over the lazy dog; the quick brown fox "
      "jumps again and again, 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ"sv);
  vcs::cpp_string pattern = vcs::new_cpp_string("quick brown");
  // Six characters, the NUL included. The find_*_of searches take it as a set, find and
  // reverse_find as one sequence.
  vcs::cpp_string set = vcs::new_cpp_string("aeiou\0"sv);
  vcs::cpp_string small = vcs::new_cpp_string("the");

  shared_strings() = default;
  // The destructor frees every handle, so copying is deleted to keep one owner.
  shared_strings(const shared_strings &) = delete;
  shared_strings &operator=(const shared_strings &) = delete;
  // The unqualified calls here and below find the package's functions through the namespace of
  // their argument's type.
  ~shared_strings() {
    free(text);
    free(pattern);
    free(set);
    free(small);
  }
};

using probe = std::function<std::uint64_t()>;

std::uint64_t number(std::size_t n) { return n; }

// Every read-only call, in the C and the package form.
std::vector<std::pair<std::string, probe>> probes(const shared_strings &sh) {
  // The lambdas capture these handles by value but own nothing: sh must outlive the returned list.
  const vcs::cpp_string t = sh.text, p = sh.pattern, set = sh.set,
                        small = sh.small;
  // A probe folds its results into one number, to be compared with what the same probe gave
  // earlier. All readers call the same closure objects at once, so a probe may keep its working
  // state only in locals.
  std::vector<std::pair<std::string, probe>> list = {
      {"size", [=] { return number(size(t) + vantrel_cpp_size(&t)); }},
      {"length", [=] { return number(length(t) + vantrel_cpp_length(&t)); }},
      {"capacity",
       [=] { return number(capacity(t) + vantrel_cpp_capacity(&t)); }},
      {"empty", [=] { return number(empty(t) + 2 * vantrel_cpp_empty(&t)); }},
      {"max_size",
       [=] { return number(max_size(t) ^ vantrel_cpp_max_size(&t)); }},
      {"npos", [=] { return number(vcs::npos() ^ vantrel_cpp_npos()); }},
      {"c_str and data",
       [=] {
         // Hashes size + 1 bytes so that the terminating NUL is read as well, then adds 1 for each
         // of the two comparisons that finds the same address.
         const char *a = c_str(t);
         const char *b = vantrel_cpp_data(&t);
         return hash(a, size(t) + 1) + (a == b) + (data(t) == a);
       }},
      {"data(as_string)", [=] { return hash(data(t, vcs::as_string)); }},
      {"char_at",
       [=] {
         // Reads every seventh character, 18 of them from index 0 to 119. Multiplying by 31 makes
         // the order of the characters matter.
         std::uint64_t h = 0;
         for (std::size_t i = 0; i < size(t); i += 7)
           h = h * 31 + static_cast<unsigned char>(char_at(t, i)) +
               static_cast<unsigned char>(vantrel_cpp_char_at(&t, i));
         return h;
       }},
      {"char_at past the end",
       [=] {
         // The index equal to the size is the first one refused. The text of the exception is the
         // result; a call that throws nothing gives 0, typed so that both returns agree.
         try {
           char_at(t, size(t));
         } catch (const std::out_of_range &e) {
           return hash(e.what());
         }
         return std::uint64_t{0};
       }},
      {"copy",
       [=] {
         char buffer[64];
         std::size_t copied = 0;
         // Copies 40 characters from position 10.
         vantrel_cpp_copy(&t, buffer, 40, 10, &copied);
         // Taken before the next copy overwrites the buffer. That one asks for 64 characters from
         // position 90, where only 35 are left, so the shortened count is covered too.
         const std::uint64_t h = hash(buffer, copied);
         return h + hash(buffer, copy(t, buffer, sizeof buffer, 90));
       }},
      {"substr",
       [=] {
         // Both results are new strings that belong to this call: one is released through the
         // package and one through the C function, after their contents have been hashed.
         vcs::cpp_string a = substr(t, 4, 30);
         vantrel_cpp_string b;
         vantrel_cpp_substr(&b, &t, 15, npos);
         const std::uint64_t h =
             hash(data(a, vcs::as_string)) + hash(data(b, vcs::as_string));
         free(a);
         vantrel_cpp_destroy(&b);
         return h;
       }},
  };

  // The four forms of every search, from a few positions.
#define SEARCH_PROBE(name)                                                     \
  list.push_back({#name, [=] {                                                 \
                    std::uint64_t h = 0;                                       \
                    for (std::size_t pos : {std::size_t{0}, std::size_t{25},   \
                                            std::size_t{70}, npos}) {          \
                      h = h * 31 + name(t, p, pos);                            \
                      h = h * 31 + vantrel_cpp_##name##_string(&t, &set, pos); \
                      h = h * 31 + name(t, "the", pos);                        \
                      h = h * 31 + vantrel_cpp_##name##_text(&t, "xyz", pos);  \
                      h = h * 31 + name(t, "o\0j", pos, 3);                    \
                      h = h * 31 +                                             \
                          vantrel_cpp_##name##_buffer(&t, "e \0", pos, 3);     \
                      h = h * 31 + name(t, 'o', pos);                          \
                      h = h * 31 + vantrel_cpp_##name##_char(&t, '\0', pos);   \
                    }                                                          \
                    return h;                                                  \
                  }});
  // Position 70 lies after the last "the": find gives 0, 31 and npos for it from 0, 25 and 70. The
  // position npos lies past the end for a forward search and means the whole string for a backward
  // one.
  SEARCH_PROBE(find)
  SEARCH_PROBE(reverse_find)
  SEARCH_PROBE(find_first_of)
  SEARCH_PROBE(find_first_not_of)
  SEARCH_PROBE(find_last_of)
  SEARCH_PROBE(find_last_not_of)
#undef SEARCH_PROBE

  list.push_back(
      {"compare", [=] {
         std::uint64_t h = 0;
         // The cast gives a negative result a defined value, -1 becoming 4294967295, before it is
         // widened.
         auto add = [&h](int r) { h = h * 31 + static_cast<std::uint32_t>(r); };
         add(compare(t, small));
         add(vantrel_cpp_compare(&small, &t));
         // The 11 characters from index 4 are "quick brown", so this compares equal.
         add(compare(t, 4, 11, p));
         add(vantrel_cpp_compare_with_substring(&t, 4, 11, &p));
         add(compare(t, 4, 20, p, 0, 5));
         add(vantrel_cpp_compare_substrings(&t, 0, 3, &small, 0, 3));
         add(compare(small, "the"));
         add(vantrel_cpp_compare_with_text(&t, "the quick"));
         add(compare(t, 0, 3, "thf"));
         add(vantrel_cpp_compare_substring_with_text(&t, 4, 5, "quick"));
         // Characters 16 to 20 are "fox", NUL and "j", so this is equal, while the next call
         // differs only in the character after the NUL. A comparison that stopped at the NUL would
         // not tell them apart.
         add(compare(t, 16, 5, "fox\0j", 5));
         add(vantrel_cpp_compare_substring_with_buffer(&t, 16, 5, "fox\0k", 5));
         return h;
       }});

// Each answer has its own power of two, so a change in one cannot cancel a change in another. For
// == only "the" against small holds, in its two forms, which gives 4 + 64 = 68.
#define RELATION_PROBE(name, op)                                               \
  list.push_back({#op, [=] {                                                   \
                    return number(                                             \
                        (t op small) + 2 * (small op t) +                      \
                        4 * ("the" op small) + 8 * (t op "the") +              \
                        16 * vantrel_cpp_##name##_strings(&t, &p) +            \
                        32 * vantrel_cpp_##name##_text_string("zzz", &t) +     \
                        64 * vantrel_cpp_##name##_string_text(&small, "the")); \
                  }});
  RELATION_PROBE(eq, ==)
  RELATION_PROBE(lt, <)
  RELATION_PROBE(le, <=)
  RELATION_PROBE(gt, >)
  RELATION_PROBE(ge, >=)
#undef RELATION_PROBE
  list.push_back({"!=", [=] {
                    return number((t != small) + 2 * ("the" != small) +
                                  4 * (t != "the"));
                  }});
  return list;
}

// What one thread found wrong, read by the main thread once all have ended.
struct report {
  long checks = 0;
  std::string first_mismatch;
  void mismatch(const std::string &what) {
    // An empty text means that nothing went wrong, so callers must pass a text that is not empty.
    // Later mismatches are dropped.
    if (first_mismatch.empty())
      first_mismatch = what;
  }
};

// Every thread starts once all exist, so that their calls overlap.
void start_together(std::atomic<unsigned> &waiting) {
  // The counter must start at the number of threads that call this, each exactly once: with one
  // thread too few the others would wait forever.
  waiting.fetch_sub(1);
  while (waiting.load() != 0)
    std::this_thread::yield();
}

// A writer changes a string of its own through every changing form and
// follows each step on a std::string.
void write(int id, int rounds, report &out) {
  vcs::cpp_string s = vcs::new_cpp_string("writer " + std::to_string(id));
  vcs::cpp_string spare = vcs::new_cpp_string(std::string(70, 'x'));
  std::string model = "writer " + std::to_string(id);
  std::string spare_model(70, 'x');
  for (int round = 0; round < rounds; ++round) {
    append(s, "-abc"sv);
    model.append("-abc");
    // The string is its own source here; the model takes a copy of the part first.
    append(s, s, 2, 3);
    model.append(model.substr(2, 3));
    push_back(s, static_cast<char>('0' + round % 10));
    model.push_back(static_cast<char>('0' + round % 10));
    insert(s, 1, 3, 'i');
    model.insert(1, 3, 'i');
    // Without a count the replacement runs to the end of spare. In round 0 that is 35 of its 70
    // characters: writer 0's string has 19 by then, loses 4, gains 35 and ends at 49 after the
    // erase.
    const std::size_t from = spare_model.size() / 2;
    replace(s, 2, 4, spare, from);
    model.replace(2, 4, spare_model, from, npos);
    erase(s, 0, 1);
    model.erase(0, 1);
    // Changes only the capacity, so the model has no matching step.
    reserve(s, model.size() * 2);
    // Keeps the strings from growing without bound, yet long enough for the fixed positions used
    // above.
    if (model.size() > 200) {
      resize(s, 20, 'r');
      model.resize(20, 'r');
    }
    // The next round changes the other string, so both go through every step.
    swap(s, spare);
    std::swap(model, spare_model);
    ++out.checks;
    if (data(s, vcs::as_string) != model ||
        data(spare, vcs::as_string) != spare_model)
      out.mismatch("writer " + std::to_string(id) + " round " +
                   std::to_string(round));
  }
  free(s);
  free(spare);
}

TEST(Threads, ReadersShareStringsWhileWritersChangeTheirOwn) {
  const shared_strings sh;
  const auto list = probes(sh);
  std::vector<std::uint64_t> expected;
  // Runs on the main thread before any other exists, which makes these the values the readers must
  // reproduce.
  for (const auto &p : list)
    expected.push_back(p.second());

  const unsigned readers = 8;
  const unsigned writers = 4;
  const int rounds = iterations();
  // Sized once, before the threads start: each thread writes only its own element, so no lock is
  // needed, but the vector must not grow meanwhile.
  std::vector<report> reports(readers + writers);
  std::atomic<unsigned> waiting{readers + writers};

  std::vector<std::thread> threads;
  for (unsigned r = 0; r < readers; ++r)
    threads.emplace_back([&, r] {
      start_together(waiting);
      report &out = reports[r];
      for (int round = 0; round < rounds; ++round)
        // Each reader walks the probes from its own starting point.
        for (std::size_t i = 0; i < list.size(); ++i) {
          // Reader 0 starts at probe 0 and reader 1 at probe 7; the remainder wraps round, so each
          // still runs every probe once a round.
          const std::size_t k = (i + r * 7) % list.size();
          ++out.checks;
          if (list[k].second() != expected[k])
            out.mismatch(list[k].first);
        }
    });
  for (unsigned w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      start_together(waiting);
      // The writers' reports follow those of the readers.
      write(static_cast<int>(w), rounds * 4, reports[readers + w]);
    });
  // The reports may be read only after the joins.
  for (auto &t : threads)
    t.join();

  long checks = 0;
  for (unsigned i = 0; i < readers + writers; ++i) {
    SCOPED_TRACE("thread " + std::to_string(i));
    EXPECT_EQ(reports[i].first_mismatch, "");
    checks += reports[i].checks;
  }
  // Guards against a run that checked nothing. By default there are 8 * 20 * 25 reader checks and
  // 4 * 80 writer checks, 4320 in all.
  EXPECT_GT(checks, 0);
  std::printf("[ figures  ] %u readers x %d rounds x %zu probes, %u writers x "
              "%d rounds\n",
              readers, rounds, list.size(), writers, rounds * 4);

  // The shared strings are as they were.
  EXPECT_EQ(data(sh.small, vcs::as_string), "the");
  EXPECT_EQ(data(sh.pattern, vcs::as_string), "quick brown");
}

TEST(Threads, EachThreadKeepsItsOwnLastError) {
  using test_support::error_text;
  const test_support::held shared_string("abcdef");
  const vcs::cpp_string shared = shared_string.get();
  const vcs::cpp_string none;
  // What a thread's own string holds, for the texts of its failures.
  const test_support::held model("own");
  // Being constexpr, it can be used in the lambdas below that capture nothing.
  constexpr std::size_t maximum = VANTREL_CPP_MAX_SIZE;

  // One way to fail for each thread, every message different.  A failure
  // gets the thread's own string, which only that thread uses.
  struct failure {
    vantrel_cpp_status status;
    std::string message;
    std::function<vantrel_cpp_status(vcs::cpp_string &own)> fail;
  };
  const std::vector<failure> failures = {
      {VANTREL_CPP_OUT_OF_RANGE,
       error_text<std::out_of_range>([&] { vantrel_cpp_char_at(&shared, 9); }),
       [&](vcs::cpp_string &) {
         char c;
         return vantrel_cpp_try_char_at(&shared, 9, &c);
       }},
      {VANTREL_CPP_OUT_OF_RANGE, error_text<std::out_of_range>([&] {
         vcs::cpp_string r;
         vantrel_cpp_substr(&r, &shared, 8, 1);
       }),
       [&](vcs::cpp_string &) {
         vantrel_cpp_string r;
         return vantrel_cpp_try_substr(&r, &shared, 8, 1);
       }},
      {VANTREL_CPP_OUT_OF_RANGE, error_text<std::out_of_range>([&] {
         // Works on the model's string itself, which stays "own" because position 7 is past its 3
         // characters and the erase is refused.
         vcs::cpp_string r = model.get();
         vantrel_cpp_erase_sequence(&r, 7, 1);
       }),
       [](vcs::cpp_string &own) {
         return vantrel_cpp_try_erase_sequence(&own, 7, 1);
       }},
      {VANTREL_CPP_LENGTH_ERROR, "basic_string::_M_create",
       [](vcs::cpp_string &own) {
         return vantrel_cpp_try_reserve(&own, maximum + 1);
       }},
      {VANTREL_CPP_INVALID_ARGUMENT,
       "vantrel_cpp_append_buffer: the buffer is null but its count is not 0",
       [](vcs::cpp_string &own) {
         // This message names the function without try_, as it comes from the wrapped call; the
         // twins' own refusals below name the twin.
         return vantrel_cpp_try_append_buffer(&own, nullptr, 1);
       }},
      {VANTREL_CPP_NULL_HANDLE, "vantrel_cpp_try_size: the record s is null",
       [](vcs::cpp_string &) {
         std::size_t n;
         return vantrel_cpp_try_size(nullptr, &n);
       }},
      {VANTREL_CPP_NULL_HANDLE,
       "vantrel_cpp_try_compare: the record other refers to no string",
       [&](vcs::cpp_string &) {
         int r;
         return vantrel_cpp_try_compare(&shared, &none, &r);
       }},
      {VANTREL_CPP_INVALID_ARGUMENT,
       "vantrel_cpp_try_find_char: the result address result is null",
       [&](vcs::cpp_string &) {
         // The record is valid, so only the missing result address is left to refuse, with a
         // different status from a null record.
         return vantrel_cpp_try_find_char(&shared, 'x', 0, nullptr);
       }},
  };

  const int rounds = iterations() * 50;
  std::vector<report> reports(failures.size());
  std::atomic<unsigned> waiting{static_cast<unsigned>(failures.size())};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < failures.size(); ++t)
    threads.emplace_back([&, t] {
      const failure &mine = failures[t];
      report &out = reports[t];
      vcs::cpp_string own = vcs::new_cpp_string("own");
      start_together(waiting);
      for (int round = 0; round < rounds; ++round) {
        ++out.checks;
        if (mine.fail(own) != mine.status)
          out.mismatch("status in round " + std::to_string(round));
        // Must follow the failing call directly, before another twin runs on this thread.
        if (vantrel_cpp_last_error() != mine.message)
          out.mismatch("round " + std::to_string(round) +
                       " after the failure: " + vantrel_cpp_last_error());
        // A success in between keeps the message.
        std::size_t n = 0;
        // The size of 3 also shows that the refused erase, reserve and append left the string
        // alone.
        if (vantrel_cpp_try_size(&own, &n) != VANTREL_CPP_OK || n != 3)
          out.mismatch("try_size in round " + std::to_string(round));
        if (vantrel_cpp_last_error() != mine.message)
          out.mismatch("round " + std::to_string(round) +
                       " after a success: " + vantrel_cpp_last_error());
      }
      free(own);
    });
  for (auto &t : threads)
    t.join();

  for (std::size_t t = 0; t < failures.size(); ++t) {
    SCOPED_TRACE("thread " + std::to_string(t) + ": " + failures[t].message);
    EXPECT_EQ(reports[t].first_mismatch, "");
    // Shows that the thread went through all its rounds.
    EXPECT_EQ(reports[t].checks, rounds);
    // Compares each pair once. With equal messages, a thread that read another's error would go
    // unnoticed.
    for (std::size_t u = 0; u < t; ++u)
      EXPECT_NE(failures[u].message, failures[t].message)
          << "two threads would read the same message";
  }
}

} // namespace
