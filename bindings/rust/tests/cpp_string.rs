// The crate against Rust's own Vec<u8> and [u8], and every class of failure
// with its kind, its exact message and the string left as it was.  Sections:
// changes, searches, order and copies, failures, threads.

use std::cmp::Ordering;
use std::collections::HashSet;
use std::error::Error as _;
use std::os::raw::c_char;
use std::ptr;
use std::thread;

use vantrel_cpp::{
    check_status, ffi, library_version, CppString, Error, ErrorKind, MAX_SIZE, MIN_LIBRARY_VERSION,
};

fn cpp(bytes: &[u8]) -> CppString {
    CppString::from_bytes(bytes).unwrap()
}

#[test]
fn library_is_new_enough() {
    assert!(
        library_version() >= MIN_LIBRARY_VERSION,
        "library version {} is older than {}",
        library_version(),
        MIN_LIBRARY_VERSION
    );
}

// ==== Changes against a Vec<u8> model =======================================

struct Change {
    name: &'static str,
    start: &'static [u8],
    change: fn(&mut CppString) -> Result<(), Error>,
    model: fn(&mut Vec<u8>),
}

#[test]
fn changes_match_a_vec_model() {
    let rows = [
        Change {
            name: "append a str",
            start: b"ab",
            change: |s| s.append("cd"),
            model: |v| v.extend_from_slice(b"cd"),
        },
        Change {
            name: "append bytes with NUL and 0xff",
            start: b"ab",
            change: |s| s.append(b"\0\xff\0"),
            model: |v| v.extend_from_slice(b"\0\xff\0"),
        },
        Change {
            name: "append a CppString",
            start: b"a\0",
            change: |s| {
                let other = cpp(b"\0b");
                s.append(&other)?;
                assert_eq!(other.as_bytes(), b"\0b", "the source is unchanged");
                Ok(())
            },
            model: |v| v.extend_from_slice(b"\0b"),
        },
        Change {
            name: "append nothing",
            start: b"ab",
            change: |s| s.append(b""),
            model: |_| {},
        },
        Change {
            name: "assign",
            start: b"abc",
            change: |s| s.assign(b"x\0y"),
            model: |v| *v = b"x\0y".to_vec(),
        },
        Change {
            name: "assign nothing",
            start: b"abc",
            change: |s| s.assign(""),
            model: |v| v.clear(),
        },
        Change {
            name: "insert at the start",
            start: b"abc",
            change: |s| s.insert(0, b"\0"),
            model: |v| v.insert(0, 0),
        },
        Change {
            name: "insert in the middle",
            start: b"abc",
            change: |s| s.insert(1, "xy"),
            model: |v| drop(v.splice(1..1, b"xy".iter().copied())),
        },
        Change {
            name: "insert at the end",
            start: b"abc",
            change: |s| s.insert(3, "!"),
            model: |v| v.push(b'!'),
        },
        Change {
            name: "replace by a longer text",
            start: b"abcdef",
            change: |s| s.replace(1, 2, b"XYZ\0"),
            model: |v| drop(v.splice(1..3, b"XYZ\0".iter().copied())),
        },
        Change {
            name: "replace to the end",
            start: b"abcdef",
            change: |s| s.replace(4, usize::MAX, "!"),
            model: |v| drop(v.splice(4.., b"!".iter().copied())),
        },
        Change {
            name: "replace a count past the end",
            start: b"abcdef",
            change: |s| s.replace(5, 10, ""),
            model: |v| v.truncate(5),
        },
        Change {
            name: "replace nothing at the end",
            start: b"ab",
            change: |s| s.replace(2, 0, "cd"),
            model: |v| v.extend_from_slice(b"cd"),
        },
        Change {
            name: "erase in the middle",
            start: b"a\0bcd",
            change: |s| s.erase(1, 2),
            model: |v| drop(v.drain(1..3)),
        },
        Change {
            name: "erase to the end",
            start: b"abcd",
            change: |s| s.erase(1, usize::MAX),
            model: |v| v.truncate(1),
        },
        Change {
            name: "erase at the end",
            start: b"abcd",
            change: |s| s.erase(4, 1),
            model: |_| {},
        },
        Change {
            name: "push_back NUL and 0xff",
            start: b"a",
            change: |s| {
                s.push_back(0)?;
                s.push_back(0xff)
            },
            model: |v| v.extend_from_slice(b"\0\xff"),
        },
        Change {
            name: "pop_back",
            start: b"ab\0",
            change: |s| s.pop_back(),
            model: |v| {
                v.pop();
            },
        },
        Change {
            name: "pop_back on empty",
            start: b"",
            change: |s| s.pop_back(),
            model: |_| {},
        },
        Change {
            name: "clear",
            start: b"abc",
            change: |s| s.clear(),
            model: |v| v.clear(),
        },
        Change {
            name: "resize shorter",
            start: b"abcdef",
            change: |s| s.resize(2, b'x'),
            model: |v| v.resize(2, b'x'),
        },
        Change {
            name: "resize longer with NUL",
            start: b"ab",
            change: |s| s.resize(5, 0),
            model: |v| v.resize(5, 0),
        },
        Change {
            name: "resize longer with a fill",
            start: b"ab",
            change: |s| s.resize(4, b'x'),
            model: |v| v.resize(4, b'x'),
        },
        Change {
            name: "reserve",
            start: b"ab",
            change: |s| s.reserve(1000),
            model: |_| {},
        },
    ];
    for row in &rows {
        let mut s = cpp(row.start);
        let mut model = row.start.to_vec();
        (row.change)(&mut s).unwrap_or_else(|e| panic!("{}: {}", row.name, e));
        (row.model)(&mut model);
        assert_eq!(s.as_bytes(), &model[..], "{}", row.name);
        assert_eq!(s.len().unwrap(), model.len(), "{}", row.name);
        assert_eq!(s.is_empty().unwrap(), model.is_empty(), "{}", row.name);
        assert!(s.capacity().unwrap() >= model.len(), "{}", row.name);
    }
}

