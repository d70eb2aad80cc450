#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "quor/common/text.h"
#include "quor/data/steuernummer.h"
#include "rules/primitive.h"
#include "rules/regelbausteine.h"
#include "rules/regelgruppen.h"

namespace pluvik {

namespace {

constexpr std::size_t steuernummerLaenge = 13;
constexpr std::size_t steuernummerPuffer = 152;
// With this getAngabeB value the tax number is checked for its form only, not by the host.
constexpr int angabeBOhneSteuernummerPruefung = 200;

void pruefeAusschluss4001004(RegelKontext& k) { pruefeAusschluss(k, {40087, "4001004", "4001102"}); }

void pruefeGruppe4001102(RegelKontext& k) {
    pruefeAlleOderKeines(k, {"4001102", "4001103", "4001104", "4001105"}, 40082);
    if (feldVorhanden("4001103") &&
        quor::common::string2Int(quor::common::right(feldWert("4001103"), 4)) != k.jahr) {
        k.setzeFehler();
        meldeFehler("4001103", 40085);
    }
}

void pruefeAusschluss4001201(RegelKontext& k) { pruefeAusschluss(k, {40088, "4001201", "4001302"}); }

bool steuernummerFalsch(const std::string& text) {
    if (text.size() != steuernummerLaenge) return true;
    if (quor::common::string2Int(angabeBAmFall()) == angabeBOhneSteuernummerPruefung)
        return !(std::all_of(text.begin(), text.end(), istZiffer) && text[4] == '0');
    char nummer[steuernummerLaenge + 1] = {};
    std::memcpy(nummer, text.data(), steuernummerLaenge);
    char meldung[steuernummerPuffer] = {};
    char hinweis[steuernummerPuffer] = {};
    return quor::data::Pruefe_Steuernummer(nummer, meldung, hinweis) != 0;
}

void pruefeSteuernummer(RegelKontext& k) {
    if (!feldVorhanden("4001504") || !steuernummerFalsch(feldWert("4001504"))) return;
    k.setzeFehler();
    meldeFehler("4001504", 40091);
}

void pruefeGanzjahrText(RegelKontext& k) {
    if (!feldVorhanden("4001601") || feldWert("4001601") != "01.01-31.12") return;
    k.setzeFehler();
    meldeFehler("4001601", 40083);
}

void pruefePaar4001601(RegelKontext& k) { pruefeAlleOderKeines(k, {"4001601", "4001602"}, 40084); }

void pruefeAusschluss4001501(RegelKontext& k) { pruefeAusschluss(k, {40089, "4001501", "4001621"}); }

void pruefeGruppe4001701(RegelKontext& k) {
    pruefeAusschluss(k, {40161, "4001701", "4001702"});
    const bool mit701 = feldVorhanden("4001701");
    const bool mit702 = feldVorhanden("4001702");
    const bool mit703 = feldVorhanden("4001703");
    if ((mit701 || mit702) && !mit703) {
        k.setzeFehler();
        meldeVorhandene({"4001701", "4001702"}, 40162);
    }
    if (mit703 && !mit701 && !mit702) {
        k.setzeFehler();
        meldeFehler("4001703", 40162);
    }
}

void pruefePaar4001801(RegelKontext& k) {
    const bool mit801 = feldVorhanden("4001801");
    const bool mit802 = feldVorhanden("4001802");
    if (mit801 && mit802 && feldWertGanzzahl("4001802") > feldWertGanzzahl("4001801")) {
        k.setzeFehler();
        meldeFehler("4001802", 40163);
    }
    if (mit802 && !mit801) {
        k.setzeFehler();
        meldeFehler("4001802", 40164);
    }
}

void pruefeFelderOhne4002203(RegelKontext& k) {
    if (feldVorhanden("4002203")) return;
    const auto felder = {"4003802", "4003902", "4004002", "4004102", "4004203", "4004303"};
    if (std::none_of(felder.begin(), felder.end(), [&](std::string_view feld) { return feldVorhanden(feld); }))
        return;
    k.setzeFehler();
    for (std::string_view feld : felder) meldeWennVorhanden(feld, "01", "00001", 40169);
}

struct Prozentregel {
    int fehler;
    std::string_view feld;
};
constexpr Prozentregel prozentregeln[] = {
    {40031, "4005201"},
    {40032, "4005401"},
};

void pruefeProzentsaetze(RegelKontext& k) {
    for (const Prozentregel& regel : prozentregeln) {
        if (!feldVorhanden(regel.feld)) continue;
        const std::int64_t wert = feldWertGanzzahl(regel.feld);
        if (wert >= 0 && wert <= 100) continue;
        k.setzeFehler();
        meldeFehler(regel.feld, regel.fehler);
    }
}

void pruefeAusschluss4004401(RegelKontext& k) { pruefeAusschluss(k, {40035, "4004401", "4009101"}); }

constexpr Ausschluss ausschluesseZeilen10Bis13[] = {
    {40130, "4001002", "4001001"},
    {40140, "4001004", "4001003"},
    {40150, "4001102", "4001101"},
    {40160, "4001302", "4001301"},
};

void pruefeAusschluesseZeilen10Bis13(RegelKontext& k) {
    for (const Ausschluss& regel : ausschluesseZeilen10Bis13) pruefeAusschluss(k, regel);
}

void pruefeGruppe4000603(RegelKontext& k) {
    pruefeAusschluss(k, {40165, "4000603", "4000604"});
    pruefeAusschluss(k, {40166, "4000605", "4000606"});
    if (k.jahr >= 2009) pruefeAusschlussAmFall(k, {40171, "4001005", "4001006"});
    if ((feldVorhanden("4005101") || feldVorhanden("4005201")) && !feldVorhanden("4000606")) {
        k.setzeFehler();
        meldeVorhandene({"4005101", "4005201"}, 40167);
    }
}

void pruefeAusschluss4002202(RegelKontext& k) { pruefeAusschluss(k, {40168, "4002202", "4002203"}); }

}  // namespace

void pruefeFeldpaare(RegelKontext& k) {
    if (k.jahr >= 2001) pruefeAusschluss4001004(k);
    pruefeGruppe4001102(k);
    if (k.jahr >= 2001) pruefeAusschluss4001201(k);
    if (k.jahrZwischen(2004, 2008)) pruefeSteuernummer(k);
    pruefeGanzjahrText(k);
    if (k.jahrZwischen(1999, 2007)) pruefePaar4001601(k);
    if (k.jahr == 2003) pruefeAusschluss4001501(k);
    pruefeGruppe4001701(k);
    if (k.jahrZwischen(2001, 2003)) pruefePaar4001801(k);
    if (k.jahr >= 2008) pruefeFelderOhne4002203(k);
    pruefeProzentsaetze(k);
    if (k.jahr >= 2009) pruefeAusschluss4004401(k);
    pruefeAusschluesseZeilen10Bis13(k);
    if (k.jahr >= 2004) pruefeGruppe4000603(k);
    if (k.jahr >= 2008) pruefeAusschluss4002202(k);
}

}  // namespace pluvik
