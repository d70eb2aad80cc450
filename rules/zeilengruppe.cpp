#include <array>
#include <cstdint>
#include <string_view>

#include "data/zeilen.h"
#include "rules/primitive.h"
#include "rules/regelgruppen.h"

namespace pluvik {

namespace {

constexpr std::string_view instanz = "00001";
constexpr std::string_view betrag = "4002801";
// At most one of them per row; 4002801 is given exactly when one of them is.
constexpr std::array<std::string_view, 5> alternativen{"4002802", "4002803", "4002804", "4002805", "4002806"};

struct Gruppenzeile {
    int zeile;  // Zeile n is zeilenText(n)
    int zeilenFehler;        // 4002801 without alternative, or an alternative without 4002801
    int hunderterFehler;     // 4002801 not a whole multiple of 100
    int alternativenFehler;  // more than one alternative
};
constexpr Gruppenzeile gruppenzeilen[] = {
    {1, 40001, 40006, 40011}, {2, 40002, 40007, 40012}, {3, 40003, 40008, 40013},
    {4, 40004, 40009, 40014}, {5, 40005, 40010, 40015},
};

// Every firing rule of the group marks the group as not to be trusted by later rules.
void setzeZeilenFehler(RegelKontext& k) {
    k.setzeFehler();
    k.zeilenGruppeOk = false;
}

int zaehleAlternativen(int zeile) {
    int anzahl = 0;
    for (std::string_view feld : alternativen)
        if (feldVorhandenAn(feld, zeile)) ++anzahl;
    return anzahl;
}

void pruefeBetragMitAlternative(RegelKontext& k, const Gruppenzeile& z) {
    const bool mitBetrag = feldVorhandenAn(betrag, z.zeile);
    const bool mitAlternative = zaehleAlternativen(z.zeile) > 0;
    if (mitBetrag == mitAlternative) return;
    setzeZeilenFehler(k);
    const std::string_view zeile = zeilenText(z.zeile);
    meldeWennVorhanden(betrag, zeile, instanz, z.zeilenFehler);
    for (std::string_view feld : alternativen) meldeWennVorhanden(feld, zeile, instanz, z.zeilenFehler);
}

void pruefeVolleHunderter(RegelKontext& k, const Gruppenzeile& z) {
    if (!feldVorhandenAn(betrag, z.zeile)) return;
    const std::int64_t wert = feldWertGanzzahlAn(betrag, z.zeile);
    if (wert % 100 == 0) return;
    setzeZeilenFehler(k);
    meldeFehler(betrag, zeilenText(z.zeile), instanz, z.hunderterFehler);
}

void pruefeEineAlternative(RegelKontext& k, const Gruppenzeile& z) {
    if (zaehleAlternativen(z.zeile) <= 1) return;
    setzeZeilenFehler(k);
    for (std::string_view feld : alternativen)
        meldeWennVorhanden(feld, zeilenText(z.zeile), instanz, z.alternativenFehler);
}

}  // namespace

void pruefeZeilengruppe(RegelKontext& k) {
    for (const Gruppenzeile& z : gruppenzeilen) pruefeBetragMitAlternative(k, z);
    if (k.jahrZwischen(1999, 2001))
        for (const Gruppenzeile& z : gruppenzeilen) pruefeVolleHunderter(k, z);
    for (const Gruppenzeile& z : gruppenzeilen) pruefeEineAlternative(k, z);
}

}  // namespace pluvik