#[test]
fn element_access_and_substr_match_slices() {
    let bytes: &[u8] = b"a\0b\xffc";
    let s = cpp(bytes);
    for (i, &byte) in bytes.iter().enumerate() {
        assert_eq!(s.char_at(i).unwrap(), byte, "char_at({})", i);
    }
    for pos in 0..=bytes.len() {
        for count in [0, 1, 2, bytes.len(), usize::MAX] {
            let end = bytes.len().min(pos.saturating_add(count));
            let part = s.substr(pos, count).unwrap();
            assert_eq!(
                part.as_bytes(),
                &bytes[pos..end],
                "substr({}, {})",
                pos,
                count
            );
        }
    }

    let mut s = cpp(b"abc");
    s.reserve(100).unwrap();
    assert!(s.capacity().unwrap() >= 100);
    let capacity = s.capacity().unwrap();
    s.clear().unwrap();
    assert_eq!(s.capacity().unwrap(), capacity, "clear keeps the capacity");
    assert!(CppString::new().unwrap().is_empty().unwrap());
}

// ==== Searches against a slice model ========================================

fn model_find(hay: &[u8], pattern: &[u8], pos: usize) -> Option<usize> {
    if pos > hay.len() || pattern.len() > hay.len() - pos {
        return None;
    }
    (pos..=hay.len() - pattern.len()).find(|&i| &hay[i..i + pattern.len()] == pattern)
}

fn model_rfind(hay: &[u8], pattern: &[u8], pos: usize) -> Option<usize> {
    if pattern.len() > hay.len() {
        return None;
    }
    let start = pos.min(hay.len() - pattern.len());
    (0..=start)
        .rev()
        .find(|&i| &hay[i..i + pattern.len()] == pattern)
}

fn model_first(hay: &[u8], set: &[u8], pos: usize, in_set: bool) -> Option<usize> {
    (pos.min(hay.len())..hay.len()).find(|&i| set.contains(&hay[i]) == in_set)
}

fn model_last(hay: &[u8], set: &[u8], pos: usize, in_set: bool) -> Option<usize> {
    if hay.is_empty() {
        return None;
    }
    (0..=pos.min(hay.len() - 1))
        .rev()
        .find(|&i| set.contains(&hay[i]) == in_set)
}

type Found = Option<usize>;

struct Search {
    name: &'static str,
    search: fn(&CppString, &[u8], usize) -> Result<Found, Error>,
    model: fn(&[u8], &[u8], usize) -> Found,
}

