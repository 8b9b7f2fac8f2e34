// The differential fuzz target.  Each input is read, front to back, as a
// sequence of operations over three string slots: every family (lifetime,
// access, append and assign, insert, replace and erase, search, compare), in
// every argument form of the C interface and of the package, with positions
// and counts near the edges (the size, one past it, npos, the maximum size
// and just above it, sizes up to a few MiB), every byte value as a character,
// sets of up to 256 distinct bytes, embedded NUL characters, arguments taken
// from the string being changed, a second record that refers to the same
// string, null handles, texts and buffers, and steps that make the k-th
// allocation of the next call fail.
//
// Every operation runs on the library and on a plain std::string, by the
// same member call: libstdc++'s own std::string is the reference for every
// result, error type and text and comparison sign; only the library's
// deliberate differences (null texts and buffers, copy's null destination,
// pop_back on an empty string, the exact comparison value, the package's
// null handles and the twins' statuses) are written here, each once.  The
// first difference in the result, the content of any string, the exception's
// type or whole text, a record that changed, a capacity or data() address
// that changed under a failed call, or an allocation a failed call kept,
// stops the run with a message saying which.  At the end of every input all
// strings are released and the number of live allocations must be back where
// it started; LeakSanitizer checks the rest.
//
// A step through the C interface may call the C functions through their
// twins (vantrel_cpp_try_NAME) instead, or alternate twin and throwing form
// call by call, and must then get the status of the exception the reference
// raises, that exception's text as the last error, and the same strings,
// records and result as the throwing form; a failed twin writes no result.
// Some of those steps first call each twin with a null record, a record that
// refers to no string, or a null result address, and check the refusal's
// status and message, and that it changed, allocated and wrote nothing.
//
// Requests above 4 GiB fail in the fuzz binary's allocator before malloc, so
// both sides get std::bad_alloc at once; a reference call that asks for
// between 8 MiB and 4 GiB is skipped, with the library left uncalled, to
// keep every input fast.  A rare step instead runs a request of hundreds of
// MiB in a child process whose address space is limited, where malloc itself
// must fail and both sides must say so.
//
// Sections: the fuzz binary's allocator; results and outcomes; the library's
// deliberate differences; the twins; arguments; the context; lifetime and raw
// access; size, capacity and element access; append and assign; insert,
// replace and erase; search; compare; huge requests; the input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "vantrel-cpp-strings.h"

// The reference is the standard library whose texts the library reproduces.
#ifndef __GLIBCXX__
#error "the fuzz target compares the library with libstdc++'s std::string"
#endif

namespace vcs = vantrel::cpp::strings;

namespace {

using std::size_t;
constexpr size_t npos = VANTREL_CPP_NPOS;
constexpr size_t maximum = VANTREL_CPP_MAX_SIZE;
// A reference call that asks for more than this is skipped...
constexpr size_t soft_limit = size_t{1} << 23;
// ... unless it asks for more than this, which the allocator refuses.
constexpr size_t allocation_limit = size_t{1} << 32;

// The reference's way of saying "too large to run": the operation is skipped.
struct skip {};

// --- The fuzz binary's allocator --------------------------------------------

// Counts live allocations, refuses requests above the allocation limit, and
// can make the k-th allocation from now fail.  It is the global operator new,
// so it serves the library too, shared object or not.
namespace allocator {
long live = 0;
long requests = 0;  // every allocation asked for, granted or not
long countdown = 0; // > 0: allocations left until the armed failure
bool fired = false;
bool referencing = false; // the reference call is running: skip big requests
bool unlimited = false;   // every request reaches malloc (the huge child)
long malloc_failures = 0; // requests malloc itself refused

void arm(long k) {
  countdown = k;
  fired = false;
}
void disarm() { countdown = 0; }

void *allocate(size_t n) {
  ++requests;
  if (countdown > 0 && --countdown == 0) {
    fired = true;
    return nullptr;
  }
  if (!unlimited && n > allocation_limit)
    return nullptr;
  void *p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr)
    ++malloc_failures;
  else
    ++live;
  return p;
}

void release(void *p) {
  if (p == nullptr)
    return;
  --live;
  std::free(p);
}
} // namespace allocator

} // namespace

