#include <string>
#include <string_view>

#include "rules/codelisten.h"
#include "rules/coderegeln.h"
#include "rules/primitive.h"
#include "rules/regelbausteine.h"
#include "rules/regelgruppen.h"
#include "rules/voraussetzung.h"

namespace pluvik {

namespace {

constexpr std::string_view codefeld = "4000501";

// The code text as the case holds it, copied at once.
std::string codeTextAmFall() {
    return feldTextAmFall(codefeld);
}

void pruefeCode4001302(RegelKontext& k) { pruefeCodeRegel(k, {40379, "4001302", inListe<codeListe1>}); }

// Both reports name fields that are absent. The case is asked field by field, stopping early.
void pruefeAngabe4001005Fehlt(RegelKontext& k) {
    if (hatFeldAmFall("4001005") || hatFeldAmFall("4001006") || !hatFeldAmFall(codefeld)) return;
    if (!textCodeInMengeC(codeTextAmFall())) return;
    k.setzeFehler();
    meldeFeldFehlerAmFall("4001005", 40389);
    meldeFeldFehlerAmFall("4001006", 40389);
}

void pruefeCode4001621(RegelKontext& k) { pruefeCodeRegel(k, {40380, "4001621", inListe<codeListe2>}); }

constexpr CodeRegel codeRegelnAb2004[] = {
    {40381, "4001701", inListe<codeListe3>}, {40382, "4001702", inListe<codeListe4>},
    {40383, "4000603", inListe<codeListe5>}, {40384, "4000604", inListe<codeListe5>},
    {40385, "4000605", inListe<codeListe5>}, {40386, "4000606", inListe<codeListe5>},
};

// Fields allowed only for the codes 20 to 29, 92 and 99; asked of the case itself.
struct TextCodeRegel {
    int fehler;
    std::string_view feld;
};
constexpr TextCodeRegel textCodeRegelnAb2009[] = {{40391, "4001005"}, {40392, "4001006"}};

void pruefeTextCode(RegelKontext& k, const TextCodeRegel& regel) {
    if (!hatFeldAmFall(regel.feld) || !hatFeldAmFall(codefeld)) return;
    if (!textCodeNichtInMengeB(codeTextAmFall())) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall(regel.feld, regel.fehler);
}

// For the codes 20 to 29 and 92 one field of each pair must be given; both reports name absent fields.
struct PflichtpaarRegel {
    int fehler;
    std::string_view erstes;
    std::string_view zweites;
};
constexpr PflichtpaarRegel pflichtpaareAb2004[] = {{40387, "4000603", "4000604"}, {40388, "4000605", "4000606"}};

void pruefePflichtpaar(RegelKontext& k, const PflichtpaarRegel& regel) {
    if (hatFeldAmFall(regel.erstes) || hatFeldAmFall(regel.zweites) || !hatFeldAmFall(codefeld))
        return;
    if (!textCodeInMengeC(codeTextAmFall())) return;
    k.setzeFehler();
    meldeFeldFehlerAmFall(regel.erstes, regel.fehler);
    meldeFeldFehlerAmFall(regel.zweites, regel.fehler);
}

void pruefeJahreAusser2003(RegelKontext& k) {
    if (k.jahr >= 2004)
        for (const CodeRegel& regel : codeRegelnAb2004) pruefeCodeRegel(k, regel);
    if (k.jahr >= 2009)
        for (const TextCodeRegel& regel : textCodeRegelnAb2009) pruefeTextCode(k, regel);
    if (k.jahr >= 2004)
        for (const PflichtpaarRegel& regel : pflichtpaareAb2004) pruefePflichtpaar(k, regel);
}

// Reported at each of the three fields that is present; they are not allowed for the codes of list 8.
void pruefeCode4004410(RegelKontext& k) {
    if (!feldVorhanden("4004410") && !feldVorhanden("4004412") && !feldVorhanden("4004411")) return;
    if (!feldVorhanden(codefeld) || !inListe<codeListe8>(feldWertGanzzahl(codefeld))) return;
    k.setzeFehler();
    meldeVorhandene({"4004410", "4004412", "4004411"}, 40331);
}

void pruefeGemeinsamenTeil(RegelKontext& k) {
    pruefeCodeRegel(k, {40300, "4002101", inListe<codeListe6>, CodeAnlass::ausserhalb, CodeMeldung::amFeldUndCodefeld});
    if (k.jahr >= 2001)
        pruefeCodeRegel(k, {40330, "4005001", inListe<codeListe7>, CodeAnlass::ausserhalb,
                            CodeMeldung::amFeldUndCodefeld});
    if (k.jahrZwischen(2001, 2008)) {
        pruefeCode4004410(k);  // 40331
        pruefeCodeRegel(k, {40332, "4004901", inListe<codeListe8>, CodeAnlass::ausserhalb,
                            CodeMeldung::amFeldWennVorhanden});
    }
    if (k.jahr >= 2001) pruefeVoraussetzung(k, {40333, "4004301", "4001401"});
}

}  // namespace

void pruefeCodefeld(RegelKontext& k) {
    if (k.jahr >= 2004) pruefeCode4001302(k);
    if (k.jahr >= 2009) pruefeAngabe4001005Fehlt(k);
    if (k.jahr == 2003)
        pruefeCode4001621(k);
    else
        pruefeJahreAusser2003(k);
    pruefeGemeinsamenTeil(k);
}

}  // namespace pluvik
