#include "rules/folgeberechnung.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "data/feldzugriff.h"
#include "quor/common/text.h"
#include "rules/primitive.h"

namespace pluvik {

namespace {

constexpr std::string_view instanz = "00001";
// Instanz 00001 and Zeile 01 as the case takes them; the row loops pass numbers, not texts.
constexpr int instanzNr = 1;
constexpr int ersteZeile = 1;
constexpr std::int64_t groessteSumme = 2147483646;

void setze(std::string_view feld, const std::string& wert) { setzeFeldWert(feld, "01", instanz, wert); }

// Both questions are always asked, also when the first already fails.
bool zielLeerQuelleDa(const FeldListe& ziel, int zielZeile, const FeldListe& quelle,
                      int quellZeile) {
    const bool zielLeer = alleFelderVorhandenGleich(ziel, zielZeile, instanzNr, false);
    const bool quelleDa = irgendeinFeldVorhandenGleich(quelle, quellZeile, instanzNr, true);
    return zielLeer && quelleDa;
}

// Adds wert unless the sum would leave the 64-bit range; then the sum stays and the answer is false.
bool addiere(std::int64_t& summe, std::int64_t wert) {
    std::int64_t neu = 0;
    if (__builtin_add_overflow(summe, wert, &neu)) return false;
    summe = neu;
    return true;
}

std::int64_t quellSummeWennZielLeer(const FeldListe& ziel, int zielZeile, const FeldListe& quelle,
                                    int quellZeile, bool& darstellbar) {
    std::int64_t summe = 0;
    if (!zielLeerQuelleDa(ziel, zielZeile, quelle, quellZeile)) return summe;
    for (const std::string& feld : quelle)
        if (!addiere(summe, feldWertGanzzahlAn(feld, quellZeile, instanzNr))) darstellbar = false;
    return summe;
}

// A column of rows 01..99 summed into its absent total field.
struct Spaltensumme {
    FeldListe ziel;
    FeldListe quelle;
    std::int64_t kleinsteSumme;
};

// The lists of the computations never change, so each is built once, not at every run.
// S1 writes no negative sum; S2 writes every sum up to the same limit.
const Spaltensumme s1{{"4003702"}, {"4003701"}, 0};
const Spaltensumme s2{{"4004312"}, {"4004302"}, std::numeric_limits<std::int64_t>::min()};
const FeldListe merkmalZiel{"4002204"};
const FeldListe merkmalQuelle{"4002203"};
const FeldListe gewichtetZiel{"4002807"};
const FeldListe gewichtetQuelle{"4002801"};

void berechneSpaltensumme(const Spaltensumme& gruppe) {
    const FeldListe& ziel = gruppe.ziel;
    const FeldListe& quelle = gruppe.quelle;
    std::int64_t summe = 0;
    bool gefunden = false;
    // A sum beyond 64 bits is no number the total could hold: nothing is written then.
    bool darstellbar = true;
    for (int zeile = 1; zeile <= 99; ++zeile) {
        if (!zielLeerQuelleDa(ziel, ersteZeile, quelle, zeile)) continue;
        if (!addiere(summe, quellSummeWennZielLeer(ziel, ersteZeile, quelle, zeile, darstellbar)))
            darstellbar = false;
        gefunden = true;
    }
    if (gefunden && darstellbar && summe >= gruppe.kleinsteSumme && summe <= groessteSumme)
        setze(ziel.front(), std::to_string(summe));
}

// M: the marker 4002204 that 4002203 implies.
void setzeMerkmal() {
    if (zielLeerQuelleDa(merkmalZiel, ersteZeile, merkmalQuelle, ersteZeile)) setze("4002204", "1");
}

struct Gewicht {
    const char* merkmal;
    double faktor;
};
constexpr std::array<Gewicht, 5> gewichte{{
    {"4002802", 1.0}, {"4002803", 1.4}, {"4002804", 2.5}, {"4002805", 4.0}, {"4002806", 6.0}}};

// W: 4002801 of rows 01..05, weighted by the markers present in its row.
void berechneGewichteteSumme() {
    const FeldListe& ziel = gewichtetZiel;
    const FeldListe& quelle = gewichtetQuelle;
    if (!alleFelderVorhandenGleich(ziel, ersteZeile, instanzNr, false)) return;
    bool quelleDa = false;
    for (int zeile = 1; zeile <= 5 && !quelleDa; ++zeile)
        quelleDa = irgendeinFeldVorhandenGleich(quelle, zeile, instanzNr, true);
    if (!quelleDa) return;

    double summe = 0.0;
    for (int zeile = 1; zeile <= 5; ++zeile) {
        if (!irgendeinFeldVorhandenGleich(quelle, zeile, instanzNr, true)) continue;
        const auto wert = static_cast<double>(feldWertGanzzahlAn("4002801", zeile, instanzNr));
        for (const Gewicht& g : gewichte)
            if (feldVorhandenAn(g.merkmal, zeile, instanzNr)) summe += wert * g.faktor;
    }
    // The whole-number part: the text before the decimal comma.
    if (summe >= 0) setze("4002807", quor::common::left(quor::common::double2String(summe, 2), ","));
}

}  // namespace

bool ersteFolgeberechnung(const Validierungslauf& lauf) {
    berechneSpaltensumme(s1);
    if (lauf.jahr >= 2002) berechneSpaltensumme(s2);
    return true;
}

bool zweiteFolgeberechnung(const Validierungslauf& lauf) {
    if (lauf.jahr == 2008 || lauf.jahr == 2009) setzeMerkmal();
    if (lauf.jahr >= 1999 && lauf.jahr <= 2009) berechneGewichteteSumme();
    return true;
}

}  // namespace pluvik