void *operator new(size_t n) {
  if (allocator::referencing && !allocator::unlimited && n > soft_limit &&
      n <= allocation_limit)
    throw skip{};
  void *p = allocator::allocate(n);
  if (p == nullptr)
    throw std::bad_alloc();
  return p;
}
void *operator new[](size_t n) { return operator new(n); }
void *operator new(size_t n, const std::nothrow_t &) noexcept {
  return allocator::allocate(n);
}
void *operator new[](size_t n, const std::nothrow_t &) noexcept {
  return allocator::allocate(n);
}
void operator delete(void *p) noexcept { allocator::release(p); }
void operator delete[](void *p) noexcept { allocator::release(p); }
void operator delete(void *p, size_t) noexcept { allocator::release(p); }
void operator delete[](void *p, size_t) noexcept { allocator::release(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept {
  allocator::release(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept {
  allocator::release(p);
}

// A huge request must reach the caller as std::bad_alloc, not end the run.
extern "C" const char *__asan_default_options() {
  return "allocator_may_return_null=1";
}

namespace {

// --- Results and outcomes ---------------------------------------------------

// libstdc++'s hash, which coverage does not trace byte by byte.
std::uint64_t hash(const char *p, size_t n) {
  return std::hash<std::string_view>()(std::string_view(p, n));
}

// What a call returned.  Filling it allocates nothing (text is only ever
// moved in), so the library's side can build it while a failure is armed.
struct value {
  std::uint64_t numbers[4] = {};
  int used = 0;
  std::string text;
  value &add(std::uint64_t n) {
    if (used < 4)
      numbers[used++] = n;
    return *this;
  }
  bool operator==(const value &o) const {
    return used == o.used && std::equal(numbers, numbers + used, o.numbers) &&
           text == o.text;
  }
};

struct outcome {
  std::string thrown; // "<type>: <text>", or empty when the call returned
  value returned;
  long kept = 0;      // live allocations a call that threw left behind
  bool fired = false; // the armed allocation failure was reached
};

const char *type_name(const std::exception &e) {
  const std::type_info &t = typeid(e);
  if (t == typeid(vcs::constraint_error))
    return "constraint_error";
  if (t == typeid(std::out_of_range))
    return "std::out_of_range";
  if (t == typeid(std::length_error))
    return "std::length_error";
  if (t == typeid(std::invalid_argument))
    return "std::invalid_argument";
  if (t == typeid(std::logic_error))
    return "std::logic_error";
  if (t == typeid(std::bad_alloc))
    return "std::bad_alloc";
  return t.name();
}

std::string printable(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size() && i < 120; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 32 && b < 127 && b != '\\') {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  if (s.size() > 120)
    out += "...(" + std::to_string(s.size()) + " characters)";
  return out;
}

std::string describe(const outcome &o) {
  if (o.thrown.rfind("VANTREL_CPP_", 0) == 0)
    return "failed with " + o.thrown; // a twin's status and message
  if (!o.thrown.empty())
    return "threw " + o.thrown;
  std::string s = "returned {";
  for (int i = 0; i < o.returned.used; ++i)
    s += (i ? ", " : "") + std::to_string(o.returned.numbers[i]);
  s += "}";
  if (!o.returned.text.empty())
    s += " \"" + printable(o.returned.text) + "\"";
  return s;
}

// --- The library's deliberate differences ----------------------------------

// Everything else the reference says is said by libstdc++'s std::string.

// The package refuses a null handle with constraint_error.
struct null_handle {};
const char null_handle_text[] =
    "constraint_error: vantrel-cpp-strings:732: the handle refers to no string";

// A C function refuses a null C text, and a null buffer with a count, before
// it checks or changes anything; a null buffer with count 0 is empty.
const char *checked_text(const char *function, const char *p) {
  if (p == nullptr)
    throw std::invalid_argument(std::string(function) + ": the C text is null");
  return p;
}

const char *checked_buffer(const char *function, const char *p, size_t n) {
  if (p == nullptr && n != 0)
    throw std::invalid_argument(std::string(function) +
                                ": the buffer is null but its count is not 0");
  return p == nullptr ? "" : p;
}

// copy refuses a null destination where characters are to be copied.
void check_destination(bool null, size_t copied) {
  if (null && copied != 0)
    throw std::invalid_argument("vantrel_cpp_copy: the destination is null but "
                                "characters are to be copied");
}

// pop_back on an empty string does nothing.
void pop_back(std::string &m) {
  if (!m.empty())
    m.pop_back();
}

// A comparison's value is memcmp's where the compared characters differ, of
// which only the sign is defined, and else the clamped size difference,
// exactly: std::string's own value, reduced to its sign in the first case.
struct comparison {
  int value;
  bool sign_only;
};
comparison compared_ranges(int value, std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  return {value, a.substr(0, common) != b.substr(0, common)};
}

// --- The twins --------------------------------------------------------------

// A step through the C interface may call each C function's twin instead of
// the function itself.  The twin's status and vantrel_cpp_last_error() are
// recorded as the outcome "<status>: <message>", and the model's exception is
// turned into the outcome the twin must give, so run() compares them as it
// compares a throwing call's exception.

const char *status_text(vantrel_cpp_status status) {
  static const char *const names[] = {
      "VANTREL_CPP_OK",           "VANTREL_CPP_OUT_OF_RANGE",
      "VANTREL_CPP_LENGTH_ERROR", "VANTREL_CPP_INVALID_ARGUMENT",
      "VANTREL_CPP_NO_MEMORY",    "VANTREL_CPP_NULL_HANDLE",
      "VANTREL_CPP_UNKNOWN_ERROR"};
  const auto i = static_cast<unsigned>(status);
  return i < std::size(names) ? names[i] : "a status outside the enumeration";
}

// The status of each exception a throwing C function raises.
vantrel_cpp_status status_for(const std::exception &e) {
  if (dynamic_cast<const std::out_of_range *>(&e) != nullptr)
    return VANTREL_CPP_OUT_OF_RANGE;
  if (dynamic_cast<const std::length_error *>(&e) != nullptr)
    return VANTREL_CPP_LENGTH_ERROR;
  if (dynamic_cast<const std::logic_error *>(&e) != nullptr)
    return VANTREL_CPP_INVALID_ARGUMENT;
  if (dynamic_cast<const std::bad_alloc *>(&e) != nullptr)
    return VANTREL_CPP_NO_MEMORY;
  return VANTREL_CPP_UNKNOWN_ERROR;
}

// The outcome a twin gives where its throwing form raises e: the message is
// kept to the capacity of the library's buffer.
std::string twin_outcome(const std::exception &e) {
  return std::string(status_text(status_for(e))) + ": " +
         std::string(e.what()).substr(0, VANTREL_CPP_ERROR_CAPACITY - 1);
}

// What the fuzz target throws for a twin that failed, so that run() finds
// the outcome where a throwing call leaves its exception.
struct twin_failure {
  vantrel_cpp_status status;
};

// The twin of a C function that returns R: the same parameters, then the
// address of the result unless R is void.
template <class R, class... P> struct twin_of {
  using type = vantrel_cpp_status (*)(P..., R *);
};
template <class... P> struct twin_of<void, P...> {
  using type = vantrel_cpp_status (*)(P...);
};

// A C function and its twin, for the tables of searches and relations.
template <class R, class... P> struct c_function {
  const char *twin_name;
  R (*throwing)(P...);
  typename twin_of<R, P...>::type twin;
};
#define C_FUNCTION(name)                                                       \
  { "vantrel_cpp_try_" #name, vantrel_cpp_##name, vantrel_cpp_try_##name }

template <class T>
constexpr bool is_record = std::is_same_v<T, vantrel_cpp_string *> ||
                           std::is_same_v<T, const vantrel_cpp_string *>;

// Calls f on each argument of a call, left to right.
template <class Tuple, class F> void for_each_argument(Tuple &t, F f) {
  std::apply([&](auto &...a) { (f(a), ...); }, t);
}

template <class R, class Twin, class Tuple>
vantrel_cpp_status invoke_twin(Twin twin, const Tuple &arguments, R *result) {
  if constexpr (std::is_void_v<R>)
    return std::apply(twin, arguments);
  else
    return std::apply([&](auto... a) { return twin(a..., result); }, arguments);
}

// How a twin tests each of its record parameters, in order.
enum class record_kind {
  string,   // must refer to a string
  filled,   // a constructor's or substr's result: only the address is read
  released, // destroy's: a record that refers to no string is nothing to do
  unread,   // max_size's
};
struct record_rule {
  record_kind kind;
  const char *name;
};
// The records are s and other, each of which must refer to a string, except
// in these twins.
void record_rules(const char *twin, record_rule rules[2]) {
  const std::string_view name(twin);
  rules[0] = {record_kind::string, "s"};
  rules[1] = {record_kind::string, "other"};
  if (name.rfind("vantrel_cpp_try_init", 0) == 0) // every constructor
    rules[0].kind = record_kind::filled;
  else if (name == "vantrel_cpp_try_substr") {
    rules[0] = {record_kind::filled, "result"};
    rules[1] = {record_kind::string, "source"};
  } else if (name == "vantrel_cpp_try_destroy")
    rules[0].kind = record_kind::released;
  else if (name == "vantrel_cpp_try_max_size")
    rules[0].kind = record_kind::unread;
}

// The state of every slot, to show that a refused twin changed nothing.
struct slot_state {
  void *ptr = nullptr;
  size_t size = 0;
  size_t capacity = 0;
  std::uint64_t content = 0;
  bool operator==(const slot_state &o) const {
    return ptr == o.ptr && size == o.size && capacity == o.capacity &&
           content == o.content;
  }
};
slot_state state_of(const vantrel_cpp_string &h) {
  if (h.ptr == nullptr)
    return {};
  const size_t n = vantrel_cpp_size(&h);
  return {h.ptr, n, vantrel_cpp_capacity(&h), hash(vantrel_cpp_data(&h), n)};
}

// --- Arguments --------------------------------------------------------------

// A C text or buffer argument: null, the characters of a slot from an
// offset (so a call may read the string it changes), or bytes of the input.
struct text_arg {
  bool null = false;
  int slot = -1;
  size_t offset = 0;
  std::string own;
};

// --- The context: the input, the library's records and the model ------------

class context {
public:
  context(const std::uint8_t *data, size_t size)
      : next_(data), end_(data + size) {}
  context(const context &) = delete;
  context &operator=(const context &) = delete;
  ~context() {
    for (auto &h : lib)
      if (h.ptr != nullptr)
        vantrel_cpp_destroy(&h);
  }

  // A second record for each slot's string: a C call's other record may be
  // it, so that two records refer to one string.
  vantrel_cpp_string *other_record(int i) {
    return alias_ ? &alias[i] : &lib[i];
  }

  bool done() const { return next_ == end_; }
  std::uint8_t byte() { return next_ < end_ ? *next_++ : 0; }
  std::string bytes(size_t n) {
    n = std::min<size_t>(n, end_ - next_);
    std::string s(reinterpret_cast<const char *>(next_), n);
    next_ += n;
    return s;
  }

  bool live(int i) const { return model[i].has_value(); }
  size_t size_of(int i) const { return live(i) ? model[i]->size() : 0; }
  int slot() { return byte() % 3; }
  // A slot for the C interface, which needs a live string: the chosen one or
  // the next live one; -1 if none is.
  int live_slot() {
    const int first = slot();
    for (int k = 0; k < 3; ++k)
      if (live((first + k) % 3))
        return (first + k) % 3;
    return -1;
  }
  // Whether the next call goes through the package (else the C interface).
  // The same byte chooses whether the C functions are called through their
  // twins (or alternately through twin and throwing form), whether each twin
  // is first called with a null record or result address, which it must
  // refuse, and whether a C call's other record is the slot's second one.
  bool package() {
    const std::uint8_t b = byte();
    twin_ = (b & 3) == 2;
    alternate_ = twin_ && (b & 0x30) == 0x30;
    alias_ = (b & 0x40) != 0;
    probe_ = twin_ && (b >> 2) % 4 == 0 ? 1 + byte() % 6 : 0;
    return b & 1;
  }
  // A step with no package form: the byte only chooses the C form.
  void c_form() { package(); }
  // Each step chooses its form afresh.
  void begin_step() {
    twin_ = false;
    alternate_ = false;
    alias_ = false;
    probe_ = 0;
    probed_[0] = '\0';
  }
  // A handle for this layer: any slot for the package, which refuses null
  // handles, a live one for the C interface.
  int handle(bool through_package) {
    return through_package ? slot() : live_slot();
  }

  // The model's string for a slot; a null slot is the package's error.
  std::string &need_string(int i) {
    if (!live(i))
      throw null_handle{};
    return *model[i];
  }

  char character() { return static_cast<char>(byte()); }

  // A position or count, drawn towards the edges of a string of size n.
  size_t edge(size_t n) {
    switch (byte() % 16) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return n;
    case 3:
      return n + 1;
    case 4:
      return n == 0 ? 0 : n - 1;
    case 5:
      return npos;
    case 6:
      return npos - 1;
    case 7:
      return maximum;
    case 8:
      return maximum + 1;
    case 9:
      return maximum - n;
    case 10:
      return maximum - n + 1;
    case 11:
      return n / 2;
    case 12: {
      std::uint64_t v = 0;
      for (int i = 0; i < 8; ++i)
        v = v << 8 | byte();
      return v;
    }
    case 13:
      return byte() % (n + 3);
    case 14: { // up to 16 KiB, and rarely (they are slow) up to 4 MiB
      int power = byte() % 23;
      if (power > 14 && byte() != 0xb1)
        power -= 8;
      const size_t near = size_t{1} << power;
      return near + byte() % 3 - 1;
    }
    default:
      return byte() % 40;
    }
  }

  text_arg text() {
    text_arg t;
    switch (byte() % 8) {
    case 0:
      t.null = true;
      return t;
    case 1:
    case 2: {
      const int s = slot();
      if (live(s)) {
        t.slot = s;
        t.offset = byte() % (size_of(s) + 1);
        return t;
      }
      t.own = bytes(byte() % 24);
      return t;
    }
    case 3: // long enough for the heap with any library
      t.own = std::string(60 + byte() % 70, character());
      return t;
    case 4: { // 0 to 256 distinct bytes: an odd stride visits every value
      size_t count = byte();
      count += byte() & 1;
      const std::uint8_t first = byte();
      const std::uint8_t stride = byte() | 1;
      for (size_t i = 0; i < count; ++i)
        t.own += static_cast<char>(first + i * stride);
      return t;
    }
    default:
      t.own = bytes(byte() % 24);
      return t;
    }
  }
  size_t available(const text_arg &t) const {
    if (t.null)
      return 0;
    if (t.slot >= 0)
      return model[t.slot]->size() - t.offset;
    return t.own.size();
  }
  const char *library_pointer(const text_arg &t) const {
    if (t.null)
      return nullptr;
    if (t.slot >= 0)
      return vantrel_cpp_c_str(&lib[t.slot]) + t.offset;
    return t.own.c_str();
  }
  const char *model_pointer(const text_arg &t) const {
    if (t.null)
      return nullptr;
    if (t.slot >= 0)
      return model[t.slot]->c_str() + t.offset;
    return t.own.c_str();
  }
  // A count for a buffer: usually within what the argument holds, and past
  // it only where the call refuses the count before reading the buffer: every
  // count up to accepted_up_to is read, so larger ones are cut back to the
  // buffer (a null buffer is never read).
  size_t buffer_count(const text_arg &t, size_t accepted_up_to = npos) {
    const size_t avail = available(t);
    size_t n;
    switch (byte() % 4) {
    case 0:
      n = avail;
      break;
    case 1:
      n = byte() % (avail + 1);
      break;
    case 2:
      n = 0;
      break;
    default:
      n = edge(avail);
    }
    if (!t.null && n > avail && n <= accepted_up_to)
      n = avail;
    return n;
  }

  // Runs one operation on both sides and compares everything.
  template <class Model, class Library>
  void run(const char *name, Model model_call, Library library_call);

  // Runs a constructor into slot t: the library's side fills a fresh record
  // (which must stay unwritten on failure) and replaces the slot on success.
  template <class Model, class Library>
  void make(int t, const char *name, Model model_call, Library library_call);

  // The next operation may replace slot t's record (release does).
  void replaces(int t) { rewritten_ = t; }

  // Calls the C function `throwing` or, if the step chose the twins, its
  // twin, which must give the same result or fail as `throwing` would (the
  // failure is thrown as a twin_failure), changing nothing.  C_CALL names
  // both from the function's name.
  template <class R, class... P, class... A>
  R call(const char *twin_name, R (*throwing)(P...),
         typename twin_of<R, P...>::type twin, A &&...arguments);
  template <class R, class... P, class... A>
  R call(const c_function<R, P...> &f, A &&...arguments) {
    return call(f.twin_name, f.throwing, f.twin, std::forward<A>(arguments)...);
  }

  vcs::cpp_string lib[3];
  vantrel_cpp_string alias[3] = {}; // refer to the strings lib[] refers to
  std::optional<std::string> model[3];
  long fail_at = 0; // > 0: the k-th allocation of the next call fails
  bool sign_only = false;
  int ops = 0;

private:
  [[noreturn]] void fail(const std::string &what, const outcome *got = nullptr,
                         const outcome *expected = nullptr);
  [[noreturn]] void twin_mismatch(const char *what, vantrel_cpp_status got,
                                  vantrel_cpp_status expected,
                                  const char *expected_text);
  // Calls a twin with one record or result address made null (or a record
  // made to refer to no string), and checks its refusal.
  template <class R, class Twin, class... P>
  void probe(const char *twin_name, Twin twin, std::tuple<P...> arguments);
  void compare_slots();

  const std::uint8_t *next_;
  const std::uint8_t *end_;
  const char *name_ = "";
  int rewritten_ = -1;       // the slot whose record the operation may replace
  bool twin_ = false;        // the step's C functions are called through twins
  bool alternate_ = false;   // every other one, starting with the first
  bool alias_ = false;       // other_record() is the second record
  int calls_ = 0;            // C calls in the operation being run
  bool twin_called_ = false; // and the operation being run called one
  bool twin_failed_ = false; // the operation's failure is a twin's
  int probe_ = 0; // > 0: which null argument each twin is probed with
  char probed_[VANTREL_CPP_ERROR_CAPACITY + 64] = ""; // the last probe, traced
};

// A C function through its throwing form or its twin, as the step chose.
#define C_CALL(c, name, ...)                                                   \
  (c).call("vantrel_cpp_try_" #name, vantrel_cpp_##name,                       \
           vantrel_cpp_try_##name, __VA_ARGS__)

void context::fail(const std::string &what, const outcome *got,
                   const outcome *expected) {
  allocator::disarm();
  std::fprintf(stderr, "\n*** MISMATCH in operation %d, %s%s: %s\n", ops, name_,
               twin_called_ ? " through its twin" : "", what.c_str());
  if (got != nullptr)
    std::fprintf(stderr, "    library: %s\n", describe(*got).c_str());
  if (expected != nullptr)
    std::fprintf(stderr, "    model:   %s\n", describe(*expected).c_str());
  for (int i = 0; i < 3; ++i) {
    std::fprintf(
        stderr, "    slot %d: model %s, library %s\n", i,
        live(i) ? ("\"" + printable(*model[i]) + "\"").c_str() : "null",
        lib[i].ptr == nullptr ? "null"
                              : ("\"" +
                                 printable({vantrel_cpp_data(&lib[i]),
                                            vantrel_cpp_size(&lib[i])}) +
                                 "\"")
                                    .c_str());
  }
  std::abort();
}

void context::compare_slots() {
  for (int i = 0; i < 3; ++i) {
    if ((lib[i].ptr != nullptr) != live(i))
      fail("slot " + std::to_string(i) + " is live on one side only");
    if (!live(i))
      continue;
    const size_t n = vantrel_cpp_size(&lib[i]);
    const char *p = vantrel_cpp_data(&lib[i]);
    if (std::string_view(p, n) != *model[i])
      fail("the content of slot " + std::to_string(i) + " differs");
    if (p[n] != '\0')
      fail("no NUL after the content of slot " + std::to_string(i));
    if (vantrel_cpp_capacity(&lib[i]) < n)
      fail("capacity below the size in slot " + std::to_string(i));
  }
}

// VANTREL_CPP_FUZZ_TRACE=1 prints every operation and what it gave, to follow
// a reproducer step by step.
const bool tracing = std::getenv("VANTREL_CPP_FUZZ_TRACE") != nullptr;

template <class Model, class Library>
void context::run(const char *name, Model model_call, Library library_call) {
  ++ops;
  name_ = name;
  const long armed = fail_at;
  fail_at = 0;
  const int rewritten = rewritten_;
  rewritten_ = -1;

  std::optional<std::string> model_before[3];
  if (armed > 0)
    for (int i = 0; i < 3; ++i)
      model_before[i] = model[i];

  outcome expected;
  std::string expected_of_twin; // the outcome if the call goes through a twin
  sign_only = false;
  struct referencing {
    referencing() { allocator::referencing = true; }
    ~referencing() { allocator::referencing = false; }
  };
  try {
    const referencing reference;
    expected.returned = model_call();
  } catch (const skip &) {
    return;
  } catch (const null_handle &) {
    expected.thrown = null_handle_text;
  } catch (const std::exception &e) {
    expected.thrown = std::string(type_name(e)) + ": " + e.what();
    expected_of_twin = twin_outcome(e);
  }

  void *record_before[3];
  size_t capacity_before[3];
  const char *data_before[3];
  for (int i = 0; i < 3; ++i) {
    alias[i] = lib[i];
    record_before[i] = lib[i].ptr;
    capacity_before[i] = lib[i].ptr ? vantrel_cpp_capacity(&lib[i]) : 0;
    data_before[i] = lib[i].ptr ? vantrel_cpp_data(&lib[i]) : nullptr;
  }

  outcome got;
  got.thrown.reserve(512); // describing a refusal must not allocate
  const long live_before = allocator::live;
  twin_called_ = false;
  twin_failed_ = false;
  calls_ = 0;
  try {
    allocator::arm(armed);
    got.returned = library_call();
    allocator::disarm();
  } catch (const vcs::constraint_error &e) {
    allocator::disarm();
    got.thrown.assign("constraint_error: ").append(e.what());
    if (std::strcmp(e.file(), "vantrel-cpp-strings") != 0 || e.line() != 732)
      got.thrown.append(" (at the wrong location)");
  } catch (const std::exception &e) {
    allocator::disarm();
    got.thrown.assign(type_name(e)).append(": ").append(e.what());
  } catch (const twin_failure &f) {
    allocator::disarm();
    got.thrown.assign(status_text(f.status))
        .append(": ")
        .append(vantrel_cpp_last_error());
  } catch (...) {
    allocator::disarm();
    got.thrown.assign("an exception of no standard type");
  }
  got.fired = armed > 0 && allocator::fired;
  got.kept = allocator::live - live_before;
  // A step that chose the twins may still run a form the package alone has,
  // or fail in a throwing call between twins.
  if (twin_failed_ && !expected_of_twin.empty())
    expected.thrown = std::move(expected_of_twin);

  if (got.fired) {
    // Whatever the call would have done, it must now fail as a whole.
    if (got.thrown != (twin_failed_ ? "VANTREL_CPP_NO_MEMORY: std::bad_alloc"
                                    : "std::bad_alloc: std::bad_alloc"))
      fail(twin_failed_
               ? "the injected allocation failure did not reach the caller "
                 "as VANTREL_CPP_NO_MEMORY"
               : "the injected allocation failure did not reach the caller "
                 "as std::bad_alloc",
           &got, &expected);
    for (int i = 0; i < 3; ++i)
      model[i] = std::move(model_before[i]);
  } else if (got.thrown != expected.thrown ||
             !(got.returned == expected.returned)) {
    fail("the results differ", &got, &expected);
  }

  for (int i = 0; i < 3; ++i) {
    const std::string slot = std::to_string(i);
    if (!got.thrown.empty() || i != rewritten)
      if (lib[i].ptr != record_before[i])
        fail("the record of slot " + slot + " changed", &got, &expected);
    if (alias[i].ptr != record_before[i])
      fail("the second record of slot " + slot + " changed", &got, &expected);
    alias[i] = lib[i];
    if (got.thrown.empty() || lib[i].ptr == nullptr)
      continue;
    if (vantrel_cpp_capacity(&lib[i]) != capacity_before[i])
      fail("a failed call changed the capacity of slot " + slot, &got,
           &expected);
    if (vantrel_cpp_data(&lib[i]) != data_before[i])
      fail("a failed call moved the characters of slot " + slot, &got,
           &expected);
  }
  if (!got.thrown.empty() && got.kept != 0)
    fail("a failed call kept " + std::to_string(got.kept) + " allocations",
         &got, &expected);
  compare_slots();
  if (tracing)
    std::fprintf(stderr, "%3d %s%s%s%s%s%s: %s\n", ops,
                 twin_called_ ? "[twin] " : "",
                 probed_[0] != '\0' ? "[refused first: " : "", probed_,
                 probed_[0] != '\0' ? "] " : "",
                 armed == 0  ? ""
                 : got.fired ? "[an allocation failed] "
                             : "[failure armed, not reached] ",
                 name, describe(got).c_str());
}

// A value no constructor writes into a record.
char sentinel_object;
void *const sentinel = &sentinel_object;

template <class Model, class Library>
void context::make(int t, const char *name, Model model_call,
                   Library library_call) {
  rewritten_ = t;
  run(
      name,
      [&] {
        std::string made = model_call();
        model[t] = std::move(made);
        return value();
      },
      [&] {
        vantrel_cpp_string r;
        r.ptr = sentinel;
        try {
          library_call(&r);
        } catch (...) {
          if (r.ptr != sentinel)
            fail("a failed constructor wrote its record");
          throw;
        }
        if (r.ptr == sentinel || r.ptr == nullptr)
          fail("a constructor returned without writing its record");
        if (lib[t].ptr != nullptr)
          vantrel_cpp_destroy(&lib[t]);
        lib[t] = r;
        return value();
      });
}

void context::twin_mismatch(const char *what, vantrel_cpp_status got,
                            vantrel_cpp_status expected,
                            const char *expected_text) {
  allocator::disarm();
  fail(std::string(what) + ": the twin gave " + status_text(got) +
       ", the last error \"" + printable(vantrel_cpp_last_error()) +
       "\"; due: " + status_text(expected) + ", the last error \"" +
       printable(expected_text) + "\"");
}

// Where a twin writes its result (a copied count is copy's), as bytes that a
// failed twin must leave as they were.
struct watched_bytes {
  const unsigned char *at = nullptr;
  size_t size = 0;
  unsigned char saved[sizeof(void *)] = {};
  template <class T> void watch(const T *p) {
    static_assert(sizeof(T) <= sizeof saved, "a result fits the copy");
    at = reinterpret_cast<const unsigned char *>(p);
    size = p == nullptr ? 0 : sizeof(T);
    if (size != 0)
      std::memcpy(saved, at, size);
  }
  bool unchanged() const {
    return size == 0 || std::memcmp(saved, at, size) == 0;
  }
};

template <class R, class Tuple>
watched_bytes
watch_result(std::conditional_t<std::is_void_v<R>, char, R> *result,
             Tuple &arguments) {
  watched_bytes w;
  if constexpr (std::is_void_v<R>) {
    for_each_argument(arguments, [&](auto &a) {
      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, size_t *>)
        w.watch(a);
    });
  } else {
    std::memset(static_cast<void *>(result), 0xa5, sizeof *result);
    w.watch(result);
  }
  return w;
}

template <class R, class... P, class... A>
R context::call(const char *twin_name, R (*throwing)(P...),
                typename twin_of<R, P...>::type twin, A &&...arguments) {
  if (!twin_ || (alternate_ && calls_++ % 2 == 1))
    return throwing(std::forward<A>(arguments)...);
  twin_called_ = true;
  auto values = std::tuple<P...>(std::forward<A>(arguments)...);
  if (probe_ != 0)
    probe<R>(twin_name, twin, values);

  [[maybe_unused]] std::conditional_t<std::is_void_v<R>, char, R> result;
  const watched_bytes written = watch_result<R>(&result, values);
  char before[VANTREL_CPP_ERROR_CAPACITY];
  std::snprintf(before, sizeof before, "%s", vantrel_cpp_last_error());
  const vantrel_cpp_status status =
      invoke_twin<R>(twin, values, std::is_void_v<R> ? nullptr : &result);
  if (status == VANTREL_CPP_OK) {
    if (std::strcmp(before, vantrel_cpp_last_error()) != 0)
      twin_mismatch("a twin that succeeded changed the last error", status,
                    status, before);
    if constexpr (!std::is_void_v<R>)
      return result;
    else
      return;
  }
  if (!written.unchanged())
    twin_mismatch("a failed twin wrote its result", status, status,
                  vantrel_cpp_last_error());
  if (std::strcmp(vantrel_cpp_status_name(status), status_text(status)) != 0)
    twin_mismatch("vantrel_cpp_status_name misnames the status", status, status,
                  vantrel_cpp_status_name(status));
  twin_failed_ = true;
  throw twin_failure{status};
}

template <class R, class Twin, class... P>
void context::probe(const char *twin_name, Twin twin,
                    std::tuple<P...> arguments) {
  record_rule rules[2];
  record_rules(twin_name, rules);
  int records = 0;
  bool copied = false; // copy's count is its result
  void *record_before[2] = {};
  for_each_argument(arguments, [&](auto &a) {
    using T = std::decay_t<decltype(a)>;
    if constexpr (is_record<T>) {
      if (records < 2 && a != nullptr)
        record_before[records] = a->ptr;
      ++records;
    } else if constexpr (std::is_same_v<T, size_t *>) {
      copied = true;
    }
  });
  const bool has_result = !std::is_void_v<R> || copied;

  // probe_ 1, 2: the first record null, or referring to no string; 3, 4: the
  // second; 5: the result address null; 6: both the first record and the
  // result address null, where the record is refused first.
  const int which = probe_ - 1;
  int record = which == 2 || which == 3 ? 1 : 0;
  bool null_record = which != 4;
  bool no_string = which == 1 || which == 3;
  bool null_result = which >= 4;
  if (record >= records)
    record = 0;
  if (null_record &&
      (records == 0 || rules[record].kind == record_kind::unread)) {
    null_record = false;
    null_result = true;
  }
  if (null_result && !has_result) {
    null_result = false;
    null_record = records > 0 && rules[0].kind != record_kind::unread;
    record = 0;
  }
  if (!null_record && !null_result)
    return;
  if (null_record && rules[record].kind == record_kind::filled)
    no_string = false;

  vantrel_cpp_status expected = VANTREL_CPP_OK;
  char expected_text[VANTREL_CPP_ERROR_CAPACITY];
  std::snprintf(expected_text, sizeof expected_text, "%s",
                vantrel_cpp_last_error());
  if (null_record &&
      !(no_string && rules[record].kind == record_kind::released)) {
    expected = VANTREL_CPP_NULL_HANDLE;
    std::snprintf(expected_text, sizeof expected_text, "%s: the record %s %s",
                  twin_name, rules[record].name,
                  no_string ? "refers to no string" : "is null");
  } else if (null_result) {
    expected = VANTREL_CPP_INVALID_ARGUMENT;
    std::snprintf(expected_text, sizeof expected_text,
                  "%s: the result address %s is null", twin_name,
                  copied ? "copied" : "result");
  }

  slot_state slots_before[3];
  for (int i = 0; i < 3; ++i)
    slots_before[i] = state_of(lib[i]);
  const long requests_before = allocator::requests;

  vantrel_cpp_string none; // refers to no string
  int k = 0;
  for_each_argument(arguments, [&](auto &a) {
    using T = std::decay_t<decltype(a)>;
    if constexpr (is_record<T>) {
      if (null_record && k == record)
        a = no_string ? &none : nullptr;
      ++k;
    } else if constexpr (std::is_same_v<T, size_t *>) {
      if (null_result)
        a = nullptr;
    }
  });
  [[maybe_unused]] std::conditional_t<std::is_void_v<R>, char, R> result;
  const watched_bytes written = watch_result<R>(&result, arguments);
  R *const where = std::is_void_v<R> || null_result ? nullptr : &result;
  const vantrel_cpp_status status = invoke_twin<R>(twin, arguments, where);

  if (expected == VANTREL_CPP_OK)
    std::snprintf(probed_, sizeof probed_,
                  "%s with a record %s that refers "
                  "to no string: VANTREL_CPP_OK",
                  twin_name, rules[record].name);
  else
    std::snprintf(probed_, sizeof probed_, "%s \"%s\"", status_text(expected),
                  expected_text);
  if (status != expected ||
      std::strcmp(vantrel_cpp_last_error(), expected_text) != 0)
    twin_mismatch("the twin answered a null argument wrongly", status, expected,
                  expected_text);
  if (!written.unchanged())
    twin_mismatch("a refused twin wrote its result", status, expected,
                  expected_text);
  for (int i = 0; i < 3; ++i)
    if (!(state_of(lib[i]) == slots_before[i]))
      twin_mismatch("a refused twin changed a string or record", status,
                    expected, expected_text);
  k = 0;
  for_each_argument(arguments, [&](auto &a) {
    using T = std::decay_t<decltype(a)>;
    if constexpr (is_record<T>) {
      if (k < 2 && a != nullptr && a != &none && a->ptr != record_before[k])
        twin_mismatch("a refused twin wrote a record", status, expected,
                      expected_text);
      ++k;
    }
  });
  if (none.ptr != nullptr)
    twin_mismatch("a refused twin wrote the record that refers to no string",
                  status, expected, expected_text);
  if (allocator::requests != requests_before)
    twin_mismatch("a refused twin asked for memory", status, expected,
                  expected_text);
}

// --- Lifetime and raw access ------------------------------------------------

void construct(context &c) {
  const int t = c.slot();
  switch (c.byte() % 8) {
  case 0:
    c.c_form();
    return c.make(
        t, "vantrel_cpp_init", [] { return std::string(); },
        [&](vantrel_cpp_string *r) { C_CALL(c, init, r); });
  case 1:
  case 2: {
    const bool package = c.package();
    const size_t count = c.edge(20);
    const char ch = c.character();
    return c.make(
        t, package ? "new_cpp_string(count, c)" : "vantrel_cpp_init_with_fill",
        [&] { return std::string(count, ch); },
        [&](vantrel_cpp_string *r) {
          if (package)
            *r = vcs::new_cpp_string(count, ch);
          else
            C_CALL(c, init_with_fill, r, count, ch);
        });
  }
  case 3:
  case 4: {
    const bool package = c.package();
    const text_arg text = c.text();
    return c.make(
        t,
        package ? "new_cpp_string(const char *)" : "vantrel_cpp_init_with_text",
        [&] { return std::string(c.model_pointer(text)); },
        [&](vantrel_cpp_string *r) {
          if (package)
            *r = vcs::new_cpp_string(c.library_pointer(text));
          else
            C_CALL(c, init_with_text, r, c.library_pointer(text));
        });
  }
  case 5: { // counted characters: a view, or a buffer that may be null
    const bool package = c.package();
    const text_arg text = c.text();
    const size_t n = package && text.null ? 0 : c.buffer_count(text, maximum);
    return c.make(
        t,
        package ? "new_cpp_string(string_view)"
                : "vantrel_cpp_init_with_buffer",
        [&] { // the package's view form is made by init_with_buffer too
          const char *p = checked_buffer("vantrel_cpp_init_with_buffer",
                                         c.model_pointer(text), n);
          return std::string(p, n);
        },
        [&](vantrel_cpp_string *r) {
          if (package)
            *r = vcs::new_cpp_string(
                std::string_view(c.library_pointer(text), n));
          else
            C_CALL(c, init_with_buffer, r, c.library_pointer(text), n);
        });
  }
  case 6: {
    const int source = c.slot();
    return c.make(
        t, "new_cpp_string(cpp_string)",
        [&] { return std::string(c.need_string(source)); },
        [&](vantrel_cpp_string *r) {
          *r = vcs::new_cpp_string(c.lib[source]);
        });
  }
  default:
    return c.make(
        t, "new_cpp_string()", [] { return std::string(); },
        [](vantrel_cpp_string *r) { *r = vcs::new_cpp_string(); });
  }
}

void release(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  c.replaces(s);
  c.run(
      package ? "free" : "vantrel_cpp_destroy",
      [&] {
        c.need_string(s);
        c.model[s].reset();
        return value().add(1);
      },
      [&] {
        value v;
        if (package) {
          vcs::free(c.lib[s]);
          return v.add(c.lib[s].ptr == nullptr);
        }
        void *const address = c.lib[s].ptr;
        C_CALL(c, destroy, &c.lib[s]);
        v.add(c.lib[s].ptr == address); // destroy leaves the record alone
        c.lib[s].ptr = nullptr;
        return v;
      });
}

void raw_access(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  if (package && c.byte() % 3 == 0)
    return c.run(
        "data(s, as_string)",
        [&] {
          return value{{}, 0, c.need_string(s)};
        },
        [&] {
          return value{{}, 0, vcs::data(c.lib[s], vcs::as_string)};
        });
  c.run(
      package ? "c_str, data" : "vantrel_cpp_c_str, vantrel_cpp_data",
      [&] {
        const std::string &m = c.need_string(s);
        return value().add(1).add(1).add(hash(m.data(), m.size()));
      },
      [&] {
        const char *p =
            package ? vcs::c_str(c.lib[s]) : C_CALL(c, c_str, &c.lib[s]);
        const char *q =
            package ? vcs::data(c.lib[s]) : C_CALL(c, data, c.other_record(s));
        const size_t n = vantrel_cpp_size(&c.lib[s]);
        return value().add(p == q).add(p[n] == '\0').add(hash(p, n));
      });
}

// --- Size, capacity and element access --------------------------------------

void queries(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  c.run(
      package ? "size, length, empty, capacity, max_size"
              : "vantrel_cpp_size, _length, _empty, _capacity, _max_size",
      [&] {
        const std::string &m = c.need_string(s);
        return value().add(m.size()).add(m.size()).add(m.empty()).add(1);
      },
      [&] {
        vcs::cpp_string h = c.lib[s];
        if (package) {
          const size_t n = size(h);
          return value().add(n).add(length(h)).add(empty(h)).add(
              capacity(h) >= n && max_size(h) == maximum &&
              vcs::npos() == npos);
        }
        const size_t n = C_CALL(c, size, &h);
        return value()
            .add(n)
            .add(C_CALL(c, length, &h))
            .add(C_CALL(c, empty, &h))
            .add(C_CALL(c, capacity, &h) >= n &&
                 C_CALL(c, max_size, nullptr) == maximum &&
                 c.call("vantrel_cpp_try_npos", vantrel_cpp_npos,
                        vantrel_cpp_try_npos) == npos);
      });
}

void char_at_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t pos = c.edge(c.size_of(s));
  c.run(
      package ? "char_at" : "vantrel_cpp_char_at",
      [&] {
        return value().add(
            static_cast<unsigned char>(c.need_string(s).at(pos)));
      },
      [&] {
        const char ch = package ? vcs::char_at(c.lib[s], pos)
                                : C_CALL(c, char_at, &c.lib[s], pos);
        return value().add(static_cast<unsigned char>(ch));
      });
}

void copy_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t size = c.size_of(s);
  const size_t count = c.edge(size);
  const size_t pos = c.byte() % 3 == 0 ? c.edge(size) : c.byte() % (size + 2);
  const bool to_null = c.byte() % 5 == 0;
  static char library_out[soft_limit + 16];
  static char model_out[soft_limit + 16];
  // Only what the call may write is marked, to keep big strings fast.
  const size_t marked = std::min(size, count) + 1;
  c.run(
      package ? "copy" : "vantrel_cpp_copy",
      [&] {
        const size_t n = c.need_string(s).copy(model_out, count, pos);
        check_destination(to_null, n);
        return value().add(n).add(hash(model_out, n)).add(1);
      },
      [&] {
        std::memset(library_out, '#', marked);
        char *destination = to_null ? nullptr : library_out;
        size_t n = 12345;
        if (package) {
          n = vcs::copy(c.lib[s], destination, count, pos);
        } else {
          C_CALL(c, copy, &c.lib[s], destination, count, pos, &n);
        }
        // Nothing is written after the characters copied.
        return value()
            .add(n)
            .add(hash(library_out, to_null ? 0 : n))
            .add(to_null || library_out[n] == '#');
      });
}

void clear_pop_push(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const int which = c.byte() % 3;
  const char ch = c.character();
  if (which == 0)
    return c.run(
        package ? "clear" : "vantrel_cpp_clear",
        [&] {
          c.need_string(s).clear();
          return value().add(1);
        },
        [&] {
          const size_t before =
              c.lib[s].ptr ? vantrel_cpp_capacity(&c.lib[s]) : 0;
          if (package)
            vcs::clear(c.lib[s]);
          else
            C_CALL(c, clear, &c.lib[s]);
          return value().add(vantrel_cpp_capacity(&c.lib[s]) == before);
        });
  if (which == 1)
    return c.run(
        package ? "pop_back" : "vantrel_cpp_pop_back",
        [&] {
          pop_back(c.need_string(s));
          return value();
        },
        [&] {
          if (package)
            vcs::pop_back(c.lib[s]);
          else
            C_CALL(c, pop_back, &c.lib[s]);
          return value();
        });
  c.run(
      package ? "push_back" : "vantrel_cpp_push_back",
      [&] {
        c.need_string(s).push_back(ch);
        return value();
      },
      [&] {
        if (package)
          vcs::push_back(c.lib[s], ch);
        else
          C_CALL(c, push_back, &c.lib[s], ch);
        return value();
      });
}

void reserve_resize(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t count = c.edge(c.size_of(s));
  const char ch = c.character();
  switch (c.byte() % 3) {
  case 0:
    return c.run(
        package ? "reserve" : "vantrel_cpp_reserve",
        [&] {
          c.need_string(s).reserve(count);
          return value().add(1);
        },
        [&] {
          if (package)
            vcs::reserve(c.lib[s], count);
          else
            C_CALL(c, reserve, &c.lib[s], count);
          return value().add(vantrel_cpp_capacity(&c.lib[s]) >= count);
        });
  case 1:
    return c.run(
        package ? "resize(s, count)" : "vantrel_cpp_resize",
        [&] {
          c.need_string(s).resize(count);
          return value();
        },
        [&] {
          if (package)
            vcs::resize(c.lib[s], count);
          else
            C_CALL(c, resize, &c.lib[s], count);
          return value();
        });
  default:
    return c.run(
        package ? "resize(s, count, c)" : "vantrel_cpp_resize_with_fill",
        [&] {
          c.need_string(s).resize(count, ch);
          return value();
        },
        [&] {
          if (package)
            vcs::resize(c.lib[s], count, ch);
          else
            C_CALL(c, resize_with_fill, &c.lib[s], count, ch);
          return value();
        });
  }
}

void substr_op(context &c) {
  const bool package = c.package();
  const int source = c.handle(package);
  if (source < 0)
    return;
  const int t = c.slot();
  const size_t size = c.size_of(source);
  const size_t pos = c.edge(size);
  const size_t count = c.edge(size);
  const int defaults = package ? c.byte() % 4 : 0; // 2: no count, 3: neither
  c.make(
      t, package ? "substr" : "vantrel_cpp_substr",
      [&] {
        const std::string &m = c.need_string(source);
        if (defaults == 3)
          return m.substr();
        return defaults == 2 ? m.substr(pos) : m.substr(pos, count);
      },
      [&](vantrel_cpp_string *r) {
        if (!package)
          C_CALL(c, substr, r, c.other_record(source), pos, count);
        else if (defaults == 3)
          *r = vcs::substr(c.lib[source]);
        else if (defaults == 2)
          *r = vcs::substr(c.lib[source], pos);
        else
          *r = vcs::substr(c.lib[source], pos, count);
      });
}

void swap_op(context &c) {
  const bool package = c.package();
  const int a = c.handle(package);
  const int b = c.handle(package);
  if (a < 0 || b < 0)
    return;
  c.run(
      package ? "swap" : "vantrel_cpp_swap_strings",
      [&] {
        std::string &x = c.need_string(a);
        x.swap(c.need_string(b));
        return value();
      },
      [&] {
        if (package)
          vcs::swap(c.lib[a], c.lib[b]);
        else
          C_CALL(c, swap_strings, &c.lib[a], c.other_record(b));
        return value();
      });
}

// --- Append and assign ------------------------------------------------------

void append_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t size = c.size_of(s);
  switch (c.byte() % 6) {
  case 0: { // another string, maybe s itself
    const int o = c.handle(package);
    if (o < 0)
      return;
    return c.run(
        package ? "append(s, cpp_string)" : "vantrel_cpp_append_string",
        [&] {
          std::string &m = c.need_string(s);
          m.append(c.need_string(o));
          return value();
        },
        [&] {
          if (package)
            vcs::append(c.lib[s], c.lib[o]);
          else
            C_CALL(c, append_string, &c.lib[s], c.other_record(o));
          return value();
        });
  }
  case 1: { // a range of another string
    const int o = c.handle(package);
    if (o < 0)
      return;
    const size_t pos = c.edge(c.size_of(o));
    const size_t count = c.edge(c.size_of(o));
    const bool no_count = package && c.byte() % 4 == 0;
    return c.run(
        package ? "append(s, cpp_string, pos, count)"
                : "vantrel_cpp_append_substring",
        [&] {
          std::string &m = c.need_string(s);
          const std::string &other = c.need_string(o);
          if (no_count)
            m.append(other, pos);
          else
            m.append(other, pos, count);
          return value();
        },
        [&] {
          if (!package)
            C_CALL(c, append_substring, &c.lib[s], c.other_record(o), pos,
                   count);
          else if (no_count)
            vcs::append(c.lib[s], c.lib[o], pos);
          else
            vcs::append(c.lib[s], c.lib[o], pos, count);
          return value();
        });
  }
  case 2: { // a C text
    const text_arg text = c.text();
    return c.run(
        package ? "append(s, const char *)" : "vantrel_cpp_append_text",
        [&] {
          std::string &m = c.need_string(s);
          m.append(
              checked_text("vantrel_cpp_append_text", c.model_pointer(text)));
          return value();
        },
        [&] {
          if (package)
            vcs::append(c.lib[s], c.library_pointer(text));
          else
            C_CALL(c, append_text, &c.lib[s], c.library_pointer(text));
          return value();
        });
  }
  case 3:
  case 4: { // a buffer, in the C form, the package's (text, count) or a view
    const text_arg text = c.text();
    const size_t n = c.buffer_count(text, maximum - size);
    const int form = package ? 1 + c.byte() % 2 : 0;
    const size_t count = form == 2 && text.null ? 0 : n;
    return c.run(
        form == 0   ? "vantrel_cpp_append_buffer"
        : form == 1 ? "append(s, const char *, count)"
                    : "append(s, string_view)",
        [&] {
          std::string &m = c.need_string(s);
          const char *p = checked_buffer("vantrel_cpp_append_buffer",
                                         c.model_pointer(text), count);
          m.append(p, count);
          return value();
        },
        [&] {
          const char *p = c.library_pointer(text);
          if (form == 0)
            C_CALL(c, append_buffer, &c.lib[s], p, count);
          else if (form == 1)
            vcs::append(c.lib[s], p, count);
          else
            vcs::append(c.lib[s], std::string_view(p, count));
          return value();
        });
  }
  default: { // a fill
    const size_t count = c.edge(size);
    const char ch = c.character();
    return c.run(
        package ? "append(s, count, c)" : "vantrel_cpp_append_fill",
        [&] {
          c.need_string(s).append(count, ch);
          return value();
        },
        [&] {
          if (package)
            vcs::append(c.lib[s], count, ch);
          else
            C_CALL(c, append_fill, &c.lib[s], count, ch);
          return value();
        });
  }
  }
}

void assign_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  switch (c.byte() % 4) {
  case 0: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    return c.run(
        package ? "assign(s, cpp_string)" : "vantrel_cpp_assign_string",
        [&] {
          std::string &m = c.need_string(s);
          m.assign(c.need_string(o));
          return value();
        },
        [&] {
          if (package)
            vcs::assign(c.lib[s], c.lib[o]);
          else
            C_CALL(c, assign_string, &c.lib[s], c.other_record(o));
          return value();
        });
  }
  case 1: {
    const text_arg text = c.text();
    return c.run(
        package ? "assign(s, const char *)" : "vantrel_cpp_assign_text",
        [&] {
          std::string &m = c.need_string(s);
          m.assign(
              checked_text("vantrel_cpp_assign_text", c.model_pointer(text)));
          return value();
        },
        [&] {
          if (package)
            vcs::assign(c.lib[s], c.library_pointer(text));
          else
            C_CALL(c, assign_text, &c.lib[s], c.library_pointer(text));
          return value();
        });
  }
  case 2: { // a view: the whole content replaced through the buffer form
    const text_arg text = c.text();
    const size_t n = text.null ? 0 : c.buffer_count(text, maximum);
    return c.run(
        "assign(s, string_view)",
        [&] {
          std::string &m = c.need_string(s);
          m.assign(checked_buffer("vantrel_cpp_replace_buffer",
                                  c.model_pointer(text), n),
                   n);
          return value();
        },
        [&] {
          vcs::assign(c.lib[s], std::string_view(c.library_pointer(text), n));
          return value();
        });
  }
  default: {
    const char ch = c.character();
    return c.run(
        package ? "assign(s, c)" : "vantrel_cpp_assign_char",
        [&] {
          c.need_string(s) = ch;
          return value();
        },
        [&] {
          if (package)
            vcs::assign(c.lib[s], ch);
          else
            C_CALL(c, assign_char, &c.lib[s], ch);
          return value();
        });
  }
  }
}

