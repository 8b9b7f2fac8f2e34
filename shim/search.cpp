// The searches of the C interface, each written once over a pattern
// (characters and a count) and once over one character.  The shim generates
// the four exported forms of every search from these.
//
// Sections: the set tables and the vector set searches; the pattern
// searches (budget, Two-Way, byte ranks, the pair filter); the searches the
// shim calls.
#include "search.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTREL_CPP_AVX2 1
#include <immintrin.h>
#endif

namespace vantrel_cpp_detail {

namespace {
constexpr size_t npos = VANTREL_CPP_NPOS;
} // namespace

namespace search {

// --- Set tables and the vector set searches ---------------------------------

// Which bytes are in a set: one byte per value, built with plain stores
// (no read-modify-write chains however many characters the set repeats),
// so a set search costs one look-up per character of the string however
// large the set is.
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

// A set of at most this many characters is looked up in one word, and
// compared member by member by the vector code.
constexpr size_t few_set = 8;

// A set of at most this many is looked up eight characters at a time; a
// larger one by memchr.
constexpr size_t word_set = 64;

// From this many characters back, the backward scan for one character
// reads from 32-byte boundaries of memory after its first 128 characters,
// so that no read straddles a cache line, which costs many processors a
// second read; over a shorter string, aligning costs more than it saves.
constexpr size_t long_scan = 1024;

// The backward pattern searches look for a character with memrchr over the
// nearest this many characters, and with the backward scan beyond them
// where that is the vector code's own loop.
constexpr size_t near_reach = 1024;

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
// that have the vector instructions.  Read once, when the library is loaded
// (a search from a constructor that runs before takes the plain code, whose
// answers are the same).
bool plain_code_asked() {
  const char *value = std::getenv("VANTREL_CPP_NO_VECTOR");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool vector_code_wanted() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && !plain_code_asked();
}

const bool vector_code_used = vector_code_wanted();

inline bool vector_code() { return vector_code_used; }

// From long_scan characters, the vector code's backward scan for one
// character is glibc's memrchr on Intel processors and its own loop on the
// others: over 64 KiB, memrchr was the faster on a shared Intel Xeon
// (0.82-0.90x the loop's time) and the slower on a shared AMD EPYC
// (1.10-1.23x); below long_scan the loop is the faster on both.
// VANTREL_CPP_LONG_SCAN set to "memrchr" or "loop" asks for one of them on
// any processor with the vector code, so that both can be tested and
// measured anywhere; read once, when the library is loaded.
bool long_scans_by_memrchr_wanted() {
  const char *value = std::getenv("VANTREL_CPP_LONG_SCAN");
  if (value != nullptr && std::strcmp(value, "memrchr") == 0)
    return true;
  if (value != nullptr && std::strcmp(value, "loop") == 0)
    return false;
  __builtin_cpu_init();
  return __builtin_cpu_is("intel");
}

const bool long_scans_by_memrchr = long_scans_by_memrchr_wanted();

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

// Marks the members of a set of at most Count characters among 32, by one
// compare for each: no table to build.  A smaller set repeats its first
// member, so the compares run without a branch.
template <size_t Count> struct few_members {
  __m256i c[Count];

  VANTREL_CPP_AVX2_CODE few_members(const char *p, size_t n) {
    for (size_t k = 0; k < Count; ++k)
      c[k] = _mm256_set1_epi8(p[k < n ? k : 0]);
  }

  VANTREL_CPP_AVX2_CODE uint32_t operator()(const char *p) const {
    const __m256i x = load32(p);
    __m256i any = _mm256_cmpeq_epi8(x, c[0]);
    for (size_t k = 1; k < Count; ++k)
      any = _mm256_or_si256(any, _mm256_cmpeq_epi8(x, c[k]));
    return mask_of(any);
  }
};

// The same over 16 characters, for the short searches: the members are
// broadcast into 16-character registers only, which on a short string
// costs markedly less than the 32-character ones.
template <size_t Count> struct few_members16 {
  __m128i c[Count];

  VANTREL_CPP_AVX2_CODE few_members16(const char *p, size_t n) {
    for (size_t k = 0; k < Count; ++k)
      c[k] = _mm_set1_epi8(p[k < n ? k : 0]);
  }

  // The marks of Member or not among the first valid of 16 characters.
  template <bool Member>
  VANTREL_CPP_AVX2_CODE uint32_t marks(__m128i x, int valid) const;
};

// Marks the characters equal to one character.
struct char_members {
  __m256i c;

  VANTREL_CPP_AVX2_CODE explicit char_members(char ch)
      : c(_mm256_set1_epi8(ch)) {}

  VANTREL_CPP_AVX2_CODE uint32_t operator()(const char *p) const {
    return mask_of(_mm256_cmpeq_epi8(load32(p), c));
  }

  // The same for the first valid of 16 characters.
  template <bool Member>
  VANTREL_CPP_AVX2_CODE uint32_t marks(__m128i x, int valid) const;
};

// The first position in [from, size) whose character is (Member) or is not
// a member; size >= 32 (a last, partial block is read as the 32 characters
// that end the string).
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

// The last position in [0, last], 31 <= last < 64, whose character is
// (Member) or is not a member: two blocks of 32 in straight code, the one
// that ends the range, then the one that starts it.  They overlap, and give
// the same marks where they do, so when the last block marks nothing, the
// first marks nothing that the last covers either and needs no mask.
template <bool Member, typename Members>
VANTREL_CPP_AVX2_CODE size_t backward_in_two_blocks(const char *d, size_t last,
                                                    const Members &members) {
  const char *second = d + last + 1 - vector_width;
  const uint32_t b = Member ? members(second) : ~members(second);
  if (b != 0)
    return last - static_cast<size_t>(__builtin_clz(b));
  const uint32_t a = Member ? members(d) : ~members(d);
  return a != 0 ? 31 - static_cast<size_t>(__builtin_clz(a)) : npos;
}

// Whether a search over length characters, 33 to 64, is one for the two
// blocks of 32 (the backward one-character search takes them from 32).
inline bool over_two_blocks(size_t length) {
  return length > vector_width && length <= 2 * vector_width;
}

// The first position in [from, size), 32 < size - from <= 64, whose
// character is (Member) or is not a member: the block of 32 that starts the
// range, then the one that ends it, in straight code.  They overlap and
// give the same marks where they do, so when the first marks nothing, the
// second's first mark lies past it.
template <bool Member, typename Members>
VANTREL_CPP_AVX2_CODE size_t forward_in_two_blocks(const char *d, size_t from,
                                                   size_t size,
                                                   const Members &members) {
  const uint32_t a = Member ? members(d + from) : ~members(d + from);
  if (a != 0)
    return from + static_cast<size_t>(__builtin_ctz(a));
  const size_t second = size - vector_width;
  const uint32_t b = Member ? members(d + second) : ~members(d + second);
  return b != 0 ? second + static_cast<size_t>(__builtin_ctz(b)) : npos;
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

// The last place of c among the 128 characters before d + end, or npos.
VANTREL_CPP_AVX2_CODE inline size_t last_in_128(const char *d, size_t end,
                                                __m256i c) {
  const char *block = d + end - 4 * vector_width;
  const __m256i q0 = _mm256_cmpeq_epi8(load32(block), c);
  const __m256i q1 = _mm256_cmpeq_epi8(load32(block + 32), c);
  const __m256i q2 = _mm256_cmpeq_epi8(load32(block + 64), c);
  const __m256i q3 = _mm256_cmpeq_epi8(load32(block + 96), c);
  const __m256i any =
      _mm256_or_si256(_mm256_or_si256(q0, q1), _mm256_or_si256(q2, q3));
  if (_mm256_testz_si256(any, any) != 0)
    return npos;
  const uint64_t high = uint64_t{mask_of(q3)} << 32 | mask_of(q2);
  if (high != 0)
    return end - 1 - static_cast<size_t>(__builtin_clzll(high));
  const uint64_t low = uint64_t{mask_of(q1)} << 32 | mask_of(q0);
  return end - 2 * vector_width - 1 - static_cast<size_t>(__builtin_clzll(low));
}

// The last place of c in [0, last], last >= 31: 128 characters at a time
// while the string lasts, as memrchr runs.  From long_scan characters, the
// blocks after the first start on 32-byte boundaries of memory (the few
// characters that the first block and the next both cover are tested
// twice).
VANTREL_CPP_AVX2_CODE size_t backward_char(const char *d, size_t last, char c) {
  const char_members members(c);
  size_t end = last + 1;
  if (end >= long_scan) {
    const size_t found = last_in_128(d, end, members.c);
    if (found != npos)
      return found;
    end -= 4 * vector_width;
    end +=
        (vector_width - reinterpret_cast<uintptr_t>(d + end) % vector_width) %
        vector_width;
  }
  for (; end >= 4 * vector_width; end -= 4 * vector_width) {
    const size_t found = last_in_128(d, end, members.c);
    if (found != npos)
      return found;
  }
  return end == 0 ? npos
                  : backward<true>(d, std::max(end, vector_width) - 1, members);
}

// The last place of c in [0, last], 31 <= last < 64, by the two blocks in
// straight code.  Through backward_char's loops, with their taken branches,
// such a search took about 1.5 times the forward one and varied widely
// from one process to the next.
VANTREL_CPP_AVX2_CODE size_t backward_char_short(const char *d, size_t last,
                                                 char c) {
  return backward_in_two_blocks<true>(d, last, char_members(c));
}

// The first place of c in [from, size), 32 < size - from <= 64, by the two
// blocks in straight code, as backwards.
VANTREL_CPP_AVX2_CODE size_t forward_char_short(const char *d, size_t from,
                                                size_t size, char c) {
  return forward_in_two_blocks<true>(d, from, size, char_members(c));
}

// The searches over 16 characters at a time, for short strings and the
// start of long ones: Marker's marks<Member>(block, valid) gives bit i set
// where character i of the first valid ones of block is (Member) or is not
// in the set.  They read inside the string only: a partial block is the 16
// characters that end (or begin) the range when the string holds them, or
// else the characters left, read one piece at a time.

VANTREL_CPP_AVX2_CODE inline __m128i load16(const char *p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// Fewer than 16 characters, read without reading past them (in pieces that
// overlap, shifted so each character stands once) and padded with zeros;
// built in registers, since a vector read of fresh narrow stores would
// stall.
VANTREL_CPP_AVX2_CODE inline __m128i load_partial(const char *p, size_t count) {
  auto bytes = [p](size_t at, size_t width) {
    uint64_t v = 0;
    std::memcpy(&v, p + at, width);
    return v;
  };
  uint64_t low = 0, high = 0;
  if (count >= 8) {
    low = bytes(0, 8);
    if (count > 8)
      high = bytes(count - 8, 8) >> (8 * (16 - count));
  } else if (count >= 4) {
    low = bytes(0, 4);
    if (count > 4)
      low |= (bytes(count - 4, 4) >> (8 * (8 - count))) << 32;
  } else if (count > 0) {
    low = bytes(0, 1) | bytes(count / 2, 1) << (8 * (count / 2)) |
          bytes(count - 1, 1) << (8 * (count - 1));
  }
  return _mm_set_epi64x(static_cast<long long>(high),
                        static_cast<long long>(low));
}

// The first position in [from, stop), 0 < stop - from < 16, whose
// character is (Member) or is not in the set; stop <= the string's size.
template <bool Member, typename Marker>
VANTREL_CPP_AVX2_CODE size_t forward_part(const char *d, size_t from,
                                          size_t stop, const Marker &marker) {
  uint32_t m = 0;
  if (stop >= 16) {
    // The 16 characters that end at stop, less those before from.
    m = marker.template marks<Member>(load16(d + stop - 16), 16) >>
        (from - (stop - 16));
  } else {
    m = marker.template marks<Member>(load_partial(d + from, stop - from),
                                      static_cast<int>(stop - from));
  }
  return m != 0 ? from + static_cast<size_t>(__builtin_ctz(m)) : npos;
}

// The last position in [stop, end), 0 < end - stop < 16, whose character is
// (Member) or is not in the set; the string has size >= end characters.
template <bool Member, typename Marker>
VANTREL_CPP_AVX2_CODE size_t backward_part(const char *d, size_t stop,
                                           size_t end, size_t size,
                                           const Marker &marker) {
  uint32_t m = 0;
  if (stop + 16 <= size) {
    m = marker.template marks<Member>(load16(d + stop), 16) &
        ((1u << (end - stop)) - 1);
  } else {
    m = marker.template marks<Member>(load_partial(d + stop, end - stop),
                                      static_cast<int>(end - stop));
  }
  return m != 0 ? stop + 31 - static_cast<size_t>(__builtin_clz(m)) : npos;
}

// The first position in [from, stop) whose character is (Member) or is not
// in the set; stop <= the string's size.
template <bool Member, typename Marker>
VANTREL_CPP_AVX2_CODE size_t forward16(const char *d, size_t from, size_t stop,
                                       const Marker &marker) {
  size_t i = from;
  for (; i + 16 <= stop; i += 16)
    if (const uint32_t m = marker.template marks<Member>(load16(d + i), 16))
      return i + static_cast<size_t>(__builtin_ctz(m));
  return i == stop ? npos : forward_part<Member>(d, i, stop, marker);
}

// The last position in [stop, end) whose character is (Member) or is not in
// the set; the string has size >= end characters.
template <bool Member, typename Marker>
VANTREL_CPP_AVX2_CODE size_t backward16(const char *d, size_t stop, size_t end,
                                        size_t size, const Marker &marker) {
  size_t i = end;
  for (; i >= stop + 16; i -= 16)
    if (const uint32_t m =
            marker.template marks<Member>(load16(d + i - 16), 16))
      return i - 16 + 31 - static_cast<size_t>(__builtin_clz(m));
  return i == stop ? npos : backward_part<Member>(d, stop, i, size, marker);
}

// The marks of Member or not among the first valid characters.
template <bool Member>
VANTREL_CPP_AVX2_CODE inline uint32_t valid_marks(uint32_t members, int valid) {
  const uint32_t mask = (1u << valid) - 1;
  return (Member ? members : ~members) & mask;
}

// A set of at most 64 characters in up to four registers of 16, compared
// with 16 characters of the string at a time by the SSE4.2 string compare
// (explicit lengths, so NUL is a character like any other).  It needs no
// table, so it answers first: the first 256 characters of a search, and all
// of a short one.
class set_chunks {
public:
  static constexpr size_t capacity = 64;
  // How far a search compares chunks before a table pays for its building.
  static constexpr size_t reach = 256;

  VANTREL_CPP_AVX2_CODE set_chunks(const char *p, size_t n) {
    if (n < 16) {
      chunk_[0] = load_partial(p, n);
      length_[0] = static_cast<int>(n);
      count_ = 1;
    } else {
      // Whole chunks, and a last one that ends with the set (repeating some
      // members changes nothing).
      count_ = 0;
      for (size_t k = 0; k + 16 <= n; k += 16)
        chunk_[count_++] = load16(p + k);
      if (n % 16 != 0)
        chunk_[count_++] = load16(p + n - 16);
      for (int &length : length_)
        length = 16;
    }
    uint32_t nul = 0;
    for (size_t k = 0; k < count_; ++k)
      nul |= static_cast<uint32_t>(_mm_movemask_epi8(
                 _mm_cmpeq_epi8(chunk_[k], _mm_setzero_si128()))) &
             ((1u << length_[k]) - 1);
    has_nul_ = nul != 0;
  }

  template <bool Member>
  VANTREL_CPP_AVX2_CODE uint32_t marks(__m128i block, int valid) const {
    uint32_t m = 0;
    // The compare of implicit lengths (ended by a NUL) is much the faster;
    // it serves where neither the set nor the valid characters hold one.
    const uint32_t nul = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
    if (!has_nul_ && (nul & ((1u << valid) - 1)) == 0) {
      for (size_t k = 0; k < count_; ++k)
        m |= static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_cmpistrm(
            chunk_[k], block,
            _SIDD_UBYTE_OPS | _SIDD_CMP_EQUAL_ANY | _SIDD_BIT_MASK)));
    } else {
      for (size_t k = 0; k < count_; ++k)
        m |= static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_cmpestrm(
            chunk_[k], length_[k], block, valid,
            _SIDD_UBYTE_OPS | _SIDD_CMP_EQUAL_ANY | _SIDD_BIT_MASK)));
    }
    return valid_marks<Member>(m, valid);
  }

private:
  __m128i chunk_[4];
  int length_[4];
  size_t count_;
  bool has_nul_;
};

