#pragma once

#include <initializer_list>
#include <string_view>

#include "rules/regel_kontext.h"

// Rule shapes that recur across the catalogue, for fields at Zeile 01, Instanz 00001.
namespace pluvik {

// Two fields that must not both be given: reported at both, first the first.
struct Ausschluss {
    int fehler;
    std::string_view erstes;
    std::string_view zweites;
};
void pruefeAusschluss(RegelKontext& k, const Ausschluss& regel);
// The same, asked of the case itself and reported straight to the collector.
void pruefeAusschlussAmFall(RegelKontext& k, const Ausschluss& regel);

// Fields to be given all together or not at all: when some but not all are present, the error is
// reported at each field that is present at the moment of its report.
void pruefeAlleOderKeines(RegelKontext& k, std::initializer_list<std::string_view> felder, int fehler);

// Reports at each listed field present at the moment of its report.
void meldeVorhandene(std::initializer_list<std::string_view> felder, int fehler);

}  // namespace pluvik
