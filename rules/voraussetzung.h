#pragma once

#include <string_view>

#include "rules/regel_kontext.h"

namespace pluvik {

// A field (at Zeile 01, Instanz 00001) that may only be given together with another one.
struct Voraussetzung {
    int fehler;
    std::string_view feld;
    std::string_view benoetigt;
};

// Reported at the field that needs the other.
void pruefeVoraussetzung(RegelKontext& k, const Voraussetzung& regel);

}  // namespace pluvik