template <bool Member>
VANTREL_CPP_AVX2_CODE uint32_t char_members::marks(__m128i x, int valid) const {
  return valid_marks<Member>(static_cast<uint32_t>(_mm_movemask_epi8(
                                 _mm_cmpeq_epi8(x, _mm256_castsi256_si128(c)))),
                             valid);
}

template <size_t Count>
template <bool Member>
VANTREL_CPP_AVX2_CODE uint32_t few_members16<Count>::marks(__m128i x,
                                                           int valid) const {
  __m128i any = _mm_cmpeq_epi8(x, c[0]);
  for (size_t k = 1; k < Count; ++k)
    any = _mm_or_si128(any, _mm_cmpeq_epi8(x, c[k]));
  return valid_marks<Member>(static_cast<uint32_t>(_mm_movemask_epi8(any)),
                             valid);
}

// The first place in [from, size) of a character other than c, and the
// last in [0, last] of a string of size characters: 32 characters at a time,
// or 16 where the string is shorter.
VANTREL_CPP_AVX2_CODE size_t forward_other_than(const char *d, size_t from,
                                                size_t size, char c) {
  const char_members members(c);
  return size >= vector_width ? forward<false>(d, from, size, members)
                              : forward16<false>(d, from, size, members);
}

VANTREL_CPP_AVX2_CODE size_t backward_other_than(const char *d, size_t last,
                                                 size_t size, char c) {
  const char_members members(c);
  return last + 1 >= vector_width
             ? backward<false>(d, last, members)
             : backward16<false>(d, 0, last + 1, size, members);
}

// The set searches by member compares over more than 32 characters, 32 at
// a time.
template <bool Member, size_t Count>
VANTREL_CPP_AVX2_CODE size_t forward_by_members(const char *d, size_t from,
                                                size_t size, const char *p,
                                                size_t n) {
  return forward<Member>(d, from, size, few_members<Count>(p, n));
}

template <bool Member, size_t Count>
VANTREL_CPP_AVX2_CODE size_t backward_by_members(const char *d, size_t last,
                                                 const char *p, size_t n) {
  return backward<Member>(d, last, few_members<Count>(p, n));
}

// Whether a set search of n characters over length characters is a short
// one: a set of up to eight and at most 32 characters to examine.  Such a
// search costs less than the general one's choice of way and its frame, so
// it has functions of its own.
bool short_search(size_t n, size_t length) {
  return n <= few_set && length <= vector_width;
}

// The short set searches: member compares over 16 characters at a time, in
// functions of their own.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t forward_short(
    const char *d, size_t from, size_t size, const char *p, size_t n) {
  return n <= 2 ? forward16<Member>(d, from, size, few_members16<2>(p, n))
         : n <= 4
             ? forward16<Member>(d, from, size, few_members16<4>(p, n))
             : forward16<Member>(d, from, size, few_members16<few_set>(p, n));
}

template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t backward_short(
    const char *d, size_t last, size_t size, const char *p, size_t n) {
  const size_t end = last + 1;
  return n <= 2   ? backward16<Member>(d, 0, end, size, few_members16<2>(p, n))
         : n <= 4 ? backward16<Member>(d, 0, end, size, few_members16<4>(p, n))
                  : backward16<Member>(d, 0, end, size,
                                       few_members16<few_set>(p, n));
}

// The set searches of up to eight characters over 33 to 64 characters: the
// two blocks of 32, one at each end of the range, with no loop.
template <bool Member, size_t Count>
VANTREL_CPP_AVX2_CODE size_t forward_in_two(const char *d, size_t from,
                                            size_t size, const char *p,
                                            size_t n) {
  return forward_in_two_blocks<Member>(d, from, size, few_members<Count>(p, n));
}

template <bool Member, size_t Count>
VANTREL_CPP_AVX2_CODE size_t backward_in_two(const char *d, size_t last,
                                             const char *p, size_t n) {
  return backward_in_two_blocks<Member>(d, last, few_members<Count>(p, n));
}

// The first position in [from, size), 32 < size - from <= 64, and the last
// in [0, last], 32 < last + 1 <= 64, whose character is (Member) or is not
// in the set of 2 to 8 characters.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t
first_in_two(const char *d, size_t from, size_t size, const char *p, size_t n) {
  return n <= 2   ? forward_in_two<Member, 2>(d, from, size, p, n)
         : n <= 4 ? forward_in_two<Member, 4>(d, from, size, p, n)
                  : forward_in_two<Member, few_set>(d, from, size, p, n);
}

template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t
last_in_two(const char *d, size_t last, const char *p, size_t n) {
  return n <= 2   ? backward_in_two<Member, 2>(d, last, p, n)
         : n <= 4 ? backward_in_two<Member, 4>(d, last, p, n)
                  : backward_in_two<Member, few_set>(d, last, p, n);
}

// A set of two is compared member by member all along; one of up to eight
// by members over a short string, where building a table would not pay.
bool compared_by_members(size_t n, size_t length) {
  return n <= 2 || (n <= few_set && length <= set_chunks::reach);
}

