#include <array>
#include <cstdint>
#include <string_view>

#include "rules/primitive.h"
#include "rules/regelgruppen.h"

namespace pluvik {

namespace {

constexpr std::string_view instanz = "00001";
constexpr std::string_view betrag = "4002801";
// At most one of them per row; 4002801 is given exactly when one of them is.
constexpr std::array<std::string_view, 5> alternativen{"4002802", "4002803", "4002804", "4002805", "4002806"};

struct Gruppenzeile {
    std::string_view zeile;
    int zeilenFehler;        // 4002801 without alternative, or an alternative without 4002801
    int hunderterFehler;     // 4002801 not a whole multiple of 100
    int alternativenFehler;  // more than one alternative
};
constexpr Gruppenzeile gruppenzeilen[] = {
    {"01", 40001, 40006, 40011}, {"02", 40002, 40007, 40012}, {"03", 40003, 40008, 40013},
    {"04", 40004, 40009, 40014}, {"05", 40005, 40010, 40015},
};

// Every firing rule of the group marks the group as not to be trusted by later rules.
void setzeZeilenFehler(RegelKontext& k) {
    k.setzeFehler();
    k.zeilenGruppeOk = false;
}

int zaehleAlternativen(const RegelKontext& k, std::string_view zeile) {
    int anzahl = 0;
    for (std::string_view feld : alternativen)
        if (k.vorhanden(feld, zeile, instanz)) ++anzahl;
    return anzahl;
}

void pruefeBetragMitAlternative(RegelKontext& k, const Gruppenzeile& z) {
    const bool mitBetrag = k.vorhanden(betrag, z.zeile, instanz);
    const bool mitAlternative = zaehleAlternativen(k, z.zeile) > 0;
    if (mitBetrag == mitAlternative) return;
    setzeZeilenFehler(k);
    meldeWennVorhanden(k, betrag, z.zeile, instanz, z.zeilenFehler);
    for (std::string_view feld : alternativen) meldeWennVorhanden(k, feld, z.zeile, instanz, z.zeilenFehler);
}

void pruefeVolleHunderter(RegelKontext& k, const Gruppenzeile& z) {
    if (!k.vorhanden(betrag, z.zeile, instanz)) return;
    const std::int64_t wert = k.zahl(betrag, z.zeile, instanz);
    if (wert % 100 == 0) return;
    setzeZeilenFehler(k);
    k.melde(betrag, z.hunderterFehler, z.zeile, instanz);
}

void pruefeEineAlternative(RegelKontext& k, const Gruppenzeile& z) {
    if (zaehleAlternativen(k, z.zeile) <= 1) return;
    setzeZeilenFehler(k);
    for (std::string_view feld : alternativen) meldeWennVorhanden(k, feld, z.zeile, instanz, z.alternativenFehler);
}

}  // namespace

void pruefeZeilengruppe(RegelKontext& k) {
    for (const Gruppenzeile& z : gruppenzeilen) pruefeBetragMitAlternative(k, z);
    if (k.jahrZwischen(1999, 2001))
        for (const Gruppenzeile& z : gruppenzeilen) pruefeVolleHunderter(k, z);
    for (const Gruppenzeile& z : gruppenzeilen) pruefeEineAlternative(k, z);
}

}  // namespace pluvik