// --- Insert, replace and erase ----------------------------------------------

void erase_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t size = c.size_of(s);
  const size_t pos = c.edge(size);
  const size_t count = c.edge(size);
  const int defaults = package ? c.byte() % 4 : 0; // 2: no count, 3: neither
  c.run(
      package ? "erase" : "vantrel_cpp_erase_sequence",
      [&] {
        std::string &m = c.need_string(s);
        if (defaults == 3)
          m.erase();
        else if (defaults == 2)
          m.erase(pos);
        else
          m.erase(pos, count);
        return value();
      },
      [&] {
        if (!package)
          C_CALL(c, erase_sequence, &c.lib[s], pos, count);
        else if (defaults == 3)
          vcs::erase(c.lib[s]);
        else if (defaults == 2)
          vcs::erase(c.lib[s], pos);
        else
          vcs::erase(c.lib[s], pos, count);
        return value();
      });
}

void insert_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t size = c.size_of(s);
  const size_t pos = c.byte() % 2 ? c.edge(size) : c.byte() % (size + 1);
  switch (c.byte() % 6) {
  case 0: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    return c.run(
        package ? "insert(s, pos, cpp_string)" : "vantrel_cpp_insert_string",
        [&] {
          std::string &m = c.need_string(s);
          m.insert(pos, c.need_string(o));
          return value();
        },
        [&] {
          if (package)
            vcs::insert(c.lib[s], pos, c.lib[o]);
          else
            C_CALL(c, insert_string, &c.lib[s], pos, c.other_record(o));
          return value();
        });
  }
  case 1: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    const size_t other_pos = c.edge(c.size_of(o));
    const size_t count = c.edge(c.size_of(o));
    const bool no_count = package && c.byte() % 4 == 0;
    return c.run(
        package ? "insert(s, pos, cpp_string, pos, count)"
                : "vantrel_cpp_insert_substring",
        [&] {
          std::string &m = c.need_string(s);
          const std::string &other = c.need_string(o);
          if (no_count)
            m.insert(pos, other, other_pos);
          else
            m.insert(pos, other, other_pos, count);
          return value();
        },
        [&] {
          if (!package)
            C_CALL(c, insert_substring, &c.lib[s], pos, c.other_record(o),
                   other_pos, count);
          else if (no_count)
            vcs::insert(c.lib[s], pos, c.lib[o], other_pos);
          else
            vcs::insert(c.lib[s], pos, c.lib[o], other_pos, count);
          return value();
        });
  }
  case 2: {
    const text_arg text = c.text();
    return c.run(
        package ? "insert(s, pos, const char *)" : "vantrel_cpp_insert_text",
        [&] {
          std::string &m = c.need_string(s);
          m.insert(pos, checked_text("vantrel_cpp_insert_text",
                                     c.model_pointer(text)));
          return value();
        },
        [&] {
          if (package)
            vcs::insert(c.lib[s], pos, c.library_pointer(text));
          else
            C_CALL(c, insert_text, &c.lib[s], pos, c.library_pointer(text));
          return value();
        });
  }
  case 3:
  case 4: {
    const text_arg text = c.text();
    // Past what it holds only where the position or the length is refused.
    const size_t n = c.buffer_count(text, pos > size ? 0 : maximum - size);
    const int form = package ? 1 + c.byte() % 2 : 0;
    const size_t count = form == 2 && text.null ? 0 : n;
    return c.run(
        form == 0   ? "vantrel_cpp_insert_buffer"
        : form == 1 ? "insert(s, pos, const char *, count)"
                    : "insert(s, pos, string_view)",
        [&] {
          std::string &m = c.need_string(s);
          const char *p = checked_buffer("vantrel_cpp_insert_buffer",
                                         c.model_pointer(text), count);
          m.insert(pos, p, count);
          return value();
        },
        [&] {
          const char *p = c.library_pointer(text);
          if (form == 0)
            C_CALL(c, insert_buffer, &c.lib[s], pos, p, count);
          else if (form == 1)
            vcs::insert(c.lib[s], pos, p, count);
          else
            vcs::insert(c.lib[s], pos, std::string_view(p, count));
          return value();
        });
  }
  default: {
    const size_t count = c.edge(size);
    const char ch = c.character();
    return c.run(
        package ? "insert(s, pos, count, c)" : "vantrel_cpp_insert_fill",
        [&] {
          c.need_string(s).insert(pos, count, ch);
          return value();
        },
        [&] {
          if (package)
            vcs::insert(c.lib[s], pos, count, ch);
          else
            C_CALL(c, insert_fill, &c.lib[s], pos, count, ch);
          return value();
        });
  }
  }
}

