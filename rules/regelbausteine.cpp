/*
 * Checks the recurring rule shapes on field presence and simple values. Each pruefe returns early
 * when the case satisfies the rule; otherwise it first marks the run through the context and then
 * reports the error number it was given. The beschreibe methods must name the same fields as their
 * pruefe, because the registry learns of them only there.
 */
#include "rules/regelbausteine.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/feldzugriff.h"
#include "quor/common/text.h"
#include "rules/primitive.h"

namespace pluvik {

using quor::data::MeldungsArt;

void Ausschluss::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(erstes) || !feldVorhanden(zweites)) return;
    k.setzeFehler();
    meldeFehler(erstes, fehler);
    meldeFehler(zweites, fehler);
}

void Ausschluss::beschreibe(Beschreibung& b) const { b.meldet = {erstes, zweites}; }

void AusschlussAmFall::pruefe(RegelKontext& k, int fehler) const {
    // Presence is asked of the case here, not through feldVorhanden, and the reports below take
    // the matching route.
    if (!hatFeldAmFall(erstes) || !hatFeldAmFall(zweites)) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall(erstes, fehler);
    meldeFeldlistenFehlerAmFall(zweites, fehler);
}

void AusschlussAmFall::beschreibe(Beschreibung& b) const { b.meldet = {erstes, zweites}; }

void AlleOderKeines::pruefe(RegelKontext& k, int fehler) const {
    std::size_t vorhanden = 0;
    for (std::string_view feld : felder)
        if (feldVorhanden(feld)) ++vorhanden;
    // With four fields, counts of 0 and 4 pass while 1, 2 and 3 fire. An empty list passes too.
    if (vorhanden == 0 || vorhanden == felder.size()) return;
    k.setzeFehler();
    for (std::string_view feld : felder) meldeWennVorhanden(feld, "01", "00001", fehler);
}

void AlleOderKeines::beschreibe(Beschreibung& b) const {
    for (std::string_view feld : felder) b.meldet.dazu(wennVorhanden(feld));
}

void Voraussetzung::pruefe(RegelKontext& k, int fehler) const {
    // The needed field is asked only when the dependent one is given.
    if (!feldVorhanden(feld) || feldVorhanden(benoetigt)) return;
    k.setzeFehler();
    meldeFehler(feld, fehler);
}

void Voraussetzung::beschreibe(Beschreibung& b) const {
    b.meldet = {feld};
    b.liest = {benoetigt};
}

void Pflichtangabe::pruefe(RegelKontext& k, int fehler) const {
    // The first field found settles the rule. An empty list would always fire.
    for (std::string_view feld : felder)
        if (feldVorhanden(feld)) return;
    k.setzeFehler();
    meldeGesamtFehler(fehler);
}

void Pflichtangabe::beschreibe(Beschreibung& b) const {
    // The report belongs to no single field, so the fields asked are listed as read only.
    b.meldet = {anGesamterErklaerung};
    for (std::string_view feld : felder) b.liest.dazu(feld);
}

void FuenfZiffern::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(feld)) return;
    const std::string text = feldWert(feld);
    // The length test is needed beside all_of, which is true for an empty text. "01234" passes,
    // \"1234\" and \"12a45\" fire.
    if (text.size() == 5 && std::all_of(text.begin(), text.end(), istZiffer)) return;
    k.setzeFehler();
    meldeFehler(feld, fehler);
}

void FuenfZiffern::beschreibe(Beschreibung& b) const { b.meldet = {feld}; }

void NurBeiAngabeB::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(feld)) return;
    if (quor::common::string2Int(angabeBAmFall()) == angabeB) return;
    k.setzeFehler();
    meldeFehler(feld, fehler);
}

void NurBeiAngabeB::beschreibe(Beschreibung& b) const {
    b.meldet = {feld};
    b.liest = {"fall.angabeB"};
}

void Prozentsatz::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(feld)) return;
    const std::int64_t wert = feldWertGanzzahl(feld);
    // Both bounds are allowed: 0 and 100 pass, -1 and 101 fire.
    if (wert >= 0 && wert <= 100) return;
    k.setzeFehler();
    meldeFehler(feld, fehler);
}

void Prozentsatz::beschreibe(Beschreibung& b) const { b.meldet = {feld}; }

// Does not mark the run, so a rule using it has to call setzeFehler itself beforehand.
void meldeVorhandene(std::initializer_list<std::string_view> felder, int fehler) {
    for (std::string_view feld : felder) meldeWennVorhanden(feld, "01", "00001", fehler);
}

}  // namespace pluvik
