/*
 * Runs rule stretches on built cases and compares their reports with the expected ones. Each check
 * goes two ways: through the whole catalogue, where nurNummern keeps just the stretch's numbers,
 * and through pruefeStrecke, where every report counts, so a stray number fails there. Each way
 * gets a freshly built case, so nothing carries over from one run to the other.
 */
#include "support/regel_lauf.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pluvik::test {

StreckenLauf pruefeStrecke(StreckenPruefung strecke, quor::data::QuorSteuerFallBase& fall, int jahr,
                           bool zeilenGruppeOkVorher) {
    quor::data::PruefErgebnis ergebnis;
    RegelKontext k{{fall, ergebnis}, jahr};
    k.zeilenGruppeOk = zeilenGruppeOkVorher;
    strecke(k);
    // arten and fehlerartCodes are filled in the order of ergebnis.meldungen(), one entry per
    // report.
    StreckenLauf lauf{meldungen(ergebnis), {}, k.fehlerFlag, k.zeilenGruppeOk, {}};
    for (const quor::data::Meldung& m : ergebnis.meldungen()) {
        lauf.arten.push_back(m.art);
        lauf.fehlerartCodes.push_back(m.fehlerart.code);
    }
    return lauf;
}

// atoi stops at the first character that is no digit, so a report starting "40083 " is matched as
// 40083. Order and duplicates are kept.
std::vector<std::string> nurNummern(const std::vector<std::string>& meldungen, const std::set<int>& nummern) {
    std::vector<std::string> auswahl;
    for (const std::string& m : meldungen)
        if (nummern.count(std::atoi(m.c_str())) != 0) auswahl.push_back(m);
    return auswahl;
}

void pruefeRegelfall(const Regelfall& fall, StreckenPruefung strecke, const std::set<int>& nummern) {
    SCOPED_TRACE(std::string(fall.name) + " in " + std::to_string(fall.jahr));
    quor::data::FallKopf kopf = basisKopf();
    kopf.angabeB = fall.angabeB;
    const Felder felder = basisMit(fall.aenderungen);

    auto ganz = baueFall(fall.jahr, felder, kopf);
    const RegelLauf katalog = pruefeRegeln(*ganz, fall.jahr);
    EXPECT_EQ(nurNummern(katalog.meldungen, nummern), fall.erwartet);
    // With nothing expected the catalogue's flag stays unchecked, as reports filtered out above
    // may come with a set flag.
    if (!fall.erwartet.empty()) {
        EXPECT_EQ(katalog.flag, 1);
    }

    auto allein = baueFall(fall.jahr, felder, kopf);
    const StreckenLauf lauf = pruefeStrecke(strecke, *allein, fall.jahr);
    EXPECT_EQ(lauf.meldungen, fall.erwartet);
    EXPECT_EQ(lauf.flag, fall.erwartet.empty() ? 0 : 1);
}

void pruefeSauberInJedemJahr(StreckenPruefung strecke, const std::set<int>& nummern) {
    for (int jahr = 1998; jahr <= 2011; ++jahr) {
        SCOPED_TRACE(jahr);
        auto fall = baueFall(jahr, basisFelder());
        EXPECT_EQ(nurNummern(pruefeRegeln(*fall, jahr).meldungen, nummern), std::vector<std::string>{});
        auto allein = baueFall(jahr, basisFelder());
        const StreckenLauf lauf = pruefeStrecke(strecke, *allein, jahr);
        EXPECT_EQ(lauf.meldungen, std::vector<std::string>{});
        EXPECT_EQ(lauf.flag, 0);
        EXPECT_TRUE(lauf.zeilenGruppeOk);
    }
}

}  // namespace pluvik::test
