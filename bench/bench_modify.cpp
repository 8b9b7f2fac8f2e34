// Changing a string: append of 1, 64 and 4096 characters, push_back in a
// loop, insert and erase in the middle, replace in the middle.
//
// The growing cases cut the string back to its starting size once every
// `rounds` iterations, through the implementation's own call; that call's
// cost is spread over the rounds.  The string keeps its capacity, so after
// the first round no case allocates: what is timed is the work on a string
// that already has room.
#include "bench_apis.h"
#include "bench_support.h"

namespace bench {
namespace {

// Appends of k characters (a counted text) to a string of n characters.
template <typename Api>
void append(benchmark::State &state, const std::string &name, std::size_t n,
            std::size_t k) {
  const std::string t = text(n, letters);
  const std::string added = text(k, letters, 2);
  const int rounds = k == 1 ? 1024 : 16;
  auto s = Api::make(t);
  Api::append(s, added);
  expect(name, Api::view(s), std::string_view(t + added));
  for (int i = 1; i < rounds; ++i)
    Api::append(s, added);
  Api::truncate(s, n);
  {
    allocation_count count(state, Api::calls);
    int i = 0;
    for (auto _ : state) {
      Api::append(s, added);
      if (++i == rounds) {
        i = 0;
        Api::truncate(s, n);
      }
    }
  }
  Api::release(s);
}

// One character at a time onto a string of n characters.
template <typename Api>
void push_back(benchmark::State &state, const std::string &name,
               std::size_t n) {
  const std::string t = text(n, letters);
  const int rounds = 1024;
  auto s = Api::make(t);
  Api::push_back(s, 'x');
  expect(name, Api::view(s), std::string_view(t + 'x'));
  for (int i = 1; i < rounds; ++i)
    Api::push_back(s, 'x');
  Api::truncate(s, n);
  {
    allocation_count count(state, Api::calls);
    int i = 0;
    for (auto _ : state) {
      Api::push_back(s, 'x');
      if (++i == rounds) {
        i = 0;
        Api::truncate(s, n);
      }
    }
  }
  Api::release(s);
}

// Eight characters inserted at the middle, then erased again: two calls.
template <typename Api>
void insert_erase(benchmark::State &state, const std::string &name,
                  std::size_t n) {
  const std::string t = text(n, letters);
  const std::string added = "01234567";
  const std::size_t pos = n / 2;
  auto s = Api::make(t);
  Api::insert(s, pos, added);
  std::string want = t;
  want.insert(pos, added);
  expect(name, Api::view(s), std::string_view(want));
  Api::erase(s, pos, added.size());
  expect(name, Api::view(s), std::string_view(t));
  {
    allocation_count count(state, 2 * Api::calls);
    for (auto _ : state) {
      Api::insert(s, pos, added);
      Api::erase(s, pos, added.size());
    }
  }
  Api::release(s);
}

// Eight characters in the middle replaced by eight others.
template <typename Api>
void replace(benchmark::State &state, const std::string &name, std::size_t n) {
  const std::string t = text(n, letters);
  const std::string added = "01234567";
  const std::size_t pos = n / 2 - 4;
  auto s = Api::make(t);
  Api::replace(s, pos, added.size(), added);
  std::string want = t;
  want.replace(pos, added.size(), added);
  expect(name, Api::view(s), std::string_view(want));
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state)
      Api::replace(s, pos, added.size(), added);
  }
  Api::release(s);
}

const bool registered = [] {
  for (std::size_t n : sizes)
    for_each_api<std_api, pkg_api, c_api, glib_api>([n](auto api) {
      using Api = decltype(api);
      for (std::size_t k : {1, 64, 4096})
        add("append" + std::to_string(k), Api::name, n,
            [n, k](auto &st, const auto &name) {
              append<Api>(st, name, n, k);
            });
      add("push_back", Api::name, n,
          [n](auto &st, const auto &name) { push_back<Api>(st, name, n); });
      add("insert_erase", Api::name, n,
          [n](auto &st, const auto &name) { insert_erase<Api>(st, name, n); });
      add("replace", Api::name, n,
          [n](auto &st, const auto &name) { replace<Api>(st, name, n); });
    });
  return true;
}();

} // namespace
} // namespace bench
