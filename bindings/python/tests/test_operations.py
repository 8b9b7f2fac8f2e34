"""The operations of CppString against Python's own bytes semantics."""

import copy
import itertools
import pickle
import unittest

from vantrel_cpp import MAX_SIZE, NPOS, CppString

# Every kind of text argument, each made from the same bytes.
TEXT_KINDS = [
    ("bytes", bytes),
    ("bytearray", bytearray),
    ("memoryview", memoryview),
    ("str", lambda data: data.decode("ascii")),
    ("CppString", CppString),
]


def sign(number):
    return (number > 0) - (number < 0)


class ConstructionAndReading(unittest.TestCase):
    def test_every_text_kind_keeps_every_byte(self):
        data = b"a\0b\xff\0"
        for kind, make in TEXT_KINDS:
            if kind == "str":
                continue
            with self.subTest(kind=kind):
                self.assertEqual(bytes(CppString(make(data))), data)
        self.assertEqual(bytes(CppString("\0é")), b"\0\xc3\xa9")
        self.assertEqual(bytes(CppString()), b"")

    def test_a_copy_is_separate(self):
        original = CppString(b"x\0y")
        copies = [CppString(original), copy.copy(original), copy.deepcopy(original)]
        copies.append(pickle.loads(pickle.dumps(original)))
        original.append(b"z")
        for made in copies:
            self.assertEqual(bytes(made), b"x\0y")
            self.assertIsInstance(made, CppString)

    def test_size_and_element_access_match_bytes(self):
        data = b"a\0\xffb"
        s = CppString(data)
        self.assertEqual((len(s), s.size(), s.length()), (4, 4, 4))
        self.assertFalse(s.empty())
        self.assertTrue(CppString().empty())
        self.assertFalse(CppString())
        self.assertGreaterEqual(s.capacity(), 4)
        self.assertEqual(s.max_size(), MAX_SIZE)
        for index in range(-len(data), len(data)):
            with self.subTest(index=index):
                self.assertEqual(s[index], data[index])
        self.assertEqual(list(s), list(data))

    def test_str_decodes_utf8_and_replaces_invalid_bytes(self):
        self.assertEqual(str(CppString("café")), "café")
        self.assertEqual(str(CppString(b"a\xffb")), "a\ufffdb")
        self.assertEqual(CppString(b"a\xffb").decode("latin-1"), "a\xffb")
        with self.assertRaises(UnicodeDecodeError):
            CppString(b"a\xffb").decode()
        self.assertEqual(repr(CppString(b"a\0")), "CppString(b'a\\x00')")

    def test_copy_into_a_buffer(self):
        rows = [
            # buffer size, count, pos, copied, buffer afterwards
            (4, None, 0, 4, b"ab\0c"),
            (8, None, 0, 5, b"ab\0cd\0\0\0"),
            (4, 2, 1, 2, b"b\0\0\0"),
            (4, None, 5, 0, b"\0\0\0\0"),
            (0, None, 0, 0, b""),
        ]
        s = CppString(b"ab\0cd")
        for size, count, pos, copied, after in rows:
            with self.subTest(size=size, count=count, pos=pos):
                buffer = bytearray(size)
                self.assertEqual(s.copy(buffer, count, pos), copied)
                self.assertEqual(buffer, after)
        view = memoryview(bytearray(3))
        self.assertEqual(s.copy(view[1:], pos=3), 2)
        self.assertEqual(view.tobytes(), b"\0cd")


