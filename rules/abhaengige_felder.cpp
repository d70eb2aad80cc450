#include "data/feldzugriff.h"
#include "quor/data/feld_schluessel_liste.h"
#include "rules/codelisten.h"
#include "rules/primitive.h"
#include "rules/regelgruppen.h"

// The last stretch: fields that need or exclude 4001401, 4001501 and 4004301, further fields tied
// to the code in 4000501, and the host's own counting and sum checks.
namespace pluvik {

namespace {

using quor::data::MeldungsArt;

// 40400: 4004913 needs 4001401 and excludes 4001501.
void pruefeFeld4004913(RegelKontext& k, Regeln) {
    if (!feldVorhanden(k, "4004913")) return;
    if (feldVorhanden(k, "4001401") && !feldVorhanden(k, "4001501")) return;
    k.setzeFehler();
    meldeFehler(k, "4004913", 40400);
}

// 40435: names the field that is missing.
void pruefeFeld4006005(RegelKontext& k, Regeln) {
    if (!feldVorhanden(k, "4006005") || feldVorhanden(k, "4001501")) return;
    k.setzeFehler();
    meldeFehler(k, "4001501", 40435);
}

// 40461: asked of the case itself, at any Instanz and Zeile (0 and 0).
void pruefeFeld4009201(RegelKontext& k, Regeln) {
    if (!hatFeldAmFall(k, "4009201", 0, 0) || hatFeldAmFall(k, "4001501", 0, 0)) return;
    k.setzeFehler();
    meldeFeldlistenFehlerAmFall(k, "4009201", 40461);
}

// 40172: one of the two given without the other, counted by the host.
void pruefePaar4002203(RegelKontext& k, Regeln) {
    if (!teilweiseVorhanden(k.fall, quor::data::FeldSchluesselListe("4002203;4002204"), 1, 1)) return;
    k.setzeFehler();
    meldeFeldFehlerAmFall(k, "4002204", 40172);
}

// 40019: the host's sum check; the host is handed the list text with its closing comma.
void pruefeSumme4002807(RegelKontext& k, Regeln) {
    const quor::data::FeldSchluesselListe zeilenFelder("4002801;4002802;4002803;4002804;4002805;4002806,");
    pruefeSummeAngegeben(k.fall, k.ergebnis, 40019, k.fehlerFlag, "4002807", zeilenFelder, 1, 1, 5);
}

constexpr CodeAnlass ausserhalb = CodeAnlass::ausserhalb;
constexpr CodeAnlass innerhalb = CodeAnlass::innerhalb;

// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Regel abhaengigeFelder[] = {
    {40390, nur(2003),         CodeRegel{"4004913", mengeAMit11Bis19Und92}},
    {40400, ab(2003),          Verfahren{pruefeFeld4004913, meldet({"4004913"}).liestAuch({"4001401", "4001501"})}},
    {40410, ab(2003),          Voraussetzung{"4006003", "4001501"}},
    {40430, ab(2003),          Voraussetzung{"4006004", "4001501"}},
    {40435, ab(2004),          Verfahren{pruefeFeld4006005, meldet({"4001501"}).liestAuch({"4006005"})}},
    {40334, nur(2001),         Voraussetzung{"4004911", "4001401"}},
    {40335, nur(2001),         Voraussetzung{"4004912", "4001401"}},
    {40340, alleJahre,         CodeRegel{"4005101", mengeB}},
    // 4000501 is not asked for: without it the code is 0 and the rule fires.
    {40350, alleJahre,         CodeRegel{"4005201", mengeB, ausserhalb, CodeMeldung::amFeld, false}},
    {40360, alleJahre,         CodeRegel{"4005301", mengeB}},
    {40370, alleJahre,         CodeRegel{"4005401", mengeB}},
    {40375, ab(2003),          CodeRegel{"4006002", mengeAOhne99, innerhalb}},
    {40371, jahre(2001, 2004), Voraussetzung{"4005801", "4001401"}},
    {40372, jahre(2001, 2004), Voraussetzung{"4005901", "4001401"}},
    {40373, jahre(2001, 2004), Voraussetzung{"4006001", "4001401"}},
    {40451, nur(2008),         CodeRegel{"4009501", mengeA}},
    {40452, ab(2008),          CodeRegel{"4009502", mengeA}},
    {40454, nur(2008),         CodeRegel{"4009601", mengeB}},
    {40455, nur(2008),         CodeRegel{"4009602", mengeB}},
    {40457, ab(2009),          CodeRegel{"4009801", mengeB}},
    {40456, ab(2008),          CodeRegel{"4009603", mengeB, ausserhalb, CodeMeldung::amFeldUndCodefeld}},
    {40461, ab(2010),          Verfahren{pruefeFeld4009201,
                                         meldet({"4009201"}).liestAuch({inZeilen("4009201", 0, 0),
                                                                        inZeilen("4001501", 0, 0)})}},
    {40172, ab(2010),          Verfahren{pruefePaar4002203,
                                         meldet({"4002204"}).liestAuch({"4002203"}).alsFeldFehler()}},
    {40019, ab(2010),          Verfahren{pruefeSumme4002807,
                                         meldet({"4002807"})
                                             .liestAuch({inZeilen("4002801", 1, 5), inZeilen("4002802", 1, 5),
                                                         inZeilen("4002803", 1, 5), inZeilen("4002804", 1, 5),
                                                         inZeilen("4002805", 1, 5), inZeilen("4002806", 1, 5)})
                                             .alsFeldFehler()}},
};
// clang-format on

}  // namespace

Regeln abhaengigeRegeln() { return abhaengigeFelder; }

void pruefeAbhaengigeFelder(RegelKontext& k) {
    static const Regelplan plan(abhaengigeFelder);
    plan.pruefe(k);
}

}  // namespace pluvik
