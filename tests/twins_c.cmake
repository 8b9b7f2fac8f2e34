# The twins from C, compiled without exceptions support or unwind tables: an
# exception that reached the test's frames would terminate it.
add_executable(test_twins_c test_twins_c.c)
set_target_properties(test_twins_c PROPERTIES
  C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(test_twins_c PRIVATE ${VANTREL_CPP_WARNINGS} -Werror
  -fno-exceptions -fno-asynchronous-unwind-tables -fno-unwind-tables)
target_link_libraries(test_twins_c PRIVATE vantrel_cpp::vantrel_cpp)
add_test(NAME twins_c COMMAND test_twins_c)
set_tests_properties(twins_c PROPERTIES LABELS unit)
