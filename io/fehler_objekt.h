#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "io/abhilfe.h"
#include "io/eingabe_fehler.h"

// The one error object every door answers with, the same members whichever way a document came:
//   {"fehler": TEXT, "art", "datei", "zeile", "spalte", "mitglied", "grund", "abhilfe"}
// fehler the whole line as the command prints it (with the remedy in the door's terms), art the
// kind, datei the input's file or name, zeile and spalte where reading stopped (from 1), mitglied
// the member path, grund what is wrong without source, position and remedy, abhilfe the remedy;
// null where unknown or none. A line of JSON Lines leads with "quelle": "DATEI:ZEILE", a whole
// file of the command with "datei".
namespace pluvik::io {

struct FehlerObjekt {
    std::string fehler;
    std::string art;
    std::string datei;
    std::size_t zeile = 0;
    std::size_t spalte = 0;
    std::string mitglied;
    std::string grund;
    std::string abhilfe;
};

FehlerObjekt fehlerObjekt(const EingabeFehler& fehler, Tuer tuer);

// An error that is not about an input (a request or call used wrongly): fehler and grund are text.
FehlerObjekt fehlerObjekt(std::string_view art, std::string_view text);

// One line of JSON, without a newline. With quellSchluessel ("quelle", or "datei" for a whole file
// of the command) that member comes first; "datei" is then not repeated.
std::string alsJson(const FehlerObjekt& objekt, std::string_view quellSchluessel = {}, std::string_view quelle = {});

}  // namespace pluvik::io
