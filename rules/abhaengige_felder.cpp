#include <string_view>

#include "quor/data/feld_schluessel_liste.h"
#include "rules/codelisten.h"
#include "rules/coderegeln.h"
#include "rules/primitive.h"
#include "rules/regelbausteine.h"
#include "rules/regelgruppen.h"
#include "rules/voraussetzung.h"

namespace pluvik {

namespace {

// 4004913 needs 4001401 and excludes 4001501.
void pruefeFeld4004913(RegelKontext& k) {
    if (!feldVorhanden("4004913")) return;
    if (feldVorhanden("4001401") && !feldVorhanden("4001501")) return;
    k.setzeFehler();
    meldeFehler("4004913", 40400);
}

void pruefeAb2003(RegelKontext& k) {
    if (k.jahr == 2003) pruefeCodeRegel(k, {40390, "4004913", inListe<codeListe9>});
    pruefeFeld4004913(k);  // 40400
    pruefeVoraussetzung(k, {40410, "4006003", "4001501"});
    pruefeVoraussetzung(k, {40430, "4006004", "4001501"});
}

// Names the field that is missing.
void pruefeFeld4006005(RegelKontext& k) {
    if (!feldVorhanden("4006005") || feldVorhanden("4001501")) return;
    k.setzeFehler();
    meldeFehler("4001501", 40435);
}

constexpr Voraussetzung voraussetzungen2001[] = {{40334, "4004911", "4001401"}, {40335, "4004912", "4001401"}};

constexpr CodeRegel codeRegelnJedesJahr[] = {
    {40340, "4005101", inListe<codeListe5>},
    // 4000501 is not asked for: without it the code is 0 and the rule fires.
    {40350, "4005201", inListe<codeListe5>, CodeAnlass::ausserhalb, CodeMeldung::amFeld, false},
    {40360, "4005301", inListe<codeListe5>},
    {40370, "4005401", inListe<codeListe5>},
};

constexpr Voraussetzung voraussetzungen2001Bis2004[] = {
    {40371, "4005801", "4001401"}, {40372, "4005901", "4001401"}, {40373, "4006001", "4001401"}};

// The fields 4009501 to 4009801 against the code sets.
void pruefeFelder4009501Bis4009801(RegelKontext& k) {
    if (k.jahr == 2008) pruefeCodeRegel(k, {40451, "4009501", codeInMengeA});
    pruefeCodeRegel(k, {40452, "4009502", codeInMengeA});
    if (k.jahr == 2008) {
        pruefeCodeRegel(k, {40454, "4009601", codeInMengeB});
        pruefeCodeRegel(k, {40455, "4009602", codeInMengeB});
    }
    if (k.jahr >= 2009) pruefeCodeRegel(k, {40457, "4009801", codeInMengeB});
    pruefeCodeRegel(k, {40456, "4009603", codeInMengeB, CodeAnlass::ausserhalb, CodeMeldung::amFeldUndCodefeld});
}

// Asked of the case itself, at any Instanz and Zeile.
void pruefeFeld4009201(RegelKontext& k) {
    if (!hatFeldAmFall("4009201", 0, 0) || hatFeldAmFall("4001501", 0, 0)) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall("4009201", 40461);
}

void pruefePaar4002203(RegelKontext& k) {
    if (!teilweiseVorhanden(*aktuellerSteuerfall, quor::data::FeldSchluesselListe("4002203;4002204"), 1, 1)) return;
    k.setzeFehler();
    meldeFeldFehlerAmFall("4002204", 40172);
}

// The host is handed the list text with its closing comma.
void pruefeSumme4002807(RegelKontext& k) {
    const quor::data::FeldSchluesselListe zeilenFelder("4002801;4002802;4002803;4002804;4002805;4002806,");
    pruefeSummeAngegeben(*aktuellerSteuerfall, *aktuellesPruefErgebnis, 40019, k.fehlerFlag, "4002807", zeilenFelder, 1, 1, 5);
}

}  // namespace

void pruefeAbhaengigeFelder(RegelKontext& k) {
    if (k.jahr >= 2003) pruefeAb2003(k);
    if (k.jahr >= 2004) pruefeFeld4006005(k);  // 40435
    if (k.jahr == 2001)
        for (const Voraussetzung& regel : voraussetzungen2001) pruefeVoraussetzung(k, regel);
    for (const CodeRegel& regel : codeRegelnJedesJahr) pruefeCodeRegel(k, regel);
    if (k.jahr >= 2003)
        pruefeCodeRegel(k, {40375, "4006002", inListe<codeListe8>, CodeAnlass::innerhalb});
    if (k.jahrZwischen(2001, 2004))
        for (const Voraussetzung& regel : voraussetzungen2001Bis2004) pruefeVoraussetzung(k, regel);
    if (k.jahr >= 2008) pruefeFelder4009501Bis4009801(k);
    if (k.jahr >= 2010) {
        pruefeFeld4009201(k);   // 40461
        pruefePaar4002203(k);   // 40172
        pruefeSumme4002807(k);  // 40019
    }
}

}  // namespace pluvik
