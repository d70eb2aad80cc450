#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/feldzugriff.h"
#include "quor/common/text.h"
#include "quor/data/steuernummer.h"
#include "rules/primitive.h"
#include "rules/regelgruppen.h"

// The second stretch: pairs and groups of fields, the tax number, two percentages.
namespace pluvik {

namespace {

constexpr std::size_t steuernummerLaenge = 13;
constexpr std::size_t steuernummerPuffer = 152;
// With this getAngabeB value the tax number is checked for its form only, not by the host.
constexpr int angabeBOhneSteuernummerPruefung = 200;

// 40085: the last four characters of 4001103, read as a number, are the year.
void pruefeJahrIn4001103(RegelKontext& k, Regeln) {
    if (!feldVorhanden(k, "4001103") ||
        quor::common::string2Int(quor::common::right(feldWert(k, "4001103"), 4)) == k.jahr)
        return;
    k.setzeFehler();
    meldeFehler(k, "4001103", 40085);
}

// getAngabeB is asked only for a text of 13 characters.
bool steuernummerFalsch(const RegelKontext& k, const std::string& text) {
    if (text.size() != steuernummerLaenge) return true;
    if (quor::common::string2Int(angabeBAmFall(k)) == angabeBOhneSteuernummerPruefung)
        return !(std::all_of(text.begin(), text.end(), istZiffer) && text[4] == '0');
    char nummer[steuernummerLaenge + 1] = {};
    std::memcpy(nummer, text.data(), steuernummerLaenge);
    char meldung[steuernummerPuffer] = {};
    char hinweis[steuernummerPuffer] = {};
    return quor::data::Pruefe_Steuernummer(nummer, meldung, hinweis) != 0;
}

// 40091: one check with three outcomes, each a row; at most one reports.
void pruefeSteuernummer(RegelKontext& k, Regeln) {
    if (!feldVorhanden(k, "4001504") || !steuernummerFalsch(k, feldWert(k, "4001504"))) return;
    k.setzeFehler();
    meldeFehler(k, "4001504", 40091);
}

// 40083: 4001601 must not name the whole year.
void pruefeGanzjahrIn4001601(RegelKontext& k, Regeln) {
    if (!feldVorhanden(k, "4001601") || feldWert(k, "4001601") != "01.01-31.12") return;
    k.setzeFehler();
    meldeFehler(k, "4001601", 40083);
}

// The two rows of 40162: the three presences are asked once, before either.
void pruefeGruppe4001703(RegelKontext& k, Regeln) {
    const bool mit701 = feldVorhanden(k, "4001701");
    const bool mit702 = feldVorhanden(k, "4001702");
    const bool mit703 = feldVorhanden(k, "4001703");
    if ((mit701 || mit702) && !mit703) {
        k.setzeFehler();
        meldeVorhandene(k, {"4001701", "4001702"}, 40162);
    }
    if (mit703 && !mit701 && !mit702) {
        k.setzeFehler();
        meldeFehler(k, "4001703", 40162);
    }
}

// 40163 and 40164, each presence asked once.
void pruefePaar4001801(RegelKontext& k, Regeln zeilen) {
    const bool mit801 = feldVorhanden(k, "4001801");
    const bool mit802 = feldVorhanden(k, "4001802");
    if (regelMit(zeilen, 40163).giltIn(k.jahr) && mit801 && mit802 &&
        feldWertGanzzahl(k, "4001802") > feldWertGanzzahl(k, "4001801")) {
        k.setzeFehler();
        meldeFehler(k, "4001802", 40163);
    }
    if (regelMit(zeilen, 40164).giltIn(k.jahr) && mit802 && !mit801) {
        k.setzeFehler();
        meldeFehler(k, "4001802", 40164);
    }
}

constexpr std::string_view felderMit4002203[] = {"4003802", "4003902", "4004002", "4004102", "4004203", "4004303"};

// 40169: 4002203 is asked first, then the six until one is present.
void pruefeFelderOhne4002203(RegelKontext& k, Regeln) {
    if (feldVorhanden(k, "4002203")) return;
    if (std::none_of(std::begin(felderMit4002203), std::end(felderMit4002203),
                     [&k](std::string_view feld) { return feldVorhanden(k, feld); }))
        return;
    k.setzeFehler();
    for (std::string_view feld : felderMit4002203) meldeWennVorhanden(k, feld, "01", "00001", 40169);
}

// 40167: the two fields are asked first, then 4000606.
void pruefeFelderOhne4000606(RegelKontext& k, Regeln) {
    if ((!feldVorhanden(k, "4005101") && !feldVorhanden(k, "4005201")) || feldVorhanden(k, "4000606")) return;
    k.setzeFehler();
    meldeVorhandene(k, {"4005101", "4005201"}, 40167);
}

// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Regel feldpaare[] = {
    {40087, ab(2001),          Ausschluss{"4001004", "4001102"}},
    {40082, alleJahre,         AlleOderKeines{{"4001102", "4001103", "4001104", "4001105"}}},
    {40085, alleJahre,         Verfahren{pruefeJahrIn4001103, meldet({"4001103"})}},
    {40088, ab(2001),          Ausschluss{"4001201", "4001302"}},
    // Not 13 characters; with getAngabeB 200 not 13 digits with "0" fifth; otherwise refused by the host.
    {40091, jahre(2004, 2008), Verfahren{pruefeSteuernummer, meldet({"4001504"})}},
    {40091, jahre(2004, 2008), Verfahren{pruefeSteuernummer, meldet({"4001504"}).liestAuch({"fall.angabeB"})}},
    {40091, jahre(2004, 2008), Verfahren{pruefeSteuernummer, meldet({"4001504"}).liestAuch({"fall.angabeB"})}},
    {40083, alleJahre,         Verfahren{pruefeGanzjahrIn4001601, meldet({"4001601"})}},
    {40084, jahre(1999, 2007), AlleOderKeines{{"4001601", "4001602"}}},
    {40089, nur(2003),         Ausschluss{"4001501", "4001621"}},
    {40161, alleJahre,         Ausschluss{"4001701", "4001702"}},
    // 4001701 or 4001702 without 4001703; 4001703 without both.
    {40162, alleJahre,         Verfahren{pruefeGruppe4001703,
                                         meldet({wennVorhanden("4001701"), wennVorhanden("4001702")})
                                             .liestAuch({"4001703"})}},
    {40162, alleJahre,         Verfahren{pruefeGruppe4001703, meldet({"4001703"}).liestAuch({"4001701", "4001702"})}},
    {40163, jahre(2001, 2003), Verfahren{pruefePaar4001801, meldet({"4001802"}).liestAuch({"4001801"})}},
    {40164, jahre(2001, 2003), Verfahren{pruefePaar4001801, meldet({"4001802"}).liestAuch({"4001801"})}},
    {40169, ab(2008),          Verfahren{pruefeFelderOhne4002203,
                                         meldet({wennVorhanden("4003802"), wennVorhanden("4003902"),
                                                 wennVorhanden("4004002"), wennVorhanden("4004102"),
                                                 wennVorhanden("4004203"), wennVorhanden("4004303")})
                                             .liestAuch({"4002203"})}},
    {40031, alleJahre,         Prozentsatz{"4005201"}},
    {40032, alleJahre,         Prozentsatz{"4005401"}},
    {40035, ab(2009),          Ausschluss{"4004401", "4009101"}},
    {40130, alleJahre,         Ausschluss{"4001002", "4001001"}},
    {40140, alleJahre,         Ausschluss{"4001004", "4001003"}},
    {40150, alleJahre,         Ausschluss{"4001102", "4001101"}},
    {40160, alleJahre,         Ausschluss{"4001302", "4001301"}},
    {40165, ab(2004),          Ausschluss{"4000603", "4000604"}},
    {40166, ab(2004),          Ausschluss{"4000605", "4000606"}},
    {40171, ab(2009),          AusschlussAmFall{"4001005", "4001006"}},
    {40167, ab(2004),          Verfahren{pruefeFelderOhne4000606,
                                         meldet({wennVorhanden("4005101"), wennVorhanden("4005201")})
                                             .liestAuch({"4000606"})}},
    {40168, ab(2008),          Ausschluss{"4002202", "4002203"}},
};
// clang-format on

}  // namespace

Regeln feldpaarRegeln() { return feldpaare; }

void pruefeFeldpaare(RegelKontext& k) {
    static const Regelplan plan(feldpaare);
    plan.pruefe(k);
}

}  // namespace pluvik
