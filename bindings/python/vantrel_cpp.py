"""Real std::string objects from Python, through libvantrel_cpp's C interface.

    import vantrel_cpp

    with vantrel_cpp.CppString("hello") as s:
        s.append(b", world\\0!")     # bytes are kept whole, NUL included
        s.find("world")              # 7; None when not found
        s[0]                         # 104: an index gives an int, as for bytes
        bytes(s)                     # b'hello, world\\x00!'

Every call goes through a vantrel_cpp_try_* function, which reports failure
as a status: a C++ exception must never reach ctypes, where it would abort
the interpreter.  A failure becomes an exception of this module carrying the
library's message.

Sections: errors; finding and loading the library; the twins' declarations;
argument conversions; CppString.
"""

import ctypes
import ctypes.util
import enum
import operator
import os
import pathlib
import sysconfig
import weakref

__all__ = [
    "CppString",
    "Error",
    "InvalidArgumentError",
    "LIBRARY_PATH",
    "LengthError",
    "LibraryError",
    "MAX_SIZE",
    "NPOS",
    "NoMemoryError",
    "NullHandleError",
    "OutOfRangeError",
    "Status",
    "UnknownError",
    "VERSION",
]

# --- Errors ------------------------------------------------------------------


class Status(enum.IntEnum):
    """The values of vantrel_cpp_status."""

    OK = 0
    OUT_OF_RANGE = 1
    LENGTH_ERROR = 2
    INVALID_ARGUMENT = 3
    NO_MEMORY = 4
    NULL_HANDLE = 5
    UNKNOWN_ERROR = 6


class Error(Exception):
    """The base of every error this module raises.

    message is the library's text for the failure (vantrel_cpp_last_error(),
    read right after the failing call in the same thread); str(error) is the
    same text.  status is the Status of the failure and status_name its name,
    "VANTREL_CPP_OUT_OF_RANGE" and so on.  Arguments this module refuses
    before calling the library get a message of its own and status
    INVALID_ARGUMENT; a LibraryError has neither status nor status_name.
    """

    def __init__(self, message, status=None, status_name=None):
        super().__init__(message)
        self.message = message
        self.status = status
        self.status_name = status_name


class OutOfRangeError(Error, IndexError):
    """A position past the end of the string it indexes."""


class LengthError(Error, OverflowError):
    """A result longer than MAX_SIZE."""


class InvalidArgumentError(Error, ValueError):
    """An argument refused: a position or count outside size_t, a byte
    value outside 0-255, a character that is not one byte."""


class NoMemoryError(Error, MemoryError):
    """The allocation failed (std::bad_alloc); the string is unchanged."""


class NullHandleError(Error, ValueError):
    """The string was closed, or a closed string was passed as an argument."""


class UnknownError(Error):
    """The library raised something it does not classify."""


class LibraryError(Error, ImportError):
    """libvantrel_cpp was not found, cannot be loaded, or is older than 1.1.

    Raised while the module is imported, so catch it as ImportError.
    """

    def __init__(self, message, path=None):
        super().__init__(message)
        self.path = path


_ERROR_CLASSES = {
    Status.OUT_OF_RANGE: OutOfRangeError,
    Status.LENGTH_ERROR: LengthError,
    Status.INVALID_ARGUMENT: InvalidArgumentError,
    Status.NO_MEMORY: NoMemoryError,
    Status.NULL_HANDLE: NullHandleError,
}

# --- Finding and loading the library -----------------------------------------

_ENVIRONMENT = "VANTREL_CPP_LIBRARY"
_SONAME = "libvantrel_cpp.so.1"
_REQUIRED_VERSION = 10100  # the twins are new in 1.1


def _installed_prefixes():
    """The prefix this module is installed under, if any, then the usual
    ones.  An installed module sits in PREFIX/lib/pythonX.Y/site-packages or
    PREFIX/lib/python3/dist-packages."""
    prefixes = []
    here = pathlib.Path(__file__).absolute().parent
    for directory in (here, *here.parents):
        if directory.name.startswith("python") and directory.parent.name in (
            "lib",
            "lib64",
        ):
            prefixes.append(directory.parent.parent)
            break
    prefixes += [pathlib.Path("/usr/local"), pathlib.Path("/usr")]
    return prefixes


