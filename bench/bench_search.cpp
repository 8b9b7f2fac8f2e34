// Searching and comparing: find of a short and a long pattern (found at the
// very end, and missed), the four set searches with sets of 1, 8 and 32
// characters, and compare and == of equal strings and of strings that differ
// at their first character.
#include "bench_apis.h"
#include "bench_support.h"

namespace bench {
namespace {

// A text of n letters that holds pattern once, at its very end.
std::string text_ending_in(std::size_t n, const std::string &pattern) {
  for (unsigned seed = 1;; ++seed) {
    std::string t = text(n - pattern.size(), letters, seed) + pattern;
    if (t.find(pattern) == n - pattern.size())
      return t;
  }
}

template <typename Api>
void find(benchmark::State &state, const std::string &name,
          const std::string &t, const std::string &pattern) {
  const std::size_t want = t.find(pattern);
  auto s = [&] {
    if constexpr (std::is_same_v<typename Api::string, std::string>)
      return t;
    else
      return Api::make(t);
  }();
  expect(name, Api::find(s, pattern), want);
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state) {
      clobber(s);
      benchmark::DoNotOptimize(Api::find(s, pattern));
    }
  }
  if constexpr (!std::is_same_v<typename Api::string, std::string>)
    Api::release(s);
}

void add_find(std::size_t n) {
  // The short pattern is 4 characters; the long one 32, or half the string.
  for (std::size_t m : {std::size_t{4}, std::min<std::size_t>(32, n / 2)}) {
    const std::string pattern = text(m, letters, 7);
    const std::string t = text_ending_in(n, pattern);
    // The miss differs from the hit in its last character only, which the
    // text never holds.
    std::string miss = pattern;
    miss.back() = 'A';
    const std::string length = m == 4 ? "short" : "long";
    for_each_api<std_api, pkg_api, c_api, libc_api>([&](auto api) {
      using Api = decltype(api);
      add("find_" + length + "_hit", Api::name, n,
          [t, pattern](auto &st, const auto &name) {
            find<Api>(st, name, t, pattern);
          });
      add("find_" + length + "_miss", Api::name, n,
          [t, miss](auto &st, const auto &name) {
            find<Api>(st, name, t, miss);
          });
    });
  }
}

// The sets are the first 1, 8 or 32 ASCII punctuation characters; the texts
// outside a set are letters and digits.
constexpr std::string_view punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
constexpr std::string_view alphanumerics =
    "abcdefghijklmnopqrstuvwxyz0123456789";

enum class set_search { first_of, first_not_of, last_of, last_not_of };

constexpr const char *set_search_names[] = {
    "find_first_of", "find_first_not_of", "find_last_of", "find_last_not_of"};

// The text makes the one character that ends the search stand at the far
// end from where the search starts, so the whole string is examined.
std::string set_search_text(set_search which, std::size_t n,
                            const std::string &set) {
  const bool of = which == set_search::first_of || which == set_search::last_of;
  std::string t = text(n, of ? alphanumerics : std::string_view(set));
  const char stop = of ? set[0] : 'a';
  if (which == set_search::first_of || which == set_search::first_not_of)
    t.back() = stop;
  else
    t.front() = stop;
  return t;
}

template <typename Api>
std::size_t run_set_search(set_search which, const typename Api::string &s,
                           const std::string &set) {
  if constexpr (std::is_same_v<Api, libc_api>) {
    if (which == set_search::first_of)
      return Api::find_first_of(s, set);
    return Api::find_first_not_of(s, set);
  } else {
    switch (which) {
    case set_search::first_of:
      return Api::find_first_of(s, set);
    case set_search::first_not_of:
      return Api::find_first_not_of(s, set);
    case set_search::last_of:
      return Api::find_last_of(s, set);
    case set_search::last_not_of:
      return Api::find_last_not_of(s, set);
    }
    return 0;
  }
}

template <typename Api>
void set_search_case(benchmark::State &state, const std::string &name,
                     set_search which, std::size_t n, const std::string &set) {
  const std::string t = set_search_text(which, n, set);
  const std::size_t want = run_set_search<std_api>(which, t, set);
  auto s = [&] {
    if constexpr (std::is_same_v<typename Api::string, std::string>)
      return t;
    else
      return Api::make(t);
  }();
  expect(name, run_set_search<Api>(which, s, set), want);
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state) {
      clobber(s);
      benchmark::DoNotOptimize(run_set_search<Api>(which, s, set));
    }
  }
  if constexpr (!std::is_same_v<typename Api::string, std::string>)
    Api::release(s);
}

void add_set_searches(std::size_t n) {
  for (std::size_t k : {1, 8, 32}) {
    const std::string set(punctuation.substr(0, k));
    for (set_search which : {set_search::first_of, set_search::first_not_of,
                             set_search::last_of, set_search::last_not_of}) {
      const std::string case_name =
          std::string(set_search_names[static_cast<int>(which)]) + "." +
          std::to_string(k);
      auto add_one = [&](auto api) {
        using Api = decltype(api);
        add(case_name, Api::name, n,
            [which, n, set](auto &st, const auto &name) {
              set_search_case<Api>(st, name, which, n, set);
            });
      };
      for_each_api<std_api, pkg_api, c_api>(add_one);
      if (which == set_search::first_of || which == set_search::first_not_of)
        add_one(libc_api{});
    }
  }
}

// Two strings of n characters: equal, or differing at the first character.
template <typename Api>
void compare(benchmark::State &state, const std::string &name, std::size_t n,
             bool differ) {
  const std::string t = text(n, letters);
  std::string u = t;
  if (differ)
    u[0] = 'A';
  auto a = Api::make(t);
  auto b = Api::make(u);
  const int want = t.compare(u);
  const int got = Api::compare(a, b);
  expect(name, got < 0, want < 0);
  expect(name, got == 0, want == 0);
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state) {
      clobber(a);
      benchmark::DoNotOptimize(Api::compare(a, b));
    }
  }
  Api::release(a);
  Api::release(b);
}

template <typename Api>
void equal(benchmark::State &state, const std::string &name, std::size_t n,
           bool differ) {
  const std::string t = text(n, letters);
  std::string u = t;
  if (differ)
    u[0] = 'A';
  auto a = Api::make(t);
  auto b = Api::make(u);
  expect(name, Api::equal(a, b), t == u);
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state) {
      clobber(a);
      benchmark::DoNotOptimize(Api::equal(a, b));
    }
  }
  Api::release(a);
  Api::release(b);
}

const bool registered = [] {
  for (std::size_t n : sizes)
    add_find(n);
  for (std::size_t n : set_search_sizes)
    add_set_searches(n);
  for (std::size_t n : sizes) {
    for (bool differ : {false, true}) {
      const std::string which = differ ? "early" : "equal";
      for_each_api<std_api, pkg_api, c_api>([&](auto api) {
        using Api = decltype(api);
        add("compare_" + which, Api::name, n,
            [n, differ](auto &st, const auto &name) {
              compare<Api>(st, name, n, differ);
            });
      });
      for_each_api<std_api, pkg_api, c_api, glib_api>([&](auto api) {
        using Api = decltype(api);
        add("eq_" + which, Api::name, n,
            [n, differ](auto &st, const auto &name) {
              equal<Api>(st, name, n, differ);
            });
      });
    }
  }
  return true;
}();

} // namespace
} // namespace bench