void replace_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t size = c.size_of(s);
  const size_t pos = c.byte() % 2 ? c.edge(size) : c.byte() % (size + 1);
  const size_t count = c.edge(size);
  const size_t removed = pos > size ? 0 : std::min(count, size - pos);
  switch (c.byte() % 6) {
  case 0: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    return c.run(
        package ? "replace(s, pos, count, cpp_string)"
                : "vantrel_cpp_replace_string",
        [&] {
          std::string &m = c.need_string(s);
          m.replace(pos, count, c.need_string(o));
          return value();
        },
        [&] {
          if (package)
            vcs::replace(c.lib[s], pos, count, c.lib[o]);
          else
            C_CALL(c, replace_string, &c.lib[s], pos, count, c.other_record(o));
          return value();
        });
  }
  case 1: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    const size_t other_pos = c.edge(c.size_of(o));
    const size_t other_count = c.edge(c.size_of(o));
    const bool no_count = package && c.byte() % 4 == 0;
    return c.run(
        package ? "replace(s, pos, count, cpp_string, pos, count)"
                : "vantrel_cpp_replace_substring",
        [&] {
          std::string &m = c.need_string(s);
          const std::string &other = c.need_string(o);
          if (no_count)
            m.replace(pos, count, other, other_pos);
          else
            m.replace(pos, count, other, other_pos, other_count);
          return value();
        },
        [&] {
          if (!package)
            C_CALL(c, replace_substring, &c.lib[s], pos, count,
                   c.other_record(o), other_pos, other_count);
          else if (no_count)
            vcs::replace(c.lib[s], pos, count, c.lib[o], other_pos);
          else
            vcs::replace(c.lib[s], pos, count, c.lib[o], other_pos,
                         other_count);
          return value();
        });
  }
  case 2: {
    const text_arg text = c.text();
    return c.run(
        package ? "replace(s, pos, count, const char *)"
                : "vantrel_cpp_replace_text",
        [&] {
          std::string &m = c.need_string(s);
          m.replace(
              pos, count,
              checked_text("vantrel_cpp_replace_text", c.model_pointer(text)));
          return value();
        },
        [&] {
          if (package)
            vcs::replace(c.lib[s], pos, count, c.library_pointer(text));
          else
            C_CALL(c, replace_text, &c.lib[s], pos, count,
                   c.library_pointer(text));
          return value();
        });
  }
  case 3:
  case 4: {
    const text_arg text = c.text();
    const size_t n =
        c.buffer_count(text, pos > size ? 0 : maximum - (size - removed));
    const int form = package ? 1 + c.byte() % 2 : 0;
    const size_t buffer_count = form == 2 && text.null ? 0 : n;
    return c.run(
        form == 0   ? "vantrel_cpp_replace_buffer"
        : form == 1 ? "replace(s, pos, count, const char *, count)"
                    : "replace(s, pos, count, string_view)",
        [&] {
          std::string &m = c.need_string(s);
          const char *p = checked_buffer("vantrel_cpp_replace_buffer",
                                         c.model_pointer(text), buffer_count);
          m.replace(pos, count, p, buffer_count);
          return value();
        },
        [&] {
          const char *p = c.library_pointer(text);
          if (form == 0)
            C_CALL(c, replace_buffer, &c.lib[s], pos, count, p, buffer_count);
          else if (form == 1)
            vcs::replace(c.lib[s], pos, count, p, buffer_count);
          else
            vcs::replace(c.lib[s], pos, count,
                         std::string_view(p, buffer_count));
          return value();
        });
  }
  default: {
    const size_t fill = c.edge(size);
    const char ch = c.character();
    return c.run(
        package ? "replace(s, pos, count, count, c)"
                : "vantrel_cpp_replace_fill",
        [&] {
          c.need_string(s).replace(pos, count, fill, ch);
          return value();
        },
        [&] {
          if (package)
            vcs::replace(c.lib[s], pos, count, fill, ch);
          else
            C_CALL(c, replace_fill, &c.lib[s], pos, count, fill, ch);
          return value();
        });
  }
  }
}

