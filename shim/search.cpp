// The searches of the C interface, each written once over a pattern
// (characters and a count) and once over one character.  The shim generates
// the four exported forms of every search from these.
#include "search.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTREL_CPP_AVX2 1
#include <immintrin.h>
#endif

namespace vantrel_cpp_detail {

namespace {
constexpr size_t npos = VANTREL_CPP_NPOS;
} // namespace

namespace search {

// Which bytes are in a set: one byte per value, built once per call with
// plain stores (no read-modify-write chains however many characters the set
// repeats), so a set search costs one look-up per character of the string
// however large the set is.
class byte_set {
public:
  byte_set(const char *p, size_t n) {
    for (size_t i = 0; i < n; ++i)
      member_[static_cast<unsigned char>(p[i])] = 1;
  }
  bool contains(char c) const {
    return member_[static_cast<unsigned char>(c)] != 0;
  }
  // member()[b] is 1 when byte b is in the set, else 0.
  const uint8_t *member() const { return member_; }

private:
  alignas(32) uint8_t member_[256] = {};
};

// Below this many characters to examine, the plain loops are as fast as the
// vector code.
constexpr size_t vector_width = 32;

#if defined(VANTREL_CPP_AVX2)
// The vector searches, for processors with AVX2 (asked once; the others,
// and every processor when VANTREL_CPP_NO_VECTOR asks, take the plain loops).
// Each reads whole blocks of 32 characters inside the string only: a last,
// partial block is read as the 32 characters that end the string (or begin it,
// searching backwards), with the characters already examined masked off.  So
// they need at least 32 characters to examine, which the callers check.
#define VANTREL_CPP_AVX2_CODE __attribute__((target("avx2")))

// VANTREL_CPP_NO_VECTOR set to anything but "" or "0" sends every search
// down the plain code, so that code can be tested and measured on processors
// that have the vector instructions.  Read once, at the first search.
bool plain_code_asked() {
  const char *value = std::getenv("VANTREL_CPP_NO_VECTOR");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool vector_code() {
  static const bool use = __builtin_cpu_supports("avx2") && !plain_code_asked();
  return use;
}

VANTREL_CPP_AVX2_CODE inline __m256i load32(const char *p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

VANTREL_CPP_AVX2_CODE inline uint32_t mask_of(__m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(v));
}

// A set folded into 32 rows of 8 bits: bit h of row l tells whether the
// byte with high nibble h and low nibble l is in the set (rows 16 to 31:
// high nibble 8 + h).
struct set_rows {
  __m128i low, high;
  bool has_high; // any member above 127

  VANTREL_CPP_AVX2_CODE explicit set_rows(const byte_set &set) {
    // Bit h of row l is member[128 * half + 16 * h + l], which is 0 or 1:
    // each half is the OR of its eight 16-byte columns, column h shifted
    // left by h.
    __m128i rows[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
    for (size_t half = 0; half < 2; ++half)
      for (size_t h = 0; h < 8; ++h) {
        const __m128i column = _mm_load_si128(reinterpret_cast<const __m128i *>(
            set.member() + 128 * half + 16 * h));
        const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(h));
        rows[half] = _mm_or_si128(rows[half], _mm_sll_epi16(column, shift));
      }
    low = rows[0];
    high = rows[1];
    has_high = _mm_testz_si128(high, high) == 0;
  }
};

// Marks the members of a set among 32 characters.  A byte shuffle finds each
// character's row, a second one the bit of its high nibble.  The shuffle
// gives 0 for an index with its high bit set, so each half of the rows
// answers for its own characters only; a set with no member above 127
// (High false) needs no look-up in the upper half at all.
template <bool High> struct set_members {
  __m256i low, high, bits;

  VANTREL_CPP_AVX2_CODE explicit set_members(const set_rows &rows)
      : low(_mm256_broadcastsi128_si256(rows.low)),
        high(_mm256_broadcastsi128_si256(rows.high)),
        bits(_mm256_broadcastsi128_si256(_mm_setr_epi8(
            1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128))) {}

  VANTREL_CPP_AVX2_CODE uint32_t operator()(const char *p) const {
    const __m256i x = load32(p);
    __m256i row = _mm256_shuffle_epi8(low, x);
    if (High)
      row = _mm256_or_si256(
          row, _mm256_shuffle_epi8(
                   high, _mm256_xor_si256(x, _mm256_set1_epi8(-128))));
    const __m256i nibble =
        _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(15));
    const __m256i bit = _mm256_shuffle_epi8(bits, nibble);
    return mask_of(_mm256_cmpeq_epi8(_mm256_and_si256(row, bit), bit));
  }
};

// Marks the characters equal to one character.
struct char_members {
  __m256i c;

