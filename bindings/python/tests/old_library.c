/* Stands in for libvantrel_cpp 1.0: it has vantrel_cpp_version, but reports
 * a version without the twins. */
__attribute__((visibility("default"))) int vantrel_cpp_version(void) {
  return 10000;
}
