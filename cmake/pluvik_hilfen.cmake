# Helpers the folders' CMakeLists.txt share.

# Turns a text file into a generated C++ source whose function NAMENSRAUM::FUNKTION() returns the
# file's content; the source's path goes to AUSGABE_VAR.
function(pluvik_einbetten AUSGABE_VAR EINGABE NAMENSRAUM FUNKTION)
  get_filename_component(name ${EINGABE} NAME_WE)
  set(ausgabe ${CMAKE_BINARY_DIR}/generated/${name}.cpp)
  add_custom_command(
    OUTPUT ${ausgabe}
    COMMAND ${CMAKE_COMMAND} -DEINGABE=${EINGABE} -DAUSGABE=${ausgabe} -DNAMENSRAUM=${NAMENSRAUM}
            -DFUNKTION=${FUNKTION} -P ${CMAKE_SOURCE_DIR}/cmake/einbetten.cmake
    DEPENDS ${EINGABE} ${CMAKE_SOURCE_DIR}/cmake/einbetten.cmake)
  set(${AUSGABE_VAR} ${ausgabe} PARENT_SCOPE)
endfunction()

include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-mtls-dialect=gnu2 PLUVIK_HAT_TLS_DESKRIPTOREN)

# A part of the plug-in: a static library whose code ends up inside libpluvik.so, hidden there.
function(pluvik_plugin_teil ZIEL)
  add_library(${ZIEL} STATIC ${ARGN})
  target_include_directories(${ZIEL} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ZIEL} PUBLIC quorplugin quorbasis quorutil)
  set_target_properties(${ZIEL} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  # The run's case and collector are thread-local in a library hosts open at run time, where every
  # access would call __tls_get_addr; TLS descriptors make it a load once the slot is placed.
  if(PLUVIK_HAT_TLS_DESKRIPTOREN)
    target_compile_options(${ZIEL} PRIVATE -mtls-dialect=gnu2)
  endif()
endfunction()
