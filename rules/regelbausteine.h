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
void pruefeAusschluss(const RegelKontext& k, const Ausschluss& regel);
// The same, asked of the case itself and reported straight to the collector.
void pruefeAusschlussAmFall(const RegelKontext& k, const Ausschluss& regel);

// Fields to be given all together or not at all: when some but not all are present, the error is
// reported at each field that is present at the moment of its report.
void pruefeAlleOderKeines(const RegelKontext& k, std::initializer_list<std::string_view> felder, int fehler);

// Reports at each listed field present at the moment of its report.
void meldeVorhandene(const RegelKontext& k, std::initializer_list<std::string_view> felder, int fehler);

// Presence asked of the case itself, at Instanz 1, Zeile 1.
bool amFallVorhanden(const RegelKontext& k, std::string_view feld);
// Reports straight to the collector at Instanz 1, Zeile 1, bypassing the field access layer.
void meldeFeldlistenFehler(const RegelKontext& k, std::string_view feld, int fehler);
void meldeFeldFehler(const RegelKontext& k, std::string_view feld, int fehler);

}  // namespace pluvik
