# What `cmake --install` puts under the prefix: the command, the plug-in, the three host libraries
# with their public headers, the C interface with its header, the Python package, a CMake package
# configuration (find_package(pluvik)) and a pkg-config file; `cpack -G DEB` packs the same into a
# Debian package. Included by the top-level CMakeLists.txt after every target is defined.
include(CMakePackageConfigHelpers)

set(PLUVIK_CMAKE_ZIEL ${CMAKE_INSTALL_LIBDIR}/cmake/pluvik)

# Each library finds its neighbours in its own folder. Sonames carry the major version, so that a
# host built against one release keeps the libraries it was built for.
set_target_properties(quorutil quorbasis quorplugin PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(quorutil quorbasis quorplugin pluvik pluvikc PROPERTIES
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

install(TARGETS quorutil quorbasis quorplugin pluvikc EXPORT pluvikZiele
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The plug-in is loaded at run time, never linked; exported so that hosts can name its location.
install(TARGETS pluvik EXPORT pluvikZiele LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pluvik_bin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${HOST_INCLUDE}/quor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_SOURCE_DIR}/capi/include/pluvik/pluvik.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pluvik)

install(EXPORT pluvikZiele NAMESPACE pluvik:: FILE pluvikTargets.cmake DESTINATION ${PLUVIK_CMAKE_ZIEL})
set(PLUVIK_PLUGIN_DATEI ${CMAKE_INSTALL_LIBDIR}/libpluvik.so)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/pluvikConfig.cmake.in
  ${CMAKE_BINARY_DIR}/installation/pluvikConfig.cmake
  INSTALL_DESTINATION ${PLUVIK_CMAKE_ZIEL}
  PATH_VARS PLUVIK_PLUGIN_DATEI CMAKE_INSTALL_INCLUDEDIR PLUVIK_INSTALL_PYTHONDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/installation/pluvikConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/installation/pluvikConfig.cmake
              ${CMAKE_BINARY_DIR}/installation/pluvikConfigVersion.cmake
        DESTINATION ${PLUVIK_CMAKE_ZIEL})

# Relative to the .pc file, so that the prefix may be chosen at install time.
file(RELATIVE_PATH PLUVIK_PC_ZUM_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PLUVIK_PC_ZUM_PREFIX "${PLUVIK_PC_ZUM_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/pluvik.pc.in ${CMAKE_BINARY_DIR}/installation/pluvik.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/installation/pluvik.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The Debian package: everything above under /usr (the Python package lands in Debian's
# dist-packages, found without PYTHONPATH).
set(CPACK_PACKAGE_NAME pluvik)
set(CPACK_PACKAGE_VENDOR "pluvik")
set(CPACK_PACKAGE_CONTACT "pluvik <pluvik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Validation of German trade-tax declarations (GewSt): command, plug-in, C and Python interfaces")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's own libraries are found inside it, not among other packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-distributed, pkg-config")
include(CPack)
