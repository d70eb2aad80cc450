#include "rules/coderegeln.h"

#include "data/feldzugriff.h"
#include "rules/primitive.h"

namespace pluvik {

using quor::data::MeldungsArt;

void CodeRegel::pruefe(RegelKontext& k, int fehler) const {
    if (!feldVorhanden(k, feld)) return;
    if (codefeldNoetig && !feldVorhanden(k, codefeld)) return;
    const bool drin = liste.enthaelt(feldWertGanzzahl(k, codefeld));
    if (drin != (anlass == CodeAnlass::innerhalb)) return;
    k.setzeFehler();
    switch (meldung) {
        case CodeMeldung::amFeld: meldeFehler(k, feld, fehler); break;
        case CodeMeldung::amFeldWennVorhanden: meldeWennVorhanden(k, feld, "01", "00001", fehler); break;
        case CodeMeldung::amFeldUndCodefeld:
            meldeFehler(k, feld, fehler);
            meldeFehler(k, codefeld, fehler);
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
    if (!feldVorhanden(k, codefeld)) return;
    if (feldWert(k, codefeld).size() == 2 && liste.enthaelt(feldWertGanzzahl(k, codefeld))) return;
    k.setzeFehler();
    meldeFehler(k, codefeld, fehler);
}

void ZweistelligerCode::beschreibe(Beschreibung& b) const {
    b.meldet = {codefeld};
    b.code = codeIn(liste, CodeAnlass::ausserhalb);
}

void TextCodeAusserhalbB::pruefe(RegelKontext& k, int fehler) const {
    if (!hatFeldAmFall(k, feld) || !hatFeldAmFall(k, codefeld)) return;
    if (!textCodeNichtInMengeB(feldTextAmFall(k, codefeld))) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall(k, feld, fehler);
}

void TextCodeAusserhalbB::beschreibe(Beschreibung& b) const {
    b.meldet = {feld};
    b.liest = {codefeld};
    b.code = codeIn(mengeB, CodeAnlass::ausserhalb);
}

void PflichtpaarBeiMengeC::pruefe(RegelKontext& k, int fehler) const {
    if (hatFeldAmFall(k, erstes) || hatFeldAmFall(k, zweites) || !hatFeldAmFall(k, codefeld)) return;
    if (!textCodeInMengeC(feldTextAmFall(k, codefeld))) return;
    k.setzeFehler();
    meldeFeldFehlerAmFall(k, erstes, fehler);
    meldeFeldFehlerAmFall(k, zweites, fehler);
}

void PflichtpaarBeiMengeC::beschreibe(Beschreibung& b) const {
    b.art = MeldungsArt::feld;
    b.meldet = {erstes, zweites};
    b.liest = {codefeld};
    b.code = codeIn(mengeC, CodeAnlass::innerhalb);
}

}  // namespace pluvik
