//! Real `std::string` objects from Rust, through libvantrel_cpp's C interface.
//!
//! A [`CppString`] owns one heap `std::string` of the library's C++ standard
//! library and releases it when dropped.  Its operations carry the
//! `std::string` members' names and return `Result<T, Error>`: each calls one
//! of the library's twins (`vantrel_cpp_try_*`, which never unwind), and a
//! failure leaves the string as it was and carries the library's message.
//!
//! ```
//! use vantrel_cpp::{CppString, ErrorKind};
//!
//! let mut s = CppString::from_bytes(b"hello")?;
//! s.append(", world")?;
//! assert_eq!(s.find("world", 0)?, Some(7));
//! s.insert(5, b"\0")?; // NUL characters are kept
//! assert_eq!(s.as_bytes(), b"hello\0, world");
//! let error = s.char_at(99).unwrap_err();
//! assert_eq!(error.kind(), ErrorKind::OutOfRange);
//! # Ok::<(), vantrel_cpp::Error>(())
//! ```
//!
//! Positions and counts are byte counts, as in `std::string`.  A count is cut
//! to what the string holds from its position, so `usize::MAX` means "to the
//! end"; the backward searches start at `min(pos, len)`, so `usize::MAX`
//! searches the whole string.  A search that finds nothing gives `None`.
//! Texts are anything that gives bytes (`&str`, `&[u8]`, `&CppString`, ...)
//! and are used whole, NUL characters included.

// Sections: the constants and library_version; CppString's operations (size
// and access, changing, searching, comparing); then its trait implementations.

pub mod ffi;

mod error;

pub use error::{check_status, Error, ErrorKind};

use std::borrow::Borrow;
use std::cmp::Ordering;
use std::fmt::{self, Write};
use std::hash::{Hash, Hasher};
use std::os::raw::{c_char, c_int};
use std::ptr;
use std::slice;

/// The largest size of a string (2^62 - 1).
pub const MAX_SIZE: usize = ffi::VANTREL_CPP_MAX_SIZE;

/// The first library release with the twins, 1.1.0, as [`library_version`]
/// counts.
pub const MIN_LIBRARY_VERSION: i32 = ffi::VANTREL_CPP_VERSION_WITH_TWINS;

/// The loaded library's version: major * 10000 + minor * 100 + patch.  This
/// crate needs [`MIN_LIBRARY_VERSION`] or later (an older library lacks the
/// twins, and the dynamic loader refuses it).
pub fn library_version() -> i32 {
    // SAFETY: takes nothing and reads nothing.
    unsafe { ffi::vantrel_cpp_version() }
}

/// One of the `*_buffer` search twins; they share a signature.
type SearchTwin = unsafe extern "C" fn(
    *const ffi::vantrel_cpp_string,
    *const c_char,
    usize,
    usize,
    *mut usize,
) -> ffi::vantrel_cpp_status;

fn buffer(bytes: &[u8]) -> *const c_char {
    bytes.as_ptr() as *const c_char
}

/// A `std::string` on the heap, owned: dropping it releases the string.
pub struct CppString {
    // Always refers to a live string that belongs to this value alone.
    record: ffi::vantrel_cpp_string,
}

// SAFETY: the library has no shared state, so a string may move to another
// thread; the operations on &CppString only read the string, which the
// library allows from several threads at once.
unsafe impl Send for CppString {}
unsafe impl Sync for CppString {}

impl CppString {
    /// A new empty string.
    pub fn new() -> Result<CppString, Error> {
        let mut record = ffi::vantrel_cpp_string {
            ptr: ptr::null_mut(),
        };
        // SAFETY: the record is only written, and only on success.
        check_status(unsafe { ffi::vantrel_cpp_try_init(&mut record) })?;
        Ok(CppString { record })
    }

    /// A new string holding a copy of every byte.
    pub fn from_bytes(bytes: &[u8]) -> Result<CppString, Error> {
        let mut record = ffi::vantrel_cpp_string {
            ptr: ptr::null_mut(),
        };
        // SAFETY: the buffer is bytes.len() readable bytes.
        check_status(unsafe {
            ffi::vantrel_cpp_try_init_with_buffer(&mut record, buffer(bytes), bytes.len())
        })?;
        Ok(CppString { record })
    }

