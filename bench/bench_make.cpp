// Making and releasing strings (create, copy, substr), the call-bound queries
// (size, empty, char_at, npos) and the floor they are judged against: an
// empty exported call of a shared library built beside the benchmarks.
#include "bench_apis.h"
#include "bench_floor.h"
#include "bench_support.h"

namespace bench {
namespace {

// A string made from a counted text of n characters, then released.
template <typename Api>
void create(benchmark::State &state, const std::string &name, std::size_t n) {
  const std::string t = text(n, letters);
  {
    auto s = Api::make(t);
    expect(name, Api::view(s), std::string_view(t));
    Api::release(s);
  }
  allocation_count count(state, Api::make_calls + Api::calls);
  for (auto _ : state) {
    auto s = Api::make(t);
    clobber(s);
    Api::release(s);
  }
}

// An equal copy of a string of n characters, then released.
template <typename Api>
void copy(benchmark::State &state, const std::string &name, std::size_t n) {
  const std::string t = text(n, letters);
  auto s = Api::make(t);
  {
    auto r = Api::copy(s);
    expect(name, Api::view(r), std::string_view(t));
    Api::release(r);
  }
  {
    allocation_count count(state, Api::make_calls + Api::calls);
    for (auto _ : state) {
      auto r = Api::copy(s);
      clobber(r);
      Api::release(r);
    }
  }
  Api::release(s);
}

// The middle half of a string of n characters as a new string, released.
template <typename Api>
void substr(benchmark::State &state, const std::string &name, std::size_t n) {
  const std::string t = text(n, letters);
  const std::size_t pos = n / 4;
  const std::size_t count = n / 2;
  auto s = Api::make(t);
  {
    auto r = Api::substr(s, pos, count);
    expect(name, Api::view(r), std::string_view(t).substr(pos, count));
    Api::release(r);
  }
  {
    allocation_count counter(state, 2 * Api::calls);
    for (auto _ : state) {
      auto r = Api::substr(s, pos, count);
      clobber(r);
      Api::release(r);
    }
  }
  Api::release(s);
}

// The string is clobbered before each query, so std::string's inline
// members are read afresh every time instead of being hoisted.
template <typename Api>
void size(benchmark::State &state, const std::string &name, std::size_t n) {
  auto s = Api::make(text(n, letters));
  expect(name, Api::size(s), n);
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state) {
      clobber(s);
      benchmark::DoNotOptimize(Api::size(s));
    }
  }
  Api::release(s);
}

template <typename Api>
void empty(benchmark::State &state, const std::string &name, std::size_t n) {
  auto s = Api::make(text(n, letters));
  expect(name, Api::empty(s), false);
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state) {
      clobber(s);
      benchmark::DoNotOptimize(Api::empty(s));
    }
  }
  Api::release(s);
}

template <typename Api>
void char_at(benchmark::State &state, const std::string &name, std::size_t n) {
  const std::string t = text(n, letters);
  const std::size_t i = n / 2;
  auto s = Api::make(t);
  expect(name, Api::char_at(s, i), t[i]);
  {
    allocation_count count(state, Api::calls);
    for (auto _ : state) {
      clobber(s);
      benchmark::DoNotOptimize(Api::char_at(s, i));
    }
  }
  Api::release(s);
}

// std::string::npos is a constant; the library's npos is a call.
template <typename Api>
void npos(benchmark::State &state, const std::string &name) {
  expect(name, Api::npos(), std::string::npos);
  allocation_count count(state, Api::calls);
  for (auto _ : state)
    benchmark::DoNotOptimize(Api::npos());
}

// Called as a client calls the library's functions: directly, through the
// PLT, keeping the value it returns as the call-bound rows keep theirs.
void call_floor(benchmark::State &state) {
  allocation_count count(state, 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(vantrel_cpp_bench_empty_call());
}

const bool registered = [] {
  add("call_floor", "empty", 0, [](auto &st, const auto &) { call_floor(st); });
  for_each_api<std_api, pkg_api, c_api>([](auto api) {
    using Api = decltype(api);
    add("npos", Api::name, 0,
        [](auto &st, const auto &name) { npos<Api>(st, name); });
  });
  for (std::size_t n : sizes) {
    for_each_api<std_api, std_heap_api, pkg_api, c_api, glib_api>(
        [n](auto api) {
          using Api = decltype(api);
          add("create", Api::name, n,
              [n](auto &st, const auto &name) { create<Api>(st, name, n); });
          add("copy", Api::name, n,
              [n](auto &st, const auto &name) { copy<Api>(st, name, n); });
          add("substr", Api::name, n,
              [n](auto &st, const auto &name) { substr<Api>(st, name, n); });
        });
    for_each_api<std_api, pkg_api, c_api, glib_api>([n](auto api) {
      using Api = decltype(api);
      add("size", Api::name, n,
          [n](auto &st, const auto &name) { size<Api>(st, name, n); });
      add("empty", Api::name, n,
          [n](auto &st, const auto &name) { empty<Api>(st, name, n); });
      add("char_at", Api::name, n,
          [n](auto &st, const auto &name) { char_at<Api>(st, name, n); });
    });
  }
  return true;
}();

} // namespace
} // namespace bench
