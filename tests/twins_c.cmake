# Run with `cmake -P` (by the client's test below), this file runs CLIENT on
# INPUT and fails unless it exits with 0 and prints exactly EXPECTED.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${CLIENT} ${INPUT}
    OUTPUT_VARIABLE output RESULT_VARIABLE status)
  file(READ ${EXPECTED} expected)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLIENT} exited with ${status}")
  endif()
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR
      "${CLIENT} printed:\n${output}\ninstead of ${EXPECTED}:\n${expected}")
  endif()
  return()
endif()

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

# The C example client prints exactly examples/client.expected.  Not in
# AddressSanitizer builds: there operator new aborts on the client's
# out-of-memory request instead of throwing std::bad_alloc.  The test runs
# cmake, which runs the client, so memcheck would examine cmake: nomemcheck.
if(TARGET vantrel_cpp_c_client AND NOT CMAKE_C_FLAGS MATCHES "sanitize=[a-z,]*address")
  set(examples ${PROJECT_SOURCE_DIR}/examples)
  add_test(NAME c_client_output
    COMMAND ${CMAKE_COMMAND} -DCLIENT=$<TARGET_FILE:vantrel_cpp_c_client>
      -DINPUT=${examples}/words.txt -DEXPECTED=${examples}/client.expected
      -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(c_client_output PROPERTIES LABELS "unit;nomemcheck")
endif()
