#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "rules/beschreibung.h"
#include "rules/kurze_liste.h"
#include "rules/primitive.h"
#include "rules/regel_kontext.h"

// The shapes of rules on amounts: row totals, minimum amounts, the weighted total of the row group
// and the amount table. A field named bare is the one at Zeile 01, Instanz 00001.
namespace pluvik {

inline constexpr int letzteZeile = 99;

// The amount fields of the declaration, in ascending order, with their rows.
inline constexpr std::array<Tabellenfeld, 12> betragsTabelle{{{"4003501", 1},
                                                              {"4003601", 1},
                                                              {"4003701", letzteZeile},
                                                              {"4003702", 1},
                                                              {"4003801", 1},
                                                              {"4004011", 1},
                                                              {"4004111", 1},
                                                              {"4004211", 1},
                                                              {"4004302", letzteZeile},
                                                              {"4004311", 1},
                                                              {"4004312", 1},
                                                              {"4004411", 1}}};
static_assert(std::is_sorted(betragsTabelle.begin(), betragsTabelle.end(),
                             [](const Tabellenfeld& a, const Tabellenfeld& b) { return a.feld < b.feld; }));

// A given total field that differs from the sum of its row field over the rows 01..99: reported at
// the total field.
struct Zeilensumme {
    std::string_view summenfeld;
    std::string_view zeilenfeld;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// A row field given in some row of 01..99 without another field: reported at every present row.
struct ZeilenVoraussetzung {
    std::string_view feld;
    std::string_view benoetigt;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// An amount below its minimum; for a row field each of its rows fires on its own. With auchNoetig,
// a row counts only when that field is given too.
struct Mindestbetrag {
    std::string_view feld;
    int zeilen;
    std::string_view auchNoetig;
    std::int64_t minimum;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};
inline constexpr std::int64_t minimumBis2001 = 50000;
inline constexpr std::int64_t minimumAb2002 = 25565;

// A given 4002807 that does not match the weighted total of the row group; not checked once a rule
// of the row group has fired, since the rows themselves are not to be trusted then.
struct GewichteteSumme {
    enum class Vergleich {
        ungefaehrGleich,  // within 0.001
        bisFuenf,         // at most 5.0 off
    };
    Vergleich vergleich;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// Fields of the amount table given while all, or one, of the period fields are missing. Reported
// at every present field of the table, for the row fields at every present row.
struct BetraegeOhneZeitraum {
    enum class Fehlen { alle, eines };
    KurzeListe<std::string_view, 3> zeitraumfelder;
    Fehlen fehlen;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

// A given field while no field of the amount table is given anywhere: reported at the field.
struct OhneBetraege {
    std::string_view feld;
    void pruefe(RegelKontext& k, int fehler) const;
    void beschreibe(Beschreibung& b) const;
};

}  // namespace pluvik
