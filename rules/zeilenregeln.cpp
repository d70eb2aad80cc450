/*
 * Checks one row of the amount group for three kinds of mistake and reports each at the fields
 * involved. All three rules test presence through feldVorhandenAn, and on a finding they go
 * through setzeZeilenFehler before they report. Every pruefe has a beschreibe that names the same
 * fields, so the two must be changed together.
 */
#include "rules/zeilenregeln.h"

#include <cstdint>
#include <string_view>

#include "data/feldzugriff.h"
#include "data/zeilen.h"
#include "rules/primitive.h"
#include "rules/zeilengruppe_felder.h"

namespace pluvik {

namespace {

constexpr std::string_view instanz = "00001";

void setzeZeilenFehler(RegelKontext& k) {
    k.setzeFehler();
    k.zeilenGruppeOk = false;
}

int zaehleAlternativen(const RegelKontext& k, int zeile) {
    int anzahl = 0;
    for (const Alternative& a : alternativen)
        if (feldVorhandenAn(k, a.feld, zeile)) ++anzahl;
    return anzahl;
}

}  // namespace

void BetragMitAlternative::pruefe(RegelKontext& k, int fehler) const {
    const bool mitBetrag = feldVorhandenAn(k, zeilenBetrag, zeile);
    const bool mitAlternative = zaehleAlternativen(k, zeile) > 0;
    // Equal means an empty row or an amount with at least one alternative; 4002801 with both
    // 4002802 and 4002803 passes here and is left to EineAlternative.
    if (mitBetrag == mitAlternative) return;
    setzeZeilenFehler(k);
    meldeWennVorhanden(k, zeilenBetrag, zeilenText(zeile), instanz, fehler);
    for (const Alternative& a : alternativen) meldeWennVorhanden(k, a.feld, zeilenText(zeile), instanz, fehler);
}

void BetragMitAlternative::beschreibe(Beschreibung& b) const {
    b.meldet.dazu(wennVorhanden(inZeile(zeilenBetrag, zeile)));
    for (const Alternative& a : alternativen) b.meldet.dazu(wennVorhanden(inZeile(a.feld, zeile)));
}

void VolleHunderter::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhandenAn(k, zeilenBetrag, zeile)) return;
    const std::int64_t wert = feldWertGanzzahlAn(k, zeilenBetrag, zeile);
    // 250 leaves 50 and is reported; 300, 0 and -200 leave 0 and pass.
    if (wert % 100 == 0) return;
    setzeZeilenFehler(k);
    meldeFehler(k, zeilenBetrag, zeilenText(zeile), instanz, fehler);
}

void VolleHunderter::beschreibe(Beschreibung& b) const { b.meldet = {inZeile(zeilenBetrag, zeile)}; }

void EineAlternative::pruefe(RegelKontext& k, int fehler) const {
    if (zaehleAlternativen(k, zeile) <= 1) return;
    setzeZeilenFehler(k);
    for (const Alternative& a : alternativen) meldeWennVorhanden(k, a.feld, zeilenText(zeile), instanz, fehler);
}

void EineAlternative::beschreibe(Beschreibung& b) const {
    for (const Alternative& a : alternativen) b.meldet.dazu(wennVorhanden(inZeile(a.feld, zeile)));
}

}  // namespace pluvik
