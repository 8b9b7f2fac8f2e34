// Searching for a pattern: find, and reverse_find on the same inputs
// mirrored.  A case is named find.CLASS.LENGTH.PLACE:
//   CLASS   rare, common, space: English text (the licence texts), the
//           pattern a piece of that text beginning with a rare letter (K), a
//           common one (e) or a space;
//           random: random lower-case letters, as the suite always had;
//           a_aba, a_abaa, a_a50ba49 (a x50, b, a x49): text of one letter;
//           ab_ab49aa ("ab" x49, "aa"): text of "ab" repeated
//   LENGTH  the pattern's length
//   PLACE   early (found near position 100, or a quarter in), late (found
//           at the end) or miss
// Every occurrence the text held of the pattern is broken first, so the one
// put at PLACE is the first; a miss searches for a pattern made of the
// text's own characters that the text never holds.  Each iteration searches
// the next of variants(SIZE) inputs (another piece of the text, another
// place), so the branches of a search are never learnt across iterations.
//
// Each find case runs std::string::find (std), memmem (libc), each of them
// behind one exported call through the C record (std_h, libc_h), and the C
// functions (c), the key rows the package (pkg) too.  reverse_find.CLASS...
// searches the mirrored input, so the backward search does the forward one's
// work: std::string::rfind (std) and the C functions (c).  Its yardsticks
// memmem (bare and behind the record) and the C functions' find on the
// forward input are the find case's libc, libc_h and c rows, which the report
// reads as the reverse case's libc, libc_h and fwd.
#include "bench_apis.h"
#include "bench_support.h"

#include <cctype>
#include <map>
#include <memory>