// The set search by the table, out of line (defined with the searches the
// shim calls).
template <bool Member>
size_t first_in_table(const char *d, size_t from, size_t size, const char *p,
                      size_t n);

// The first position in [from, size) whose character is (Member) or is not
// in the set of 9 to 64 characters, by the chunks over the first 256
// characters and the table over the rest.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t forward_by_chunks(
    const char *d, size_t from, size_t size, const char *p, size_t n) {
  const set_chunks chunks(p, n);
  // The table pays for its building only over 32 or more characters more.
  const size_t stop = size - from < set_chunks::reach + vector_width
                          ? size
                          : from + set_chunks::reach;
  const size_t found = forward16<Member>(d, from, stop, chunks);
  if (found != npos || stop == size)
    return found;
  return forward_in_set<Member>(d, stop, size, byte_set(p, n));
}

// The first position in [from, size) whose character is (Member) or is not
// in the set of 2 to 64 characters; a set of up to eight has more than 32
// characters to examine (a shorter search is forward_short's).  A set of two
// is compared member by member all along; one of up to eight over the first
// 256 characters, where most searches end, and by the table over a long
// rest; a larger one by the chunks, then the table.  Out of line, as the
// exported function tail-calls it.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t forward_vector(
    const char *d, size_t from, size_t size, const char *p, size_t n) {
  if (n <= 2)
    return forward_by_members<Member, 2>(d, from, size, p, n);
  if (n > few_set)
    return forward_by_chunks<Member>(d, from, size, p, n);
  const size_t stop = size - from < set_chunks::reach + vector_width
                          ? size
                          : from + set_chunks::reach;
  const size_t found =
      n <= 4 ? forward_by_members<Member, 4>(d, from, stop, p, n)
             : forward_by_members<Member, few_set>(d, from, stop, p, n);
  if (found != npos || stop == size)
    return found;
  return first_in_table<Member>(d, stop, size, p, n);
}

// The same backwards from last; the string has size characters.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t backward_by_chunks(
    const char *d, size_t last, size_t size, const char *p, size_t n) {
  const size_t end = last + 1;
  const set_chunks chunks(p, n);
  const size_t stop =
      end < set_chunks::reach + vector_width ? 0 : end - set_chunks::reach;
  const size_t found = backward16<Member>(d, stop, end, size, chunks);
  if (found != npos || stop == 0)
    return found;
  return backward_in_set<Member>(d, stop - 1, byte_set(p, n));
}

// The last position in [0, last] whose character is (Member) or is not in
// the set of 2 to 64 characters; a set of up to eight has more than 32
// characters to examine (a shorter search is backward_short's).  By members
// over up to 256 characters (a set of two over any), else by the chunks and
// the table.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t backward_vector(
    const char *d, size_t last, size_t size, const char *p, size_t n) {
  if (compared_by_members(n, last + 1))
    return n <= 2   ? backward_by_members<Member, 2>(d, last, p, n)
           : n <= 4 ? backward_by_members<Member, 4>(d, last, p, n)
                    : backward_by_members<Member, few_set>(d, last, p, n);
  return backward_by_chunks<Member>(d, last, size, p, n);
}
#else
constexpr bool vector_code() { return false; }
#endif

// --- Pattern searches -------------------------------------------------------

// The two characters of a pattern its candidates are first checked by: the
// rarest among its opening characters, and the rarest other character there
// (or an end, for a pattern of one repeated character).
struct rare_pair {
  size_t first, second;
};

// Whether the n >= 2 characters at t and p are the same: up to 16 by
// same_short, with no call (a candidate that is compared and fails, or the
// one found, costs a call of memcmp less), more by memcmp.
inline bool same(const char *t, const char *p, size_t n) {
  return n <= 16 ? same_short(t, p, n) : std::memcmp(t, p, n) == 0;
}

// The comparisons of candidates, and the work spent on those that failed:
// once it passes a start plus twice the distance covered, the search hands
// the rest to a linear algorithm.  A long pattern is compared in two steps,
// so that a candidate failing early is charged little.
class budget {
public:
  budget(const char *p, size_t n) : p_(p), n_(n) {}

  // Whether the pattern stands at t; a failure is charged what it cost.
  // Searching backwards, the head is the pattern's end, as a mirrored search
  // would compare it.
  template <bool Backward = false> bool matches(const char *t) {
    // The character at the far end first: on a periodic text, where the
    // candidates agree with the pattern's start for long, it is the one
    // that tells them apart.
    const size_t far = Backward ? 0 : n_ - 1;
    if (t[far] != p_[far]) {
      spent_ += 16;
      return false;
    }
    const size_t head = n_ <= 48 ? n_ : 32;
    const size_t at = Backward ? n_ - head : 0;
    if (!same(t + at, p_ + at, head)) {
      spent_ += head + 16;
      return false;
    }
    const size_t rest = Backward ? 0 : head;
    if (head == n_ || same(t + rest, p_ + rest, n_ - head))
      return true;
    // A long pattern failing past its head marks a repetitive text, which
    // the linear algorithm does best: charged four times over.
    spent_ += 4 * (n_ + 16);
    return false;
  }
  bool over(size_t covered) const { return spent_ > 1024 + 2 * covered; }
  // Work other than comparing, in the same units.
  void charge(size_t cost) { spent_ += cost; }

private:
  const char *p_;
  size_t n_;
  size_t spent_ = 0;
};

// Two-Way string matching (Crochemore and Perrin): the first j at which
// the m >= 1 characters x(0), ..., x(m - 1) stand in the text y(0), ...,
// y(length - 1), or npos; linear time and constant space whatever the
// pattern and text.  x and y are read through callables so that the same
// code searches backwards over mirrored views.
template <typename Pattern>
std::pair<ptrdiff_t, ptrdiff_t> maximal_suffix(const Pattern &x, ptrdiff_t m,
                                               bool reversed) {
  ptrdiff_t start = -1; // the suffix begins at start + 1
  ptrdiff_t j = 0, k = 1, period = 1;
  while (j + k < m) {
    const unsigned char a = x(j + k), b = x(start + k);
    if (reversed ? a > b : a < b) {
      j += k;
      k = 1;
      period = j - start;
    } else if (a == b) {
      if (k != period) {
        ++k;
      } else {
        j += period;
        k = 1;
      }
    } else {
      start = j;
      j = start + 1;
      k = period = 1;
    }
  }
  return {start, period};
}

template <typename Pattern, typename Text>
size_t two_way(const Pattern &x, size_t pattern_length, const Text &y,
               size_t length) {
  const auto m = static_cast<ptrdiff_t>(pattern_length);
  const auto n = static_cast<ptrdiff_t>(length);
  const auto [one, one_period] = maximal_suffix(x, m, false);
  const auto [other, other_period] = maximal_suffix(x, m, true);
  const ptrdiff_t ell = one > other ? one : other;
  ptrdiff_t period = one > other ? one_period : other_period;
  bool periodic = true;
  for (ptrdiff_t i = 0; i <= ell && periodic; ++i)
    periodic = x(i) == x(i + period);
  if (!periodic)
    period = std::max(ell + 1, m - ell - 1) + 1;
  // memory: in a periodic pattern, the characters up to it are known to
  // match after a shift by the period.
  ptrdiff_t memory = -1;
  for (ptrdiff_t j = 0; j <= n - m;) {
    ptrdiff_t i = std::max(ell, memory) + 1;
    while (i < m && x(i) == y(i + j))
      ++i;
    if (i < m) {
      j += i - ell;
      memory = -1;
      continue;
    }
    i = ell;
    while (i > memory && x(i) == y(i + j))
      --i;
    if (i <= memory)
      return static_cast<size_t>(j);
    j += period;
    if (periodic)
      memory = m - period - 1;
  }
  return npos;
}

// find from at on, in linear time: Two-Way over the pattern and the text.
size_t find_linear(const char *d, size_t size, size_t at, const char *p,
                   size_t n) {
  const char *const text = d + at;
  const size_t j = two_way([p](ptrdiff_t i) { return p[i]; }, n,
                           [text](ptrdiff_t i) { return text[i]; }, size - at);
  return j == npos ? npos : at + j;
}

// reverse_find among the candidates [0, end), in linear time: Two-Way over
// the mirrored pattern and text.
size_t reverse_find_linear(const char *d, size_t end, const char *p, size_t n) {
  const size_t length = end - 1 + n;
  // Each view reads back from its last character by a signed offset, so
  // that a scan steps one index for both of its reads; through unsigned
  // sizes the compiler stepped two, one instruction more a character.
  const char *const pattern_last = p + n - 1;
  const char *const text_last = d + length - 1;
  const size_t j =
      two_way([pattern_last](ptrdiff_t i) { return pattern_last[-i]; }, n,
              [text_last](ptrdiff_t i) { return text_last[-i]; }, length);
  return j == npos ? npos : length - j - n;
}

// How common each byte is in text, code and data alike, from 0 for the
// rarest to 255 for the space: letter frequencies of English prose, digits,
// line ends and the NUL and 0xFF of binary data raised, bytes above 127 low.
constexpr uint8_t byte_rank[256] = {
    196, 0,   1,   2,   3,   4,   5,   6,   7,   208, 242, 8,   172, 205, 9,
    10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,
    25,  26,  255, 41,  207, 28,  29,  40,  30,  185, 193, 199, 192, 31,  233,
    203, 231, 183, 217, 223, 221, 216, 213, 212, 214, 210, 209, 215, 182, 184,
    178, 177, 179, 32,  33,  225, 190, 222, 206, 227, 200, 201, 194, 229, 171,
    176, 230, 195, 220, 218, 211, 174, 219, 226, 228, 197, 188, 191, 181, 204,
    173, 42,  34,  43,  35,  187, 175, 248, 236, 245, 244, 254, 240, 235, 246,
    251, 186, 224, 243, 239, 249, 252, 238, 189, 250, 247, 253, 241, 232, 234,
    202, 237, 180, 36,  37,  38,  39,  27,  44,  45,  46,  47,  48,  49,  50,
    51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
    81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
    111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125,
    126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
    141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155,
    156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170,
    198,
};

// The least key(i) for i in [0, limit), limit >= 2, in two chains that run
// side by side (a rank and its index together, so no branch per character).
template <typename Key> uint32_t least_key(size_t limit, const Key &key) {
  uint32_t even = key(0), odd = key(1);
  size_t i = 2;
  for (; i + 1 < limit; i += 2) {
    even = std::min(even, key(i));
    odd = std::min(odd, key(i + 1));
  }
  if (i < limit)
    even = std::min(even, key(i));
  return std::min(even, odd);
}

uint32_t rank_key(char c, size_t i) {
  return uint32_t{byte_rank[static_cast<unsigned char>(c)]} << 16 |
         static_cast<uint32_t>(i);
}

