/*
 * Runs one rule stretch once per code and compares the rule's reports with what membership in the
 * code list predicts. Each code gets a fresh case built from the clean declaration, the extra
 * fields and the code in 4000501, so no run sees another's state.
 */
#include "support/code_regel_lauf.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pluvik::test {

std::vector<std::int64_t> codes(std::initializer_list<std::pair<int, int>> bereiche) {
    std::vector<std::int64_t> liste;
    for (auto [von, bis] : bereiche)
        for (int c = von; c <= bis; ++c) liste.push_back(c);
    return liste;
}

namespace {

std::vector<std::int64_t> pruefCodes() {
    std::vector<std::int64_t> codes;
    for (std::int64_t c = -1; c <= 100; ++c) codes.push_back(c);
    // 11 and 99 plus 2^32: a comparison of the low 32 bits would take them for list members.
    for (std::int64_t c : {111LL, 4294967307LL, 4294967395LL, -4294967285LL}) codes.push_back(c);
    return codes;
}

}  // namespace

void pruefeCodeListe(const CodeListenFall& fall, StreckenPruefung strecke) {
    SCOPED_TRACE(std::to_string(fall.fehler) + " in " + std::to_string(fall.jahr));
    for (std::int64_t code : pruefCodes()) {
        SCOPED_TRACE(code);
        Felder felder = fall.dazu;
        felder.emplace_back("4000501", std::to_string(code));
        auto steuerfall = baueFall(fall.jahr, basisMit(felder));
        const StreckenLauf lauf = pruefeStrecke(strecke, *steuerfall, fall.jahr);
        const bool drin = std::find(fall.liste.begin(), fall.liste.end(), code) != fall.liste.end();
        std::vector<std::string> erwartet;
        // The rule should fire when membership and feuertInListe agree: with liste6 (32 and 99)
        // and feuertInListe false, 32 expects no report and 33 expects one.
        if (drin == fall.feuertInListe)
            for (const std::string& feld : fall.gemeldet) erwartet.push_back(std::to_string(fall.fehler) + " " + feld);
        EXPECT_EQ(nurNummern(lauf.meldungen, {fall.fehler}), erwartet);
        // Other rules of the stretch may set the flag too, so it is not checked when this rule
        // stays silent.
        if (!erwartet.empty()) {
            EXPECT_EQ(lauf.flag, 1);
        }
    }
}

}  // namespace pluvik::test
