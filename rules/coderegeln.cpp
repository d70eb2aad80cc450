#include "rules/coderegeln.h"

#include "rules/primitive.h"

namespace pluvik {

namespace {
constexpr std::string_view codefeld = "4000501";
}  // namespace

void pruefeCodeRegel(RegelKontext& k, const CodeRegel& regel) {
    if (!feldVorhanden(regel.feld)) return;
    if (regel.codefeldNoetig && !feldVorhanden(codefeld)) return;
    const bool drin = regel.inListe(feldWertGanzzahl(codefeld));
    if (drin != (regel.anlass == CodeAnlass::innerhalb)) return;
    k.setzeFehler();
    switch (regel.meldung) {
        case CodeMeldung::amFeld:
            meldeFehler(regel.feld, regel.fehler);
            break;
        case CodeMeldung::amFeldWennVorhanden:
            meldeWennVorhanden(regel.feld, "01", "00001", regel.fehler);
            break;
        case CodeMeldung::amFeldUndCodefeld:
            meldeFehler(regel.feld, regel.fehler);
            meldeFehler(codefeld, regel.fehler);
            break;
    }
}

}  // namespace pluvik