def _library_directories():
    """Where `cmake --install` puts the library under a prefix: lib, or
    lib/<multiarch> on Debian for the prefix /usr."""
    directories = ["lib"]
    multiarch = sysconfig.get_config_var("MULTIARCH")
    if multiarch:
        directories.append("lib/" + multiarch)
    directories.append("lib64")
    return directories


def _find_library():
    explicit = os.environ.get(_ENVIRONMENT)
    if explicit:
        return explicit
    looked = []
    for prefix in _installed_prefixes():
        for directory in _library_directories():
            candidate = prefix / directory / _SONAME
            if candidate.is_file():
                return str(candidate)
            looked.append(str(candidate))
    found = ctypes.util.find_library("vantrel_cpp")
    if found:
        return found
    raise LibraryError(
        "libvantrel_cpp not found: set %s to its path, or install it "
        "(looked for %s, and asked ctypes.util.find_library)"
        % (_ENVIRONMENT, ", ".join(looked))
    )


def _load(path):
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise LibraryError("%s cannot be loaded: %s" % (path, error), path) from None
    try:
        version = library.vantrel_cpp_version
    except AttributeError:
        raise LibraryError(
            "%s has no vantrel_cpp_version, so it is older than libvantrel_cpp "
            "1.1 (%d), which this module needs" % (path, _REQUIRED_VERSION),
            path,
        ) from None
    version.argtypes = []
    version.restype = ctypes.c_int
    found = version()
    if found < _REQUIRED_VERSION:
        raise LibraryError(
            "%s is libvantrel_cpp version %d, older than 1.1 (%d), which this "
            "module needs" % (path, found, _REQUIRED_VERSION),
            path,
        )
    return library, found


# --- The twins' declarations -------------------------------------------------


class _Record(ctypes.Structure):
    """vantrel_cpp_string: the address of the heap std::string, or NULL."""

    _fields_ = [("ptr", ctypes.c_void_p)]


_S = ctypes.POINTER(_Record)
_Z = ctypes.c_size_t
_C = ctypes.c_char
# A buffer: an address with a separate count, so NUL bytes are kept.
_B = ctypes.c_char_p
_P = ctypes.POINTER

# The argument types of each vantrel_cpp_try_NAME used here; all return a
# vantrel_cpp_status.  Whole-string operations go through the range forms
# (append_substring and so on) with the default range, which is all of it.
_TWINS = {
    "init_with_buffer": (_S, _B, _Z),
    "destroy": (_S,),
    "data": (_S, _P(ctypes.c_void_p)),
    "capacity": (_S, _P(_Z)),
    "char_at": (_S, _Z, _P(_C)),
    "clear": (_S,),
    "copy": (_S, _P(_C), _Z, _Z, _P(_Z)),
    "empty": (_S, _P(ctypes.c_bool)),
    "length": (_S, _P(_Z)),
    "max_size": (_S, _P(_Z)),
    "npos": (_P(_Z),),
    "pop_back": (_S,),
    "push_back": (_S, _C),
    "reserve": (_S, _Z),
    "resize": (_S, _Z),
    "resize_with_fill": (_S, _Z, _C),
    "size": (_S, _P(_Z)),
    "substr": (_S, _S, _Z, _Z),
    "swap_strings": (_S, _S),
    "append_substring": (_S, _S, _Z, _Z),
    "append_buffer": (_S, _B, _Z),
    "append_fill": (_S, _Z, _C),
    "assign_string": (_S, _S),
    "erase_sequence": (_S, _Z, _Z),
    "insert_substring": (_S, _Z, _S, _Z, _Z),
    "insert_buffer": (_S, _Z, _B, _Z),
    "insert_fill": (_S, _Z, _Z, _C),
    "replace_substring": (_S, _Z, _Z, _S, _Z, _Z),
    "replace_buffer": (_S, _Z, _Z, _B, _Z),
    "replace_fill": (_S, _Z, _Z, _Z, _C),
    "compare": (_S, _S, _P(ctypes.c_int)),
    "compare_substrings": (_S, _Z, _Z, _S, _Z, _Z, _P(ctypes.c_int)),
    "compare_substring_with_buffer": (_S, _Z, _Z, _B, _Z, _P(ctypes.c_int)),
}
_SEARCHES = (
    "find",
    "reverse_find",
    "find_first_of",
    "find_first_not_of",
    "find_last_of",
    "find_last_not_of",
)
for _name in _SEARCHES:
    _TWINS[_name + "_string"] = (_S, _S, _Z, _P(_Z))
    _TWINS[_name + "_buffer"] = (_S, _B, _Z, _Z, _P(_Z))
    _TWINS[_name + "_char"] = (_S, _C, _Z, _P(_Z))


