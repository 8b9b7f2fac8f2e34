# Debian packages through CPack, one per install component:
#   libvantrel-cpp1     the runtime component: the shared library and its
#                       SONAME link (Section libs)
#   libvantrel-cpp-dev  the development component: headers, the unversioned
#                       link, the static archive, the CMake package and the
#                       .pc file (Section libdevel)
#
# The -dev package holds both libraries, so it is made from two build trees,
# both configured with CMAKE_INSTALL_PREFIX=/usr (GNUInstallDirs then gives
# the multiarch libdir).  cpack runs in the shared tree, configured with
# VANTREL_CPP_PACKAGE_STATIC_BUILD naming the static tree, which must be
# built first; CPack then installs each component of both trees into one
# staging directory, as `cmake --install` of both into one prefix would.  The
# trees install the same headers and package config, and each its own export
# file.  Without a static tree the -dev package lacks the archive.
#
#   cmake -S . -B static -DCMAKE_INSTALL_PREFIX=/usr -DVANTREL_CPP_SHARED=OFF
#   cmake --build static
#   cmake -S . -B shared -DCMAKE_INSTALL_PREFIX=/usr \
#     -DVANTREL_CPP_PACKAGE_STATIC_BUILD=$PWD/static
#   cmake --build shared && cpack --config shared/CPackConfig.cmake

# A static tree packages nothing itself: without the shared library there is
# no runtime package for the -dev package to depend on.
get_target_property(vantrel_cpp_packaged_type vantrel_cpp TYPE)
if(vantrel_cpp_packaged_type STREQUAL "STATIC_LIBRARY")
  return()
endif()
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(STATUS "Debian packages: not made under the prefix "
    "${CMAKE_INSTALL_PREFIX}; configure with CMAKE_INSTALL_PREFIX=/usr")
  return()
endif()

set(VANTREL_CPP_PACKAGE_STATIC_BUILD "" CACHE PATH
  "A static build tree whose archive goes into the -dev package")
set(VANTREL_CPP_PACKAGE_MAINTAINER
  "libvantrel_cpp developers \
<maintainers@users.noreply.c-seed-0f24549d.example>"
  CACHE STRING "The Maintainer field of the Debian packages")

set(vantrel_cpp_runtime_package libvantrel-cpp${PROJECT_VERSION_MAJOR})
set(vantrel_cpp_development_package libvantrel-cpp-dev)

set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(vantrel_cpp_static_tree "${VANTREL_CPP_PACKAGE_STATIC_BUILD}")
if(vantrel_cpp_static_tree)
  if(NOT EXISTS "${vantrel_cpp_static_tree}/cmake_install.cmake")
    message(FATAL_ERROR "VANTREL_CPP_PACKAGE_STATIC_BUILD: "
      "${vantrel_cpp_static_tree} is not a configured build tree")
  endif()
  # The CMake package finds both libraries only in one libdir.
  load_cache("${vantrel_cpp_static_tree}"
    READ_WITH_PREFIX vantrel_cpp_static_ CMAKE_INSTALL_LIBDIR)
  if(NOT vantrel_cpp_static_CMAKE_INSTALL_LIBDIR STREQUAL CMAKE_INSTALL_LIBDIR)
    message(FATAL_ERROR "VANTREL_CPP_PACKAGE_STATIC_BUILD: "
      "${vantrel_cpp_static_tree} installs into "
      "'${vantrel_cpp_static_CMAKE_INSTALL_LIBDIR}', this tree into "
      "'${CMAKE_INSTALL_LIBDIR}'")
  endif()
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS
    "${vantrel_cpp_static_tree};${PROJECT_NAME};ALL;/")
endif()

# Each package carries the copyright file and the changelog Debian asks for.
# A plain `cmake --install` leaves them out; CPack, which names each
# component, puts them in.
set(vantrel_cpp_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set(vantrel_cpp_changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${vantrel_cpp_changelog})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
# -n leaves out the name and time: the same changelog gives the same file.
execute_process(COMMAND gzip -9nc ${vantrel_cpp_changelog}
  OUTPUT_FILE ${vantrel_cpp_changelog_gz}
  RESULT_VARIABLE vantrel_cpp_gzip_result)
if(NOT vantrel_cpp_gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip packaging/changelog: ${vantrel_cpp_gzip_result}")
endif()
file(STRINGS ${vantrel_cpp_changelog} vantrel_cpp_changelog_top
  LIMIT_COUNT 1)
if(NOT vantrel_cpp_changelog_top MATCHES "\\(${PROJECT_VERSION}\\)")
  message(WARNING "packaging/changelog does not begin with version "
    "${PROJECT_VERSION}: add an entry for it")
endif()
foreach(component runtime development)
  install(FILES
    ${PROJECT_SOURCE_DIR}/packaging/copyright ${vantrel_cpp_changelog_gz}
    DESTINATION
      ${CMAKE_INSTALL_DATAROOTDIR}/doc/${vantrel_cpp_${component}_package}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME libvantrel-cpp)
set(CPACK_PACKAGE_VENDOR "the libvantrel_cpp developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The libraries carry no debug information (Release); stripping removes the
# shared library's symbol table, which its dynamic symbols make redundant.
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
# Each package's first description line is its own summary; CPack would put
# the project's summary in front of both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ${CPACK_PACKAGE_NAME})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTREL_CPP_PACKAGE_MAINTAINER}")
# The -dev package depends on the runtime package of exactly its version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Minor releases only add functions, so a program linked against 1.x runs
# with any later 1.y: the shlibs file asks for at least this version.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(vantrel_cpp_package_about "libvantrel_cpp lets programs that cannot \
call std::string's members (C code,
Python through ctypes, Rust through its foreign function interface) create,
change, search and compare real std::string objects through a one-word
handle, with C functions and a C++ package over them.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${vantrel_cpp_runtime_package})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# The ldconfig trigger updates the loader's cache once per dpkg run.  CPack
# also writes a postinst and postrm that call ldconfig whenever a library is
# under /usr/lib, and has no switch to leave them out: harmless, and lintian
# warns of them.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "std::string through a one-word handle - shared library
${vantrel_cpp_package_about}

This package contains the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${vantrel_cpp_development_package})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "std::string through a one-word handle - development files
${vantrel_cpp_package_about}

This package contains the C and C++ headers, the static library, the CMake
package and the pkg-config file.")

include(CPack)
