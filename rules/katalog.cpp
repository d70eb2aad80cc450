/*
 * Joins the tables of the stretches into one list and finds rows by error number, walking that
 * list from the front.
 */
#include "rules/katalog.h"

#include <array>

#include "rules/regelgruppen.h"

namespace pluvik {

std::span<const Strecke> katalog() {
    // Static, because the returned span only points into this array.
    static const std::array<Strecke, 7> strecken{{
        {"vorsatz", vorsatzRegeln(), nullptr},
        {"grunddaten", grunddatenRegeln(), pruefeGrunddaten},
        {"feldpaare", feldpaarRegeln(), pruefeFeldpaare},
        {"zeilengruppe", zeilengruppenRegeln(), pruefeZeilengruppe},
        {"betraege", betragsRegeln(), pruefeBetraege},
        {"codefeld", codefeldRegeln(), pruefeCodefeld},
        {"abhaengige-felder", abhaengigeRegeln(), pruefeAbhaengigeFelder},
    }};
    return strecken;
}

Regeln findeRegeln(int fehler) {
    for (const Strecke& strecke : katalog()) {
        const Regeln regeln = strecke.regeln;
        for (std::size_t i = 0; i < regeln.size(); ++i) {
            if (regeln[i].fehler != fehler) continue;
            // Counts the neighbours with the same number: 40091 stands in three consecutive rows
            // of feldpaare, so its span covers three.
            std::size_t anzahl = 1;
            while (i + anzahl < regeln.size() && regeln[i + anzahl].fehler == fehler) ++anzahl;
            return regeln.subspan(i, anzahl);
        }
    }
    return {};
}

}  // namespace pluvik
