// The twins against their throwing forms: size, char_at, an append of 64
// characters, find of a phrase matched early and late, and npos, an exported
// call that does nothing, the floor under every row.  Each case runs
// vantrel_cpp_NAME (IMPL c) and vantrel_cpp_try_NAME (IMPL c_try) over the
// same inputs, and each iteration moves on to the next of `variants` inputs
// (another string, position or pattern place), so no result repeats from one
// call to the next.  The twin's caller tests the status of every call, as
// real code must; the report prints c_try's time minus c's.
#include "bench_support.h"

#include "vantrel-cpp.h"

#include <array>
#include <iterator>
#include <string>
#include <string_view>

namespace bench {
namespace {

constexpr std::size_t variants = 8;

// Words of ordinary English prose.  "lantern", the last word of the searched
// phrase, is not among them, so the phrase stands only where it is put.
constexpr std::string_view vocabulary[] = {
    "the",    "of",     "and",     "to",      "in",      "a",      "is",
    "that",   "for",    "it",      "as",      "was",     "with",   "be",
    "by",     "on",     "not",     "he",      "this",    "are",    "or",
    "his",    "from",   "at",      "which",   "but",     "have",   "an",
    "had",    "they",   "you",     "were",    "their",   "one",    "all",
    "we",     "can",    "her",     "has",     "there",   "been",   "if",
    "more",   "when",   "will",    "would",   "who",     "so",     "no",
    "river",  "silver", "morning", "window",  "harbour", "letter", "garden",
    "winter", "quiet",  "road",    "through", "between", "under",  "houses"};

constexpr std::string_view phrase = "silver lantern";

// Prose of exactly n characters: words drawn from the vocabulary, each
// followed by a space, the last one cut where n ends.
std::string prose(std::size_t n, unsigned seed) {
  std::string t;
  unsigned x = seed * 2654435761u + 12345u;
  while (t.size() < n) {
    x = x * 1103515245u + 12345u;
    t += vocabulary[(x >> 16) % std::size(vocabulary)];
    t += ' ';
  }
  t.resize(n);
  return t;
}

// Strings owned for the length of one benchmark.  The calls take the
// records' addresses and the library is opaque to the compiler, so unlike a
// record passed by value none needs clobbering to be read afresh.
template <std::size_t N> class handles {
public:
  explicit handles(const std::array<std::string, N> &texts) {
    for (std::size_t k = 0; k < N; ++k)
      vantrel_cpp_init_with_buffer(&s_[k], texts[k].data(), texts[k].size());
  }
  ~handles() {
    for (vantrel_cpp_string &s : s_)
      vantrel_cpp_destroy(&s);
  }
  handles(const handles &) = delete;
  handles &operator=(const handles &) = delete;
  vantrel_cpp_string *operator[](std::size_t k) { return &s_[k]; }

private:
  vantrel_cpp_string s_[N];
};

std::string_view view(const vantrel_cpp_string *s) {
  return {vantrel_cpp_data(s), vantrel_cpp_size(s)};
}

struct throwing_form {
  static constexpr const char *name = "c";
  static std::size_t npos() { return vantrel_cpp_npos(); }
  static std::size_t size(const vantrel_cpp_string *s) {
    return vantrel_cpp_size(s);
  }
  static char char_at(const vantrel_cpp_string *s, std::size_t pos) {
    return vantrel_cpp_char_at(s, pos);
  }
  static void append(vantrel_cpp_string *s, std::string_view t) {
    vantrel_cpp_append_buffer(s, t.data(), t.size());
  }
  static std::size_t find(const vantrel_cpp_string *s, std::string_view p) {
    return vantrel_cpp_find_buffer(s, p.data(), 0, p.size());
  }
};

[[noreturn]] void twin_failed(vantrel_cpp_status status) {
  fail("a twin", std::string(vantrel_cpp_status_name(status)) + ": " +
                     vantrel_cpp_last_error());
}

inline void check(vantrel_cpp_status status) {
  if (__builtin_expect(status != VANTREL_CPP_OK, 0))
    twin_failed(status);
}

struct twin_form {
  static constexpr const char *name = "c_try";
  static std::size_t npos() {
    std::size_t result;
    check(vantrel_cpp_try_npos(&result));
    return result;
  }
  static std::size_t size(const vantrel_cpp_string *s) {
    std::size_t result;
    check(vantrel_cpp_try_size(s, &result));
    return result;
  }
  static char char_at(const vantrel_cpp_string *s, std::size_t pos) {
    char result;
    check(vantrel_cpp_try_char_at(s, pos, &result));
    return result;
  }
  static void append(vantrel_cpp_string *s, std::string_view t) {
    check(vantrel_cpp_try_append_buffer(s, t.data(), t.size()));
  }
  static std::size_t find(const vantrel_cpp_string *s, std::string_view p) {
    std::size_t result;
    check(vantrel_cpp_try_find_buffer(s, p.data(), 0, p.size(), &result));
    return result;
  }
};

template <typename Form>
void npos(benchmark::State &state, const std::string &name) {
  expect(name, Form::npos(), std::string::npos);
  allocation_count count(state, 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(Form::npos());
}

// Eight strings of n to n + 7 characters, asked in turn.
template <typename Form>
void size(benchmark::State &state, const std::string &name, std::size_t n) {
  std::array<std::string, variants> texts;
  for (std::size_t k = 0; k < variants; ++k)
    texts[k] = prose(n + k, static_cast<unsigned>(k + 1));
  handles<variants> s(texts);
  for (std::size_t k = 0; k < variants; ++k)
    expect(name, Form::size(s[k]), texts[k].size());
  allocation_count count(state, 1);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Form::size(s[k]));
    k = (k + 1) % variants;
  }
}

// Eight positions spread over one string of n characters, first to last.
template <typename Form>
void char_at(benchmark::State &state, const std::string &name, std::size_t n) {
  const std::array<std::string, 1> texts = {prose(n, 1)};
  handles<1> s(texts);
  std::array<std::size_t, variants> positions;
  for (std::size_t k = 0; k < variants; ++k) {
    positions[k] = k * (n - 1) / (variants - 1);
    expect(name, Form::char_at(s[0], positions[k]), texts[0][positions[k]]);
  }
  allocation_count count(state, 1);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Form::char_at(s[0], positions[k]));
    k = (k + 1) % variants;
  }
}

