include(CheckCXXCompilerFlag)
include(CheckIPOSupported)

set(VANTREL_CPP_WARNINGS -Wall -Wextra -Wpedantic)

# Sets up the shared library target: C++17, version and SONAME, hidden
# symbols, warnings, and the flags that keep calls inside the library direct.
function(vantrel_cpp_setup_library target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES
    CXX_EXTENSIONS OFF
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    EXPORT_NAME vantrel_cpp)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/shim>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/strings>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_definitions(${target} PRIVATE VANTREL_CPP_BUILDING)
  target_compile_options(${target} PRIVATE ${VANTREL_CPP_WARNINGS})

  # The package's calls into the C functions, and the C functions' calls to
  # each other, need not go through the PLT: nobody may interpose them.
  check_cxx_compiler_flag(-fno-semantic-interposition has_no_interposition)
  if(has_no_interposition)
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
