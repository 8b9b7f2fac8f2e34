# Installs the library, its two headers (flat, in the include directory), a
# CMake package (config, version file and the exported target
# vantrel_cpp::vantrel_cpp) and a pkg-config file.  A shared and a static
# build may be installed into one prefix: each installs its own export file,
# and the package config picks between them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VANTREL_CPP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/vantrel_cpp
  CACHE STRING "Where the CMake package goes, relative to the prefix")
set(VANTREL_CPP_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  CACHE STRING "Where vantrel_cpp.pc goes, relative to the prefix")

get_target_property(vantrel_cpp_type vantrel_cpp TYPE)
if(vantrel_cpp_type STREQUAL "STATIC_LIBRARY")
  set(vantrel_cpp_variant static)
else()
  set(vantrel_cpp_variant shared)
endif()

target_include_directories(vantrel_cpp INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS vantrel_cpp EXPORT vantrel_cpp-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
    NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES
  ${PROJECT_SOURCE_DIR}/shim/vantrel-cpp.h
  ${PROJECT_SOURCE_DIR}/strings/vantrel-cpp-strings.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

install(EXPORT vantrel_cpp-targets
  NAMESPACE vantrel_cpp::
  FILE vantrel_cpp-${vantrel_cpp_variant}-targets.cmake
  DESTINATION ${VANTREL_CPP_INSTALL_CMAKEDIR} COMPONENT development)
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/vantrel_cppConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vantrel_cppConfig.cmake
  INSTALL_DESTINATION ${VANTREL_CPP_INSTALL_CMAKEDIR})
# Minor releases only add functions, so any 1.y satisfies a request for 1.x
# with x <= y.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/vantrel_cppConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/vantrel_cppConfig.cmake
  ${PROJECT_BINARY_DIR}/vantrel_cppConfigVersion.cmake
  DESTINATION ${VANTREL_CPP_INSTALL_CMAKEDIR} COMPONENT development)

# The .pc file names the prefix the files really go to, which
# `cmake --install --prefix` may change after configuring; so it is written at
# install time.  Directories given as absolute paths are kept as they are.
# Libs.private names the C++ runtime, which a static link needs.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(pc_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
vantrel_cpp_runtime_libraries(vantrel_cpp_runtime)
list(TRANSFORM vantrel_cpp_runtime PREPEND "-l")
list(JOIN vantrel_cpp_runtime " " pc_libs_private)
set(pc_file ${PROJECT_BINARY_DIR}/pkgconfig/vantrel_cpp.pc)
install(CODE "
  set(pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(pc_libdir [[${pc_LIBDIR}]])
  set(pc_includedir [[${pc_INCLUDEDIR}]])
  set(pc_libs_private [[${pc_libs_private}]])
  set(PROJECT_DESCRIPTION [[${PROJECT_DESCRIPTION}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  configure_file([[${CMAKE_CURRENT_LIST_DIR}/vantrel_cpp.pc.in]]
    [[${pc_file}]] @ONLY)
" COMPONENT development)
install(FILES ${pc_file} DESTINATION ${VANTREL_CPP_INSTALL_PKGCONFIGDIR}
  COMPONENT development)
