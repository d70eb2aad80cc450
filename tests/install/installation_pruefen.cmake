# Installs the build into a temporary prefix, builds the tiny host of this folder against the
# installed package (find_package and pkg-config), and runs it and the installed command.
# Variables: BAUORDNER QUELLE ZIEL GENERATOR COMPILER FLAGS FALL LIBDIR BINDIR INCLUDEDIR.
function(fuehre_aus)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE aus ERROR_VARIABLE fehler)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " befehl)
    message(FATAL_ERROR "${befehl}\nexit ${status}\n${aus}\n${fehler}")
  endif()
  set(aus "${aus}" PARENT_SCOPE)
endfunction()

function(erwarte was ist soll)
  if(NOT ist STREQUAL soll)
    message(FATAL_ERROR "${was}:\n${ist}\nexpected:\n${soll}")
  endif()
endfunction()

set(prefix ${ZIEL}/prefix)
file(REMOVE_RECURSE ${ZIEL})
fuehre_aus(${CMAKE_COMMAND} --install ${BAUORDNER} --prefix ${prefix})

foreach(datei ${BINDIR}/pluvik ${LIBDIR}/libpluvik.so ${LIBDIR}/libquorutil.so ${LIBDIR}/libquorbasis.so
              ${LIBDIR}/libquorplugin.so ${INCLUDEDIR}/quor/data/steuerfall.h ${INCLUDEDIR}/quor/export.h
              ${LIBDIR}/cmake/pluvik/pluvikConfig.cmake ${LIBDIR}/cmake/pluvik/pluvikConfigVersion.cmake
              ${LIBDIR}/cmake/pluvik/pluvikTargets.cmake ${LIBDIR}/pkgconfig/pluvik.pc)
  if(NOT EXISTS ${prefix}/${datei})
    message(FATAL_ERROR "not installed: ${datei}")
  endif()
endforeach()

fuehre_aus(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig
  ${CMAKE_COMMAND} -S ${QUELLE} -B ${ZIEL}/bau -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Debug
  -DCMAKE_CXX_COMPILER=${COMPILER} "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}"
  -DCMAKE_PREFIX_PATH=${prefix})
fuehre_aus(${CMAKE_COMMAND} --build ${ZIEL}/bau)

set(erwartet "service quor_plugin_get_check_service\nVorsatz 1: bestanden\nVorsatz 3: nicht bestanden 10070\n")
foreach(host kleiner_host kleiner_host_pc)
  fuehre_aus(${ZIEL}/bau/${host})
  erwarte("${host}" "${aus}" "${erwartet}")
endforeach()

# The installed command finds the installed plug-in by itself.
fuehre_aus(${prefix}/${BINDIR}/pluvik check ${FALL})
erwarte("installed pluvik" "${aus}" "${FALL}: bestanden\n")
fuehre_aus(${prefix}/${BINDIR}/pluvik info)
string(FIND "${aus}" "Plug-in: ${prefix}/${BINDIR}/../${LIBDIR}/libpluvik.so" stelle)
if(stelle LESS 0)
  message(FATAL_ERROR "installed pluvik info:\n${aus}")
endif()
file(REMOVE_RECURSE ${ZIEL})