  VANTREL_CPP_AVX2_CODE explicit char_members(char ch)
      : c(_mm256_set1_epi8(ch)) {}

  VANTREL_CPP_AVX2_CODE uint32_t operator()(const char *p) const {
    return mask_of(_mm256_cmpeq_epi8(load32(p), c));
  }
};

// The first position in [from, size) whose character is (Member) or is not
// a member; size - from >= 32.
template <bool Member, typename Members>
VANTREL_CPP_AVX2_CODE size_t forward(const char *d, size_t from, size_t size,
                                     const Members &members) {
  size_t i = from;
  // Two blocks at a time, so the tests of one overlap the loads of the next.
  for (; i + 2 * vector_width <= size; i += 2 * vector_width) {
    const uint32_t a = Member ? members(d + i) : ~members(d + i);
    const uint32_t b =
        Member ? members(d + i + vector_width) : ~members(d + i + vector_width);
    if ((a | b) != 0)
      return a != 0 ? i + static_cast<size_t>(__builtin_ctz(a))
                    : i + vector_width + static_cast<size_t>(__builtin_ctz(b));
  }
  for (; i + vector_width <= size; i += vector_width) {
    const uint32_t m = Member ? members(d + i) : ~members(d + i);
    if (m != 0)
      return i + static_cast<size_t>(__builtin_ctz(m));
  }
  if (i == size)
    return npos;
  const size_t start = size - vector_width;
  uint32_t m = Member ? members(d + start) : ~members(d + start);
  m &= ~uint32_t{0} << (i - start);
  return m != 0 ? start + static_cast<size_t>(__builtin_ctz(m)) : npos;
}

// The last position in [0, last] whose character is (Member) or is not a
// member; last >= 31.
template <bool Member, typename Members>
VANTREL_CPP_AVX2_CODE size_t backward(const char *d, size_t last,
                                      const Members &members) {
  size_t end = last + 1;
  for (; end >= 2 * vector_width; end -= 2 * vector_width) {
    const char *block = d + end - 2 * vector_width;
    const uint32_t a =
        Member ? members(block + vector_width) : ~members(block + vector_width);
    const uint32_t b = Member ? members(block) : ~members(block);
    if ((a | b) != 0)
      return a != 0 ? end - 1 - static_cast<size_t>(__builtin_clz(a))
                    : end - vector_width - 1 -
                          static_cast<size_t>(__builtin_clz(b));
  }
  for (; end >= vector_width; end -= vector_width) {
    const char *block = d + end - vector_width;
    const uint32_t m = Member ? members(block) : ~members(block);
    if (m != 0)
      return end - 1 - static_cast<size_t>(__builtin_clz(m));
  }
  if (end == 0)
    return npos;
  uint32_t m = Member ? members(d) : ~members(d);
  m &= (uint32_t{1} << end) - 1;
  return m != 0 ? 31 - static_cast<size_t>(__builtin_clz(m)) : npos;
}

template <bool Member>
VANTREL_CPP_AVX2_CODE size_t forward_in_set(const char *d, size_t from,
                                            size_t size, const byte_set &set) {
  const set_rows rows(set);
  return rows.has_high
             ? forward<Member>(d, from, size, set_members<true>(rows))
             : forward<Member>(d, from, size, set_members<false>(rows));
}

template <bool Member>
VANTREL_CPP_AVX2_CODE size_t backward_in_set(const char *d, size_t last,
                                             const byte_set &set) {
  const set_rows rows(set);
  return rows.has_high ? backward<Member>(d, last, set_members<true>(rows))
                       : backward<Member>(d, last, set_members<false>(rows));
}

VANTREL_CPP_AVX2_CODE size_t forward_other_than(const char *d, size_t from,
                                                size_t size, char c) {
  return forward<false>(d, from, size, char_members(c));
}

VANTREL_CPP_AVX2_CODE size_t backward_other_than(const char *d, size_t last,
                                                 char c) {
  return backward<false>(d, last, char_members(c));
}

// find of a pattern of n >= 2 characters over the candidate positions
// [from, end), end - from >= 32: 32 candidates at a time are kept where
// both the first and the last character of the pattern stand, and only
// those are compared in full.  On a text so repetitive that candidates keep
// failing, the rest goes to memmem, whose time stays linear.
VANTREL_CPP_AVX2_CODE size_t find_pattern(const char *d, size_t size,
                                          size_t from, size_t end,
                                          const char *p, size_t n) {
  const __m256i first = _mm256_set1_epi8(p[0]);
  const __m256i last = _mm256_set1_epi8(p[n - 1]);
  size_t compared = 0;
  size_t i = from;
  auto candidates = [&](size_t at) VANTREL_CPP_AVX2_CODE {
    return mask_of(
        _mm256_and_si256(_mm256_cmpeq_epi8(load32(d + at), first),
                         _mm256_cmpeq_epi8(load32(d + at + n - 1), last)));
  };
  for (;;) {
    // Most blocks hold no candidate: they are skipped by a loop of their
    // own, so its few instructions stay together however the code around
    // them is laid out.
    uint32_t m = 0;
    while (i + vector_width <= end && (m = candidates(i)) == 0)
      i += vector_width;
    if (m == 0) {
      if (i >= end)
        return npos;
      // The last candidates: the block that ends at the last one, less
      // those already tried.
      const size_t start = end - vector_width;
      m = candidates(start) & (~uint32_t{0} << (i - start));
      i = start;
      if (m == 0)
        return npos;
    }
    for (; m != 0; m &= m - 1) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(m));
      if (std::memcmp(d + at + 1, p + 1, n - 2) == 0)
        return at;
      compared += n;
      if (compared > 1024 + 4 * (at - from)) {
        const void *hit = ::memmem(d + at + 1, size - at - 1, p, n);
        return hit ? static_cast<size_t>(static_cast<const char *>(hit) - d)
                   : npos;
      }
    }
    i += vector_width;
  }
}
#endif

