"""Ownership (close, with, the finalizer, a closed string refusing use) and
how the module finds and checks the library."""

import ctypes.util
import gc
import os
import pathlib
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import unittest

import vantrel_cpp
from vantrel_cpp import CppString


class Ownership(unittest.TestCase):
    def test_close_releases_once(self):
        s = CppString(b"abc")
        self.assertFalse(s.closed)
        s.close()
        s.close()
        self.assertTrue(s.closed)
        self.assertEqual(repr(s), "<closed CppString>")

    def test_a_with_block_closes_even_on_an_exception(self):
        with self.assertRaises(KeyError):
            with CppString(b"abc") as s:
                raise KeyError
        self.assertTrue(s.closed)

    def test_a_dropped_string_is_released(self):
        s = CppString(b"abc")
        record, finalizer = s._record, s._finalizer
        del s
        gc.collect()
        self.assertFalse(finalizer.alive)
        self.assertIsNone(record.ptr)

    def test_a_closed_string_refuses_use(self):
        closed = CppString(b"abc")
        closed.close()
        live = CppString(b"xyz")
        rows = [
            # call, the twin that refused, the record it names
            (lambda: len(closed), "size", "s"),
            (lambda: bytes(closed), "data", "s"),
            (lambda: closed[0], "char_at", "s"),
            (lambda: closed.append(b"x"), "append_buffer", "s"),
            (lambda: closed == b"abc", "compare_substring_with_buffer", "s"),
            (lambda: closed.find(b"a"), "find_buffer", "s"),
            (lambda: CppString(closed), "substr", "source"),
            (lambda: live.append(closed), "append_substring", "other"),
            (lambda: live.swap(closed), "swap_strings", "other"),
            (lambda: live < closed, "compare", "other"),
        ]
        for call, twin, record in rows:
            with self.subTest(twin):
                with self.assertRaises(vantrel_cpp.NullHandleError) as caught:
                    call()
                self.assertIsInstance(caught.exception, ValueError)
                self.assertEqual(
                    caught.exception.message,
                    "vantrel_cpp_try_%s: the record %s refers to no string"
                    % (twin, record),
                )
                self.assertEqual(
                    caught.exception.status_name, "VANTREL_CPP_NULL_HANDLE"
                )
        self.assertEqual(bytes(live), b"xyz")


def import_in_child(environment, path):
    """Import the module in a new interpreter with VANTREL_CPP_LIBRARY set to
    environment (or unset for None) and the module found on path; return
    what the child prints: the library loaded, or the ImportError."""
    script = (
        "try:\n"
        "    import vantrel_cpp\n"
        "except ImportError as error:\n"
        "    print(type(error).__name__, error.path, error, sep='|')\n"
        "else:\n"
        "    print('loaded', vantrel_cpp.LIBRARY_PATH, vantrel_cpp.VERSION, sep='|')\n"
    )
    env = dict(os.environ, PYTHONPATH=str(path), PYTHONDONTWRITEBYTECODE="1")
    env.pop("VANTREL_CPP_LIBRARY", None)
    if environment is not None:
        env["VANTREL_CPP_LIBRARY"] = environment
    # -P: the module comes from path alone, never from the working directory.
    child = subprocess.run(
        [sys.executable, "-P", "-c", script],
        capture_output=True,
        text=True,
        env=env,
        timeout=60,
    )
    if child.returncode != 0:
        raise AssertionError(child.stderr)
    return child.stdout.rstrip("\n")


MODULE = pathlib.Path(vantrel_cpp.__file__)
BUILT = vantrel_cpp.LIBRARY_PATH


class Loading(unittest.TestCase):
    @unittest.skipUnless(os.environ.get("VANTREL_CPP_LIBRARY"), "no library named")
    def test_the_environment_names_the_library(self):
        self.assertEqual(vantrel_cpp.LIBRARY_PATH, os.environ["VANTREL_CPP_LIBRARY"])
        self.assertGreaterEqual(vantrel_cpp.VERSION, 10100)

    def test_a_library_the_environment_names_is_checked(self):
        libc = ctypes.util.find_library("c")
        rows = [
            (
                "/nonexistent/libvantrel_cpp.so.1",
                "/nonexistent/libvantrel_cpp.so.1 cannot be loaded: ",
            ),
            (
                libc,
                "%s has no vantrel_cpp_version, so it is older than libvantrel_cpp"
                " 1.1 (10100), which this module needs" % libc,
            ),
        ]
        old = os.environ.get("VANTREL_CPP_OLD_LIBRARY")
        if old:
            rows.append(
                (
                    old,
                    "%s is libvantrel_cpp version 10000, older than 1.1 (10100), "
                    "which this module needs" % old,
                )
            )
        for path, message in rows:
            with self.subTest(path):
                kind, error_path, text = import_in_child(path, MODULE.parent).split("|")
                self.assertEqual((kind, error_path), ("LibraryError", path))
                self.assertTrue(text.startswith(message), text)

    def test_an_installed_module_loads_the_library_of_its_prefix(self):
        version = "python%d.%d" % sys.version_info[:2]
        directories = ["lib"]
        if sysconfig.get_config_var("MULTIARCH"):
            directories.append("lib/" + sysconfig.get_config_var("MULTIARCH"))
        for directory in directories:
            with self.subTest(directory), tempfile.TemporaryDirectory() as prefix:
                packages = pathlib.Path(prefix, "lib", version, "site-packages")
                packages.mkdir(parents=True)
                shutil.copy(MODULE, packages)
                library = pathlib.Path(prefix, directory, "libvantrel_cpp.so.1")
                library.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(BUILT, library)
                self.assertEqual(
                    import_in_child(None, packages),
                    "loaded|%s|%d" % (library, vantrel_cpp.VERSION),
                )

    def test_no_library_anywhere_is_an_import_error(self):
        multiarch = sysconfig.get_config_var("MULTIARCH") or ""
        installed = [
            pathlib.Path(prefix, directory, "libvantrel_cpp.so.1")
            for prefix in ("/usr/local", "/usr")
            for directory in ("lib", "lib64", "lib/" + multiarch)
        ]
        if any(path.exists() for path in installed) or ctypes.util.find_library(
            "vantrel_cpp"
        ):
            self.skipTest("libvantrel_cpp is installed on this machine")
        with tempfile.TemporaryDirectory() as directory:
            shutil.copy(MODULE, directory)
            kind, path, text = import_in_child(None, directory).split("|")
        self.assertEqual((kind, path), ("LibraryError", "None"))
        self.assertTrue(
            text.startswith("libvantrel_cpp not found: set VANTREL_CPP_LIBRARY"), text
        )


if __name__ == "__main__":
    unittest.main()