class _Twins:
    """vantrel_cpp_try_NAME as attribute NAME."""

    def __init__(self, library, path):
        for name, argtypes in _TWINS.items():
            try:
                function = getattr(library, "vantrel_cpp_try_" + name)
            except AttributeError:
                raise LibraryError(
                    "%s has no vantrel_cpp_try_%s" % (path, name), path
                ) from None
            function.argtypes = argtypes
            function.restype = ctypes.c_int
            setattr(self, name, function)


LIBRARY_PATH = _find_library()
_library, VERSION = _load(LIBRARY_PATH)
_twin = _Twins(_library, LIBRARY_PATH)
_library.vantrel_cpp_last_error.argtypes = []
_library.vantrel_cpp_last_error.restype = ctypes.c_char_p
_library.vantrel_cpp_status_name.argtypes = [ctypes.c_int]
_library.vantrel_cpp_status_name.restype = ctypes.c_char_p


def _error(status, message):
    try:
        status = Status(status)
    except ValueError:
        pass
    name = _library.vantrel_cpp_status_name(status).decode("ascii", "replace")
    return _ERROR_CLASSES.get(status, UnknownError)(message, status, name)


def _check(status):
    # The message is per thread in the library, and this thread made the call.
    if status != Status.OK:
        message = _library.vantrel_cpp_last_error().decode("utf-8", "replace")
        raise _error(status, message)


def _get(twin, ctype, *args):
    """Call a twin that writes one result through its last argument."""
    result = ctype()
    _check(twin(*args, ctypes.byref(result)))
    return result.value


def _refused(message):
    return _error(Status.INVALID_ARGUMENT, message)


NPOS = _get(_twin.npos, _Z)
MAX_SIZE = _get(_twin.max_size, _Z, None)

# --- Argument conversions ----------------------------------------------------


def _int(value, name):
    try:
        return operator.index(value)
    except TypeError:
        raise TypeError(
            "%s must be an int, not %s" % (name, type(value).__name__)
        ) from None


def _size(value, name):
    """A position or count: an int from 0 to NPOS."""
    value = _int(value, name)
    if not 0 <= value <= NPOS:
        raise _refused("%s must be from 0 to %d, not %d" % (name, NPOS, value))
    return value


def _bytes(value, name):
    """The bytes of a text argument: str as UTF-8, any bytes-like exactly."""
    if isinstance(value, bytes):
        return value
    if isinstance(value, str):
        return value.encode("utf-8")
    try:
        with memoryview(value) as view:
            return view.tobytes()
    except TypeError:
        raise TypeError(
            "%s must be a CppString, str or bytes-like object, not %s"
            % (name, type(value).__name__)
        ) from None


def _byte(value, name):
    """One character: an int from 0 to 255, or a str or bytes of one byte."""
    if isinstance(value, (str, bytes, bytearray, memoryview)):
        data = _bytes(value, name)
        if len(data) != 1:
            raise _refused("%s must be one byte, not %d bytes" % (name, len(data)))
        return data
    number = _int(value, name)
    if not 0 <= number <= 255:
        raise _refused("%s must be a byte value from 0 to 255, not %d" % (name, number))
    return bytes((number,))


def _whole(text, name, *range_arguments):
    """The bytes of a text that is not a CppString, whose range arguments
    must keep their defaults: only a CppString source takes a range."""
    if range_arguments != (0, NPOS):
        raise TypeError(
            "a range of %s needs a CppString source; slice bytes or str instead"
            % name
        )
    return _bytes(text, name)