size_t find_char(const std::string &s, char c, size_t pos) {
  if (pos >= s.size())
    return npos;
  const void *hit = std::memchr(s.data() + pos, c, s.size() - pos);
  return hit ? static_cast<size_t>(static_cast<const char *>(hit) - s.data())
             : npos;
}

// The first occurrence among few candidates: each occurrence of the first
// character is compared in full.
size_t find_few(const char *d, size_t from, size_t end, const char *p,
                size_t n) {
  const char *at = d + from;
  const char *const stop = d + end;
  while (at < stop) {
    at = static_cast<const char *>(std::memchr(at, p[0], stop - at));
    if (at == nullptr)
      return npos;
    if (std::memcmp(at + 1, p + 1, n - 1) == 0)
      return static_cast<size_t>(at - d);
    ++at;
  }
  return npos;
}

size_t find(const std::string &s, const char *p, size_t pos, size_t n) {
  const size_t size = s.size();
  if (n == 0)
    return pos <= size ? pos : npos;
  if (pos >= size || n > size - pos)
    return npos;
  if (n == 1)
    return find_char(s, *p, pos);
  // The candidate positions are [pos, end).
  const size_t end = size - n + 1;
  if (end - pos < vector_width)
    return find_few(s.data(), pos, end, p, n);
#if defined(VANTREL_CPP_AVX2)
  if (vector_code())
    return find_pattern(s.data(), size, pos, end, p, n);
#endif
  const void *hit = ::memmem(s.data() + pos, size - pos, p, n);
  return hit ? static_cast<size_t>(static_cast<const char *>(hit) - s.data())
             : npos;
}

