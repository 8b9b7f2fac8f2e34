cmake_minimum_required(VERSION 3.25)
# Compares the C symbols the library exports with the functions its C header
# declares: both lists must be the same, every function must have its twin
# vantrel_cpp_try_NAME and every twin its function, and each symbol must carry
# the version node of the release that added it.
execute_process(COMMAND nm -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE nm_out RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t][TtWw] [A-Za-z_][A-Za-z0-9_@.]*" entries "${nm_out}")
set(exported)
set(failures)
# The functions added in 1.1 besides the twins; everything else untwinned is
# from 1.0.
set(added_in_1_1 vantrel_cpp_init_with_buffer vantrel_cpp_last_error
  vantrel_cpp_status_name vantrel_cpp_version)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^[ \t][TtWw] " "" symbol "${entry}")
  string(REGEX REPLACE "@.*" "" name "${symbol}")
  # Mangled names are the C++ package's; everything else is a C symbol.
  if(name MATCHES "^_Z")
    continue()
  endif()
  list(APPEND exported ${name})
  string(REGEX REPLACE "^[^@]*@+" "" node "${symbol}")
  if(name MATCHES "^vantrel_cpp_try_" OR name IN_LIST added_in_1_1)
    set(want VANTREL_CPP_1.1)
  else()
    set(want VANTREL_CPP_1)
  endif()
  if(NOT node STREQUAL want)
    list(APPEND failures "${name} has version '${node}', not ${want}")
  endif()
endforeach()

file(READ ${HEADER} header)
string(REGEX MATCHALL "vantrel_cpp_[a-z_]+\\(" calls "${header}")
set(declared)
foreach(call IN LISTS calls)
  string(REPLACE "(" "" name "${call}")
  list(APPEND declared ${name})
endforeach()

list(REMOVE_DUPLICATES exported)
list(REMOVE_DUPLICATES declared)
list(SORT exported)
list(SORT declared)
list(LENGTH declared declared_count)
set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${declared})
if(missing OR extra)
  list(APPEND failures "declared but not exported: ${missing}"
    "exported but not declared: ${extra}")
endif()

# The twins and the functions they stand for, one to one.
set(helpers vantrel_cpp_last_error vantrel_cpp_status_name vantrel_cpp_version)
set(twins 0)
foreach(name IN LISTS declared)
  if(name IN_LIST helpers)
    continue()
  endif()
  if(name MATCHES "^vantrel_cpp_try_(.*)$")
    set(partner vantrel_cpp_${CMAKE_MATCH_1})
    math(EXPR twins "${twins} + 1")
  else()
    string(REPLACE "vantrel_cpp_" "vantrel_cpp_try_" partner "${name}")
  endif()
  if(NOT partner IN_LIST declared)
    list(APPEND failures "${name} has no counterpart ${partner}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${declared_count} C functions declared and exported, "
  "${twins} of them twins")