// One of eight 64-character pieces of prose appended to a string of n
// characters with room reserved for them, which is then cut back to n.  Both
// forms cut with vantrel_cpp_resize, so the append is all that differs.
template <typename Form>
void append64(benchmark::State &state, const std::string &name, std::size_t n) {
  const std::array<std::string, 1> texts = {prose(n, 1)};
  const std::string source = prose(64 * variants, 2);
  std::array<std::string_view, variants> added;
  for (std::size_t k = 0; k < variants; ++k)
    added[k] = std::string_view(source).substr(64 * k, 64);
  handles<1> s(texts);
  vantrel_cpp_reserve(s[0], n + 64);
  const std::size_t capacity = vantrel_cpp_capacity(s[0]);
  for (std::string_view piece : added) {
    Form::append(s[0], piece);
    expect(name, view(s[0]), std::string_view(texts[0] + std::string(piece)));
    vantrel_cpp_resize(s[0], n);
    expect(name, view(s[0]), std::string_view(texts[0]));
  }
  expect(name, vantrel_cpp_capacity(s[0]), capacity);
  {
    allocation_count count(state, 1);
    std::size_t k = 0;
    for (auto _ : state) {
      Form::append(s[0], added[k]);
      vantrel_cpp_resize(s[0], n);
      k = (k + 1) % variants;
    }
  }
}

// The phrase in eight strings of n characters of prose, in each at another
// place: early puts it within the first eighth of the string, late within
// the last eighth.
template <typename Form>
void find(benchmark::State &state, const std::string &name, std::size_t n,
          bool late) {
  std::array<std::string, variants> texts;
  std::array<std::size_t, variants> want;
  const std::size_t step = (n / 8 - phrase.size()) / (variants - 1);
  for (std::size_t k = 0; k < variants; ++k) {
    texts[k] = prose(n, static_cast<unsigned>(k + 1));
    const std::size_t pos = late ? n - phrase.size() - k * step : k * step;
    texts[k].replace(pos, phrase.size(), phrase);
    want[k] = pos;
    if (texts[k].find(phrase) != pos)
      fail(name, "the phrase stands earlier than where it was put");
  }
  handles<variants> s(texts);
  for (std::size_t k = 0; k < variants; ++k)
    expect(name, Form::find(s[k], phrase), want[k]);
  allocation_count count(state, 1);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Form::find(s[k], phrase));
    k = (k + 1) % variants;
  }
}

// The twin's overhead is a constant per call; strings of more than a few
// thousand characters would add only the search's noise to it.
constexpr std::size_t find_sizes[] = {256, 1024};

template <typename Form> void add_twin_cases() {
  add("twin_npos", Form::name, 0,
      [](auto &st, const auto &name) { npos<Form>(st, name); });
  for (std::size_t n : sizes) {
    add("twin_size", Form::name, n,
        [n](auto &st, const auto &name) { size<Form>(st, name, n); });
    add("twin_char_at", Form::name, n,
        [n](auto &st, const auto &name) { char_at<Form>(st, name, n); });
    add("twin_append64", Form::name, n,
        [n](auto &st, const auto &name) { append64<Form>(st, name, n); });
  }
  for (std::size_t n : find_sizes)
    for (bool late : {false, true})
      add(late ? "twin_find_late" : "twin_find_early", Form::name, n,
          [n, late](auto &st, const auto &name) {
            find<Form>(st, name, n, late);
          });
}

const bool registered = [] {
  add_twin_cases<throwing_form>();
  add_twin_cases<twin_form>();
  return true;
}();

} // namespace
} // namespace bench
