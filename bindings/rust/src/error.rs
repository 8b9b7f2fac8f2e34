//! The error of a failed call: the class of failure and the library's message.

use std::error;
use std::ffi::CStr;
use std::fmt;
use std::os::raw::c_char;

use crate::ffi;

/// The class of a failure, one for each status a twin can return.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum ErrorKind {
    /// A position past the end of the string it indexes.
    OutOfRange,
    /// A result longer than [`crate::MAX_SIZE`].
    LengthError,
    /// A null text, buffer or result address (only reachable through
    /// [`crate::ffi`]).
    InvalidArgument,
    /// Memory is exhausted.
    NoMemory,
    /// A null record, or one that refers to no string (only reachable through
    /// [`crate::ffi`]).
    NullHandle,
    /// `VANTREL_CPP_UNKNOWN_ERROR` (6), or a status this crate does not know.
    Unknown(i32),
}

impl ErrorKind {
    /// The class of a twin's status, or `None` for `VANTREL_CPP_OK`.
    pub fn from_status(status: ffi::vantrel_cpp_status) -> Option<ErrorKind> {
        match status {
            ffi::VANTREL_CPP_OK => None,
            ffi::VANTREL_CPP_OUT_OF_RANGE => Some(ErrorKind::OutOfRange),
            ffi::VANTREL_CPP_LENGTH_ERROR => Some(ErrorKind::LengthError),
            ffi::VANTREL_CPP_INVALID_ARGUMENT => Some(ErrorKind::InvalidArgument),
            ffi::VANTREL_CPP_NO_MEMORY => Some(ErrorKind::NoMemory),
            ffi::VANTREL_CPP_NULL_HANDLE => Some(ErrorKind::NullHandle),
            other => Some(ErrorKind::Unknown(other)),
        }
    }

    /// The status a twin returns for this class.
    pub fn status(self) -> ffi::vantrel_cpp_status {
        match self {
            ErrorKind::OutOfRange => ffi::VANTREL_CPP_OUT_OF_RANGE,
            ErrorKind::LengthError => ffi::VANTREL_CPP_LENGTH_ERROR,
            ErrorKind::InvalidArgument => ffi::VANTREL_CPP_INVALID_ARGUMENT,
            ErrorKind::NoMemory => ffi::VANTREL_CPP_NO_MEMORY,
            ErrorKind::NullHandle => ffi::VANTREL_CPP_NULL_HANDLE,
            ErrorKind::Unknown(status) => status,
        }
    }
}

/// The library's name for the status: "VANTREL_CPP_OUT_OF_RANGE", ..., or
/// "unknown status".
impl fmt::Display for ErrorKind {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        // SAFETY: status_name takes any value and returns a static C text.
        let name = unsafe { ffi::vantrel_cpp_status_name(self.status()) };
        f.write_str(&c_text(name))
    }
}

/// A failed call: its class and the message the library gave, exactly as the
/// C++ exception's `what()` read (for example "basic_string::at: __n (which
/// is 9) >= this->size() (which is 5)").  The string the call was made on is
/// as it was before the call.
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct Error {
    kind: ErrorKind,
    message: String,
}

impl Error {
    pub fn kind(&self) -> ErrorKind {
        self.kind
    }

    pub fn message(&self) -> &str {
        &self.message
    }
}

/// The message alone, since it already names what failed.
impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        if self.message.is_empty() {
            fmt::Display::fmt(&self.kind, f)
        } else {
            f.write_str(&self.message)
        }
    }
}

impl error::Error for Error {}

/// `Ok(())` for `VANTREL_CPP_OK`; otherwise the error, with this thread's
/// `vantrel_cpp_last_error()` copied.  Call it right after the twin, on the
/// same thread, before any other twin can fail.
pub fn check_status(status: ffi::vantrel_cpp_status) -> Result<(), Error> {
    match ErrorKind::from_status(status) {
        None => Ok(()),
        Some(kind) => {
            // SAFETY: last_error returns this thread's message buffer, a C
            // text that stays valid until the thread's next failed twin.
            let message = c_text(unsafe { ffi::vantrel_cpp_last_error() });
            Err(Error { kind, message })
        }
    }
}

/// A C text from the library as a String (a cut message may end mid-character).
fn c_text(text: *const c_char) -> String {
    if text.is_null() {
        return String::new();
    }
    // SAFETY: the library's texts are NUL-terminated and outlive this copy.
    unsafe { CStr::from_ptr(text) }
        .to_string_lossy()
        .into_owned()
}