def _release(record):
    _twin.destroy(ctypes.byref(record))
    record.ptr = None


# --- CppString ---------------------------------------------------------------


def _search(name, default_pos, finds):
    string_form = getattr(_twin, name + "_string")
    buffer_form = getattr(_twin, name + "_buffer")
    char_form = getattr(_twin, name + "_char")

    def search(self, pattern, pos=default_pos):
        pos = _size(pos, "pos")
        if isinstance(pattern, CppString):
            found = _get(string_form, _Z, self._handle, pattern._handle, pos)
        elif isinstance(pattern, int):
            found = _get(char_form, _Z, self._handle, _byte(pattern, "pattern"), pos)
        else:
            data = _bytes(pattern, "pattern")
            found = _get(buffer_form, _Z, self._handle, data, pos, len(data))
        return None if found == NPOS else found

    search.__name__ = name
    search.__qualname__ = "CppString." + name
    search.__doc__ = (
        "The %s, or None.\n\npattern is a CppString, str, bytes-like object or "
        "one byte value (int); pos defaults to %s."
        % (finds, "NPOS, the end" if default_pos == NPOS else default_pos)
    )
    return search


def _relation(test):
    def relation(self, other):
        order = self._order(other)
        return NotImplemented if order is None else test(order, 0)

    return relation