// The pattern's characters in the order a search meets them: from the start
// forwards, from the end backwards (so the backward search takes the same
// steps as the forward one over mirrored data).
template <bool Backward> struct in_order {
  const char *p;
  size_t n;
  char operator()(size_t i) const { return p[Backward ? n - 1 - i : i]; }
  size_t index(size_t i) const { return Backward ? n - 1 - i : i; }
};

// The most characters weighed for the rarest and the pair (see weighed).
constexpr size_t most_weighed = 64;

#if defined(VANTREL_CPP_AVX2)
// The vector code weighs a character by its key, its rank << 8 | its place
// among the characters met, so the least key is the rarest character, the
// first met of its kind; no_key is above every key.
constexpr uint32_t no_key = 0xFFFF;

// The least key, and the least of a rank other than its own (no_key if
// every character weighed is the least one's).
struct least_keys {
  uint32_t least, other;
};

// The place in the pattern of the character of a key, or npos for no_key.
template <bool Backward>
size_t place_of(const in_order<Backward> &x, uint32_t key) {
  return key == no_key ? npos : x.index(key & 0xFF);
}

// The bytes above 127 rank in their order just above the control
// characters, but 0xFF of binary data: so the vector code computes their
// ranks, and looks up only the first 128, in 8 rows of 16, each twice over
// for the two halves of a 32-byte register.
constexpr uint32_t high_rank_offset = 84;

constexpr bool high_ranks_in_order() {
  for (uint32_t c = 128; c < 255; ++c)
    if (byte_rank[c] != c - high_rank_offset)
      return false;
  return true;
}
static_assert(high_ranks_in_order(),
              "the vector code computes the ranks of bytes 128 to 254");

struct low_rank_rows {
  alignas(32) uint8_t row[8][32];
};

constexpr low_rank_rows make_low_rank_rows() {
  low_rank_rows rows{};
  for (size_t c = 0; c < 128; ++c)
    rows.row[c / 16][c % 16] = rows.row[c / 16][c % 16 + 16] = byte_rank[c];
  return rows;
}

constexpr low_rank_rows low_ranks = make_low_rank_rows();

// The ranks of 32 characters.  Row h is looked up by c - 16 * h raised by
// 0x70 without wrapping: that keeps the low four bits of the characters
// 16 * h to 16 * h + 15 and raises every other past 127, where the look-up
// gives 0.
VANTREL_CPP_AVX2_CODE inline __m256i ranks_of(__m256i c) {
  const __m256i raise = _mm256_set1_epi8(0x70);
  __m256i sixteen = _mm256_set1_epi8(16);
  // Hidden from the compiler, which would otherwise build the eight
  // c - 16 * h from eight constants of their own, each costing three
  // instructions to make, where one subtraction a row does.
  __asm__("" : "+x"(sixteen));
  __m256i ranks = _mm256_setzero_si256(), lowered = c;
  for (int h = 0; h < 8; ++h) {
    const __m256i row =
        _mm256_load_si256(reinterpret_cast<const __m256i *>(low_ranks.row[h]));
    ranks = _mm256_or_si256(
        ranks, _mm256_shuffle_epi8(row, _mm256_adds_epu8(lowered, raise)));
    lowered = _mm256_sub_epi8(lowered, sixteen);
  }
  const __m256i high = _mm256_cmpgt_epi8(_mm256_setzero_si256(), c);
  const __m256i all = _mm256_cmpeq_epi8(c, _mm256_set1_epi8(-1));
  const __m256i computed = _mm256_blendv_epi8(
      _mm256_sub_epi8(c, _mm256_set1_epi8(high_rank_offset)),
      _mm256_set1_epi8(static_cast<char>(byte_rank[255])), all);
  return _mm256_or_si256(ranks, _mm256_and_si256(high, computed));
}

// The ranks of a block of 32 characters, their places among those met, and
// the lanes to leave out (places past the limit).
struct ranked_block {
  __m256i ranks, places, out;
};

// A block of the characters met from b * 32, of a pattern of n >= 16: the
// 32 characters from a place inside the pattern, or for a pattern of fewer,
// its first 16 and its last 16.  A character read twice has the same key
// each time.
template <bool Backward>
VANTREL_CPP_AVX2_CODE inline ranked_block ranked(const char *p, size_t n,
                                                 size_t limit, size_t b) {
  const __m256i lanes = _mm256_setr_epi8(
      0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
      21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  __m256i c, at;
  if (n >= vector_width) {
    const size_t start =
        Backward
            ? n - vector_width - std::min(b * vector_width, n - vector_width)
            : std::min(b * vector_width, n - vector_width);
    c = load32(p + start);
    at = _mm256_add_epi8(lanes, _mm256_set1_epi8(static_cast<char>(start)));
  } else {
    const size_t second = n - 16;
    c = _mm256_inserti128_si256(_mm256_castsi128_si256(load16(p)),
                                load16(p + second), 1);
    at = _mm256_add_epi8(
        _mm256_and_si256(lanes, _mm256_set1_epi8(0x0F)),
        _mm256_inserti128_si256(_mm256_setzero_si256(),
                                _mm_set1_epi8(static_cast<char>(second)), 1));
  }
  // Backwards, the place met of position i is n - 1 - i (as bytes, which
  // is exact below 256).
  const __m256i places =
      Backward ? _mm256_sub_epi8(_mm256_set1_epi8(static_cast<char>(n - 1)), at)
               : at;
  const __m256i bound = _mm256_set1_epi8(static_cast<char>(limit));
  return {ranks_of(c), places,
          _mm256_cmpeq_epi8(_mm256_max_epu8(places, bound), places)};
}

// The keys of 16 bits, the place in the low byte and the rank in the high,
// of the lanes not left out: the least of each pair of them.
VANTREL_CPP_AVX2_CODE inline __m256i keys_of(const ranked_block &block,
                                             __m256i out) {
  const __m256i ranks = _mm256_or_si256(block.ranks, out);
  const __m256i places = _mm256_or_si256(block.places, out);
  return _mm256_min_epu16(_mm256_unpacklo_epi8(places, ranks),
                          _mm256_unpackhi_epi8(places, ranks));
}

VANTREL_CPP_AVX2_CODE inline uint32_t least_of_keys(__m256i keys) {
  const __m128i eight = _mm_min_epu16(_mm256_castsi256_si128(keys),
                                      _mm256_extracti128_si256(keys, 1));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(eight))) &
         0xFFFF;
}

// The least keys rank << 8 | i of the first limit characters met of a
// pattern of n >= 16, limit <= most_weighed, 32 at a time, the least of
// eight found by one instruction.
template <bool Backward>
VANTREL_CPP_AVX2_CODE least_keys least_in_vector(const char *p, size_t n,
                                                 size_t limit) {
  const __m256i all = _mm256_set1_epi8(-1);
  const ranked_block first_block = ranked<Backward>(p, n, limit, 0);
  const ranked_block second_block = limit > vector_width
                                        ? ranked<Backward>(p, n, limit, 1)
                                        : ranked_block{all, all, all};
  const uint32_t least =
      least_of_keys(_mm256_min_epu16(keys_of(first_block, first_block.out),
                                     keys_of(second_block, second_block.out)));
  const __m256i own = _mm256_set1_epi8(static_cast<char>(least >> 8));
  auto others = [own](const ranked_block &block) VANTREL_CPP_AVX2_CODE {
    return _mm256_or_si256(block.out, _mm256_cmpeq_epi8(block.ranks, own));
  };
  return {least, least_of_keys(_mm256_min_epu16(
                     keys_of(first_block, others(first_block)),
                     keys_of(second_block, others(second_block))))};
}
#endif

// From more than this many characters weighed, a search that goes to the
// vector filter at once has its pair from the vector code, where the loops
// took some 17 instructions a character (a 32-character pattern missing
// from 256 B of random letters went from 634 to 446 instructions a call);
// fewer are weighed by the loops, whose answer comes sooner.
constexpr size_t ranked_at_once_by_vector = 8;

// From more than this many characters weighed (a text of over 768
// candidates), the searches that look for their rarest character with
// memchr have it, and the pair, from the vector code too: the loops' 1,300
// instructions for 64 characters made a 100-character pattern early in
// 64 KiB of "abab..." take 1.27x the time (forwards; backwards 1.20x).  At
// fewer, the vector code's answer comes later than the loops', and memchr
// waits for it: patterns over 256 B of English text took 1.1-1.6x the time.
constexpr size_t ranked_by_vector = 32;

// The index of the rarest of the first limit characters met, where
// 2 <= limit <= most_weighed.
template <bool Backward> size_t rarest(const char *p, size_t n, size_t limit) {
  const in_order<Backward> x{p, n};
#if defined(VANTREL_CPP_AVX2)
  if (vector_code() && limit > ranked_by_vector)
    return x.index(least_in_vector<Backward>(p, n, limit).least & 0xFF);
#endif
  return x.index(least_key(limit, [x](size_t i) { return rank_key(x(i), i); }) &
                 0xFFFF);
}

// The pair of first and other, the rarest weighed character of another
// rank, or where there is none (npos) and the weighed characters are all
// the first one's, the first other character of the pattern, if it has
// one, since the other end would pass wherever the text repeats that
// character too; else the far end of a pattern of one repeated character.
template <bool Backward>
rare_pair paired(const char *p, size_t n, size_t limit, size_t first,
                 size_t other) {
  if (other != npos)
    return {first, other};
  const in_order<Backward> x{p, n};
  for (size_t i = limit; i < n; ++i)
    if (x(i) != p[first])
      return {first, x.index(i)};
  return {first, first == x.index(n - 1) ? x.index(0) : x.index(n - 1)};
}

// The pair for the vector filter: the rarest character, first, and the
// rarest of the others (the ranks all differ, so a different rank means a
// different character).
template <bool Backward>
rare_pair rarest_pair(const char *p, size_t n, size_t limit, size_t first) {
  const in_order<Backward> x{p, n};
  const uint32_t own = byte_rank[static_cast<unsigned char>(p[first])];
#if defined(VANTREL_CPP_AVX2)
  if (vector_code() && limit > ranked_by_vector) {
    const least_keys keys = least_in_vector<Backward>(p, n, limit);
    if (keys.least >> 8 == own)
      return paired<Backward>(p, n, limit, first, place_of(x, keys.other));
  }
#endif
  const uint32_t least = least_key(limit, [x, own](size_t i) {
    const uint32_t key = rank_key(x(i), i);
    return key >> 16 == own ? ~uint32_t{0} : key;
  });
  return paired<Backward>(p, n, limit, first,
                          least == ~uint32_t{0} ? npos
                                                : x.index(least & 0xFFFF));
}