namespace bench {
namespace {

enum class place { early, late, miss };
constexpr const char *place_names[] = {"early", "late", "miss"};

struct search_input {
  std::vector<std::string> texts;
  std::string pattern;
  std::vector<std::size_t> want;
};

// Breaks every occurrence of the pattern in each text with a character the
// pattern lacks, so no new one can arise, then puts the pattern at its place.
search_input place_pattern(const std::string &name,
                           std::vector<std::string> texts, std::string pattern,
                           place where) {
  const std::size_t m = pattern.size();
  char breaker = '#';
  for (char c : std::string_view("#~^|"))
    if (pattern.find(c) == std::string::npos) {
      breaker = c;
      break;
    }
  search_input in;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    std::string &t = texts[k];
    const std::size_t n = t.size();
    for (std::size_t p = t.find(pattern); p != std::string::npos;
         p = t.find(pattern, p + 1))
      t[p] = breaker;
    std::size_t pos = std::string::npos;
    // Even places keep a pattern of period 2 in step with its text.
    const std::size_t shift = 2 * (k & 3);
    if (where == place::early)
      pos = (std::min<std::size_t>(100, (n - m) / 4) & ~std::size_t{1}) + shift;
    else if (where == place::late)
      pos = ((n - m) & ~std::size_t{1}) - shift;
    if (pos != std::string::npos)
      t.replace(pos, m, pattern);
    if (t.find(pattern) != pos)
      fail(name, "the pattern stands elsewhere than where it was put");
    in.want.push_back(pos);
  }
  in.texts = std::move(texts);
  in.pattern = std::move(pattern);
  return in;
}

// The piece of the licence text of length m that begins with the first
// `first` past a third of the text, at the start of a word unless first is
// the space.
std::string english_pattern(char first, std::size_t m) {
  const std::string &t = licence_text();
  std::size_t p = t.size() / 3;
  for (;; ++p) {
    p = t.find(first, p);
    if (p == std::string::npos)
      p = t.find(first);
    if (first == ' ' || p == 0 ||
        !std::isalpha(static_cast<unsigned char>(t[p - 1])))
      break;
  }
  return english(m, p);
}

std::string periodic(std::string_view unit, std::size_t n) {
  std::string t;
  while (t.size() < n)
    t += unit;
  t.resize(n);
  return t;
}

struct find_case {
  std::string text_class;
  std::size_t length;
  place where;
  std::size_t n;
  bool key; // also run through the package
};

// The forward input of a case.
search_input make_input(const std::string &name, const find_case &c) {
  const std::size_t count = variants(c.n);
  std::vector<std::string> texts;
  std::string pattern;
  const std::string &cls = c.text_class;
  for (std::size_t k = 0; k < count; ++k) {
    if (cls == "rare" || cls == "common" || cls == "space")
      texts.push_back(english(c.n, 14653 * k));
    else if (cls == "random")
      texts.push_back(text(c.n, letters, static_cast<unsigned>(k + 1)));
    else if (cls == "ab_ab49aa")
      texts.push_back(periodic("ab", c.n));
    else
      texts.push_back(std::string(c.n, 'a'));
  }
  if (cls == "rare")
    pattern = english_pattern('K', c.length);
  else if (cls == "common")
    pattern = english_pattern('e', c.length);
  else if (cls == "space")
    pattern = english_pattern(' ', c.length);
  else if (cls == "random") {
    pattern = text(c.length, letters, 7);
    // As the suite always had it: the miss ends in a letter no text holds.
    if (c.where == place::miss)
      pattern.back() = 'A';
  } else if (cls == "a_aba")
    pattern = "aba";
  else if (cls == "a_abaa")
    pattern = "abaa";
  else if (cls == "a_a50ba49")
    pattern = std::string(50, 'a') + "b" + std::string(49, 'a');
  else
    pattern = periodic("ab", 98) + "aa";
  if (pattern.size() != c.length)
    fail(name, "the pattern's length differs from the case's");
  return place_pattern(name, std::move(texts), std::move(pattern), c.where);
}

search_input mirror(const search_input &in) {
  search_input out;
  out.pattern = mirrored(in.pattern);
  for (std::size_t k = 0; k < in.texts.size(); ++k) {
    out.texts.push_back(mirrored(in.texts[k]));
    const std::size_t n = in.texts[k].size();
    out.want.push_back(in.want[k] == std::string::npos
                           ? std::string::npos
                           : n - in.pattern.size() - in.want[k]);
  }
  return out;
}

// The inputs are made when a case first runs.  Those above 64 KiB are kept
// for its later repetitions, which would otherwise spend longer making them
// than measuring; the smaller ones are made again, so memory stays small.
std::shared_ptr<const search_input> input(const std::string &key,
                                          const find_case &c, bool backward) {
  static std::map<std::string, std::shared_ptr<const search_input>> kept;
  const std::string id = key + (backward ? "/backward" : "/forward");
  if (auto it = kept.find(id); it != kept.end())
    return it->second;
  auto made = std::make_shared<const search_input>(
      backward ? mirror(*input(key, c, false)) : make_input(key, c));
  if (c.n > 65536)
    kept.emplace(id, made);
  return made;
}

void add_case(const find_case &c) {
  const std::string tail = "." + c.text_class + "." + std::to_string(c.length) +
                           "." + place_names[static_cast<int>(c.where)];
  const std::string key = "find" + tail + "/" + std::to_string(c.n);
  auto forward = [c, key, tail](auto api) {
    using Api = decltype(api);
    add("find" + tail, Api::name, c.n, [c, key](auto &st, const auto &name) {
      auto in = input(key, c, false);
      in_turn<Api>(st, name, in->texts, in->want,
                   [&](const auto &s) { return Api::find(s, in->pattern); });
    });
  };
  for_each_api<std_api, c_api, libc_api, std_h_api, libc_h_api>(forward);
  if (c.key)
    forward(pkg_api{});

  auto backward = [c, key, tail](auto api) {
    using Api = decltype(api);
    add("reverse_find" + tail, Api::name, c.n,
        [c, key](auto &st, const auto &name) {
          auto in = input(key, c, true);
          in_turn<Api>(st, name, in->texts, in->want, [&](const auto &s) {
            return Api::reverse_find(s, in->pattern);
          });
        });
  };
  for_each_api<std_api, c_api>(backward);
  if (c.key)
    backward(pkg_api{});
}

// The cases.  English text: every class, length and place at 256 B and
// 64 KiB, the short patterns at 16 B; a few key rows over the sizes from
// 4 KiB to 16 MiB.  Random letters at every size, periodic text from 256 B
// (the short patterns from 16 B) to 1 MiB, one row at 16 MiB.
std::vector<find_case> cases() {
  std::vector<find_case> all;
  const bool have_english = !licence_text().empty();
  const place places[] = {place::early, place::late, place::miss};
  auto fits = [](std::size_t m, place where, std::size_t n) {
    return where == place::early ? 100 + m + 8 <= n : m + 8 <= n;
  };
  if (have_english) {
    for (std::size_t n :
         {std::size_t{16}, std::size_t{256}, std::size_t{65536}})
      for (const char *cls : {"rare", "common", "space"})
        for (std::size_t m : {1, 2, 3, 4, 6, 16, 100, 1000})
          for (place where : places)
            if (fits(m, where, n) && (n > 16 || m <= 6))
              all.push_back({cls, m, where, n, m == 6 && n == 65536});
    for (std::size_t n :
         {std::size_t{4096}, std::size_t{1} << 20, std::size_t{16} << 20}) {
      all.push_back({"rare", 6, place::miss, n, true});
      all.push_back({"space", 6, place::late, n, true});
      all.push_back({"common", 16, place::late, n, true});
      all.push_back({"rare", 1000, place::early, n, false});
    }
  }
  for (std::size_t n : {16, 256, 4096, 65536})
    for (std::size_t m : {4, 32})
      for (place where : {place::late, place::miss})
        if (m + 8 <= n)
          all.push_back({"random", m, where, n, false});
  const std::pair<const char *, std::size_t> periodic_cases[] = {
      {"a_aba", 3}, {"a_abaa", 4}, {"a_a50ba49", 100}, {"ab_ab49aa", 100}};
  for (auto [cls, m] : periodic_cases) {
    for (std::size_t n : {std::size_t{256}, std::size_t{65536}})
      for (place where : places)
        if (fits(m, where, n))
          all.push_back({cls, m, where, n, false});
    for (std::size_t n :
         {std::size_t{16}, std::size_t{4096}, std::size_t{1} << 20})
      if (fits(m, place::miss, n))
        all.push_back({cls, m, place::miss, n, false});
  }
  all.push_back({"a_aba", 3, place::miss, std::size_t{16} << 20, false});
  return all;
}

const bool registered = [] {
  for (const find_case &c : cases())
    add_case(c);
  return true;
}();

} // namespace
} // namespace bench
