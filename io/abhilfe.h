#pragma once

#include <string_view>

namespace pluvik::io {

// The ways in to a check; each names a remedy in its own terms (an option of the command, a
// query of the service, a member of the C options, a keyword of the Python package).
enum class Tuer { befehl, dienst, c, python };

// What makes an unusable input usable, beyond mending the document itself.
enum class Abhilfe {
    keine,
    ohneRegistrierung,  // check a case type or year the plug-in did not register all the same
    maxEingabe,         // raise a limit
    maxTiefe,
    maxFelder,
    maxWert,
    maxZeile,
    maxStapel,
    alsUtf8,         // save the file as UTF-8
    alsJsonLines,    // a JSON Lines text given as one document
    alsDokument,     // one document, spread over lines, given as JSON Lines
    listeAlsZeilen,  // a JSON array of cases
};

// The remedy as the door's user takes it, "" for keine.
std::string_view abhilfeText(Abhilfe abhilfe, Tuer tuer);

// A door by its name in the C options: "c", "python", "befehl" (the command's options, for a
// program that passes them on, as pluvik.dask does); false for another name.
bool tuerAusName(std::string_view name, Tuer& tuer);

}  // namespace pluvik::io
