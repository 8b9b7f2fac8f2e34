//! The raw C interface: the handle record, the status codes and the twins
//! (`vantrel_cpp_try_*`) this crate calls, declared as in `vantrel-cpp.h`.
//!
//! Only the twins are declared: the throwing functions report failure as a
//! C++ exception, and one unwinding into Rust aborts the process.  Every
//! function here is `unsafe` to call; [`crate::CppString`] is the safe face.
#![allow(non_camel_case_types)]

use std::os::raw::{c_char, c_int, c_void};

/// A handle: the address of a heap `std::string`, or null.
#[repr(C)]
#[derive(Debug)]
pub struct vantrel_cpp_string {
    pub ptr: *mut c_void,
}

/// What a twin returns.  Read as a plain `c_int` so that a value outside the
/// list below (from a newer library) is just a number, never undefined
/// behaviour.
pub type vantrel_cpp_status = c_int;

pub const VANTREL_CPP_OK: vantrel_cpp_status = 0;
pub const VANTREL_CPP_OUT_OF_RANGE: vantrel_cpp_status = 1;
pub const VANTREL_CPP_LENGTH_ERROR: vantrel_cpp_status = 2;
pub const VANTREL_CPP_INVALID_ARGUMENT: vantrel_cpp_status = 3;
pub const VANTREL_CPP_NO_MEMORY: vantrel_cpp_status = 4;
pub const VANTREL_CPP_NULL_HANDLE: vantrel_cpp_status = 5;
pub const VANTREL_CPP_UNKNOWN_ERROR: vantrel_cpp_status = 6;

/// The largest size of a string (2^62 - 1).
pub const VANTREL_CPP_MAX_SIZE: usize = 4611686018427387903;
/// "Not found" as a result, "to the end" as a count.
pub const VANTREL_CPP_NPOS: usize = usize::MAX;
/// The first release with the twins, as `vantrel_cpp_version()` counts.
pub const VANTREL_CPP_VERSION_WITH_TWINS: c_int = 10100;

extern "C" {
    pub fn vantrel_cpp_last_error() -> *const c_char;
    pub fn vantrel_cpp_status_name(status: vantrel_cpp_status) -> *const c_char;
    pub fn vantrel_cpp_version() -> c_int;

    pub fn vantrel_cpp_try_init(s: *mut vantrel_cpp_string) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_init_with_buffer(
        s: *mut vantrel_cpp_string,
        buffer: *const c_char,
        count: usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_destroy(s: *mut vantrel_cpp_string) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_data(
        s: *const vantrel_cpp_string,
        result: *mut *const c_char,
    ) -> vantrel_cpp_status;

    pub fn vantrel_cpp_try_size(
        s: *const vantrel_cpp_string,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_empty(
        s: *const vantrel_cpp_string,
        result: *mut bool,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_capacity(
        s: *const vantrel_cpp_string,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_max_size(
        s: *const vantrel_cpp_string,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_char_at(
        s: *const vantrel_cpp_string,
        pos: usize,
        result: *mut c_char,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_clear(s: *mut vantrel_cpp_string) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_push_back(s: *mut vantrel_cpp_string, c: c_char) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_pop_back(s: *mut vantrel_cpp_string) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_reserve(s: *mut vantrel_cpp_string, count: usize) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_resize_with_fill(
        s: *mut vantrel_cpp_string,
        count: usize,
        c: c_char,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_substr(
        result: *mut vantrel_cpp_string,
        source: *const vantrel_cpp_string,
        pos: usize,
        count: usize,
    ) -> vantrel_cpp_status;

    pub fn vantrel_cpp_try_append_text(
        s: *mut vantrel_cpp_string,
        text: *const c_char,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_append_buffer(
        s: *mut vantrel_cpp_string,
        buffer: *const c_char,
        count: usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_erase_sequence(
        s: *mut vantrel_cpp_string,
        pos: usize,
        count: usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_insert_buffer(
        s: *mut vantrel_cpp_string,
        pos: usize,
        buffer: *const c_char,
        count: usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_replace_buffer(
        s: *mut vantrel_cpp_string,
        pos: usize,
        count: usize,
        buffer: *const c_char,
        buffer_count: usize,
    ) -> vantrel_cpp_status;

    pub fn vantrel_cpp_try_find_buffer(
        s: *const vantrel_cpp_string,
        buffer: *const c_char,
        pos: usize,
        count: usize,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_reverse_find_buffer(
        s: *const vantrel_cpp_string,
        buffer: *const c_char,
        pos: usize,
        count: usize,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_find_first_of_buffer(
        s: *const vantrel_cpp_string,
        buffer: *const c_char,
        pos: usize,
        count: usize,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_find_first_not_of_buffer(
        s: *const vantrel_cpp_string,
        buffer: *const c_char,
        pos: usize,
        count: usize,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_find_last_of_buffer(
        s: *const vantrel_cpp_string,
        buffer: *const c_char,
        pos: usize,
        count: usize,
        result: *mut usize,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_find_last_not_of_buffer(
        s: *const vantrel_cpp_string,
        buffer: *const c_char,
        pos: usize,
        count: usize,
        result: *mut usize,
    ) -> vantrel_cpp_status;

    pub fn vantrel_cpp_try_compare(
        s: *const vantrel_cpp_string,
        other: *const vantrel_cpp_string,
        result: *mut c_int,
    ) -> vantrel_cpp_status;
    pub fn vantrel_cpp_try_compare_substring_with_buffer(
        s: *const vantrel_cpp_string,
        pos: usize,
        count: usize,
        buffer: *const c_char,
        buffer_count: usize,
        result: *mut c_int,
    ) -> vantrel_cpp_status;
}
