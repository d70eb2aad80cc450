/*
 * Checks a group of declarations in one call and compares their reports, in order, with a table.
 * The files are run first and the table is walked a second time for the comparison, with results
 * found by file name.
 */
#include <gtest/gtest.h>

#include "e2e_ergebnis.h"

// The first half of the rule catalogue end to end: fixture declarations through `pluvik check --json`.
namespace pluvik::test {
namespace {

TEST(E2eRegelnErsteHaelfte, MeldungenInIhrerReihenfolge) {
    struct {
        const char* datei;
        // Each entry is the error number, then field/row/instance: "40013 4002802/3/1" is error
        // 40013 at row 3 of 4002802. An empty list means the declaration must pass.
        std::vector<std::string> meldungen;
    } faelle[] = {
        {"grunddaten-2002-formate.json", {"40108 4000302/1/1", "40070 4000501/1/1"}},
        {"grunddaten-2010-paare.json",
         {"40092 4000905/1/1", "40095 4001107/1/1", "40095 4000703/1/1", "40095 4001108/1/1", "40095 4001109/1/1"}},
        {"feldpaare-1999-zeitraum.json", {"40083 4001601/1/1", "40084 4001601/1/1"}},
        {"feldpaare-2008-steuernummer-200.json", {"40091 4001504/1/1"}},
        {"feldpaare-2004-steuernummer-gueltig.json", {}},
        {"zeilengruppe-2002-zeile03.json", {"40013 4002802/3/1", "40013 4002805/3/1"}},
        {"zeilengruppe-2000-hunderter.json", {"40010 4002801/5/1"}},
    };
    std::vector<std::string> dateien;
    for (const auto& f : faelle) dateien.push_back(f.datei);
    auto ergebnisse = pruefeFixtures(PLUVIK_FIXTURES "/regeln-erste-haelfte/", dateien);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        // Guards the operator[] below, which would create an empty entry for a missing file.
        ASSERT_EQ(ergebnisse.count(f.datei), 1u);
        EXPECT_EQ(meldungenKurz(ergebnisse[f.datei]), f.meldungen);
        EXPECT_EQ(ergebnisse[f.datei].at("ergebnis").as_int64(), f.meldungen.empty() ? 0 : 1);
    }
}

}  // namespace
}  // namespace pluvik::test