size_t reverse_find_char(const std::string &s, char c, size_t pos) {
  if (s.empty())
    return npos;
  const size_t last = std::min(pos, s.size() - 1);
  const void *hit = ::memrchr(s.data(), c, last + 1);
  return hit ? static_cast<size_t>(static_cast<const char *>(hit) - s.data())
             : npos;
}

size_t reverse_find(const std::string &s, const char *p, size_t pos, size_t n) {
  if (n == 1)
    return reverse_find_char(s, *p, pos);
  return s.rfind(p, pos, n);
}

size_t find_first_of_char(const std::string &s, char c, size_t pos) {
  return find_char(s, c, pos);
}

size_t find_first_of(const std::string &s, const char *p, size_t pos,
                     size_t n) {
  if (n == 1)
    return find_char(s, *p, pos);
  const size_t size = s.size();
  if (n == 0 || pos >= size)
    return npos;
  const byte_set set(p, n);
  const char *d = s.data();
#if defined(VANTREL_CPP_AVX2)
  if (size - pos >= vector_width && vector_code())
    return forward_in_set<true>(d, pos, size, set);
#endif
  for (size_t i = pos; i < size; ++i)
    if (set.contains(d[i]))
      return i;
  return npos;
}

size_t find_first_not_of_char(const std::string &s, char c, size_t pos) {
  const size_t size = s.size();
  if (pos >= size)
    return npos;
  const char *d = s.data();
#if defined(VANTREL_CPP_AVX2)
  if (size - pos >= vector_width && vector_code())
    return forward_other_than(d, pos, size, c);
#endif
  for (size_t i = pos; i < size; ++i)
    if (d[i] != c)
      return i;
  return npos;
}

size_t find_first_not_of(const std::string &s, const char *p, size_t pos,
                         size_t n) {
  if (n == 1)
    return find_first_not_of_char(s, *p, pos);
  const size_t size = s.size();
  if (pos >= size)
    return npos;
  const byte_set set(p, n);
  const char *d = s.data();
#if defined(VANTREL_CPP_AVX2)
  if (size - pos >= vector_width && vector_code())
    return forward_in_set<false>(d, pos, size, set);
#endif
  for (size_t i = pos; i < size; ++i)
    if (!set.contains(d[i]))
      return i;
  return npos;
}

size_t find_last_of_char(const std::string &s, char c, size_t pos) {
  return reverse_find_char(s, c, pos);
}

size_t find_last_of(const std::string &s, const char *p, size_t pos, size_t n) {
  if (n == 1)
    return reverse_find_char(s, *p, pos);
  if (n == 0 || s.empty())
    return npos;
  const size_t last = std::min(pos, s.size() - 1);
  const byte_set set(p, n);
  const char *d = s.data();
#if defined(VANTREL_CPP_AVX2)
  if (last + 1 >= vector_width && vector_code())
    return backward_in_set<true>(d, last, set);
#endif
  for (size_t i = last + 1; i-- > 0;)
    if (set.contains(d[i]))
      return i;
  return npos;
}

size_t find_last_not_of_char(const std::string &s, char c, size_t pos) {
  if (s.empty())
    return npos;
  const size_t last = std::min(pos, s.size() - 1);
  const char *d = s.data();
#if defined(VANTREL_CPP_AVX2)
  if (last + 1 >= vector_width && vector_code())
    return backward_other_than(d, last, c);
#endif
  for (size_t i = last + 1; i-- > 0;)
    if (d[i] != c)
      return i;
  return npos;
}

size_t find_last_not_of(const std::string &s, const char *p, size_t pos,
                        size_t n) {
  if (n == 1)
    return find_last_not_of_char(s, *p, pos);
  if (s.empty())
    return npos;
  const size_t last = std::min(pos, s.size() - 1);
  const byte_set set(p, n);
  const char *d = s.data();
#if defined(VANTREL_CPP_AVX2)
  if (last + 1 >= vector_width && vector_code())
    return backward_in_set<false>(d, last, set);
#endif
  for (size_t i = last + 1; i-- > 0;)
    if (!set.contains(d[i]))
      return i;
  return npos;
}

} // namespace search

} // namespace vantrel_cpp_detail
