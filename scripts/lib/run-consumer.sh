# Sourced by the check steps that build clients of an installed library; the
# caller defines fail() and $consumers.
#
# run LABEL NAME BINARY LIBDIR: BINARY must load libvantrel_cpp.so.1 from
# LIBDIR, or for LIBDIR "static" no libvantrel_cpp at all, and print exactly
# $consumers/NAME/expected.txt.
run() {
  local loaded
  loaded=$(ldd "$3" | awk '/libvantrel_cpp/ { print $1, $3 }')
  if [ "$4" = static ]; then
    [ -z "$loaded" ] || fail "$1 loads $loaded instead of linking the archive"
  elif [ "${loaded%% *}" != libvantrel_cpp.so.1 ] ||
    [ "$(dirname "$(realpath -m "${loaded#* }")")" != "$(realpath -m "$4")" ]; then
    fail "$1 loads '$loaded', not libvantrel_cpp.so.1 from $4"
  fi
  if ! diff -u "$consumers/$2/expected.txt" <("$3") >&2; then
    fail "$1 printed other output"
  fi
}