    /// An equal, separate copy; [`Clone`] without the panic.
    pub fn try_clone(&self) -> Result<CppString, Error> {
        CppString::from_bytes(self.as_bytes())
    }

    fn raw(&self) -> *const ffi::vantrel_cpp_string {
        &self.record
    }

    fn raw_mut(&mut self) -> *mut ffi::vantrel_cpp_string {
        &mut self.record
    }

    /// The characters, borrowed from the string itself: the borrow ends
    /// before the string can next be changed.
    pub fn as_bytes(&self) -> &[u8] {
        let mut data: *const c_char = ptr::null();
        let mut size = 0usize;
        // SAFETY: the record is live; data and size are written on success.
        let ok = unsafe {
            ffi::vantrel_cpp_try_data(self.raw(), &mut data) == ffi::VANTREL_CPP_OK
                && ffi::vantrel_cpp_try_size(self.raw(), &mut size) == ffi::VANTREL_CPP_OK
        };
        // Neither twin fails on a live record; an empty slice stands in if one did.
        if !ok || data.is_null() {
            return &[];
        }
        // SAFETY: data holds size bytes until the string changes, which needs
        // &mut self and so outlives the borrow.
        unsafe { slice::from_raw_parts(data as *const u8, size) }
    }

    // ==== Size, capacity and element access ==================================

    /// The number of characters.
    pub fn len(&self) -> Result<usize, Error> {
        let mut result = 0;
        // SAFETY: the record is live and result is writable.
        check_status(unsafe { ffi::vantrel_cpp_try_size(self.raw(), &mut result) })?;
        Ok(result)
    }

    pub fn is_empty(&self) -> Result<bool, Error> {
        let mut result = false;
        // SAFETY: the record is live and result is writable.
        check_status(unsafe { ffi::vantrel_cpp_try_empty(self.raw(), &mut result) })?;
        Ok(result)
    }

    /// Characters the string can hold before it grows.
    pub fn capacity(&self) -> Result<usize, Error> {
        let mut result = 0;
        // SAFETY: the record is live and result is writable.
        check_status(unsafe { ffi::vantrel_cpp_try_capacity(self.raw(), &mut result) })?;
        Ok(result)
    }

    /// The character at pos; `OutOfRange` when pos >= len.
    pub fn char_at(&self, pos: usize) -> Result<u8, Error> {
        let mut result: c_char = 0;
        // SAFETY: the record is live and result is writable.
        check_status(unsafe { ffi::vantrel_cpp_try_char_at(self.raw(), pos, &mut result) })?;
        Ok(result as u8)
    }

    /// Make the length 0, keeping the capacity.
    pub fn clear(&mut self) -> Result<(), Error> {
        // SAFETY: the record is live.
        check_status(unsafe { ffi::vantrel_cpp_try_clear(self.raw_mut()) })
    }

    pub fn push_back(&mut self, c: u8) -> Result<(), Error> {
        // SAFETY: the record is live.
        check_status(unsafe { ffi::vantrel_cpp_try_push_back(self.raw_mut(), c as c_char) })
    }

    /// Remove the last character; an empty string stays empty.
    pub fn pop_back(&mut self) -> Result<(), Error> {
        // SAFETY: the record is live.
        check_status(unsafe { ffi::vantrel_cpp_try_pop_back(self.raw_mut()) })
    }

    /// Make room for count characters: `LengthError` past [`MAX_SIZE`],
    /// `NoMemory` when the room cannot be had.
    pub fn reserve(&mut self, count: usize) -> Result<(), Error> {
        // SAFETY: the record is live.
        check_status(unsafe { ffi::vantrel_cpp_try_reserve(self.raw_mut(), count) })
    }

    /// Cut to count characters, or lengthen with copies of c (`b'\0'` for
    /// `std::string::resize(count)`).
    pub fn resize(&mut self, count: usize, c: u8) -> Result<(), Error> {
        // SAFETY: the record is live.
        check_status(unsafe {
            ffi::vantrel_cpp_try_resize_with_fill(self.raw_mut(), count, c as c_char)
        })
    }