#[test]
fn searches_match_a_slice_model() {
    let searches = [
        Search {
            name: "find",
            search: |s, p, pos| s.find(p, pos),
            model: model_find,
        },
        Search {
            name: "rfind",
            search: |s, p, pos| s.rfind(p, pos),
            model: model_rfind,
        },
        Search {
            name: "find_first_of",
            search: |s, p, pos| s.find_first_of(p, pos),
            model: |h, p, pos| model_first(h, p, pos, true),
        },
        Search {
            name: "find_first_not_of",
            search: |s, p, pos| s.find_first_not_of(p, pos),
            model: |h, p, pos| model_first(h, p, pos, false),
        },
        Search {
            name: "find_last_of",
            search: |s, p, pos| s.find_last_of(p, pos),
            model: |h, p, pos| model_last(h, p, pos, true),
        },
        Search {
            name: "find_last_not_of",
            search: |s, p, pos| s.find_last_not_of(p, pos),
            model: |h, p, pos| model_last(h, p, pos, false),
        },
    ];
    let haystacks: [&[u8]; 5] = [b"", b"a", b"\0\0", b"aaa", b"abcab\0ab\xffb"];
    let patterns: [&[u8]; 9] = [
        b"",
        b"a",
        b"b",
        b"ab",
        b"\0",
        b"b\0a",
        b"\xff",
        b"zz",
        b"abcab\0ab\xffb!",
    ];
    for &hay in &haystacks {
        let s = cpp(hay);
        let positions = (0..=hay.len() + 1).chain([usize::MAX]);
        for pos in positions {
            for &pattern in &patterns {
                for search in &searches {
                    assert_eq!(
                        (search.search)(&s, pattern, pos).unwrap(),
                        (search.model)(hay, pattern, pos),
                        "{}({:?}, {:?}, {})",
                        search.name,
                        String::from_utf8_lossy(hay),
                        String::from_utf8_lossy(pattern),
                        pos
                    );
                }
            }
        }
        assert_eq!(s.as_bytes(), hay, "searches change nothing");
    }
}

// ==== Order, equality, hashing and copies ===================================

#[test]
fn compare_and_ord_follow_unsigned_bytes() {
    let rows: [(&[u8], &[u8]); 8] = [
        (b"", b""),
        (b"abc", b"abc"),
        (b"abc", b"abd"),
        (b"ab", b"abc"),
        (b"", b"abcd"),
        (b"\xff", b"a"),
        (b"a\0", b"a"),
        (b"a\0b", b"a\0c"),
    ];
    for &(left, right) in &rows {
        let name = format!("{:?} against {:?}", left, right);
        let expected = left.cmp(right);
        let (a, b) = (cpp(left), cpp(right));
        assert_eq!(a.compare(right).unwrap(), expected, "compare {}", name);
        assert_eq!(
            b.compare(&a).unwrap(),
            expected.reverse(),
            "compare {}",
            name
        );
        assert_eq!(a.cmp(&b), expected, "cmp {}", name);
        assert_eq!(a.partial_cmp(&b), Some(expected), "partial_cmp {}", name);
        assert_eq!(a == b, expected == Ordering::Equal, "eq {}", name);
    }

    let words: [&[u8]; 7] = [b"b", b"\xff", b"a\0", b"", b"ab", b"a", b"B"];
    let mut strings: Vec<CppString> = words.iter().map(|w| cpp(w)).collect();
    let mut model: Vec<&[u8]> = words.to_vec();
    strings.sort();
    model.sort();
    let sorted: Vec<&[u8]> = strings.iter().map(CppString::as_bytes).collect();
    assert_eq!(sorted, model);
}

#[test]
fn hash_set_keeps_one_of_each_content() {
    let mut set = HashSet::new();
    for word in [&b"a\0b"[..], b"a", b"a\0b", b"", b"a", b"a\0c"] {
        set.insert(cpp(word));
    }
    assert_eq!(set.len(), 4);
    assert!(set.contains(&cpp(b"a\0b")));
    assert!(set.contains(&b""[..]), "looked up by &[u8] through Borrow");
    assert!(!set.contains(&b"a\0"[..]));
}

#[test]
fn clone_is_an_independent_copy() {
    let mut original = cpp(b"a\0b\xff");
    let mut copy = original.clone();
    assert_eq!(copy, original);
    assert_eq!(copy.as_bytes(), b"a\0b\xff", "NUL and 0xff copied");

    original.append("!").unwrap();
    copy.erase(0, 1).unwrap();
    assert_eq!(original.as_bytes(), b"a\0b\xff!");
    assert_eq!(copy.as_bytes(), b"\0b\xff");
    drop(original);
    assert_eq!(copy.as_bytes(), b"\0b\xff", "outlives its source");

    let empty = CppString::new().unwrap();
    assert_eq!(empty.try_clone().unwrap().as_bytes(), b"");
}