#if defined(VANTREL_CPP_AVX2)
// The pair for a search that goes to the vector filter at once (a pattern
// of 16 or more characters), both members from one ranking.
template <bool Backward>
rare_pair rarest_pair_at_once(const char *p, size_t n, size_t limit) {
  if (limit <= ranked_at_once_by_vector)
    return rarest_pair<Backward>(p, n, limit, rarest<Backward>(p, n, limit));
  const in_order<Backward> x{p, n};
  const least_keys keys = least_in_vector<Backward>(p, n, limit);
  return paired<Backward>(p, n, limit, x.index(keys.least & 0xFF),
                          place_of(x, keys.other));
}
#endif

// How many of the pattern's characters, the first met, are weighed for the
// rarest and the pair: one more for each 32 candidates, at most 64, so that
// ranking never costs more than the search it steers (ranking 256
// characters took longer than finding a 1000-character pattern early in
// 64 KiB).
size_t weighed(size_t n, size_t candidates) {
  return std::min({n, 8 + candidates / 32, most_weighed});
}

#if defined(VANTREL_CPP_AVX2)
// Marks the candidates among 32 from at whose characters at both offsets of
// the pair are the pattern's.
struct pair_marks {
  const char *at_first, *at_second;
  __m256i first, second;

  VANTREL_CPP_AVX2_CODE pair_marks(const char *d, const char *p, rare_pair pair)
      : at_first(d + pair.first), at_second(d + pair.second),
        first(_mm256_set1_epi8(p[pair.first])),
        second(_mm256_set1_epi8(p[pair.second])) {}

  VANTREL_CPP_AVX2_CODE __m256i marks(size_t at) const {
    return _mm256_and_si256(_mm256_cmpeq_epi8(load32(at_first + at), first),
                            _mm256_cmpeq_epi8(load32(at_second + at), second));
  }
  VANTREL_CPP_AVX2_CODE uint32_t operator()(size_t at) const {
    return mask_of(marks(at));
  }
  // Whether none of the 64 candidates from at passes.
  VANTREL_CPP_AVX2_CODE bool none_of_64(size_t at) const {
    const __m256i both = _mm256_or_si256(marks(at), marks(at + vector_width));
    return _mm256_testz_si256(both, both) != 0;
  }
};

// find among the candidates [at, end), where end >= 32, 32 at a time through
// the pair's filter; those that pass are compared in full.
VANTREL_CPP_AVX2_CODE size_t find_filtered(const char *d, size_t size,
                                           size_t from, size_t at, size_t end,
                                           const char *p, size_t n,
                                           rare_pair pair, budget &work) {
  const pair_marks marks(d, p, pair);
  size_t i = at;
  for (;;) {
    // Most blocks hold no candidate: a loop of their own skips them.
    while (i + 2 * vector_width <= end && marks.none_of_64(i))
      i += 2 * vector_width;
    size_t base = i;
    uint32_t m = 0;
    if (i + vector_width <= end) {
      m = marks(i);
      i += vector_width;
    } else {
      // The last candidates: the block that ends at the last one, less
      // those already tried.
      if (i >= end)
        return npos;
      base = end - vector_width;
      m = marks(base) & (~uint32_t{0} << (i - base));
      i = end;
    }
    for (; m != 0; m &= m - 1) {
      const size_t c = base + static_cast<size_t>(__builtin_ctz(m));
      if (work.matches(d + c))
        return c;
      if (work.over(c + 1 - from))
        return find_linear(d, size, c + 1, p, n);
    }
  }
}

// reverse_find among the candidates [0, below), searched downwards from
// below, where end >= 32 was where the search began.
VANTREL_CPP_AVX2_CODE size_t reverse_find_filtered(const char *d, size_t end,
                                                   size_t below, const char *p,
                                                   size_t n, rare_pair pair,
                                                   budget &work) {
  const pair_marks marks(d, p, pair);
  size_t i = below;
  for (;;) {
    while (i >= 2 * vector_width && marks.none_of_64(i - 2 * vector_width))
      i -= 2 * vector_width;
    size_t base = 0;
    uint32_t m = 0;
    if (i >= vector_width) {
      base = i - vector_width;
      m = marks(base);
    } else {
      if (i == 0)
        return npos;
      m = marks(0) & ((uint32_t{1} << i) - 1);
    }
    i = base;
    while (m != 0) {
      const unsigned bit = 31 - static_cast<unsigned>(__builtin_clz(m));
      m &= ~(uint32_t{1} << bit);
      const size_t c = base + bit;
      if (work.matches<true>(d + c))
        return c;
      if (work.over(end - c))
        return c == 0 ? npos : reverse_find_linear(d, c, p, n);
    }
  }
}
#endif

size_t at_of(const void *hit, const char *d, size_t offset) {
  return static_cast<size_t>(static_cast<const char *>(hit) - d) - offset;
}

// The last place of c among the count characters at d, or null, for the
// backward pattern searches: memrchr over the nearest near_reach of them,
// where most of a search's hops end and memrchr ends them soonest; where
// long scans are the vector code's own loop, the rest by that loop.
const void *last_place(const char *d, char c, size_t count) {
#if defined(VANTREL_CPP_AVX2)
  if (count >= 2 * near_reach && vector_code() && !long_scans_by_memrchr) {
    const size_t far = count - near_reach;
    if (const void *hit = ::memrchr(d + far, c, near_reach))
      return hit;
    const size_t found = backward_char(d, far - 1, c);
    return found == npos ? nullptr : d + found;
  }
#endif
  return ::memrchr(d, c, count);
}

// A search within the last 16 characters (backwards: the first 16) of a
// string of 16 or more marks its candidates there with one compare; see
// find_in_last16.  Otherwise each search first looks for the pattern's first
// character with memchr, as std::string does (backwards: its last, with
// memrchr), and compares in full where it stands; unless that character is a
// common one, or those places come close together (four or more at under 128
// characters each, or 32 for the plain code).  Then it takes the pattern's
// rarest character instead, and once that crowds too, the vector filter on the
// two rarest (or the linear algorithm, without the vector code); a long
// pattern takes the filter as soon as its first character has failed once
// over a short stretch, or near the start over a long one (filtered_at_once).
// Every failed comparison counts against the budget, which hands the rest to
// the linear algorithm, so the time stays linear on any text.
bool crowded(size_t hits, size_t covered) {
  return hits >= 4 && covered < (vector_code() ? 128 : 32) * hits;
}

// The commonest bytes of text: the space and the letters of over about 2.5%.
bool common(char c) { return byte_rank[static_cast<unsigned char>(c)] >= 240; }

// The first occurrence among fewer than 32 candidates [from, end): each
// place of the pattern's character k is compared in full.
size_t find_few(const char *d, size_t from, size_t end, const char *p, size_t n,
                size_t k) {
  for (size_t at = from; at < end;) {
    const void *hit = std::memchr(d + at + k, p[k], end - at);
    if (hit == nullptr)
      return npos;
    at = at_of(hit, d, k);
    if (same(d + at, p, n))
      return at;
    ++at;
  }
  return npos;
}

// The last occurrence among fewer than 32 candidates [0, end).
size_t reverse_find_few(const char *d, size_t end, const char *p, size_t n,
                        size_t k) {
  for (size_t below = end; below > 0;) {
    const void *hit = ::memrchr(d + k, p[k], below);
    if (hit == nullptr)
      return npos;
    below = at_of(hit, d, k);
    if (same(d + below, p, n))
      return below;
  }
  return npos;
}

// Which character the few candidates are looked for by: the first met, or
// the second when the first is common and the second rarer.
template <bool Backward> size_t few_key(const char *p, size_t n) {
  const in_order<Backward> x{p, n};
  return x.index(common(x(0)) && byte_rank[static_cast<unsigned char>(x(1))] <
                                     byte_rank[static_cast<unsigned char>(x(0))]
                     ? 1
                     : 0);
}

// Whether a search of a long pattern, whose first character (not a common
// one) has already stood at a place where the pattern did not, gap places
// past where the search began (npos: it has not), goes to the vector filter
// at once: a pattern of 16 or more characters over at most 1024 candidates,
// or over more where that character stood within dense_gap of the start.
// On a text that defeats the table of ranks (random letters, say), the
// first character and then the rarest stand every few places, each found by
// a call of its own, while the pair of rarest passes the filter at few
// places.  Over a long text, memchr on a first character that is rare there
// too outruns the filter; one that stood so near the start seldom is.
constexpr size_t dense_gap = 64;

bool filtered_at_once(size_t gap, size_t n, size_t candidates) {
  return gap != npos && n >= 16 && (candidates <= 1024 || gap < dense_gap) &&
         vector_code();
}

// The plain code's search once the places of its characters crowd: each
// candidate is judged by the character of the text under the pattern's far
// end (its last character; backwards, its first) and the next candidate is
// the nearest at which that character could stand in the pattern
// (Horspool's rule), so on a text whose characters mostly stand in the
// pattern, none near its far end, a step crosses many candidates for one
// read.  A candidate whose far character is the pattern's is compared in
// full.  The comparisons and the steps are charged to the budget, which
// hands the rest to the linear algorithm; a step, two reads that depend on
// each other, costs about what the linear algorithm spends on three
// characters, so it takes over where the shifts average under three.  The
// shifts are kept in bytes: capped at 255, they are smaller than the rule
// allows for a long pattern, never larger.
constexpr size_t skip_step_cost = 6;

template <bool Backward> class shift_table {
public:
  shift_table(const char *p, size_t n) {
    const in_order<Backward> x{p, n};
    const size_t cap = 255;
    std::memset(shift_, static_cast<int>(std::min(n, cap)), sizeof shift_);
    // The shift for a character is its distance from the far end at its
    // place nearest that end, the far end itself left out.
    for (size_t i = n - 1 - std::min(n - 1, cap); i + 1 < n; ++i)
      shift_[static_cast<unsigned char>(x(i))] =
          static_cast<uint8_t>(n - 1 - i);
  }
  size_t operator[](char c) const {
    return shift_[static_cast<unsigned char>(c)];
  }

private:
  uint8_t shift_[256];
};

// find among the candidates [at, end) by the shifts; from is where the
// search began.
[[gnu::noinline]] size_t find_skipping(const char *d, size_t size, size_t from,
                                       size_t at, const char *p, size_t n,
                                       budget &work) {
  const size_t end = size - n + 1;
  const shift_table<false> shift(p, n);
  for (size_t c = at; c < end; c += shift[d[c + n - 1]]) {
    if (d[c + n - 1] == p[n - 1] && work.matches(d + c))
      return c;
    work.charge(skip_step_cost);
    if (work.over(c + 1 - from))
      return find_linear(d, size, c + 1, p, n);
  }
  return npos;
}

