/*
 * Tests fields against lists of codes in 4000501. Each pruefe returns early while its rule does
 * not apply or is met, and otherwise sets the error in the context before it reports. The matching
 * beschreibe states the same fields and list as data; neither derives from the other, so a change
 * to one must be carried into the other by hand.
 */
#include "rules/coderegeln.h"

#include "data/feldzugriff.h"
#include "rules/primitive.h"

namespace pluvik {

using quor::data::MeldungsArt;

void CodeRegel::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(feld)) return;
    if (codefeldNoetig && !feldVorhanden(codefeld)) return;
    const bool drin = liste.enthaelt(feldWertGanzzahl(codefeld));
    // Equal truth values mean the rule fires: with ausserhalb, a listed code gives true against
    // false and returns, an unlisted one gives false against false and goes on.
    if (drin != (anlass == CodeAnlass::innerhalb)) return;
    k.setzeFehler();
    switch (meldung) {
        case CodeMeldung::amFeld: meldeFehler(feld, fehler); break;
        case CodeMeldung::amFeldWennVorhanden: meldeWennVorhanden(feld, "01", "00001", fehler); break;
        case CodeMeldung::amFeldUndCodefeld:
            meldeFehler(feld, fehler);
            meldeFehler(codefeld, fehler);
            break;
    }
}

void CodeRegel::beschreibe(Beschreibung& b) const {
    switch (meldung) {
        case CodeMeldung::amFeld: b.meldet = {feld}; break;
        case CodeMeldung::amFeldWennVorhanden: b.meldet = {wennVorhanden(feld)}; break;
        case CodeMeldung::amFeldUndCodefeld: b.meldet = {feld, codefeld}; break;
    }
    b.liest = {codefeld};
    b.code = codeIn(liste, anlass);
}

void ZweistelligerCode::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(codefeld)) return;
    // The length counts on its own: "7" is reported even where 7 is listed.
    if (feldWert(codefeld).size() == 2 && liste.enthaelt(feldWertGanzzahl(codefeld))) return;
    k.setzeFehler();
    meldeFehler(codefeld, fehler);
}

void ZweistelligerCode::beschreibe(Beschreibung& b) const {
    b.meldet = {codefeld};
    b.code = codeIn(liste, CodeAnlass::ausserhalb);
}

void TextCodeAusserhalbB::pruefe(RegelKontext& k, int fehler) const {
    if (!hatFeldAmFall(feld) || !hatFeldAmFall(codefeld)) return;
    // A code text with no leading number also gets past this line and is reported.
    if (!textCodeNichtInMengeB(feldTextAmFall(codefeld))) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall(feld, fehler);
}

void TextCodeAusserhalbB::beschreibe(Beschreibung& b) const {
    b.meldet = {feld};
    b.liest = {codefeld};
    b.code = codeIn(mengeB, CodeAnlass::ausserhalb);
}

void PflichtpaarBeiMengeC::pruefe(RegelKontext& k, int fehler) const {
    // One given field satisfies the rule, so past this line both are absent.
    if (hatFeldAmFall(erstes) || hatFeldAmFall(zweites) || !hatFeldAmFall(codefeld)) return;
    if (!textCodeInMengeC(feldTextAmFall(codefeld))) return;
    k.setzeFehler();
    meldeFeldFehlerAmFall(erstes, fehler);
    meldeFeldFehlerAmFall(zweites, fehler);
}

void PflichtpaarBeiMengeC::beschreibe(Beschreibung& b) const {
    b.art = MeldungsArt::feld;
    b.meldet = {erstes, zweites};
    b.liest = {codefeld};
    b.code = codeIn(mengeC, CodeAnlass::innerhalb);
}

}  // namespace pluvik
