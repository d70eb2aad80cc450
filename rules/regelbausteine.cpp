/*
 * Each block tests one condition on the declaration and, when it is broken, raises the run's flag
 * and reports under the row's number; an early return means that there is nothing to report. The
 * matching beschreibe names the places involved without reading a value, so a change to a check
 * has to be repeated there.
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
    if (!feldVorhanden(k, erstes) || !feldVorhanden(k, zweites)) return;
    k.setzeFehler();
    meldeFehler(k, erstes, fehler);
    meldeFehler(k, zweites, fehler);
}

void Ausschluss::beschreibe(Beschreibung& b) const { b.meldet = {erstes, zweites}; }

void AusschlussAmFall::pruefe(RegelKontext& k, int fehler) const {
    // Both presence and report go through the case here, unlike in Ausschluss.
    if (!hatFeldAmFall(k, erstes) || !hatFeldAmFall(k, zweites)) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall(k, erstes, fehler);
    meldeFeldlistenFehlerAmFall(k, zweites, fehler);
}

void AusschlussAmFall::beschreibe(Beschreibung& b) const { b.meldet = {erstes, zweites}; }

void AlleOderKeines::pruefe(RegelKontext& k, int fehler) const {
    std::size_t vorhanden = 0;
    for (std::string_view feld : felder)
        if (feldVorhanden(k, feld)) ++vorhanden;
    // Of two fields, only a count of 1 gets past this line; an empty list ends here as well.
    if (vorhanden == 0 || vorhanden == felder.size()) return;
    k.setzeFehler();
    for (std::string_view feld : felder) meldeWennVorhanden(k, feld, "01", "00001", fehler);
}

void AlleOderKeines::beschreibe(Beschreibung& b) const {
    for (std::string_view feld : felder) b.meldet.dazu(wennVorhanden(feld));
}

void Voraussetzung::pruefe(RegelKontext& k, int fehler) const {
    // Works in one direction: benoetigt may stand without feld.
    if (!feldVorhanden(k, feld) || feldVorhanden(k, benoetigt)) return;
    k.setzeFehler();
    meldeFehler(k, feld, fehler);
}

void Voraussetzung::beschreibe(Beschreibung& b) const {
    b.meldet = {feld};
    b.liest = {benoetigt};
}

void Pflichtangabe::pruefe(RegelKontext& k, int fehler) const {
    // One present field is enough, so 40000 is met by 4001703 or 4004202 alone.
    for (std::string_view feld : felder)
        if (feldVorhanden(k, feld)) return;
    k.setzeFehler();
    meldeGesamtFehler(k, fehler);
}

void Pflichtangabe::beschreibe(Beschreibung& b) const {
    b.meldet = {anGesamterErklaerung};
    for (std::string_view feld : felder) b.liest.dazu(feld);
}

void FuenfZiffern::pruefe(RegelKontext& k, int fehler) const {
    // Absence is no error here; for 4000401 the separate row 40110 demands the field.
    if (!feldVorhanden(k, feld)) return;
    const std::string text = feldWert(k, feld);
    // The length is tested on the text as read: "01234" passes, "1234" does not.
    if (text.size() == 5 && std::all_of(text.begin(), text.end(), istZiffer)) return;
    k.setzeFehler();
    meldeFehler(k, feld, fehler);
}

void FuenfZiffern::beschreibe(Beschreibung& b) const { b.meldet = {feld}; }

void NurBeiAngabeB::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(k, feld)) return;
    // The value compared belongs to the case, not to a field, hence the name "fall.angabeB" in
    // beschreibe.
    if (quor::common::string2Int(angabeBAmFall(k)) == angabeB) return;
    k.setzeFehler();
    meldeFehler(k, feld, fehler);
}

void NurBeiAngabeB::beschreibe(Beschreibung& b) const {
    b.meldet = {feld};
    b.liest = {"fall.angabeB"};
}

void Prozentsatz::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(k, feld)) return;
    const std::int64_t wert = feldWertGanzzahl(k, feld);
    // Both ends are allowed: 0 and 100 pass, -1 and 101 are reported.
    if (wert >= 0 && wert <= 100) return;
    k.setzeFehler();
    meldeFehler(k, feld, fehler);
}

void Prozentsatz::beschreibe(Beschreibung& b) const { b.meldet = {feld}; }

// Leaves the flag alone; the caller raises it first, as pruefeGruppe4000902 does.
void meldeVorhandene(const Feldzugriff& lauf, std::initializer_list<std::string_view> felder, int fehler) {
    for (std::string_view feld : felder) meldeWennVorhanden(lauf, feld, "01", "00001", fehler);
}

}  // namespace pluvik
