include(CheckCXXCompilerFlag)
include(CheckIPOSupported)

set(VANTREL_CPP_WARNINGS -Wall -Wextra -Wpedantic)

# Sets up the library target, shared or static: C++17, hidden symbols,
# warnings and hardening; a shared library also gets its version, SONAME,
# export map and the flags that keep calls inside it direct; a static one
# tells its consumers so and brings the C++ runtime they must link.
function(vantrel_cpp_setup_library target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES
    CXX_EXTENSIONS OFF
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    EXPORT_NAME vantrel_cpp)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/shim>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/strings>)
  target_compile_definitions(${target} PRIVATE VANTREL_CPP_BUILDING)
  target_compile_options(${target} PRIVATE ${VANTREL_CPP_WARNINGS})
  if(VANTREL_CPP_HARDEN)
    vantrel_cpp_harden(${target})
  endif()
  if(VANTREL_CPP_ALIGN_BRANCHES)
    vantrel_cpp_align_branches(${target})
  endif()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    vantrel_cpp_setup_static(${target})
  else()
    vantrel_cpp_setup_shared(${target})
  endif()
endfunction()

function(vantrel_cpp_setup_shared target)
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  # The package's calls into the C functions, and the C functions' calls to
  # each other, need not go through the PLT: nobody may interpose them.
  check_cxx_compiler_flag(-fno-semantic-interposition
    VANTREL_CPP_HAS_NO_SEMANTIC_INTERPOSITION)
  if(VANTREL_CPP_HAS_NO_SEMANTIC_INTERPOSITION)
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  endif()
  # Export exactly the C functions and the package; standard-library template
  # code instantiated in the library stays local.
  set(map ${PROJECT_SOURCE_DIR}/cmake/vantrel_cpp.map)
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${map} -Wl,-Bsymbolic-functions -Wl,--no-undefined)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})

  if(VANTREL_CPP_LTO)
    check_ipo_supported(RESULT ipo_ok OUTPUT ipo_message LANGUAGES CXX)
    if(ipo_ok)
      set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
    endif()
  endif()
endfunction()

# The archive holds plain object code, which any linker can use (LTO
# bytecode would tie it to the compiler that built it).  Consumers compile
# the header without export attributes, and link the C++ runtime even when
# they link with the C compiler.
function(vantrel_cpp_setup_static target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_definitions(${target} PUBLIC VANTREL_CPP_STATIC)
  vantrel_cpp_runtime_libraries(runtime)
  target_link_libraries(${target} INTERFACE ${runtime})
endfunction()

# The libraries the C++ compiler links that the C compiler does not
# (libstdc++ or libc++, libm): what a C program needs to link the archive.
# Where C is not enabled, the C compiler's own are the C library and the
# compiler's support libraries.
function(vantrel_cpp_runtime_libraries out)
  set(runtime ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
  if(CMAKE_C_IMPLICIT_LINK_LIBRARIES)
    list(REMOVE_ITEM runtime ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
  else()
    list(FILTER runtime EXCLUDE REGEX "^(c|gcc|gcc_s|gcc_eh)$")
  endif()
  list(REMOVE_DUPLICATES runtime)
  set(${out} ${runtime} PARENT_SCOPE)
endfunction()

# The hardening a distribution asks of a library: stack protector and
# stack-clash protection, control-flow protection on x86-64, fortified libc
# calls where optimising, and read-only relocations bound at load time.
# Flags a packager already passes are not added twice.
function(vantrel_cpp_harden target)
  set(found)
  set(flags -fstack-protector-strong -fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    list(APPEND flags -fcf-protection)
  endif()
  foreach(flag IN LISTS flags)
    string(MAKE_C_IDENTIFIER "VANTREL_CPP_HAS${flag}" has)
    string(TOUPPER "${has}" has)
    check_cxx_compiler_flag(${flag} ${has})
    if(${has})
      list(APPEND found ${flag})
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE ${found})
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  string(FIND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}"
    "_FORTIFY_SOURCE" fortify_given)
  if(fortify_given EQUAL -1)
    target_compile_definitions(${target} PRIVATE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    # With link-time optimisation the code is generated at the link, which
    # must be given the code-generation flags again.
    target_link_options(${target} PRIVATE ${found}
      -Wl,-z,relro -Wl,-z,now -Wl,-z,noexecstack)
  endif()
endfunction()

# On x86-64, no jump of any kind (conditional, fused with its compare,
# direct, indirect, call or return) may cross or end on a 32-byte boundary.
# On Intel's Skylake-derived processors the microcode for their jump erratum
# stops caching the decoded instructions of any 32-byte block that holds such
# a jump, so a hot loop, a search's entry or a call that happens to straddle
# one runs from the slow decoders, and how fast a build is would depend on
# where the linker put each function.  The assembler's shorthand option pads
# only the first three kinds; a call ending on a boundary slowed a loop of
# calls as much as a jump does, so all six are named.  Elsewhere the padding
# costs only size (2.9% of the library's code, 1.5% of its file).  GCC
# passes the options to the assembler (and its link-time optimisation takes
# them from the objects); clang takes them itself, for the objects it
# compiles (its link-time code generation goes without).
#
# Each function also starts on a 64-byte boundary, so that a function of up
# to 64 bytes (most of the call-bound ones) lies in one cache line: on a
# shared AMD EPYC, the C char_at and empty took 0.3 to 0.5 ns more (1.09 to
# 1.16x) once a change elsewhere moved them 32 bytes on and their return
# into the next line, and the package's char_at 0.4 to 0.5 ns less when it
# moved out of one.
function(vantrel_cpp_align_branches target)
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    return()
  endif()
  target_compile_options(${target} PRIVATE -falign-functions=64)
  target_link_options(${target} PRIVATE -falign-functions=64)
  check_cxx_compiler_flag(-mbranches-within-32B-boundaries
    VANTREL_CPP_HAS_BRANCHES_WITHIN_32B)
  if(VANTREL_CPP_HAS_BRANCHES_WITHIN_32B)
    target_compile_options(${target} PRIVATE -mbranches-within-32B-boundaries
      -malign-branch=fused,jcc,jmp,call,ret,indirect)
    return()
  endif()
  set(flag "-Wa,-malign-branch-boundary=32")
  string(APPEND flag ",-malign-branch=jcc+fused+jmp+call+ret+indirect")
  string(APPEND flag ",-malign-branch-prefix-size=5")
  check_cxx_compiler_flag(${flag} VANTREL_CPP_HAS_AS_ALIGN_BRANCH)
  if(VANTREL_CPP_HAS_AS_ALIGN_BRANCH)
    target_compile_options(${target} PRIVATE ${flag})
  endif()
endfunction()