// --- Search -----------------------------------------------------------------

// std::string's own members are the reference, in every form.  Their time
// grows with the size of the string times the pattern's or the set's (and
// AddressSanitizer checks every range memcmp and memchr are given), so the
// largest of those products are skipped.
void affordable(size_t size, size_t n) {
  if (size > 4096 && n > (size_t{1} << 24) / size)
    throw skip{};
}

struct search_family {
  const char *name;
  c_function<size_t, const vantrel_cpp_string *, const vantrel_cpp_string *,
             size_t>
      c_string;
  c_function<size_t, const vantrel_cpp_string *, const char *, size_t> c_text;
  c_function<size_t, const vantrel_cpp_string *, const char *, size_t, size_t>
      c_buffer;
  c_function<size_t, const vantrel_cpp_string *, char, size_t> c_char;
  size_t (*package_string)(vcs::cpp_string, vcs::cpp_string, size_t);
  size_t (*package_text)(vcs::cpp_string, const char *, size_t);
  size_t (*package_buffer)(vcs::cpp_string, const char *, size_t, size_t);
  size_t (*package_char)(vcs::cpp_string, char, size_t);
  size_t (*model_string)(const std::string &, const std::string &, size_t);
  size_t (*model_text)(const std::string &, const char *, size_t);
  size_t (*model_buffer)(const std::string &, const char *, size_t, size_t);
  size_t (*model_char)(const std::string &, char, size_t);
  size_t default_pos;
};

