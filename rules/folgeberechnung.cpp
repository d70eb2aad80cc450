#include "rules/folgeberechnung.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "data/feldzugriff.h"
#include "quor/common/text.h"
#include "rules/jahre.h"
#include "rules/primitive.h"
#include "rules/zeilengruppe_felder.h"

namespace pluvik {

namespace {

// Instanz 00001 and Zeile 01 as the case takes them; the row loops pass numbers, not texts.
constexpr int instanzNr = 1;
constexpr int ersteZeile = 1;
constexpr std::int64_t groessteSumme = 2147483646;

// The conditions are asked over lists of one field each, target and source.
using Feld = std::array<std::string_view, 1>;

// Both questions are always asked, also when the first already fails.
bool zielLeerQuelleDa(const Feldzugriff& lauf, const Feld& ziel, int zielZeile, const Feld& quelle, int quellZeile) {
    const bool zielLeer = alleFelderVorhandenGleich(lauf, ziel, zielZeile, instanzNr, false);
    const bool quelleDa = irgendeinFeldVorhandenGleich(lauf, quelle, quellZeile, instanzNr, true);
    return zielLeer && quelleDa;
}

// Adds wert unless the sum would leave the 64-bit range; then the sum stays and the answer is false.
bool addiere(std::int64_t& summe, std::int64_t wert) {
    std::int64_t neu = 0;
    if (__builtin_add_overflow(summe, wert, &neu)) return false;
    summe = neu;
    return true;
}

std::int64_t quellSummeWennZielLeer(const Feldzugriff& lauf, const Feld& ziel, int zielZeile, const Feld& quelle,
                                    int quellZeile, bool& darstellbar) {
    std::int64_t summe = 0;
    if (!zielLeerQuelleDa(lauf, ziel, zielZeile, quelle, quellZeile)) return summe;
    for (std::string_view feld : quelle)
        if (!addiere(summe, feldWertGanzzahlAn(lauf, feld, quellZeile, instanzNr))) darstellbar = false;
    return summe;
}

// A column of rows 01..99 summed into its absent total field.
struct Spaltensumme {
    Feld ziel;
    Feld quelle;
    std::int64_t kleinsteSumme;
};

// S1 writes no negative sum; S2 writes every sum up to the same limit.
constexpr Spaltensumme s1{{summenziele[0].ziel}, {summenziele[0].quelle}, 0};
constexpr Spaltensumme s2{{summenziele[1].ziel}, {summenziele[1].quelle}, std::numeric_limits<std::int64_t>::min()};
constexpr Feld merkmalZiel{"4002204"};
constexpr Feld merkmalQuelle{"4002203"};
constexpr Feld gewichtetZiel{gewichteteSumme};
constexpr Feld gewichtetQuelle{zeilenBetrag};

// The run and the fields by value: the loop asks 400 questions, and they stay at hand from one to
// the next.
void berechneSpaltensumme(const Feldzugriff lauf, const Spaltensumme& gruppe) {
    const Feld ziel = gruppe.ziel;
    const Feld quelle = gruppe.quelle;
    std::int64_t summe = 0;
    bool gefunden = false;
    // A sum beyond 64 bits is no number the total could hold: nothing is written then.
    bool darstellbar = true;
    for (int zeile = 1; zeile <= 99; ++zeile) {
        if (!zielLeerQuelleDa(lauf, ziel, ersteZeile, quelle, zeile)) continue;
        if (!addiere(summe, quellSummeWennZielLeer(lauf, ziel, ersteZeile, quelle, zeile, darstellbar)))
            darstellbar = false;
        gefunden = true;
    }
    if (gefunden && darstellbar && summe >= gruppe.kleinsteSumme && summe <= groessteSumme)
        setzeFeldWert(lauf, ziel.front(), std::to_string(summe));
}

// M: the marker 4002204 that 4002203 implies.
void setzeMerkmal(const Feldzugriff& lauf) {
    if (zielLeerQuelleDa(lauf, merkmalZiel, ersteZeile, merkmalQuelle, ersteZeile)) setzeFeldWert(lauf, "4002204", "1");
}

// W: 4002801 of rows 01..05, weighted by the markers present in its row.
void berechneGewichteteSumme(const Feldzugriff& lauf) {
    const Feld& ziel = gewichtetZiel;
    const Feld& quelle = gewichtetQuelle;
    if (!alleFelderVorhandenGleich(lauf, ziel, ersteZeile, instanzNr, false)) return;
    bool quelleDa = false;
    for (int zeile = 1; zeile <= letzteGruppenzeile && !quelleDa; ++zeile)
        quelleDa = irgendeinFeldVorhandenGleich(lauf, quelle, zeile, instanzNr, true);
    if (!quelleDa) return;

    double summe = 0.0;
    for (int zeile = 1; zeile <= letzteGruppenzeile; ++zeile) {
        if (!irgendeinFeldVorhandenGleich(lauf, quelle, zeile, instanzNr, true)) continue;
        const auto wert = static_cast<double>(feldWertGanzzahlAn(lauf, zeilenBetrag, zeile, instanzNr));
        for (const Alternative& a : alternativen)
            if (feldVorhandenAn(lauf, a.feld, zeile, instanzNr)) summe += wert * a.gewicht;
    }
    // The whole-number part: the text before the decimal comma.
    if (summe >= 0)
        setzeFeldWert(lauf, gewichteteSumme, quor::common::left(quor::common::double2String(summe, 2), ","));
}

void berechneS1(const Feldzugriff& lauf) { berechneSpaltensumme(lauf, s1); }
void berechneS2(const Feldzugriff& lauf) { berechneSpaltensumme(lauf, s2); }

// The groups of each computation in their order, with the years they run in.
struct Berechnung {
    Jahre jahre;
    void (*berechne)(const Feldzugriff& lauf);
};
// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Berechnung ersteBerechnung[] = {
    {alleJahre, berechneS1},
    {ab(2002), berechneS2},
};
// clang-format on
// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Berechnung zweiteBerechnung[] = {
    {jahre(2008, 2009), setzeMerkmal},
    {jahre(1999, 2009), berechneGewichteteSumme},
};
// clang-format on

void berechne(const Validierungslauf& lauf, std::span<const Berechnung> gruppen) {
    for (const Berechnung& gruppe : gruppen)
        if (gruppe.jahre.gilt(lauf.jahr)) gruppe.berechne(lauf);
}

}  // namespace

bool ersteFolgeberechnung(const Validierungslauf& lauf) {
    berechne(lauf, ersteBerechnung);
    return true;
}

bool zweiteFolgeberechnung(const Validierungslauf& lauf) {
    berechne(lauf, zweiteBerechnung);
    return true;
}

}  // namespace pluvik
