#include <string_view>

#include "data/feldzugriff.h"
#include "quor/data/feld_schluessel_liste.h"
#include "rules/codelisten.h"
#include "rules/primitive.h"
#include "rules/regelgruppen.h"

// The first stretch: the first fields of the declaration.
namespace pluvik {

namespace {

using quor::data::MeldungsArt;

// 190031 to 190033: the three presences are asked once, before the first of the three rules.
void pruefeGruppe4000902(RegelKontext& k, Regeln zeilen) {
    const bool mit902 = feldVorhanden(k, "4000902");
    const bool mit903 = feldVorhanden(k, "4000903");
    const bool mit904 = feldVorhanden(k, "4000904");
    if (regelMit(zeilen, 190031).giltIn(k.jahr) && mit902 && !mit903 && !mit904) {
        k.setzeFehler();
        meldeFehler(k, "4000902", 190031);
    }
    if (regelMit(zeilen, 190032).giltIn(k.jahr)) Ausschluss{"4000903", "4000904"}.pruefe(k, 190032);
    if (regelMit(zeilen, 190033).giltIn(k.jahr) && (mit903 || mit904) && !mit902) {
        k.setzeFehler();
        meldeVorhandene(k, {"4000903", "4000904"}, 190033);
    }
}

// 40092 and 40093, asked of the case itself, each presence once.
void pruefePaar4000905(RegelKontext& k, Regeln zeilen) {
    const bool mit905 = hatFeldAmFall(k, "4000905");
    const bool mit906 = hatFeldAmFall(k, "4000906");
    if (regelMit(zeilen, 40092).giltIn(k.jahr) && mit905 && !mit906) {
        k.setzeFehler();
        meldeFeldlistenFehlerAmFall(k, "4000905", 40092);
    }
    // Names the field that is missing.
    if (regelMit(zeilen, 40093).giltIn(k.jahr) && mit906 && !mit905) {
        k.setzeFehler();
        meldeFeldFehlerAmFall(k, "4000905", 40093);
    }
}

// 40095: some but not all of the four, counted by the host; reported at all four.
void pruefeGruppe4001107(RegelKontext& k, Regeln) {
    const quor::data::FeldSchluesselListe gruppe("4001107;4000703;4001108;4001109");
    if (!teilweiseVorhanden(k.fall, gruppe, 1, 1)) return;
    k.setzeFehler();
    for (std::string_view feld : {"4001107", "4000703", "4001108", "4001109"}) meldeFeldFehlerAmFall(k, feld, 40095);
}

// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Regel grunddaten[] = {
    {190030, jahre(2004, 2008), NurBeiAngabeB{"4001616", 200}},
    {190030, jahre(2004, 2008), NurBeiAngabeB{"4001617", 200}},
    {190031, jahre(2005, 2007), Verfahren{pruefeGruppe4000902, meldet({"4000902"}).liestAuch({"4000903", "4000904"})}},
    {190032, ab(2005),          Verfahren{pruefeGruppe4000902, meldet({"4000903", "4000904"})}},
    {190033, jahre(2005, 2007), Verfahren{pruefeGruppe4000902,
                                          meldet({wennVorhanden("4000903"), wennVorhanden("4000904")})
                                              .liestAuch({"4000902"})}},
    {40000,  alleJahre,         Pflichtangabe{{"4001703", "4004202"}}},
    {40090,  alleJahre,         Pflichtangabe{{"4000101"}}},
    {40100,  alleJahre,         Pflichtangabe{{"4000201"}}},
    {40108,  alleJahre,         FuenfZiffern{"4000302"}},
    {40109,  alleJahre,         FuenfZiffern{"4000401"}},
    {40110,  alleJahre,         Pflichtangabe{{"4000401"}}},
    {40120,  alleJahre,         Pflichtangabe{{"4000402"}}},
    {40070,  alleJahre,         ZweistelligerCode{zulaessigeCodes}},
    {40080,  alleJahre,         Pflichtangabe{{"4000501"}}},
    {40081,  alleJahre,         AlleOderKeines{{"4000601", "4000602"}}},
    {40092,  ab(2009),          Verfahren{pruefePaar4000905, meldet({"4000905"}).liestAuch({"4000906"})}},
    {40093,  ab(2009),          Verfahren{pruefePaar4000905,
                                          meldet({"4000905"}).liestAuch({"4000906"}).alsFeldFehler()}},
    {40086,  jahre(2001, 2008), Ausschluss{"4000701", "4000702"}},
    {40094,  ab(2009),          AusschlussAmFall{"4001106", "4001107"}},
    {40095,  ab(2009),          Verfahren{pruefeGruppe4001107,
                                          meldet({"4001107", "4000703", "4001108", "4001109"}).alsFeldFehler()}},
};
// clang-format on

}  // namespace

Regeln grunddatenRegeln() { return grunddaten; }

void pruefeGrunddaten(RegelKontext& k) {
    // Set in every run before the rules of 4000902; the rows before it neither read nor clear it.
    k.zeilenGruppeOk = true;
    static const Regelplan plan(grunddaten);
    plan.pruefe(k);
}

}  // namespace pluvik