class Modification(unittest.TestCase):
    # name, start, call(s, text), text (None: the call takes none), expected
    ROWS = [
        ("append", b"ab", lambda s, t: s.append(t), b"\0c", b"ab\0c"),
        ("append nothing", b"ab", lambda s, t: s.append(t), b"", b"ab"),
        ("assign", b"abc", lambda s, t: s.assign(t), b"x\0", b"x\0"),
        ("insert at front", b"abc", lambda s, t: s.insert(0, t), b"\0z", b"\0zabc"),
        ("insert at end", b"abc", lambda s, t: s.insert(3, t), b"d", b"abcd"),
        ("replace", b"abcdef", lambda s, t: s.replace(1, 2, t), b"XYZ", b"aXYZdef"),
        ("replace to end", b"abc", lambda s, t: s.replace(2, NPOS, t), b"\0", b"ab\0"),
        ("replace past end", b"abc", lambda s, t: s.replace(1, 9, t), b"", b"a"),
        ("append a str", b"", lambda s, t: s.append("é"), None, b"\xc3\xa9"),
        ("erase all", b"abc", lambda s, t: s.erase(), None, b""),
        ("erase to end", b"abc", lambda s, t: s.erase(1), None, b"a"),
        ("erase a range", b"abcdef", lambda s, t: s.erase(1, 2), None, b"adef"),
        ("erase at end", b"abc", lambda s, t: s.erase(3, 1), None, b"abc"),
        ("push_back int", b"a", lambda s, t: s.push_back(0), None, b"a\0"),
        ("push_back bytes", b"a", lambda s, t: s.push_back(b"\xff"), None, b"a\xff"),
        ("push_back str", b"a", lambda s, t: s.push_back("z"), None, b"az"),
        ("pop_back", b"ab", lambda s, t: s.pop_back(), None, b"a"),
        ("pop_back empty", b"", lambda s, t: s.pop_back(), None, b""),
        ("clear", b"abc", lambda s, t: s.clear(), None, b""),
        ("resize longer", b"ab", lambda s, t: s.resize(4), None, b"ab\0\0"),
        ("resize shorter", b"abc", lambda s, t: s.resize(1), None, b"a"),
        ("resize with fill", b"ab", lambda s, t: s.resize(4, b"x"), None, b"abxx"),
        ("append_fill", b"ab", lambda s, t: s.append_fill(3, "-"), None, b"ab---"),
        ("insert_fill", b"ab", lambda s, t: s.insert_fill(1, 2, 0), None, b"a\0\0b"),
        (
            "replace_fill",
            b"abc",
            lambda s, t: s.replace_fill(0, 2, 3, 0xFF),
            None,
            b"\xff\xff\xffc",
        ),
        (
            "append a range",
            b"ab",
            lambda s, t: s.append(CppString(b"x\0yz"), 1, 2),
            None,
            b"ab\0y",
        ),
        (
            "insert a range",
            b"ab",
            lambda s, t: s.insert(1, CppString(b"xyz"), 1, 1),
            None,
            b"ayb",
        ),
        (
            "replace by a range",
            b"abc",
            lambda s, t: s.replace(0, 1, CppString(b"xyz"), 2),
            None,
            b"zbc",
        ),
        ("append itself", b"a\0", lambda s, t: s.append(s), None, b"a\0a\0"),
        ("insert itself", b"ab", lambda s, t: s.insert(1, s), None, b"aabb"),
        ("replace by itself", b"ab", lambda s, t: s.replace(0, 1, s), None, b"abb"),
    ]

    def test_each_operation_gives_the_expected_bytes(self):
        for name, start, call, text, expected in self.ROWS:
            kinds = TEXT_KINDS if text is not None else [("none", lambda data: None)]
            for kind, make in kinds:
                with self.subTest(name, kind=kind):
                    s = CppString(start)
                    self.assertIsNone(call(s, make(text)))
                    self.assertEqual(bytes(s), expected)

    def test_reserve_keeps_the_bytes_and_makes_room(self):
        s = CppString(b"ab")
        s.reserve(100)
        self.assertGreaterEqual(s.capacity(), 100)
        self.assertEqual(bytes(s), b"ab")

    def test_substr_makes_a_new_string_of_the_range(self):
        data = b"ab\0cd"
        rows = [(0, NPOS), (1, 2), (2, NPOS), (5, 1), (3, 100)]
        s = CppString(data)
        for pos, count in rows:
            with self.subTest(pos=pos, count=count):
                part = s.substr(pos, count)
                self.assertEqual(bytes(part), data[pos : pos + count])
        part = s.substr()
        part.clear()
        self.assertEqual(bytes(s), data)

    def test_swap_exchanges_contents(self):
        a, b = CppString(b"a\0"), CppString(b"bcd")
        a.swap(b)
        self.assertEqual((bytes(a), bytes(b)), (b"bcd", b"a\0"))


def find_first(data, chars, pos, wanted):
    """The first position at or after pos whose byte is (or is not) in chars."""
    positions = range(pos, len(data))
    return next((i for i in positions if (data[i] in chars) == wanted), None)


def find_last(data, chars, pos, wanted):
    positions = range(min(pos, len(data) - 1), -1, -1)
    return next((i for i in positions if (data[i] in chars) == wanted), None)


def not_found_is_none(position):
    return None if position < 0 else position


# std::string's searches written with bytes' methods.
MODELS = {
    "find": lambda d, p, pos: not_found_is_none(d.find(p, pos)),
    "reverse_find": lambda d, p, pos: not_found_is_none(
        d.rfind(p, 0, min(pos + len(p), len(d)))
    ),
    "find_first_of": lambda d, p, pos: find_first(d, p, pos, True),
    "find_first_not_of": lambda d, p, pos: find_first(d, p, pos, False),
    "find_last_of": lambda d, p, pos: find_last(d, p, pos, True),
    "find_last_not_of": lambda d, p, pos: find_last(d, p, pos, False),
}


