# What `cmake --install` puts under the prefix: the command, the plug-in, the three host libraries
# with their public headers, a CMake package configuration (find_package(pluvik)) and a pkg-config
# file. Included by the top-level CMakeLists.txt after every target is defined.
include(CMakePackageConfigHelpers)

set(PLUVIK_CMAKE_ZIEL ${CMAKE_INSTALL_LIBDIR}/cmake/pluvik)

# Each library finds its neighbours in its own folder. Sonames carry the major version, so that a
# host built against one release keeps the libraries it was built for.
set_target_properties(quorutil quorbasis quorplugin PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(quorutil quorbasis quorplugin pluvik pluvikc PROPERTIES
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

install(TARGETS quorutil quorbasis quorplugin EXPORT pluvikZiele
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The plug-in is loaded at run time, never linked; exported so that hosts can name its location.
install(TARGETS pluvik EXPORT pluvikZiele LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pluvik_bin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${HOST_INCLUDE}/quor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")

install(EXPORT pluvikZiele NAMESPACE pluvik:: FILE pluvikTargets.cmake DESTINATION ${PLUVIK_CMAKE_ZIEL})
set(PLUVIK_PLUGIN_DATEI ${CMAKE_INSTALL_LIBDIR}/libpluvik.so)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/pluvikConfig.cmake.in
  ${CMAKE_BINARY_DIR}/installation/pluvikConfig.cmake
  INSTALL_DESTINATION ${PLUVIK_CMAKE_ZIEL}
  PATH_VARS PLUVIK_PLUGIN_DATEI CMAKE_INSTALL_INCLUDEDIR)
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