// clang-format off
#define SEARCH_FAMILY(name, member, default_pos)                               \
  search_family {                                                              \
    #name, C_FUNCTION(name##_string), C_FUNCTION(name##_text),                 \
    C_FUNCTION(name##_buffer), C_FUNCTION(name##_char),                        \
    [](vcs::cpp_string s, vcs::cpp_string o, size_t pos) {                     \
      return vcs::name(s, o, pos);                                             \
    },                                                                         \
    [](vcs::cpp_string s, const char *t, size_t pos) {                         \
      return vcs::name(s, t, pos);                                             \
    },                                                                         \
    [](vcs::cpp_string s, const char *t, size_t pos, size_t n) {               \
      return vcs::name(s, t, pos, n);                                          \
    },                                                                         \
    [](vcs::cpp_string s, char ch, size_t pos) {                               \
      return vcs::name(s, ch, pos);                                            \
    },                                                                         \
    [](const std::string &m, const std::string &o, size_t pos) {               \
      return m.member(o, pos);                                                 \
    },                                                                         \
    [](const std::string &m, const char *p, size_t pos) {                      \
      return m.member(p, pos);                                                 \
    },                                                                         \
    [](const std::string &m, const char *p, size_t pos, size_t n) {            \
      return m.member(p, pos, n);                                              \
    },                                                                         \
    [](const std::string &m, char ch, size_t pos) {                            \
      return m.member(ch, pos);                                                \
    },                                                                         \
    default_pos                                                                \
  }
// clang-format on

const search_family searches[] = {
    SEARCH_FAMILY(find, find, 0),
    SEARCH_FAMILY(reverse_find, rfind, npos),
    SEARCH_FAMILY(find_first_of, find_first_of, 0),
    SEARCH_FAMILY(find_first_not_of, find_first_not_of, 0),
    SEARCH_FAMILY(find_last_of, find_last_of, npos),
    SEARCH_FAMILY(find_last_not_of, find_last_not_of, npos),
};
#undef SEARCH_FAMILY

// The package's searches with the position left to its default.
size_t search_default(int family, vcs::cpp_string s, const char *text) {
  switch (family) {
  case 0:
    return vcs::find(s, text);
  case 1:
    return vcs::reverse_find(s, text);
  case 2:
    return vcs::find_first_of(s, text);
  case 3:
    return vcs::find_first_not_of(s, text);
  case 4:
    return vcs::find_last_of(s, text);
  default:
    return vcs::find_last_not_of(s, text);
  }
}

void search_op(context &c) {
  const int family = c.byte() % 6;
  const search_family &f = searches[family];
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t pos = c.edge(c.size_of(s));
  static char name[96];
  switch (c.byte() % 5) {
  case 0: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    std::snprintf(name, sizeof name, "%s%s_string",
                  package ? "" : "vantrel_cpp_", f.name);
    return c.run(
        name,
        [&] {
          const std::string &m = c.need_string(s);
          const std::string &other = c.need_string(o);
          affordable(m.size(), other.size());
          return value().add(f.model_string(m, other, pos));
        },
        [&] {
          return value().add(
              package ? f.package_string(c.lib[s], c.lib[o], pos)
                      : c.call(f.c_string, &c.lib[s], c.other_record(o), pos));
        });
  }
  case 1:
  case 2: {
    const text_arg text = c.text();
    const bool by_default = package && c.byte() % 4 == 0;
    std::snprintf(name, sizeof name, "%s%s_text", package ? "" : "vantrel_cpp_",
                  f.name);
    return c.run(
        name,
        [&] {
          static char function[96];
          std::snprintf(function, sizeof function, "vantrel_cpp_%s_text",
                        f.name);
          const std::string &m = c.need_string(s);
          const char *p = checked_text(function, c.model_pointer(text));
          affordable(m.size(), std::strlen(p));
          return value().add(
              f.model_text(m, p, by_default ? f.default_pos : pos));
        },
        [&] {
          const char *p = c.library_pointer(text);
          if (!package)
            return value().add(c.call(f.c_text, &c.lib[s], p, pos));
          return value().add(by_default ? search_default(family, c.lib[s], p)
                                        : f.package_text(c.lib[s], p, pos));
        });
  }
  case 3: {
    const text_arg text = c.text();
    const size_t n = c.buffer_count(text);
    std::snprintf(name, sizeof name, "%s%s_buffer",
                  package ? "" : "vantrel_cpp_", f.name);
    return c.run(
        name,
        [&] {
          static char function[96];
          std::snprintf(function, sizeof function, "vantrel_cpp_%s_buffer",
                        f.name);
          const std::string &m = c.need_string(s);
          const char *p = checked_buffer(function, c.model_pointer(text), n);
          affordable(m.size(), n);
          return value().add(f.model_buffer(m, p, pos, n));
        },
        [&] {
          const char *p = c.library_pointer(text);
          return value().add(package
                                 ? f.package_buffer(c.lib[s], p, pos, n)
                                 : c.call(f.c_buffer, &c.lib[s], p, pos, n));
        });
  }
  default: {
    const char ch = c.character();
    std::snprintf(name, sizeof name, "%s%s_char", package ? "" : "vantrel_cpp_",
                  f.name);
    return c.run(
        name,
        [&] { return value().add(f.model_char(c.need_string(s), ch, pos)); },
        [&] {
          return value().add(package ? f.package_char(c.lib[s], ch, pos)
                                     : c.call(f.c_char, &c.lib[s], ch, pos));
        });
  }
  }
}

