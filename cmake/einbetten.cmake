# Turns a text file into a C++ source defining the function that returns its content.
# NAMENSRAUM and FUNKTION name that function (default quor::data::eingebettet::feldformate).
if(NOT DEFINED NAMENSRAUM)
  set(NAMENSRAUM quor::data::eingebettet)
endif()
if(NOT DEFINED FUNKTION)
  set(FUNKTION feldformate)
endif()
file(READ ${EINGABE} INHALT HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," INHALT "${INHALT}")
file(WRITE ${AUSGABE}
  "// Generated from ${EINGABE}\n#include <string_view>\nnamespace ${NAMENSRAUM} {\n"
  "static const char daten[] = {${INHALT} 0};\n"
  "std::string_view ${FUNKTION}() { return {daten, sizeof(daten) - 1}; }\n}\n")
