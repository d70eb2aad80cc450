/*
 * Checks which rules report on which fixture, and in what order. Each test lists files with their
 * expected reports and hands them to pruefeMeldungen, which runs them together and then compares
 * case by case. The two tests differ only in the directory and the table.
 */
#include <gtest/gtest.h>

#include "support/ergebnis.h"

// The rule catalogue end to end: fixture declarations through `pluvik check --json`.
namespace pluvik::test {
namespace {

// A report is written as its error number, a space and the field key, as in "40108 4000302/1/1";
// an empty list means that the case must pass.
struct Fixture {
    const char* datei;
    std::vector<std::string> meldungen;
};

// Runs the fixtures in one command and compares each case's reports; a case passes without any.
void pruefeMeldungen(const std::string& verzeichnis, const std::vector<Fixture>& faelle) {
    std::vector<std::string> dateien;
    for (const auto& f : faelle) dateien.push_back(f.datei);
    auto ergebnisse = pruefeFixtures(verzeichnis, dateien);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        // Must come before the lookups below: operator[] would quietly insert an empty result for
        // a file that has none.
        ASSERT_EQ(ergebnisse.count(f.datei), 1u);
        // Both sides are lists, so the order of the reports counts and a repeated report must
        // appear as often as expected.
        EXPECT_EQ(meldungenKurz(ergebnisse[f.datei]), f.meldungen);
        // The result must agree with the list: 0 without reports, 1 with one or more.
        EXPECT_EQ(ergebnisse[f.datei].at("ergebnis").as_int64(), f.meldungen.empty() ? 0 : 1);
    }
}

TEST(E2eRegelnErsteHaelfte, MeldungenInIhrerReihenfolge) {
    const std::vector<Fixture> faelle{
        {"grunddaten_2002_formate.json", {"40108 4000302/1/1", "40070 4000501/1/1"}},
        {"grunddaten_2010_paare.json",
         {"40092 4000905/1/1", "40095 4001107/1/1", "40095 4000703/1/1", "40095 4001108/1/1", "40095 4001109/1/1"}},
        {"feldpaare_1999_zeitraum.json", {"40083 4001601/1/1", "40084 4001601/1/1"}},
        {"feldpaare_2008_steuernummer_200.json", {"40091 4001504/1/1"}},
        {"feldpaare_2004_steuernummer_gueltig.json", {}},
        {"zeilengruppe_2002_zeile03.json", {"40013 4002802/3/1", "40013 4002805/3/1"}},
        {"zeilengruppe_2000_hunderter.json", {"40010 4002801/5/1"}},
    };
    pruefeMeldungen(PLUVIK_FIXTURES "/regeln_erste_haelfte/", faelle);
}

TEST(E2eRegelnZweiteHaelfte, MeldungenInIhrerReihenfolge) {
    const std::vector<Fixture> faelle{
        // The first follow-up computation fills 4003702 before the rules from 2005 on.
        {"betraege_2005_vorberechnung.json",
         {"40026 4003702/1/1", "40170 4003701/3/1", "40170 4003701/17/1", "40191 4003701/3/1"}},
        {"betraege_2008_ohne_zeitraum.json",
         {"400231 4003402/1/1", "40219 4004111/1/1", "40219 4004411/1/1", "40221 4004411/1/1", "40030 4001401/1/1"}},
        {"codefeld_2009_code31.json",
         {"40379 4001302/1/1", "40381 4001701/1/1", "40383 4000603/1/1", "40391 4001005/1/1", "40300 4002101/1/1",
          "40300 4000501/1/1"}},
        {"abhaengige_2010.json",
         {"40456 4009603/1/1", "40456 4000501/1/1", "40461 4009201/1/1", "40172 4002204/1/1", "40019 4002807/1/1"}},
        {"sauber_2007.json", {}},
    };
    pruefeMeldungen(PLUVIK_FIXTURES "/regeln/", faelle);
}

}  // namespace
}  // namespace pluvik::test
