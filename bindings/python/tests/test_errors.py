"""Failures: each class with its built-in base, the library's whole message,
and the string as it was; no memory in a child process; messages per thread."""

import os
import subprocess
import sys
import textwrap
import threading
import unittest

import vantrel_cpp
from vantrel_cpp import MAX_SIZE, NPOS, CppString

OUT_OF_RANGE = (vantrel_cpp.OutOfRangeError, IndexError, "VANTREL_CPP_OUT_OF_RANGE")
LENGTH = (vantrel_cpp.LengthError, OverflowError, "VANTREL_CPP_LENGTH_ERROR")
INVALID = (
    vantrel_cpp.InvalidArgumentError,
    ValueError,
    "VANTREL_CPP_INVALID_ARGUMENT",
)
NO_MEMORY = (vantrel_cpp.NoMemoryError, MemoryError, "VANTREL_CPP_NO_MEMORY")


class Failures(unittest.TestCase):
    # name, call on the string b"abc", (class, built-in, status name), message
    ROWS = [
        (
            "index past the end",
            lambda s: s[3],
            OUT_OF_RANGE,
            "basic_string::at: __n (which is 3) >= this->size() (which is 3)",
        ),
        (
            "index before the start",
            lambda s: s[-4],
            OUT_OF_RANGE,
            "index -4 is out of range for a string of size 3",
        ),
        (
            "index past size_t",
            lambda s: s[NPOS + 1],
            OUT_OF_RANGE,
            "index 18446744073709551616 is out of range for a string of size 3",
        ),
        (
            "erase past the end",
            lambda s: s.erase(4),
            OUT_OF_RANGE,
            "basic_string::erase: __pos (which is 4) > this->size() (which is 3)",
        ),
        (
            "insert past the end",
            lambda s: s.insert(4, b"x"),
            OUT_OF_RANGE,
            "basic_string::replace: __pos (which is 4) > this->size() (which is 3)",
        ),
        (
            "insert_fill past the end",
            lambda s: s.insert_fill(4, 1, b"x"),
            OUT_OF_RANGE,
            "basic_string::insert: __pos (which is 4) > this->size() (which is 3)",
        ),
        (
            "replace past the end",
            lambda s: s.replace(4, 0, CppString(b"x")),
            OUT_OF_RANGE,
            "basic_string::replace: __pos (which is 4) > this->size() (which is 3)",
        ),
        (
            "append a range past the source's end",
            lambda s: s.append(CppString(b"xy"), 3),
            OUT_OF_RANGE,
            "basic_string::append: __pos (which is 3) > this->size() (which is 2)",
        ),
        (
            "substr past the end",
            lambda s: s.substr(4),
            OUT_OF_RANGE,
            "basic_string::substr: __pos (which is 4) > this->size() (which is 3)",
        ),
        (
            "resize past the maximum",
            lambda s: s.resize(MAX_SIZE + 1),
            LENGTH,
            "basic_string::_M_replace_aux",
        ),
        (
            "reserve past the maximum",
            lambda s: s.reserve(MAX_SIZE + 1),
            LENGTH,
            "basic_string::_M_create",
        ),
        (
            "append_fill past the maximum",
            lambda s: s.append_fill(MAX_SIZE, b"x"),
            LENGTH,
            "basic_string::_M_replace_aux",
        ),
        (
            "reserve of the maximum",
            lambda s: s.reserve(MAX_SIZE),
            NO_MEMORY,
            "std::bad_alloc",
        ),
        (
            "a negative position",
            lambda s: s.erase(-1),
            INVALID,
            "pos must be from 0 to 18446744073709551615, not -1",
        ),
        (
            "a count past size_t",
            lambda s: s.substr(0, NPOS + 1),
            INVALID,
            "count must be from 0 to 18446744073709551615, not 18446744073709551616",
        ),
        (
            "a byte value past 255",
            lambda s: s.push_back(256),
            INVALID,
            "c must be a byte value from 0 to 255, not 256",
        ),
        (
            "a character of two bytes",
            lambda s: s.append_fill(1, "é"),
            INVALID,
            "c must be one byte, not 2 bytes",
        ),
        (
            "a search for a byte value past 255",
            lambda s: s.find(-1),
            INVALID,
            "pattern must be a byte value from 0 to 255, not -1",
        ),
        (
            "a copy count larger than the buffer",
            lambda s: s.copy(bytearray(2), 3),
            INVALID,
            "count 3 is more than the buffer holds (2 bytes)",
        ),
    ]

    def test_each_failure_raises_its_class_and_changes_nothing(self):
        for name, call, (error_class, builtin, status_name), message in self.ROWS:
            with self.subTest(name):
                s = CppString(b"abc")
                capacity = s.capacity()
                with self.assertRaises(error_class) as caught:
                    call(s)
                error = caught.exception
                self.assertIsInstance(error, builtin)
                self.assertIsInstance(error, vantrel_cpp.Error)
                self.assertEqual(error.message, message)
                self.assertEqual(str(error), message)
                self.assertEqual(error.status_name, status_name)
                self.assertEqual(error.status.name, status_name[len("VANTREL_CPP_") :])
                self.assertEqual((bytes(s), s.capacity()), (b"abc", capacity))

    def test_positional_compare_and_copy_refuse_a_bad_position(self):
        # Their messages are the standard library's own, which differ between
        # standard libraries.
        s = CppString(b"abc")
        buffer = bytearray(b"--")
        calls = {
            "compare from past the end": lambda: s.compare(b"x", 4),
            "compare with a range past the end": lambda: s.compare(
                CppString(b"x"), 0, 1, 2
            ),
            "copy from past the end": lambda: s.copy(buffer, pos=4),
        }
        for name, call in calls.items():
            with self.subTest(name):
                with self.assertRaises(vantrel_cpp.OutOfRangeError) as caught:
                    call()
                self.assertEqual(caught.exception.status_name, OUT_OF_RANGE[2])
        self.assertEqual((bytes(s), buffer), (b"abc", bytearray(b"--")))

    def test_wrong_types_raise_type_error(self):
        s = CppString(b"abc")
        calls = {
            "a number as text": lambda: CppString(5),
            "a number to append": lambda: s.append(5),
            "a slice": lambda: s[1:2],
            "a str position": lambda: s.erase("1"),
            "a range of bytes": lambda: s.append(b"xyz", 1),
            "a range of a str to compare": lambda: s.compare("xyz", 0, NPOS, 1),
            "swap with bytes": lambda: s.swap(b"x"),
            "copy into bytes": lambda: s.copy(b"xyz"),
            "a list as a character": lambda: s.push_back([1]),
        }
        for name, call in calls.items():
            with self.subTest(name):
                self.assertRaises(TypeError, call)
        self.assertEqual(bytes(s), b"abc")

    def test_every_class_is_an_error_and_its_builtin(self):
        rows = [
            (vantrel_cpp.OutOfRangeError, IndexError),
            (vantrel_cpp.LengthError, OverflowError),
            (vantrel_cpp.InvalidArgumentError, ValueError),
            (vantrel_cpp.NoMemoryError, MemoryError),
            (vantrel_cpp.NullHandleError, ValueError),
            (vantrel_cpp.UnknownError, Exception),
            (vantrel_cpp.LibraryError, ImportError),
        ]
        for error_class, builtin in rows:
            with self.subTest(error_class.__name__):
                self.assertTrue(issubclass(error_class, vantrel_cpp.Error))
                self.assertTrue(issubclass(error_class, builtin))