// reverse_find among the candidates [0, below), downwards, where end was
// where the search began.
[[gnu::noinline]] size_t reverse_find_skipping(const char *d, size_t end,
                                               size_t below, const char *p,
                                               size_t n, budget &work) {
  const shift_table<true> shift(p, n);
  for (size_t c = below - 1;;) {
    if (d[c] == p[0] && work.matches<true>(d + c))
      return c;
    work.charge(skip_step_cost);
    // A candidate that holds d[c] holds it step or more places from its
    // start, so the next one is step below c, and none is when c < step.
    const size_t step = shift[d[c]];
    if (c < step)
      return npos;
    if (work.over(end - c))
      return reverse_find_linear(d, c, p, n);
    c -= step;
  }
}

// find of n >= 2 characters among the candidates [from, size - n];
// first_gap, unless npos, tells that the first character stood at from - 1,
// first_gap places past where the search began.
[[gnu::noinline]] size_t
find_pattern(const char *d, size_t size, size_t from, const char *p, size_t n,
             [[maybe_unused]] size_t first_gap = npos) {
  const size_t end = size - n + 1;
  if (end - from < vector_width)
    return find_few(d, from, end, p, n, few_key<false>(p, n));
  budget work(p, n);
  const size_t limit = weighed(n, end - from);
#if defined(VANTREL_CPP_AVX2)
  if (filtered_at_once(first_gap, n, end - from))
    return find_filtered(d, size, from, from, end, p, n,
                         rarest_pair_at_once<false>(p, n, limit), work);
#endif
  size_t at = from, first = 0;
  // The first character, then the rarest, each until its places crowd.
  for (bool by_first = !common(p[0]); at < end; by_first = false) {
    const size_t k = by_first ? 0 : first = rarest<false>(p, n, limit);
    if (!by_first && p[k] == p[0])
      break;
    size_t hits = 1;
    for (; at < end; ++hits) {
      const void *hit = std::memchr(d + at + k, p[k], end - at);
      if (hit == nullptr)
        return npos;
      const size_t c = at_of(hit, d, k);
      if (work.matches(d + c))
        return c;
      at = c + 1;
      if (work.over(at - from))
        return find_linear(d, size, at, p, n);
      if (crowded(hits, at - from))
        break;
    }
    if (!by_first)
      break;
  }
  if (at >= end)
    return npos;
#if defined(VANTREL_CPP_AVX2)
  if (vector_code())
    return find_filtered(d, size, from, at, end, p, n,
                         rarest_pair<false>(p, n, limit, first), work);
#endif
  return find_skipping(d, size, from, at, p, n, work);
}

// reverse_find of n >= 2 characters among the candidates [0, end);
// last_gap, unless npos, tells that the last character stood at end,
// last_gap places below where the search began.
[[gnu::noinline]] size_t
reverse_find_pattern(const char *d, size_t end, const char *p, size_t n,
                     [[maybe_unused]] size_t last_gap = npos) {
  if (end < vector_width)
    return reverse_find_few(d, end, p, n, few_key<true>(p, n));
  budget work(p, n);
  const size_t limit = weighed(n, end);
#if defined(VANTREL_CPP_AVX2)
  if (filtered_at_once(last_gap, n, end))
    return reverse_find_filtered(d, end, end, p, n,
                                 rarest_pair_at_once<true>(p, n, limit), work);
#endif
  size_t below = end, first = n - 1;
  for (bool by_last = !common(p[n - 1]); below > 0; by_last = false) {
    const size_t k = by_last ? n - 1 : first = rarest<true>(p, n, limit);
    if (!by_last && p[k] == p[n - 1])
      break;
    size_t hits = 1;
    for (; below > 0; ++hits) {
      const void *hit = last_place(d + k, p[k], below);
      if (hit == nullptr)
        return npos;
      const size_t c = at_of(hit, d, k);
      if (work.matches<true>(d + c))
        return c;
      below = c;
      if (below > 0 && work.over(end - below))
        return reverse_find_linear(d, below, p, n);
      if (crowded(hits, end - below))
        break;
    }
    if (!by_last)
      break;
  }
  if (below == 0)
    return npos;
#if defined(VANTREL_CPP_AVX2)
  if (vector_code())
    return reverse_find_filtered(d, end, below, p, n,
                                 rarest_pair<true>(p, n, limit, first), work);
#endif
  return reverse_find_skipping(d, end, below, p, n, work);
}

// --- The searches the shim calls --------------------------------------------

// The searches of one character test the character where they start
// first, and hand the rest to an out-of-line function (a tail call): a
// search that ends at once costs no second call.

// The first place of c in [from, size), from < size: by memchr, but over 33
// to 64 characters by the two blocks of forward_char_short, as memchr is
// slow to start there (a search stopping at the end of 64 B took 0.70x its
// time, 10 rounds of bench/compare-builds).  The test is kept off memchr's
// path, which costs a taken branch less for it.
[[gnu::noinline]] size_t char_from(const char *d, size_t from, size_t size,
                                   char c) {
#if defined(VANTREL_CPP_AVX2)
  if (__builtin_expect(over_two_blocks(size - from), 0) && vector_code())
    return forward_char_short(d, from, size, c);
#endif
  const void *hit = std::memchr(d + from, c, size - from);
  return hit ? static_cast<size_t>(static_cast<const char *>(hit) - d) : npos;
}

size_t find_char(const std::string &s, char c, size_t pos) {
  if (pos >= s.size())
    return npos;
  if (s[pos] == c)
    return pos;
  return pos + 1 < s.size() ? char_from(s.data(), pos + 1, s.size(), c) : npos;
}

// Whether the n >= 2 characters at t are the pattern's, where the end the
// search found them by (the first, or backwards the last) is known to be:
// the far end first, then (a pattern of more than two) the whole of it by
// same.
template <bool Backward = false>
bool stands_at(const char *t, const char *p, size_t n) {
  const size_t far = Backward ? 0 : n - 1;
  return t[far] == p[far] && (n == 2 || same(t, p, n));
}

// find of n >= 2 characters from from: the first place of the pattern's
// first character, compared as std::string compares it, and the rest by
// find_pattern.  Where that character is rare, as in most text, the search
// ends at its first place and costs no more than std::string's.
[[gnu::noinline]] size_t find_by_first(const char *d, size_t size, size_t from,
                                       const char *p, size_t n) {
  const size_t end = size - n + 1;
  const void *hit = std::memchr(d + from, p[0], end - from);
  if (hit == nullptr)
    return npos;
  const size_t c = at_of(hit, d, 0);
  if (stands_at(d + c, p, n))
    return c;
  return c + 1 < end ? find_pattern(d, size, c + 1, p, n, c - from) : npos;
}

#if defined(VANTREL_CPP_AVX2)
// The compare of the 16 characters at at with c, and its marks as bits
// from the first of them (SSE2, which every x86-64 has).
inline __m128i equal16(const char *at, char c) {
  return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)),
                        _mm_set1_epi8(c));
}

inline uint32_t marks16(const char *at, char c) {
  return static_cast<uint32_t>(_mm_movemask_epi8(equal16(at, c)));
}

// find of n >= 2 characters from from, where the string has size >= 16
// characters and from lies among its last 16 (so n <= 16).  One compare of
// those 16 characters with the one a short search looks for (few_key) marks
// the candidates, each then compared in full, so a search of a short
// string, or of the end of one, calls no memchr.  Out of line and calling
// nothing, so that neither it nor the exported function needs a frame.
[[gnu::noinline]] size_t find_in_last16(const char *d, size_t size, size_t from,
                                        const char *p, size_t n) {
  const size_t k = few_key<false>(p, n);
  uint32_t m = marks16(d + size - 16, p[k]) >> (from + 16 - size + k) &
               ((uint32_t{1} << (size - n + 1 - from)) - 1);
  for (; m != 0; m &= m - 1) {
    const size_t c = from + static_cast<size_t>(__builtin_ctz(m));
    if (same_short(d + c, p, n))
      return c;
  }
  return npos;
}

// The same backwards: reverse_find of n >= 2 characters among the
// candidates [0, end), where the string has size >= 16 characters and the
// last candidate ends among its first 16, by one compare of those 16.
[[gnu::noinline]] size_t reverse_find_in_first16(const char *d, size_t end,
                                                 const char *p, size_t n) {
  const size_t k = few_key<true>(p, n);
  uint32_t m = marks16(d, p[k]) >> k & ((uint32_t{1} << end) - 1);
  while (m != 0) {
    const unsigned c = 31 - static_cast<unsigned>(__builtin_clz(m));
    if (same_short(d + c, p, n))
      return c;
    m &= ~(uint32_t{1} << c);
  }
  return npos;
}
#endif

size_t find(const std::string &s, const char *p, size_t pos, size_t n) {
  const size_t size = s.size();
  if (n == 0)
    return pos <= size ? pos : npos;
  if (pos >= size || n > size - pos)
    return npos;
  if (n == 1)
    return find_char(s, *p, pos);
#if defined(VANTREL_CPP_AVX2)
  if (size >= 16 && size - pos <= 16 && vector_code())
    return find_in_last16(s.data(), size, pos, p, n);
#endif
  return common(p[0]) ? find_pattern(s.data(), size, pos, p, n)
                      : find_by_first(s.data(), size, pos, p, n);
}

// The last place of c in [0, last].
[[gnu::noinline]] size_t char_before(const char *d, size_t last, char c) {
#if defined(VANTREL_CPP_AVX2)
  // The vector code's own loops, as memrchr is slow to start (up to 64
  // characters, its straight code); from long_scan characters, the loop or
  // memrchr by the processor.
  if (last + 1 >= vector_width && vector_code()) {
    if (last + 1 <= 2 * vector_width)
      return backward_char_short(d, last, c);
    if (last + 1 < long_scan || !long_scans_by_memrchr)
      return backward_char(d, last, c);
  }
#endif
  const void *hit = ::memrchr(d, c, last + 1);
  return hit ? static_cast<size_t>(static_cast<const char *>(hit) - d) : npos;
}

size_t reverse_find_char(const std::string &s, char c, size_t pos) {
  if (s.empty())
    return npos;
  const size_t last = std::min(pos, s.size() - 1);
  if (s[last] == c)
    return last;
  return last > 0 ? char_before(s.data(), last - 1, c) : npos;
}

// reverse_find of n >= 2 characters among the candidates [0, end): the
// last place of the pattern's last character first, as find_by_first does
// forwards.
[[gnu::noinline]] size_t reverse_find_by_last(const char *d, size_t end,
                                              const char *p, size_t n) {
  const void *hit = last_place(d + n - 1, p[n - 1], end);
  if (hit == nullptr)
    return npos;
  const size_t c = at_of(hit, d, n - 1);
  if (stands_at<true>(d + c, p, n))
    return c;
  return c > 0 ? reverse_find_pattern(d, c, p, n, end - 1 - c) : npos;
}

