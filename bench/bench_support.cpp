/*
 * Registers the benchmark cases and builds their inputs. The name under which a case is registered
 * is also handed to its body, so a failed check can print it before aborting the run. Generated
 * texts depend only on their arguments, and the licence texts are read once per process, so
 * implementations under comparison get identical characters.
 */
#include "bench_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace bench {

void fail(const std::string &name, const std::string &what) {
  std::fprintf(stderr, "benchmark %s: %s\n", name.c_str(), what.c_str());
  std::abort();
}

void add(const std::string &case_name, const char *impl, std::size_t size,
         body_fn body) {
  std::string name = case_name + "/" + impl + "/" + std::to_string(size);
  // The lambda owns body and name, since it runs after add has returned.
  benchmark::RegisterBenchmark(
      name.c_str(), [body = std::move(body), name](benchmark::State &state) {
        body(state, name);
      });
}

std::string text(std::size_t n, std::string_view alphabet, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed * 2654435761u + 12345u;
  for (char &c : s) {
    x = x * 1103515245u + 12345u;
    // The low bits of this generator repeat with short periods, hence the shift. alphabet must not
    // be empty.
    c = alphabet[(x >> 16) % alphabet.size()];
  }
  return s;
}

const std::string &licence_text() {
  static const std::string text = [] {
    namespace fs = std::filesystem;
    const fs::path folder = "/usr/share/common-licenses";
    std::error_code error;
    // Several names are links to one file (GPL to GPL-3): each file counts
    // once, in the order of its name.
    std::set<fs::path> files;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const fs::directory_entry &entry :
         fs::directory_iterator(folder, error))
      if (entry.is_regular_file(error))
        files.insert(fs::canonical(entry.path(), error));
    std::string all;
    for (const fs::path &file : files) {
      std::ifstream in(file, std::ios::binary);
      all.append(std::istreambuf_iterator<char>(in),
                 std::istreambuf_iterator<char>());
    }
    if (all.empty())
      std::fprintf(stderr,
                   "bench: no licence texts in %s: the English-text cases "
                   "are skipped\n",
                   folder.c_str());
    return all;
  }();
  return text;
}

std::string english(std::size_t n, std::size_t offset) {
  const std::string &source = licence_text();
  std::string t;
  t.reserve(n);
  // Needs a non-empty source, as the modulo would divide by zero.
  std::size_t from = offset % source.size();
  while (t.size() < n) {
    // With a source of 100, offset 130 and n 150, this takes 70 from 30, then 80 from 0.
    const std::size_t take = std::min(n - t.size(), source.size() - from);
    t.append(source, from, take);
    from = 0;
  }
  return t;
}

std::string mirrored(std::string s) {
  std::reverse(s.begin(), s.end());
  return s;
}

} // namespace bench