class NoMemoryUnderALimit(unittest.TestCase):
    CHILD = textwrap.dedent(
        """
        import resource
        import vantrel_cpp

        limit = 1 << 30
        resource.setrlimit(
            resource.RLIMIT_AS, (limit, resource.getrlimit(resource.RLIMIT_AS)[1]))
        s = vantrel_cpp.CppString(b"abc")
        try:
            s.append_fill(2 << 30, b"x")
        except MemoryError as error:
            assert isinstance(error, vantrel_cpp.NoMemoryError), type(error)
            print("no memory:", error.status_name, error.message, bytes(s))
        """
    )

    def test_an_append_past_the_address_space_raises_memory_error(self):
        child = subprocess.run(
            [sys.executable, "-c", self.CHILD],
            capture_output=True,
            text=True,
            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"),
            timeout=120,
        )
        self.assertEqual(child.returncode, 0, child.stderr)
        self.assertEqual(
            child.stdout, "no memory: VANTREL_CPP_NO_MEMORY std::bad_alloc b'abc'\n"
        )


class Threads(unittest.TestCase):
    def test_each_thread_reads_its_own_message(self):
        threads, rounds = 8, 300
        start = threading.Barrier(threads)
        mismatches = []

        def work(number):
            s = CppString(b"x" * number)
            start.wait()
            for round in range(rounds):
                index = number + round % 5
                expected = (
                    "basic_string::at: __n (which is %d) >= this->size() (which is %d)"
                    % (index, number)
                )
                try:
                    s[index]
                except vantrel_cpp.OutOfRangeError as error:
                    if error.message != expected:
                        mismatches.append((number, error.message))
                else:
                    mismatches.append((number, "no error"))
                s.append(b"y")
                s.pop_back()

        workers = [threading.Thread(target=work, args=(n,)) for n in range(threads)]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
        self.assertEqual(mismatches, [])


if __name__ == "__main__":
    unittest.main()