class CppString:
    """One std::string, owned by this object.

    CppString() is empty; CppString(text) holds text's bytes: a str as
    UTF-8, a bytes-like object exactly (NUL bytes included), another
    CppString as a separate copy.  close(), the end of a `with` block or the
    collection of the object releases the string, once; using it after that
    raises NullHandleError.  A string used from several threads follows the
    library's rule: a call that changes it needs it to itself, and close()
    must not overlap any other call on it.

    It works as a byte string: len(s); s[i] is an int from 0 to 255, with
    negative i counting from the end; iteration gives ints; `x in s` takes
    what find takes; bytes(s) is every byte; str(s) decodes UTF-8, with
    U+FFFD for invalid bytes (s.decode() is strict).  ==, <, ... compare
    bytes as unsigned values, against a CppString, str (as UTF-8) or
    bytes-like object.  hash(s) is hash(bytes(s)): equal CppStrings and equal
    bytes hash alike, but a str does not.  A CppString is mutable, so one
    that is a dict key or in a set must not change while it is there.

    The operations carry std::string's member names and defaults.  Positions
    and counts are ints from 0 to NPOS; NPOS as a count means "to the end".
    A text argument is a CppString, str or bytes-like object; only a
    CppString source takes a range (text_pos, count).  A character argument
    is an int from 0 to 255, or a str or bytes of one byte.  The searches
    return the position found or None (0 is a position, so test `is None`).
    Mutating operations return None.  A failed call leaves the string as it
    was.
    """

    __slots__ = ("_record", "_handle", "_finalizer", "__weakref__")

    def __init__(self, text=b""):
        record = _Record()
        if isinstance(text, CppString):
            _check(_twin.substr(ctypes.byref(record), text._handle, 0, NPOS))
        else:
            data = _bytes(text, "text")
            _check(_twin.init_with_buffer(ctypes.byref(record), data, len(data)))
        self._own(record)

    def _own(self, record):
        self._record = record
        self._handle = ctypes.pointer(record)
        self._finalizer = weakref.finalize(self, _release, record)

    # Lifetime

    def close(self):
        """Release the string; a second close() does nothing."""
        self._finalizer()

    @property
    def closed(self):
        return self._record.ptr is None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def __reduce__(self):
        # copy.copy and pickle make a separate string of the same bytes.
        return (CppString, (bytes(self),))

    # Size, capacity and element access

    def size(self):
        return _get(_twin.size, _Z, self._handle)

    def length(self):
        return _get(_twin.length, _Z, self._handle)

    __len__ = size

    def capacity(self):
        return _get(_twin.capacity, _Z, self._handle)

    def empty(self):
        return _get(_twin.empty, ctypes.c_bool, self._handle)

    def max_size(self):
        return _get(_twin.max_size, _Z, self._handle)

    def __getitem__(self, index):
        try:
            index = operator.index(index)
        except TypeError:
            raise TypeError(
                "CppString indices must be integers, not %s (substr takes a range)"
                % type(index).__name__
            ) from None
        pos = index + self.size() if index < 0 else index
        if not 0 <= pos <= NPOS:
            raise _error(
                Status.OUT_OF_RANGE,
                "index %d is out of range for a string of size %d"
                % (index, self.size()),
            )
        return _get(_twin.char_at, _C, self._handle, pos)[0]

    def __iter__(self):
        return iter(bytes(self))

    def __contains__(self, pattern):
        return self.find(pattern) is not None

    def __bytes__(self):
        address = _get(_twin.data, ctypes.c_void_p, self._handle)
        return ctypes.string_at(address, self.size())

    def decode(self, encoding="utf-8", errors="strict"):
        return bytes(self).decode(encoding, errors)

    def __str__(self):
        return self.decode(errors="replace")

    def __repr__(self):
        if self.closed:
            return "<closed CppString>"
        return "CppString(%r)" % bytes(self)

    def copy(self, buffer, count=None, pos=0):
        """Copy min(count, size - pos) bytes from pos into the writable
        buffer (a bytearray, a writable memoryview ...); return how many.
        count defaults to the buffer's size and may not exceed it."""
        with memoryview(buffer) as view:
            if view.readonly:
                raise TypeError("buffer must be writable")
            room = view.nbytes
        count = room if count is None else _size(count, "count")
        if count > room:
            raise _refused(
                "count %d is more than the buffer holds (%d bytes)" % (count, room)
            )
        target = (_C * room).from_buffer(buffer)
        return _get(_twin.copy, _Z, self._handle, target, count, _size(pos, "pos"))

    def clear(self):
        _check(_twin.clear(self._handle))

    def push_back(self, c):
        _check(_twin.push_back(self._handle, _byte(c, "c")))

    def pop_back(self):
        """Remove the last byte; an empty string stays empty."""
        _check(_twin.pop_back(self._handle))

    def reserve(self, count):
        _check(_twin.reserve(self._handle, _size(count, "count")))

    def resize(self, count, c=None):
        """Cut to count bytes, or lengthen with c (NUL bytes by default)."""
        count = _size(count, "count")
        if c is None:
            _check(_twin.resize(self._handle, count))
        else:
            _check(_twin.resize_with_fill(self._handle, count, _byte(c, "c")))

    def substr(self, pos=0, count=NPOS):
        """A new CppString of min(count, size - pos) bytes from pos."""
        record = _Record()
        _check(
            _twin.substr(
                ctypes.byref(record),
                self._handle,
                _size(pos, "pos"),
                _size(count, "count"),
            )
        )
        result = CppString.__new__(CppString)
        result._own(record)
        return result

    def swap(self, other):
        """Exchange the contents of two CppStrings."""
        if not isinstance(other, CppString):
            raise TypeError("other must be a CppString, not %s" % type(other).__name__)
        _check(_twin.swap_strings(self._handle, other._handle))

    # Appending and assigning

    def append(self, text, text_pos=0, count=NPOS):
        """Append text, or min(count, size - text_pos) bytes of a CppString
        from text_pos."""
        text_pos, count = _size(text_pos, "text_pos"), _size(count, "count")
        if isinstance(text, CppString):
            _check(_twin.append_substring(self._handle, text._handle, text_pos, count))
        else:
            data = _whole(text, "text", text_pos, count)
            _check(_twin.append_buffer(self._handle, data, len(data)))

    def append_fill(self, count, c):
        """Append count copies of c."""
        _check(_twin.append_fill(self._handle, _size(count, "count"), _byte(c, "c")))

    def assign(self, text):
        """Become a copy of text."""
        if isinstance(text, CppString):
            _check(_twin.assign_string(self._handle, text._handle))
        else:
            data = _bytes(text, "text")
            _check(_twin.replace_buffer(self._handle, 0, NPOS, data, len(data)))

    # Inserting, replacing and erasing

    def erase(self, pos=0, count=NPOS):
        """Remove min(count, size - pos) bytes from pos."""
        _check(
            _twin.erase_sequence(self._handle, _size(pos, "pos"), _size(count, "count"))
        )

    def insert(self, pos, text, text_pos=0, count=NPOS):
        """Insert text before pos, or a range of a CppString (as append)."""
        pos = _size(pos, "pos")
        text_pos, count = _size(text_pos, "text_pos"), _size(count, "count")
        if isinstance(text, CppString):
            _check(
                _twin.insert_substring(
                    self._handle, pos, text._handle, text_pos, count
                )
            )
        else:
            data = _whole(text, "text", text_pos, count)
            _check(_twin.insert_buffer(self._handle, pos, data, len(data)))

    def insert_fill(self, pos, count, c):
        """Insert count copies of c before pos."""
        _check(
            _twin.insert_fill(
                self._handle, _size(pos, "pos"), _size(count, "count"), _byte(c, "c")
            )
        )

    def replace(self, pos, count, text, text_pos=0, text_count=NPOS):
        """Replace the range (pos, count) by text, or by a range of a
        CppString."""
        pos, count = _size(pos, "pos"), _size(count, "count")
        text_pos = _size(text_pos, "text_pos")
        text_count = _size(text_count, "text_count")
        if isinstance(text, CppString):
            _check(
                _twin.replace_substring(
                    self._handle, pos, count, text._handle, text_pos, text_count
                )
            )
        else:
            data = _whole(text, "text", text_pos, text_count)
            _check(_twin.replace_buffer(self._handle, pos, count, data, len(data)))

    def replace_fill(self, pos, count, fill_count, c):
        """Replace the range (pos, count) by fill_count copies of c."""
        _check(
            _twin.replace_fill(
                self._handle,
                _size(pos, "pos"),
                _size(count, "count"),
                _size(fill_count, "fill_count"),
                _byte(c, "c"),
            )
        )

    # Searching

    find = _search("find", 0, "first occurrence of pattern at or after pos")
    reverse_find = _search(
        "reverse_find", NPOS, "last occurrence of pattern beginning at or before pos"
    )
    find_first_of = _search(
        "find_first_of", 0, "first position at or after pos of a byte in pattern"
    )
    find_first_not_of = _search(
        "find_first_not_of",
        0,
        "first position at or after pos of a byte not in pattern",
    )
    find_last_of = _search(
        "find_last_of", NPOS, "last position at or before pos of a byte in pattern"
    )
    find_last_not_of = _search(
        "find_last_not_of",
        NPOS,
        "last position at or before pos of a byte not in pattern",
    )

    # Comparing

    def compare(self, other, pos=0, count=NPOS, other_pos=0, other_count=NPOS):
        """Negative, 0 or positive as the range (pos, count) of this string
        orders before, equal to or after other (or other's range, for a
        CppString)."""
        pos, count = _size(pos, "pos"), _size(count, "count")
        other_pos = _size(other_pos, "other_pos")
        other_count = _size(other_count, "other_count")
        if isinstance(other, CppString):
            return _get(
                _twin.compare_substrings,
                ctypes.c_int,
                self._handle,
                pos,
                count,
                other._handle,
                other_pos,
                other_count,
            )
        data = _whole(other, "other", other_pos, other_count)
        return _get(
            _twin.compare_substring_with_buffer,
            ctypes.c_int,
            self._handle,
            pos,
            count,
            data,
            len(data),
        )

    def _order(self, other):
        """compare(other), or None for a type that does not compare."""
        if isinstance(other, CppString):
            return _get(_twin.compare, ctypes.c_int, self._handle, other._handle)
        if isinstance(other, (str, bytes, bytearray, memoryview)):
            return self.compare(other)
        return None

    __eq__ = _relation(operator.eq)
    __ne__ = _relation(operator.ne)
    __lt__ = _relation(operator.lt)
    __le__ = _relation(operator.le)
    __gt__ = _relation(operator.gt)
    __ge__ = _relation(operator.ge)

    def __hash__(self):
        return hash(bytes(self))