size_t reverse_find(const std::string &s, const char *p, size_t pos, size_t n) {
  const size_t size = s.size();
  if (n == 0)
    return std::min(pos, size);
  if (n > size)
    return npos;
  if (n == 1)
    return reverse_find_char(s, *p, pos);
  const size_t end = std::min(pos, size - n) + 1;
#if defined(VANTREL_CPP_AVX2)
  if (size >= 16 && end - 1 + n <= 16 && vector_code())
    return reverse_find_in_first16(s.data(), end, p, n);
#endif
  return common(p[n - 1]) ? reverse_find_pattern(s.data(), end, p, n)
                          : reverse_find_by_last(s.data(), end, p, n);
}

size_t find_first_of_char(const std::string &s, char c, size_t pos) {
  return find_char(s, c, pos);
}

// The set searches of n >= 2 characters.  The exported function tests the
// bounds and the character where the search starts, where many searches
// end, and hands the rest to one out-of-line function, a tail call, so a
// search that ends at once pays for no frame, table or stack guard.  A set
// of up to 64 is looked up eight characters at a time, a larger one with
// memchr.  With the vector code, a set of 5 to 16 characters goes on to the
// register search below, which compares 16 characters of the string at a
// time with the whole set; a set of 9 to 16 goes there at once, as its
// look-up of the first character costs about as much, and so does a short
// search with a set of up to 4 to its member compares, or one over 33 to 64
// characters to its two blocks of 32.  A set of 5 to 8 over 33 to 64
// characters takes the two blocks too, after its look-up.  Otherwise (a set
// of up to 4, one holding NUL, or a set of up to 8 over fewer than 16
// characters) the vector code compares a set of up to 8 member by member
// (over at most 32 characters in a small function of its own) and one of up
// to 64 by chunks, and builds the table only for a long search.

// The n characters at p, 2 <= n <= 8, as the eight bytes of a word, each
// one of them (a shorter set repeats some), read without reading past them.
inline uint64_t set_word(const char *p, size_t n) {
  if (n >= 4) {
    uint32_t low = 0, high = 0;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    return uint64_t{low} | uint64_t{high} << 32;
  }
  uint16_t low = 0, high = 0;
  std::memcpy(&low, p, 2);
  std::memcpy(&high, p + n - 2, 2);
  const uint64_t half = uint64_t{low} | uint64_t{high} << 16;
  return half | half << 32;
}

constexpr uint64_t byte_ones = 0x0101010101010101;

// Whether some byte of the word is zero, which the borrow of subtracting 1
// from each byte shows.
inline bool zero_byte(uint64_t v) {
  return ((v - byte_ones) & ~v & (byte_ones << 7)) != 0;
}

// Whether c is one of the bytes of the word.
inline bool in_word(char c, uint64_t word) {
  return zero_byte(word ^ (byte_ones * static_cast<unsigned char>(c)));
}

// Whether c is one of the n characters at p, n >= 2, looked up without a
// table: up to 64 eight at a time (the last eight ending with the set) or,
// from 16, sixteen at a time; more by memchr.  Always inline: the exported
// searches stay one function that ends in a tail call.
[[gnu::always_inline]] inline bool in_set(char c, const char *p, size_t n) {
  if (n <= few_set)
    return in_word(c, set_word(p, n));
  if (n > word_set)
    return std::memchr(p, c, n) != nullptr;
#if defined(VANTREL_CPP_AVX2)
  // From 16 members, compares of 16 at a time (SSE2, which every x86-64
  // has; asked of vector_code all the same, so the plain code stays plain).
  if (n >= 16 && vector_code()) {
    __m128i found = equal16(p + n - 16, c);
    for (size_t k = 0; k + 16 < n; k += 16)
      found = _mm_or_si128(found, equal16(p + k, c));
    return _mm_movemask_epi8(found) != 0;
  }
#endif
  const uint64_t all = byte_ones * static_cast<unsigned char>(c);
  auto at = [p](size_t k) {
    uint64_t word = 0;
    std::memcpy(&word, p + k, 8);
    return word;
  };
  bool found = zero_byte(at(n - 8) ^ all);
  for (size_t k = 0; k + 8 < n; k += 8)
    found |= zero_byte(at(k) ^ all);
  return found;
}

// The first position in [from, size) whose character is (Member) or is not
// in the set, by the table; out of line, as the table needs a frame.
template <bool Member>
[[gnu::noinline]] size_t first_in_table(const char *d, size_t from, size_t size,
                                        const char *p, size_t n) {
  const byte_set set(p, n);
#if defined(VANTREL_CPP_AVX2)
  if (size >= vector_width && vector_code())
    return forward_in_set<Member>(d, from, size, set);
#endif
  for (size_t i = from; i < size; ++i)
    if (set.contains(d[i]) == Member)
      return i;
  return npos;
}

// The last position in [0, last] whose character is (Member) or is not in
// the set, by the table.
template <bool Member>
[[gnu::noinline]] size_t last_in_table(const char *d, size_t last,
                                       const char *p, size_t n) {
  const byte_set set(p, n);
#if defined(VANTREL_CPP_AVX2)
  if (last + 1 >= vector_width && vector_code())
    return backward_in_set<Member>(d, last, set);
#endif
  for (size_t i = last + 1; i-- > 0;)
    if (set.contains(d[i]) == Member)
      return i;
  return npos;
}

// The first position in [from, size), from < size, whose character is
// (Member) or is not in the set: a tail call to the vector code or the
// table.
template <bool Member>
inline size_t rest_in_set(const char *d, size_t from, size_t size,
                          const char *p, size_t n) {
#if defined(VANTREL_CPP_AVX2)
  if (short_search(n, size - from) && vector_code())
    return forward_short<Member>(d, from, size, p, n);
  if (n <= set_chunks::capacity && vector_code())
    return forward_vector<Member>(d, from, size, p, n);
#endif
  return first_in_table<Member>(d, from, size, p, n);
}

// The last position in [0, last] whose character is (Member) or is not in
// the set.
template <bool Member>
inline size_t rest_before(const char *d, size_t last, size_t size,
                          const char *p, size_t n) {
#if defined(VANTREL_CPP_AVX2)
  if (short_search(n, last + 1) && vector_code())
    return backward_short<Member>(d, last, size, p, n);
  if (n <= set_chunks::capacity && vector_code())
    return backward_vector<Member>(d, last, size, p, n);
#endif
  return last_in_table<Member>(d, last, p, n);
}

// The set searches of more than 64 characters, whose first look-up calls
// memchr and so needs a frame: out of line.
template <bool Member>
[[gnu::noinline]] size_t first_in_large_set(const char *d, size_t from,
                                            size_t size, const char *p,
                                            size_t n) {
  if (in_set(d[from], p, n) == Member)
    return from;
  return from + 1 < size ? rest_in_set<Member>(d, from + 1, size, p, n) : npos;
}

template <bool Member>
[[gnu::noinline]] size_t last_in_large_set(const char *d, size_t last,
                                           size_t size, const char *p,
                                           size_t n) {
  if (in_set(d[last], p, n) == Member)
    return last;
  return last > 0 ? rest_before<Member>(d, last - 1, size, p, n) : npos;
}

// The set searches of n >= 2 characters by the general code: the first
// look-up, then the rest.
template <bool Member>
inline size_t forward_general(const char *d, size_t from, size_t size,
                              const char *p, size_t n) {
  if (n > word_set)
    return first_in_large_set<Member>(d, from, size, p, n);
  if (in_set(d[from], p, n) == Member)
    return from;
  return from + 1 < size ? rest_in_set<Member>(d, from + 1, size, p, n) : npos;
}

template <bool Member>
inline size_t backward_general(const char *d, size_t last, size_t size,
                               const char *p, size_t n) {
  if (n > word_set)
    return last_in_large_set<Member>(d, last, size, p, n);
  if (in_set(d[last], p, n) == Member)
    return last;
  return last > 0 ? rest_before<Member>(d, last - 1, size, p, n) : npos;
}

#if defined(VANTREL_CPP_AVX2)
// The same out of line, for the register searches to tail-call: inline, its
// frame would be theirs.
template <bool Member>
[[gnu::noinline]] size_t first_in_general(const char *d, size_t from,
                                          size_t size, const char *p,
                                          size_t n) {
  return forward_general<Member>(d, from, size, p, n);
}

template <bool Member>
[[gnu::noinline]] size_t last_in_general(const char *d, size_t last,
                                         size_t size, const char *p, size_t n) {
  return backward_general<Member>(d, last, size, p, n);
}

// A set of 5 to 16 characters with no NUL among them, whole in one
// register, searched by the SSE4.2 string compare of implicit lengths: one
// instruction for 16 characters of the string, with no table, broadcast or
// frame to set up.  That compare ends a block of the string at its first
// NUL; where the answer could lie past it, the general code takes the
// search on from that block.  These searches read inside the string only.
constexpr size_t register_set = 16;

// How far the register searches go before the table takes the rest (the
// reach of the general code's member compares and chunks, past which the
// table pays for its building).
constexpr size_t register_reach = set_chunks::reach;

// The smallest set the register search takes: a smaller one is compared
// member by member, as the string compare, one instruction for 16
// characters, is slower than up to four compares for 32 (a set of 3 over
// 256 characters took twice the time by the string compare).
constexpr size_t register_least = 5;

// Whether a set search of n characters over length characters takes the
// register search: a set of 9 to 16, or of 5 to 8 over at least 16
// characters, whose first block is then whole.  A search of fewer with a
// set of up to 8 keeps the member compares, which cost less there than the
// string compare of a block shorter than 16, by explicit lengths.
inline bool by_register(size_t n, size_t length) {
  return n >= register_least && n <= register_set &&
         (n > few_set || length >= 16) && vector_code();
}

// The set's 16 bytes, n >= 4: a set of fewer than 8 repeats its characters
// to fill them, so the compare finds no end in it but a NUL of the set's
// own.
VANTREL_CPP_AVX2_CODE inline __m128i register_of(const char *p, size_t n) {
  if (n >= 8) {
    uint64_t low = 0, high = 0;
    std::memcpy(&low, p, 8);
    std::memcpy(&high, p + n - 8, 8);
    return _mm_set_epi64x(static_cast<long long>(high),
                          static_cast<long long>(low));
  }
  uint32_t a = 0, b = 0;
  std::memcpy(&a, p, 4);
  std::memcpy(&b, p + n - 4, 4);
  return _mm_set1_epi64x(
      static_cast<long long>(uint64_t{a} | uint64_t{b} << 32));
}

// Whether one of the set's characters is NUL, which the compare of implicit
// lengths would take for its end.
VANTREL_CPP_AVX2_CODE inline bool has_nul(__m128i set) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(set, _mm_setzero_si128())) != 0;
}

