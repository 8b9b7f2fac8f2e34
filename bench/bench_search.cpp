// The four set searches with sets of 1, 2, 8 and 32 characters, the stop at
// once, in the middle, at the end or nowhere, and compare and == of equal
// strings and of strings that differ at their first character.  Each set
// search case is named SEARCH.SET_SIZE.STOP and takes its texts in turn, as
// the find cases do (bench_find.cpp).
#include "bench_apis.h"
#include "bench_support.h"

namespace bench {
namespace {

// The sets are the first 1, 2, 8 or 32 ASCII punctuation characters; the
// texts outside a set are letters and digits.
constexpr std::string_view punctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
constexpr std::string_view alphanumerics =
    "abcdefghijklmnopqrstuvwxyz0123456789";

enum class set_search { first_of, first_not_of, last_of, last_not_of };

constexpr const char *set_search_names[] = {
    "find_first_of", "find_first_not_of", "find_last_of", "find_last_not_of"};

// Where the one character that ends the search stands, counted from where
// the search starts: at once, in the middle, at the far end, or nowhere.
enum class stop_place { first, middle, end, none };
constexpr const char *stop_place_names[] = {"0", "middle", "end", "none"};

constexpr bool backward(set_search which) {
  return which == set_search::last_of || which == set_search::last_not_of;
}

constexpr bool of(set_search which) {
  return which == set_search::first_of || which == set_search::last_of;
}

// The texts of a forward search, one per variant: for _of, letters and
// digits with one character of the set at the stop; for _not_of, characters
// of the set with a letter or digit at the stop.  A backward search gets
// them mirrored.
std::vector<std::string> set_search_texts(set_search which, std::size_t n,
                                          const std::string &set,
                                          stop_place where) {
  std::vector<std::string> texts;
  for (std::size_t k = 0; k < variants(n); ++k) {
    const unsigned seed = static_cast<unsigned>(k + 1);
    std::string t =
        text(n, of(which) ? alphanumerics : std::string_view(set), seed);
    const char stop = of(which) ? set[k % set.size()]
                                : alphanumerics[k % alphanumerics.size()];
    if (where == stop_place::first)
      t[0] = stop;
    else if (where == stop_place::middle)
      t[n / 2 - (k & 3)] = stop;
    else if (where == stop_place::end)
      t[n - 1 - (k & 3)] = stop;
    texts.push_back(std::move(t));
  }
  return texts;
}

// Each search is timed in a loop of its own.  Chosen at run time inside the
// timed loop, the backward searches paid for the forward ones' tests and
// three taken branches a call, 1 to 1.5 ns on a row that stops at once:
// find_last_of.1.0/c/64 took 5.3 ns to find_first_of's 3.9, where a C
// driver gives them 3.4 and 3.7.
template <set_search Which, typename Api>
std::size_t run_set_search(const typename Api::string &s,
                           const std::string &set) {
  if constexpr (Which == set_search::first_of)
    return Api::find_first_of(s, set);
  else if constexpr (Which == set_search::first_not_of)
    return Api::find_first_not_of(s, set);
  else if constexpr (Which == set_search::last_of)
    return Api::find_last_of(s, set);
  else
    return Api::find_last_not_of(s, set);
}

// strcspn and strspn search forward only.
template <typename Api>
constexpr bool is_libc =
    std::is_same_v<Api, libc_api> || std::is_same_v<Api, libc_h_api>;

// Calls f with which as a compile-time constant.
template <typename F> void with_search(set_search which, F f) {
  using S = set_search;
  switch (which) {
  case S::first_of:
    return f(std::integral_constant<S, S::first_of>{});
  case S::first_not_of:
    return f(std::integral_constant<S, S::first_not_of>{});
  case S::last_of:
    return f(std::integral_constant<S, S::last_of>{});
  case S::last_not_of:
    return f(std::integral_constant<S, S::last_not_of>{});
  }
}

template <set_search Which>
std::vector<std::size_t> set_search_results(const std::vector<std::string> &t,
                                            const std::string &set) {
  std::vector<std::size_t> want;
  for (const std::string &one : t)
    want.push_back(run_set_search<Which, std_api>(one, set));
  return want;
}

// The forward searches run std::string's member (std), strcspn or strspn
// (libc), the same through a C record (libc_h) and the C functions (c); the
// backward ones std and c.  A backward search's texts are the forward one's
// mirrored, so the forward case's c row is its yardstick, which the report
// reads as its fwd.  The rows with 8 characters stopping at the end run the
// package (pkg) too.
void add_set_search(set_search which, std::size_t k, stop_place where,
                    std::size_t n) {
  const std::string set(punctuation.substr(0, k));
  const std::string case_name =
      std::string(set_search_names[static_cast<int>(which)]) + "." +
      std::to_string(k) + "." + stop_place_names[static_cast<int>(where)];
  auto add_one = [&](auto api) {
    using Api = decltype(api);
    add(case_name, Api::name, n,
        [which, n, set, where](auto &st, const auto &name) {
          std::vector<std::string> t = set_search_texts(which, n, set, where);
          if (backward(which))
            for (std::string &one : t)
              one = mirrored(std::move(one));
          with_search(which, [&](auto w) {
            constexpr set_search Which = decltype(w)::value;
            if constexpr (!backward(Which) || !is_libc<Api>)
              in_turn<Api>(st, name, t, set_search_results<Which>(t, set),
                           [&](const auto &s) {
                             return run_set_search<Which, Api>(s, set);
                           });
          });
        });
  };
  for_each_api<std_api, c_api>(add_one);
  if (k == 8 && where == stop_place::end)
    add_one(pkg_api{});
  if (!backward(which)) {
    add_one(libc_api{});
    add_one(libc_h_api{});
  }
}

// Where the stop stands matters most for short strings and for a stop at
// once, where a search that first builds a table pays for it in full.
void add_set_searches() {
  const std::pair<stop_place, std::vector<std::size_t>> places[] = {
      {stop_place::first, {16, 64, 65536}},
      {stop_place::middle, {64, 256, 4096}},
      {stop_place::end, {16, 64, 256, 4096, 65536}},
      {stop_place::none, {16, 256, 65536}}};
  for (set_search which : {set_search::first_of, set_search::first_not_of,
                           set_search::last_of, set_search::last_not_of})
    for (std::size_t k : {1, 2, 8, 32})
      for (const auto &[where, ns] : places)
        for (std::size_t n : ns)
          add_set_search(which, k, where, n);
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
  add_set_searches();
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
