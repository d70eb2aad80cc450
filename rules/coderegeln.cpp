#include "rules/coderegeln.h"

#include "rules/primitive.h"

namespace pluvik {

namespace {
constexpr std::string_view codefeld = "4000501";
}  // namespace

void pruefeCodeRegel(const RegelKontext& k, const CodeRegel& regel) {
    if (!k.vorhanden(regel.feld)) return;
    if (regel.codefeldNoetig && !k.vorhanden(codefeld)) return;
    const bool drin = regel.inListe(k.zahl(codefeld));
    if (drin != (regel.anlass == CodeAnlass::innerhalb)) return;
    k.setzeFehler();
    switch (regel.meldung) {
        case CodeMeldung::amFeld:
            k.melde(regel.feld, regel.fehler);
            break;
        case CodeMeldung::amFeldWennVorhanden:
            meldeWennVorhanden(k, regel.feld, "01", "00001", regel.fehler);
            break;
        case CodeMeldung::amFeldUndCodefeld:
            k.melde(regel.feld, regel.fehler);
            k.melde(codefeld, regel.fehler);
            break;
    }
}

}  // namespace pluvik