class Searching(unittest.TestCase):
    SUBJECT = b"ab\0cab\xffab"
    # The last pattern is longer than the subject.
    PATTERNS = [
        b"",
        b"a",
        b"ab",
        b"\0c",
        b"\xff",
        b"\xffa",
        b"ba",
        b"zz",
        b"ab\0cab\xffab!",
    ]

    def test_every_search_matches_its_model_at_every_position(self):
        s = CppString(self.SUBJECT)
        positions = list(range(len(self.SUBJECT) + 2)) + [NPOS]
        for name, model in MODELS.items():
            for pattern in self.PATTERNS:
                kinds = [bytes, CppString]
                if len(pattern) == 1:
                    kinds.append(lambda p: p[0])
                if pattern.isascii():
                    kinds.append(lambda p: p.decode("ascii"))
                for pos, make in itertools.product(positions, kinds):
                    argument = make(pattern)
                    with self.subTest(name, pattern=argument, pos=pos):
                        expected = model(self.SUBJECT, pattern, pos)
                        self.assertEqual(getattr(s, name)(argument, pos), expected)

    def test_positions_default_as_std_string_does(self):
        s = CppString(b"abcabc")
        self.assertEqual(s.find(b"bc"), 1)
        self.assertEqual(s.reverse_find(b"bc"), 4)
        self.assertEqual(s.find_first_of(b"c"), 2)
        self.assertEqual(s.find_first_not_of(b"a"), 1)
        self.assertEqual(s.find_last_of(b"a"), 3)
        self.assertEqual(s.find_last_not_of(b"c"), 4)

    def test_in_matches_bytes(self):
        data = b"ab\0\xff"
        s = CppString(data)
        for item in [b"", b"b\0", b"\0\xff", b"ba", 0, 255, 99]:
            with self.subTest(item=item):
                self.assertEqual(item in s, item in data)
        self.assertIn("b", s)


class Comparing(unittest.TestCase):
    VALUES = [b"", b"a", b"a\0", b"a\0b", b"ab", b"b", b"\xff", b"\xff\0"]
    OPERATORS = [
        ("==", lambda a, b: a == b),
        ("!=", lambda a, b: a != b),
        ("<", lambda a, b: a < b),
        ("<=", lambda a, b: a <= b),
        (">", lambda a, b: a > b),
        (">=", lambda a, b: a >= b),
    ]

    def test_relations_match_bytes_on_either_side(self):
        for left, right in itertools.product(self.VALUES, repeat=2):
            kinds = [bytes, bytearray, CppString]
            if left.isascii() and right.isascii():
                kinds.append(lambda data: data.decode("ascii"))
            for (name, relation), make in itertools.product(self.OPERATORS, kinds):
                with self.subTest(left=left, op=name, right=make(right)):
                    expected = relation(left, right)
                    self.assertEqual(relation(CppString(left), make(right)), expected)
                    self.assertEqual(relation(make(left), CppString(right)), expected)

    def test_compare_orders_ranges(self):
        s = CppString(b"xab\0c")
        rows = [
            # other, pos, count, other_pos, other_count
            (b"xab\0c", 0, NPOS, 0, NPOS),
            (b"ab", 1, 2, 0, NPOS),
            (b"ab\0", 1, 2, 0, NPOS),
            (b"b\0c", 1, NPOS, 0, NPOS),
            (b"", 5, NPOS, 0, NPOS),
            (b"zab\0d", 1, 3, 1, 3),
            (b"zab\0d", 1, NPOS, 1, NPOS),
            (b"\xff", 0, 1, 0, 1),
        ]
        for other, pos, count, other_pos, other_count in rows:
            mine = bytes(s)[pos : pos + count]
            theirs = other[other_pos : other_pos + other_count]
            expected = (mine > theirs) - (mine < theirs)
            with self.subTest(other=other, pos=pos, count=count, other_pos=other_pos):
                result = s.compare(CppString(other), pos, count, other_pos, other_count)
                self.assertEqual(sign(result), expected)
                if (other_pos, other_count) == (0, NPOS):
                    self.assertEqual(sign(s.compare(other, pos, count)), expected)

    def test_other_types_are_unequal_and_unordered(self):
        s = CppString(b"1")
        self.assertNotEqual(s, 1)
        self.assertFalse(s == None)  # noqa: E711
        with self.assertRaises(TypeError):
            s < 1

    def test_hash_follows_the_bytes(self):
        a, b = CppString(b"a\0b"), CppString(b"a\0b")
        self.assertEqual(hash(a), hash(b))
        self.assertEqual(hash(a), hash(b"a\0b"))
        self.assertEqual(len({a, b, CppString(b"a")}), 2)


if __name__ == "__main__":
    unittest.main()