#[test]
fn display_is_lossy_and_debug_escapes() {
    let s = CppString::try_from("h\u{e9}").unwrap();
    assert_eq!(s.to_string(), "h\u{e9}");
    let s = CppString::try_from(&b"a\0\xff\"\n"[..]).unwrap();
    assert_eq!(s.to_string(), "a\0\u{fffd}\"\n");
    assert_eq!(format!("{:?}", s), r#"CppString("a\x00\xff\"\n")"#);
    assert_eq!(format!("[{:>4}]", cpp(b"ab")), "[  ab]");
}

// ==== Failures ===============================================================

struct Failure {
    call: &'static str,
    fail: fn(&mut CppString) -> Result<(), Error>,
    kind: ErrorKind,
    message: &'static str,
}

#[test]
fn failures_give_kind_and_message_and_change_nothing() {
    let rows = [
        Failure {
            call: "char_at(5)",
            fail: |s| s.char_at(5).map(|_| ()),
            kind: ErrorKind::OutOfRange,
            message: "basic_string::at: __n (which is 5) >= this->size() (which is 5)",
        },
        Failure {
            call: "erase(6, 1)",
            fail: |s| s.erase(6, 1),
            kind: ErrorKind::OutOfRange,
            message: "basic_string::erase: __pos (which is 6) > this->size() (which is 5)",
        },
        Failure {
            call: "insert(6, \"x\")",
            fail: |s| s.insert(6, "x"),
            kind: ErrorKind::OutOfRange,
            message: "basic_string::replace: __pos (which is 6) > this->size() (which is 5)",
        },
        Failure {
            call: "replace(7, 1, \"x\")",
            fail: |s| s.replace(7, 1, "x"),
            kind: ErrorKind::OutOfRange,
            message: "basic_string::replace: __pos (which is 7) > this->size() (which is 5)",
        },
        Failure {
            call: "substr(6, 1)",
            fail: |s| s.substr(6, 1).map(|_| ()),
            kind: ErrorKind::OutOfRange,
            message: "basic_string::substr: __pos (which is 6) > this->size() (which is 5)",
        },
        Failure {
            call: "resize(MAX_SIZE + 1)",
            fail: |s| s.resize(MAX_SIZE + 1, 0),
            kind: ErrorKind::LengthError,
            message: "basic_string::_M_replace_aux",
        },
        Failure {
            call: "reserve(MAX_SIZE + 1)",
            fail: |s| s.reserve(MAX_SIZE + 1),
            kind: ErrorKind::LengthError,
            message: "basic_string::_M_create",
        },
        Failure {
            call: "reserve(MAX_SIZE)",
            fail: |s| s.reserve(MAX_SIZE),
            kind: ErrorKind::NoMemory,
            message: "std::bad_alloc",
        },
    ];
    for row in &rows {
        let mut s = cpp(b"he\0lo");
        let capacity = s.capacity().unwrap();
        let error = (row.fail)(&mut s)
            .err()
            .unwrap_or_else(|| panic!("{} succeeded", row.call));
        assert_eq!(error.kind(), row.kind, "{}", row.call);
        assert_eq!(error.message(), row.message, "{}", row.call);
        assert_eq!(error.to_string(), row.message, "{}: Display", row.call);
        assert!(error.source().is_none(), "{}", row.call);
        assert_eq!(s.as_bytes(), b"he\0lo", "{}: string unchanged", row.call);
        assert_eq!(
            s.capacity().unwrap(),
            capacity,
            "{}: capacity unchanged",
            row.call
        );
    }
}

#[test]
fn errors_travel_as_std_errors() {
    fn third_of(text: &str) -> Result<u8, Box<dyn std::error::Error>> {
        Ok(CppString::try_from(text)?.char_at(2)?)
    }
    assert_eq!(third_of("abc").unwrap(), b'c');
    let error = third_of("ab").unwrap_err();
    assert_eq!(
        error.to_string(),
        "basic_string::at: __n (which is 2) >= this->size() (which is 2)"
    );
    assert_eq!(
        error.downcast_ref::<Error>().map(Error::kind),
        Some(ErrorKind::OutOfRange)
    );
}

struct RawFailure {
    call: &'static str,
    fail: fn() -> Result<(), Error>,
    kind: ErrorKind,
    message: &'static str,
}

/// A string made through the C interface; the caller destroys it.
fn raw_string(bytes: &[u8]) -> ffi::vantrel_cpp_string {
    let mut s = ffi::vantrel_cpp_string {
        ptr: ptr::null_mut(),
    };
    let buffer = bytes.as_ptr() as *const c_char;
    check_status(unsafe { ffi::vantrel_cpp_try_init_with_buffer(&mut s, buffer, bytes.len()) })
        .unwrap();
    s
}

// The failures only a caller of the C interface can provoke.
#[test]
fn raw_calls_report_null_arguments() {
    let rows = [
        RawFailure {
            call: "append_text with a null text",
            fail: || unsafe {
                let mut s = raw_string(b"ab");
                let result = check_status(ffi::vantrel_cpp_try_append_text(&mut s, ptr::null()));
                let mut size = 0;
                check_status(ffi::vantrel_cpp_try_size(&s, &mut size)).unwrap();
                assert_eq!(size, 2, "string unchanged");
                check_status(ffi::vantrel_cpp_try_destroy(&mut s)).unwrap();
                result
            },
            kind: ErrorKind::InvalidArgument,
            message: "vantrel_cpp_append_text: the C text is null",
        },
        RawFailure {
            call: "size of a zeroed record",
            fail: || unsafe {
                let s = ffi::vantrel_cpp_string {
                    ptr: ptr::null_mut(),
                };
                let mut size = 7;
                let result = check_status(ffi::vantrel_cpp_try_size(&s, &mut size));
                assert_eq!(size, 7, "result not written");
                result
            },
            kind: ErrorKind::NullHandle,
            message: "vantrel_cpp_try_size: the record s refers to no string",
        },
        RawFailure {
            call: "size of a null record",
            fail: || unsafe {
                let mut size = 7;
                check_status(ffi::vantrel_cpp_try_size(ptr::null(), &mut size))
            },
            kind: ErrorKind::NullHandle,
            message: "vantrel_cpp_try_size: the record s is null",
        },
        RawFailure {
            call: "size into a null result address",
            fail: || unsafe {
                let mut s = raw_string(b"ab");
                let result = check_status(ffi::vantrel_cpp_try_size(&s, ptr::null_mut()));
                check_status(ffi::vantrel_cpp_try_destroy(&mut s)).unwrap();
                result
            },
            kind: ErrorKind::InvalidArgument,
            message: "vantrel_cpp_try_size: the result address result is null",
        },
    ];
    for row in &rows {
        let error = (row.fail)()
            .err()
            .unwrap_or_else(|| panic!("{} succeeded", row.call));
        assert_eq!(error.kind(), row.kind, "{}", row.call);
        assert_eq!(error.message(), row.message, "{}", row.call);
    }

    let mut zeroed = ffi::vantrel_cpp_string {
        ptr: ptr::null_mut(),
    };
    assert_eq!(
        unsafe { ffi::vantrel_cpp_try_destroy(&mut zeroed) },
        ffi::VANTREL_CPP_OK,
        "destroying a zeroed record does nothing"
    );
}

#[test]
fn every_status_maps_to_a_kind_and_back() {
    let rows = [
        (ffi::VANTREL_CPP_OK, None, "VANTREL_CPP_OK"),
        (1, Some(ErrorKind::OutOfRange), "VANTREL_CPP_OUT_OF_RANGE"),
        (2, Some(ErrorKind::LengthError), "VANTREL_CPP_LENGTH_ERROR"),
        (
            3,
            Some(ErrorKind::InvalidArgument),
            "VANTREL_CPP_INVALID_ARGUMENT",
        ),
        (4, Some(ErrorKind::NoMemory), "VANTREL_CPP_NO_MEMORY"),
        (5, Some(ErrorKind::NullHandle), "VANTREL_CPP_NULL_HANDLE"),
        (6, Some(ErrorKind::Unknown(6)), "VANTREL_CPP_UNKNOWN_ERROR"),
        (7, Some(ErrorKind::Unknown(7)), "unknown status"),
        (-1, Some(ErrorKind::Unknown(-1)), "unknown status"),
    ];
    for &(status, kind, name) in &rows {
        assert_eq!(ErrorKind::from_status(status), kind, "status {}", status);
        assert_eq!(
            check_status(status).err().map(|e| e.kind()),
            kind,
            "status {}",
            status
        );
        if let Some(kind) = kind {
            assert_eq!(kind.status(), status, "{:?}", kind);
            assert_eq!(kind.to_string(), name, "{:?}", kind);
        }
    }
}

// ==== Threads ================================================================

#[test]
fn strings_and_messages_stay_with_their_threads() {
    let shared = cpp(b"abcabc");
    let mut moved = cpp(b"x");
    thread::scope(|scope| {
        for n in 0..4usize {
            let shared = &shared;
            scope.spawn(move || {
                for _ in 0..200 {
                    assert_eq!(shared.rfind("abc", usize::MAX).unwrap(), Some(3));
                    let error = shared.char_at(10 + n).unwrap_err();
                    assert_eq!(
                        error.message(),
                        format!(
                            "basic_string::at: __n (which is {}) >= this->size() (which is 6)",
                            10 + n
                        )
                    );
                }
            });
        }
        scope.spawn(|| moved.append("yz").unwrap());
    });
    assert_eq!(moved.as_bytes(), b"xyz");
}
