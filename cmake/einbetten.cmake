# Turns a text file into a C++ source defining the function that returns its content.
file(READ ${EINGABE} INHALT HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," INHALT "${INHALT}")
file(WRITE ${AUSGABE}
  "// Generated from ${EINGABE}\n#include <string_view>\nnamespace quor::data::eingebettet {\n"
  "static const char daten[] = {${INHALT} 0};\n"
  "std::string_view feldformate() { return {daten, sizeof(daten) - 1}; }\n}\n")