// --- Compare --------------------------------------------------------------

// The reference's comparison value, with the compared ranges that say
// whether the library defines it exactly.
value compared(context &c, comparison r) {
  c.sign_only = r.sign_only;
  return value().add(static_cast<std::uint64_t>(
      r.sign_only ? (r.value > 0) - (r.value < 0) : r.value));
}
value compared(const context &c, int r) {
  return value().add(static_cast<std::uint64_t>(
      c.sign_only ? (r > 0) - (r < 0) : static_cast<std::int64_t>(r)));
}

// The range [pos, pos + count) of a string whose compare succeeded.
std::string_view range(std::string_view s, size_t pos, size_t count) {
  return s.substr(pos, count);
}

void compare_op(context &c) {
  const bool package = c.package();
  const int s = c.handle(package);
  if (s < 0)
    return;
  const size_t size = c.size_of(s);
  const size_t pos = c.byte() % 2 ? c.edge(size) : c.byte() % (size + 1);
  const size_t count = c.edge(size);
  switch (c.byte() % 6) {
  case 0: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    return c.run(
        package ? "compare(s, cpp_string)" : "vantrel_cpp_compare",
        [&] {
          const std::string &m = c.need_string(s);
          const std::string &other = c.need_string(o);
          return compared(c, compared_ranges(m.compare(other), m, other));
        },
        [&] {
          return compared(
              c, package ? vcs::compare(c.lib[s], c.lib[o])
                         : C_CALL(c, compare, &c.lib[s], c.other_record(o)));
        });
  }
  case 1: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    return c.run(
        package ? "compare(s, pos, count, cpp_string)"
                : "vantrel_cpp_compare_with_substring",
        [&] {
          const std::string &m = c.need_string(s);
          const std::string &other = c.need_string(o);
          const int r = m.compare(pos, count, other);
          return compared(c, compared_ranges(r, range(m, pos, count), other));
        },
        [&] {
          return compared(c, package
                                 ? vcs::compare(c.lib[s], pos, count, c.lib[o])
                                 : C_CALL(c, compare_with_substring, &c.lib[s],
                                          pos, count, c.other_record(o)));
        });
  }
  case 2: {
    const int o = c.handle(package);
    if (o < 0)
      return;
    const size_t other_pos = c.edge(c.size_of(o));
    const size_t other_count = c.edge(c.size_of(o));
    return c.run(
        package ? "compare(s, pos, count, cpp_string, pos, count)"
                : "vantrel_cpp_compare_substrings",
        [&] {
          const std::string &m = c.need_string(s);
          const std::string &other = c.need_string(o);
          const int r = m.compare(pos, count, other, other_pos, other_count);
          return compared(
              c, compared_ranges(r, range(m, pos, count),
                                 range(other, other_pos, other_count)));
        },
        [&] {
          return compared(
              c, package ? vcs::compare(c.lib[s], pos, count, c.lib[o],
                                        other_pos, other_count)
                         : C_CALL(c, compare_substrings, &c.lib[s], pos, count,
                                  c.other_record(o), other_pos, other_count));
        });
  }
  case 3: {
    const text_arg text = c.text();
    return c.run(
        package ? "compare(s, const char *)" : "vantrel_cpp_compare_with_text",
        [&] {
          const std::string &m = c.need_string(s);
          const char *p = checked_text("vantrel_cpp_compare_with_text",
                                       c.model_pointer(text));
          return compared(c, compared_ranges(m.compare(p), m, p));
        },
        [&] {
          const char *p = c.library_pointer(text);
          return compared(c, package
                                 ? vcs::compare(c.lib[s], p)
                                 : C_CALL(c, compare_with_text, &c.lib[s], p));
        });
  }
  case 4: {
    const text_arg text = c.text();
    return c.run(
        package ? "compare(s, pos, count, const char *)"
                : "vantrel_cpp_compare_substring_with_text",
        [&] {
          const std::string &m = c.need_string(s);
          const char *p = checked_text(
              "vantrel_cpp_compare_substring_with_text", c.model_pointer(text));
          const int r = m.compare(pos, count, p);
          return compared(c, compared_ranges(r, range(m, pos, count), p));
        },
        [&] {
          const char *p = c.library_pointer(text);
          return compared(c, package ? vcs::compare(c.lib[s], pos, count, p)
                                     : C_CALL(c, compare_substring_with_text,
                                              &c.lib[s], pos, count, p));
        });
  }
  default: {
    const text_arg text = c.text();
    const size_t n = c.buffer_count(text);
    return c.run(
        package ? "compare(s, pos, count, const char *, count)"
                : "vantrel_cpp_compare_substring_with_buffer",
        [&] {
          const std::string &m = c.need_string(s);
          const char *p =
              checked_buffer("vantrel_cpp_compare_substring_with_buffer",
                             c.model_pointer(text), n);
          const int r = m.compare(pos, count, p, n);
          return compared(c, compared_ranges(r, range(m, pos, count),
                                             std::string_view(p, n)));
        },
        [&] {
          const char *p = c.library_pointer(text);
          return compared(c, package ? vcs::compare(c.lib[s], pos, count, p, n)
                                     : C_CALL(c, compare_substring_with_buffer,
                                              &c.lib[s], pos, count, p, n));
        });
  }
  }
}