    /// A new string of the characters from pos, at most count of them;
    /// `OutOfRange` when pos > len.
    pub fn substr(&self, pos: usize, count: usize) -> Result<CppString, Error> {
        let mut record = ffi::vantrel_cpp_string {
            ptr: ptr::null_mut(),
        };
        // SAFETY: the source is live; the result record is written on success.
        check_status(unsafe { ffi::vantrel_cpp_try_substr(&mut record, self.raw(), pos, count) })?;
        Ok(CppString { record })
    }

    // ==== Changing the characters ============================================

    pub fn append(&mut self, text: impl AsRef<[u8]>) -> Result<(), Error> {
        let text = text.as_ref();
        // SAFETY: the record is live; the buffer is text.len() bytes.
        check_status(unsafe {
            ffi::vantrel_cpp_try_append_buffer(self.raw_mut(), buffer(text), text.len())
        })
    }

    /// Become a copy of text.
    pub fn assign(&mut self, text: impl AsRef<[u8]>) -> Result<(), Error> {
        self.replace(0, usize::MAX, text)
    }

    /// Insert text before pos; `OutOfRange` when pos > len.
    pub fn insert(&mut self, pos: usize, text: impl AsRef<[u8]>) -> Result<(), Error> {
        let text = text.as_ref();
        // SAFETY: the record is live; the buffer is text.len() bytes.
        check_status(unsafe {
            ffi::vantrel_cpp_try_insert_buffer(self.raw_mut(), pos, buffer(text), text.len())
        })
    }

    /// Replace the characters from pos, at most count of them, by text;
    /// `OutOfRange` when pos > len.
    pub fn replace(
        &mut self,
        pos: usize,
        count: usize,
        text: impl AsRef<[u8]>,
    ) -> Result<(), Error> {
        let text = text.as_ref();
        // SAFETY: the record is live; the buffer is text.len() bytes.
        check_status(unsafe {
            ffi::vantrel_cpp_try_replace_buffer(
                self.raw_mut(),
                pos,
                count,
                buffer(text),
                text.len(),
            )
        })
    }

    /// Remove the characters from pos, at most count of them; `OutOfRange`
    /// when pos > len.
    pub fn erase(&mut self, pos: usize, count: usize) -> Result<(), Error> {
        // SAFETY: the record is live.
        check_status(unsafe { ffi::vantrel_cpp_try_erase_sequence(self.raw_mut(), pos, count) })
    }

    // ==== Searching ==========================================================

    fn search(&self, twin: SearchTwin, pattern: &[u8], pos: usize) -> Result<Option<usize>, Error> {
        let mut result = ffi::VANTREL_CPP_NPOS;
        // SAFETY: the record is live; the buffer is pattern.len() bytes.
        check_status(unsafe {
            twin(self.raw(), buffer(pattern), pos, pattern.len(), &mut result)
        })?;
        Ok(if result == ffi::VANTREL_CPP_NPOS {
            None
        } else {
            Some(result)
        })
    }

    /// The first occurrence of pattern that begins at or after pos.
    pub fn find(&self, pattern: impl AsRef<[u8]>, pos: usize) -> Result<Option<usize>, Error> {
        self.search(ffi::vantrel_cpp_try_find_buffer, pattern.as_ref(), pos)
    }

    /// The last occurrence of pattern that begins at or before pos.
    pub fn rfind(&self, pattern: impl AsRef<[u8]>, pos: usize) -> Result<Option<usize>, Error> {
        self.search(
            ffi::vantrel_cpp_try_reverse_find_buffer,
            pattern.as_ref(),
            pos,
        )
    }

    /// The first character at or after pos that is in set.
    pub fn find_first_of(&self, set: impl AsRef<[u8]>, pos: usize) -> Result<Option<usize>, Error> {
        self.search(ffi::vantrel_cpp_try_find_first_of_buffer, set.as_ref(), pos)
    }

    /// The first character at or after pos that is not in set.
    pub fn find_first_not_of(
        &self,
        set: impl AsRef<[u8]>,
        pos: usize,
    ) -> Result<Option<usize>, Error> {
        self.search(
            ffi::vantrel_cpp_try_find_first_not_of_buffer,
            set.as_ref(),
            pos,
        )
    }