constexpr int any_of = _SIDD_UBYTE_OPS | _SIDD_CMP_EQUAL_ANY;

// The set in its register as a marker for the partial blocks of forward16
// and backward16: bits for the members, or (Member false) the others, among
// the first valid characters of a block, by explicit lengths.
struct register_marker {
  __m128i set;

  template <bool Member>
  VANTREL_CPP_AVX2_CODE uint32_t marks(__m128i block, int valid) const {
    const uint32_t m = static_cast<uint32_t>(_mm_cvtsi128_si32(
        _mm_cmpestrm(set, 16, block, valid, any_of | _SIDD_BIT_MASK)));
    return valid_marks<Member>(m, valid);
  }
};

// The register searches of fewer than 16 characters: the first position in
// [from, stop), stop - from < 16, and the last in [0, end), end < 16, in a
// string of size characters.  Out of line, so the searches' loops need no
// saved registers.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t
first_in_part(const char *d, size_t from, size_t stop, __m128i set) {
  return forward_part<Member>(d, from, stop, register_marker{set});
}

template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t
last_in_part(const char *d, size_t end, size_t size, __m128i set) {
  return backward_part<Member>(d, 0, end, size, register_marker{set});
}

// The first position in [from, size), from < size, whose character is
// (Member) or is not in the set of 5 to 16 characters: 16 characters at a
// time up to register_reach, then by the table, as the general code goes
// on past the same reach.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t forward_in_register(
    const char *d, size_t from, size_t size, const char *p, size_t n) {
  const __m128i set = register_of(p, n);
  if (has_nul(set))
    return first_in_general<Member>(d, from, size, p, n);
  // For the others (Member false), the compare counts the block's first
  // NUL and what follows as others; that NUL is one indeed, so the place
  // found is the first other one even then.  Members past a NUL it misses:
  // from such a block, the general code searches on.
  constexpr int mode =
      any_of | (Member ? _SIDD_POSITIVE_POLARITY : _SIDD_NEGATIVE_POLARITY);
  const size_t stop = size - from < register_reach + vector_width
                          ? size
                          : from + register_reach;
  for (size_t i = from;; i += 16) {
    if (i + 16 > stop) {
      if (i == stop)
        break;
      if (i == from)
        return first_in_part<Member>(d, from, stop, set);
      // The 16 characters that end at stop: those before i were compared
      // already and hold no answer, so the first found is at i or past it.
      i = stop - 16;
    }
    // The index and the flag for a NUL come of one compare, tested in this
    // order (in another, or with a test of its carry too, the compiler
    // issues a second compare).
    const __m128i block = load16(d + i);
    const int k = _mm_cmpistri(set, block, mode);
    if (Member && _mm_cmpistrz(set, block, mode))
      return k < 16 ? i + static_cast<size_t>(k)
                    : first_in_general<Member>(d, i, size, p, n);
    if (k < 16)
      return i + static_cast<size_t>(k);
  }
  return stop == size ? npos : first_in_table<Member>(d, stop, size, p, n);
}

// The last position in [0, last] whose character is (Member) or is not in
// the set of 5 to 16 characters, in a string of size characters.
template <bool Member>
[[gnu::noinline]] VANTREL_CPP_AVX2_CODE size_t backward_in_register(
    const char *d, size_t last, size_t size, const char *p, size_t n) {
  const __m128i set = register_of(p, n);
  if (has_nul(set))
    return last_in_general<Member>(d, last, size, p, n);
  // The others (Member false) past a NUL count as none: from a block that
  // holds a NUL, the general code searches on.
  constexpr int mode =
      any_of | _SIDD_MOST_SIGNIFICANT |
      (Member ? _SIDD_POSITIVE_POLARITY : _SIDD_MASKED_NEGATIVE_POLARITY);
  const size_t end = last + 1;
  const size_t stop =
      end < register_reach + vector_width ? 0 : end - register_reach;
  for (size_t i = end;; i -= 16) {
    if (i < stop + 16) {
      if (i == stop)
        break;
      if (i == end)
        return last_in_part<Member>(d, end, size, set);
      // The 16 characters from stop: those from i on hold no answer.
      i = stop + 16;
    }
    const __m128i block = load16(d + i - 16);
    const int k = _mm_cmpistri(set, block, mode);
    if (_mm_cmpistrz(set, block, mode))
      return last_in_general<Member>(d, i - 1, size, p, n);
    if (k < 16)
      return i - 16 + static_cast<size_t>(k);
  }
  return stop == 0 ? npos : last_in_table<Member>(d, stop - 1, p, n);
}

// A short search with a set of up to four skips the look-up of its first
// character: compared over all its characters at once, a search that ends
// there costs a few instructions more (sets of 2 to 4 over 16 to 32
// characters: 1 to 3 ns), and one that goes on saves the look-up and a
// call (4 to 8 ns).  A larger set's compares cost more than the look-up
// saves.
constexpr size_t at_once_set = 4;

inline bool compared_at_once(size_t n, size_t length) {
  return n <= at_once_set && short_search(n, length) && vector_code();
}

// The same sets over 33 to 64 characters take the two blocks, with no
// look-up first either: over 64 characters, a set of two stopping in the
// middle or at the end took 3 to 9 ns less than the look-up and the loop of
// forward_vector, and one stopping at the first character up to 2 ns more.
// A set of 5 to 8 takes them after its look-up (below): its eight compares
// a block cost less than the string compares of 16 where the search reaches
// the second block (over 64 characters, stopping at the end, 0.86-0.99x
// their time; in the middle 0.98-1.12x), but more than the look-up where
// the search ends at once.
inline bool in_two_blocks(size_t n, size_t length) {
  return n <= at_once_set && over_two_blocks(length) && vector_code();
}
#endif

// The set searches from from, from < size, or back from last, last < size.
template <bool Member>
inline size_t forward_set_search(const char *d, size_t from, size_t size,
                                 const char *p, size_t n) {
#if defined(VANTREL_CPP_AVX2)
  if (compared_at_once(n, size - from))
    return forward_short<Member>(d, from, size, p, n);
  if (in_two_blocks(n, size - from))
    return first_in_two<Member>(d, from, size, p, n);
  if (by_register(n, size - from)) {
    // A set of up to eight is looked up in its word first, which costs
    // less than the register search's setting up, where the search ends
    // at once; over 33 to 64 characters it goes on in the two blocks.
    // Otherwise the register search starts at the same place, so that a
    // search of 16 to 32 characters compares whole blocks only (the
    // character looked up is no answer, and compared again changes
    // nothing).
    if (n <= few_set) {
      if (in_set(d[from], p, n) == Member)
        return from;
      if (over_two_blocks(size - from))
        return first_in_two<Member>(d, from, size, p, n);
    }
    return forward_in_register<Member>(d, from, size, p, n);
  }
#endif
  return forward_general<Member>(d, from, size, p, n);
}

template <bool Member>
inline size_t backward_set_search(const char *d, size_t last, size_t size,
                                  const char *p, size_t n) {
#if defined(VANTREL_CPP_AVX2)
  if (compared_at_once(n, last + 1))
    return backward_short<Member>(d, last, size, p, n);
  if (in_two_blocks(n, last + 1))
    return last_in_two<Member>(d, last, p, n);
  if (by_register(n, last + 1)) {
    if (n <= few_set) {
      if (in_set(d[last], p, n) == Member)
        return last;
      if (over_two_blocks(last + 1))
        return last_in_two<Member>(d, last, p, n);
    }
    return backward_in_register<Member>(d, last, size, p, n);
  }
#endif
  return backward_general<Member>(d, last, size, p, n);
}

size_t find_first_of(const std::string &s, const char *p, size_t pos,
                     size_t n) {
  if (n == 1)
    return find_char(s, *p, pos);
  if (n == 0 || pos >= s.size())
    return npos;
  return forward_set_search<true>(s.data(), pos, s.size(), p, n);
}

// The first place in [from, size) of a character other than c, by the plain
// loop.
[[gnu::noinline]] size_t other_from(const char *d, size_t from, size_t size,
                                    char c) {
  for (size_t i = from; i < size; ++i)
    if (d[i] != c)
      return i;
  return npos;
}

// The searches for a character other than c hand the rest of the string
// straight to the vector loop, a tail call from the exported function: one
// call fewer than through the plain loop's function, which took 5 to 15% off
// the rows of 16 to 256 B that go past the first character (2 runs of 10
// rounds of bench/compare-builds).
size_t find_first_not_of_char(const std::string &s, char c, size_t pos) {
  if (pos >= s.size())
    return npos;
  if (s[pos] != c)
    return pos;
  if (pos + 1 == s.size())
    return npos;
#if defined(VANTREL_CPP_AVX2)
  if (vector_code())
    return forward_other_than(s.data(), pos + 1, s.size(), c);
#endif
  return other_from(s.data(), pos + 1, s.size(), c);
}

size_t find_first_not_of(const std::string &s, const char *p, size_t pos,
                         size_t n) {
  if (n == 1)
    return find_first_not_of_char(s, *p, pos);
  if (pos >= s.size())
    return npos;
  if (n == 0)
    return pos;
  return forward_set_search<false>(s.data(), pos, s.size(), p, n);
}

size_t find_last_of_char(const std::string &s, char c, size_t pos) {
  return reverse_find_char(s, c, pos);
}

size_t find_last_of(const std::string &s, const char *p, size_t pos, size_t n) {
  if (n == 1)
    return reverse_find_char(s, *p, pos);
  if (n == 0 || s.empty())
    return npos;
  return backward_set_search<true>(s.data(), std::min(pos, s.size() - 1),
                                   s.size(), p, n);
}

// The last place in [0, last] of a character other than c, by the plain
// loop.
[[gnu::noinline]] size_t other_before(const char *d, size_t last, char c) {
  for (size_t i = last + 1; i-- > 0;)
    if (d[i] != c)
      return i;
  return npos;
}

size_t find_last_not_of_char(const std::string &s, char c, size_t pos) {
  if (s.empty())
    return npos;
  const size_t last = std::min(pos, s.size() - 1);
  if (s[last] != c)
    return last;
  if (last == 0)
    return npos;
#if defined(VANTREL_CPP_AVX2)
  if (vector_code())
    return backward_other_than(s.data(), last - 1, s.size(), c);
#endif
  return other_before(s.data(), last - 1, c);
}

size_t find_last_not_of(const std::string &s, const char *p, size_t pos,
                        size_t n) {
  if (n == 1)
    return find_last_not_of_char(s, *p, pos);
  if (s.empty())
    return npos;
  const size_t last = std::min(pos, s.size() - 1);
  if (n == 0)
    return last;
  return backward_set_search<false>(s.data(), last, s.size(), p, n);
}

} // namespace search

} // namespace vantrel_cpp_detail