// The relations of std::string, in the package's order.
template <class A, class B>
bool relation_of(int relation, const A &a, const B &b) {
  switch (relation) {
  case 0:
    return a == b;
  case 1:
    return a < b;
  case 2:
    return a <= b;
  case 3:
    return a > b;
  case 4:
    return a >= b;
  default:
    return a != b;
  }
}

struct c_relation {
  const char *name;
  c_function<bool, const vantrel_cpp_string *, const vantrel_cpp_string *>
      strings;
  c_function<bool, const char *, const vantrel_cpp_string *> text_string;
  c_function<bool, const vantrel_cpp_string *, const char *> string_text;
};
// clang-format off
#define C_RELATION(name)                                                       \
  {                                                                            \
    #name, C_FUNCTION(name##_strings), C_FUNCTION(name##_text_string),         \
    C_FUNCTION(name##_string_text)                                             \
  }
// clang-format on
const c_relation c_relations[] = {
    C_RELATION(eq), C_RELATION(lt), C_RELATION(le),
    C_RELATION(gt), C_RELATION(ge),
};
#undef C_RELATION

void relation_op(context &c) {
  const bool package = c.package();
  // != exists in the package only (its C function is eq's).
  const int relation = c.byte() % (package ? 6 : 5);
  const char *const c_name = c_relations[relation % 5].name;
  const int s = c.handle(package);
  if (s < 0)
    return;
  static char name[64];
  const int form = c.byte() % 3;
  if (form == 0) {
    const int o = c.handle(package);
    if (o < 0)
      return;
    std::snprintf(name, sizeof name,
                  package ? "operator (strings, %s)" : "vantrel_cpp_%s_strings",
                  c_name);
    return c.run(
        name,
        [&] {
          const std::string &m = c.need_string(s);
          return value().add(relation_of(relation, m, c.need_string(o)));
        },
        [&] {
          return value().add(package ? relation_of(relation, c.lib[s], c.lib[o])
                                     : c.call(c_relations[relation].strings,
                                              &c.lib[s], c.other_record(o)));
        });
  }
  const text_arg text = c.text();
  const bool text_first = form == 1;
  std::snprintf(name, sizeof name, "%s%s_%s",
                package ? "operator " : "vantrel_cpp_", c_name,
                text_first ? "text_string" : "string_text");
  c.run(
      name,
      [&] {
        static char function[64];
        std::snprintf(function, sizeof function, "vantrel_cpp_%s_%s", c_name,
                      text_first ? "text_string" : "string_text");
        const std::string &m = c.need_string(s);
        const char *p = checked_text(function, c.model_pointer(text));
        return value().add(text_first ? relation_of(relation, p, m)
                                      : relation_of(relation, m, p));
      },
      [&] {
        const char *p = c.library_pointer(text);
        if (package)
          return value().add(text_first ? relation_of(relation, p, c.lib[s])
                                        : relation_of(relation, c.lib[s], p));
        return value().add(
            text_first
                ? c.call(c_relations[relation].text_string, p, &c.lib[s])
                : c.call(c_relations[relation].string_text, &c.lib[s], p));
      });
}

// --- Huge requests --------------------------------------------------------

// Limits the address space to a little more than the process uses, so that a
// request of hundreds of MiB fails in malloc itself (or, under
// AddressSanitizer, in its allocator, which reserved its shadow already).
bool limit_address_space() {
  std::FILE *statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  const bool read = statm != nullptr && std::fscanf(statm, "%lu", &pages) == 1;
  if (statm != nullptr)
    std::fclose(statm);
  const rlim_t used = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE);
  const rlimit limit = {used + (rlim_t{64} << 20), used + (rlim_t{64} << 20)};
  return read && setrlimit(RLIMIT_AS, &limit) == 0;
}

// Rarely, a reserve, an append or a constructor that asks for 256 MiB to
// 1 GiB runs in a child process under that limit: both sides must fail with
// std::bad_alloc (a twin with VANTREL_CPP_NO_MEMORY), change nothing, and
// the failure must have come from malloc.
void huge_request(context &c) {
  if (c.byte() != 0xff || c.byte() != 0xfe)
    return;
  const bool package = c.package();
  const int s = c.live_slot();
  if (s < 0)
    return;
  const size_t count = size_t{1} << (28 + c.byte() % 3);
  const char ch = c.character();
  const int form = c.byte() % 3;
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0)
    return; // no process to spare
  if (child == 0) {
    allocator::unlimited = true;
    if (!limit_address_space()) {
      std::fprintf(stderr, "the child could not limit its address space\n");
      std::_Exit(0);
    }
    if (form == 0)
      c.run(
          package ? "reserve (huge)" : "vantrel_cpp_reserve (huge)",
          [&] {
            c.need_string(s).reserve(count);
            return value();
          },
          [&] {
            if (package)
              vcs::reserve(c.lib[s], count);
            else
              C_CALL(c, reserve, &c.lib[s], count);
            return value();
          });
    else if (form == 1)
      c.run(
          package ? "append(s, count, c) (huge)"
                  : "vantrel_cpp_append_fill (huge)",
          [&] {
            c.need_string(s).append(count, ch);
            return value();
          },
          [&] {
            if (package)
              vcs::append(c.lib[s], count, ch);
            else
              C_CALL(c, append_fill, &c.lib[s], count, ch);
            return value();
          });
    else
      c.make(
          s,
          package ? "new_cpp_string(count, c) (huge)"
                  : "vantrel_cpp_init_with_fill (huge)",
          [&] { return std::string(count, ch); },
          [&](vantrel_cpp_string *r) {
            if (package)
              *r = vcs::new_cpp_string(count, ch);
            else
              C_CALL(c, init_with_fill, r, count, ch);
          });
    if (allocator::malloc_failures == 0) {
      std::fprintf(stderr,
                   "\n*** the huge request in operation %d did not "
                   "fail in malloc\n",
                   c.ops);
      std::abort();
    }
    std::_Exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "\n*** the child that ran a huge request failed\n");
    std::abort();
  }
}

// --- The input --------------------------------------------------------------

void fail_next(context &c) { c.fail_at = 1 + c.byte() % 8; }

using operation = void (*)(context &);
const operation operations[] = {
    construct,  release,        raw_access,     queries,   char_at_op,
    copy_op,    clear_pop_push, reserve_resize, substr_op, swap_op,
    append_op,  append_op,      assign_op,      erase_op,  insert_op,
    insert_op,  replace_op,     replace_op,     search_op, search_op,
    compare_op, relation_op,    fail_next,      fail_next, huge_request,
};

constexpr int max_operations = 256;

void run_input(const std::uint8_t *data, size_t size) {
  context c(data, size);
  // Two strings to start with, from the input; the third slot is null.
  for (int i = 0; i < 2; ++i) {
    const std::string text = c.bytes(c.byte() % 32);
    vantrel_cpp_init(&c.lib[i]);
    vantrel_cpp_append_buffer(&c.lib[i], text.data(), text.size());
    c.model[i] = text;
  }
  while (!c.done() && c.ops < max_operations) {
    c.begin_step();
    operations[c.byte() % std::size(operations)](c);
  }
}

} // namespace

// The reference's sizes must be the library's, and the library's allocations
// must come to the fuzz binary's allocator, or nothing here holds.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const long requests = allocator::requests;
  vantrel_cpp_string s;
  vantrel_cpp_init_with_fill(&s, 1000, 'x');
  vantrel_cpp_destroy(&s);
  if (allocator::requests == requests) {
    std::fprintf(stderr, "the library's allocations bypass the fuzz binary's "
                         "allocator\n");
    std::abort();
  }
  if (std::string().max_size() != maximum) {
    std::fprintf(stderr, "std::string's maximum size is not the library's\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  const long live = allocator::live;
  run_input(data, size);
  if (allocator::live != live) {
    std::fprintf(stderr,
                 "\n*** LEAK: %ld allocations outlived the input's strings\n",
                 allocator::live - live);
    std::abort();
  }
  return 0;
}