    /// The last character at or before pos that is in set.
    pub fn find_last_of(&self, set: impl AsRef<[u8]>, pos: usize) -> Result<Option<usize>, Error> {
        self.search(ffi::vantrel_cpp_try_find_last_of_buffer, set.as_ref(), pos)
    }

    /// The last character at or before pos that is not in set.
    pub fn find_last_not_of(
        &self,
        set: impl AsRef<[u8]>,
        pos: usize,
    ) -> Result<Option<usize>, Error> {
        self.search(
            ffi::vantrel_cpp_try_find_last_not_of_buffer,
            set.as_ref(),
            pos,
        )
    }

    // ==== Comparing ==========================================================

    /// The order of the string against text: bytes as unsigned values, then
    /// the shorter first.
    pub fn compare(&self, text: impl AsRef<[u8]>) -> Result<Ordering, Error> {
        let text = text.as_ref();
        let mut result: c_int = 0;
        // SAFETY: the record is live; the buffer is text.len() bytes.
        check_status(unsafe {
            ffi::vantrel_cpp_try_compare_substring_with_buffer(
                self.raw(),
                0,
                usize::MAX,
                buffer(text),
                text.len(),
                &mut result,
            )
        })?;
        Ok(result.cmp(&0))
    }
}

impl Drop for CppString {
    fn drop(&mut self) {
        // SAFETY: the record is live and nothing uses it afterwards.  Destroy
        // cannot fail on a live record, so its status says nothing.
        unsafe {
            ffi::vantrel_cpp_try_destroy(self.raw_mut());
        }
    }
}

/// # Panics
///
/// When the copy cannot be made (memory is exhausted); [`CppString::try_clone`]
/// returns that error instead.
impl Clone for CppString {
    fn clone(&self) -> CppString {
        match self.try_clone() {
            Ok(copy) => copy,
            Err(error) => panic!("CppString::clone: {}", error),
        }
    }
}

impl TryFrom<&[u8]> for CppString {
    type Error = Error;

    fn try_from(bytes: &[u8]) -> Result<CppString, Error> {
        CppString::from_bytes(bytes)
    }
}

impl TryFrom<&str> for CppString {
    type Error = Error;

    fn try_from(text: &str) -> Result<CppString, Error> {
        CppString::from_bytes(text.as_bytes())
    }
}

impl AsRef<[u8]> for CppString {
    fn as_ref(&self) -> &[u8] {
        self.as_bytes()
    }
}

// Eq, Ord and Hash all follow the bytes, so sets may be searched by &[u8].
impl Borrow<[u8]> for CppString {
    fn borrow(&self) -> &[u8] {
        self.as_bytes()
    }
}

impl PartialEq for CppString {
    fn eq(&self, other: &CppString) -> bool {
        self.cmp(other) == Ordering::Equal
    }
}

impl Eq for CppString {}

impl PartialOrd for CppString {
    fn partial_cmp(&self, other: &CppString) -> Option<Ordering> {
        Some(self.cmp(other))
    }
}

impl Ord for CppString {
    fn cmp(&self, other: &CppString) -> Ordering {
        let mut result: c_int = 0;
        // SAFETY: both records are live and result is writable.
        let status = unsafe { ffi::vantrel_cpp_try_compare(self.raw(), other.raw(), &mut result) };
        if status == ffi::VANTREL_CPP_OK {
            result.cmp(&0)
        } else {
            // Unreachable for live records; the library orders as [u8] does.
            self.as_bytes().cmp(other.as_bytes())
        }
    }
}

impl Hash for CppString {
    fn hash<H: Hasher>(&self, state: &mut H) {
        self.as_bytes().hash(state);
    }
}

/// The characters as UTF-8, each invalid sequence shown as U+FFFD.
impl fmt::Display for CppString {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        fmt::Display::fmt(&String::from_utf8_lossy(self.as_bytes()), f)
    }
}

/// `CppString("a\x00b")`: printable ASCII as it is, every other byte escaped.
impl fmt::Debug for CppString {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("CppString(\"")?;
        for &byte in self.as_bytes() {
            for escaped in std::ascii::escape_default(byte) {
                f.write_char(escaped as char)?;
            }
        }
        f.write_str("\")")
    }
}
