/*
 * Runs fixture cases through the command in one call per test and compares what the two early
 * checks report and what they leave in the fields. Each test collects its file names from a table,
 * gets the results keyed by those names, and walks the table again to compare.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>

#include "support/ergebnis.h"

// The header check and the formal check end to end: fixture cases through `pluvik check --json`.
namespace pluvik::test {
namespace {

// Joined by the preprocessor's literal concatenation, so PLUVIK_FIXTURES has to be a string
// literal.
const std::string verzeichnis = PLUVIK_FIXTURES "/stufen/";

// Every run here uses the format table that lies beside the fixtures.
std::map<std::string, boost::json::object> pruefe(const std::vector<std::string>& dateien) {
    return pruefeFixtures(verzeichnis, dateien, verzeichnis + "feldformate.tsv");
}

// Writes each report as art:fehlerart:fehlernummer plus a blank, in output order, so one report
// reads "fall:0:10065 " with the blank at the end. No reports give an empty text.
std::string meldungenText(const boost::json::object& ergebnis) {
    std::string text;
    for (const auto& m : ergebnis.at("meldungen").as_array()) {
        const auto& o = m.as_object();
        text += std::string(o.at("art").as_string()) + ":" + std::to_string(o.at("fehlerart").as_int64()) + ":" +
                std::to_string(o.at("fehlernummer").as_int64()) + " ";
    }
    return text;
}

TEST(E2eVorsatz, ZeilenDerEntscheidungstabelle) {
    struct {
        const char* datei;
        int ergebnis;
        const char* meldungen;
    } faelle[] = {
        {"vorsatz_u10_2001_ohne_formular.json", 1, "fall:0:4 "},
        {"vorsatz_u10_2001_mit_formular.json", 0, ""},
        {"vorsatz_u10_2002_c9.json", 1, "fall:0:10065 "},
        {"vorsatz_u50_c4.json", 1, "fall:0:10071 "},
        {"vorsatz_u77_c1.json", 0, ""},
        {"vorsatz_u13_ohne_code.json", 0, ""},
        {"vorsatz_u20_c4.json", 0, ""},
    };
    std::vector<std::string> dateien;
    for (const auto& f : faelle) dateien.push_back(f.datei);
    auto ergebnisse = pruefe(dateien);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        // Checked before operator[], which would insert an empty object for a missing name.
        ASSERT_EQ(ergebnisse.count(f.datei), 1u);
        const auto& e = ergebnisse[f.datei];
        EXPECT_EQ(e.at("ergebnis").as_int64(), f.ergebnis);
        EXPECT_EQ(meldungenText(e), f.meldungen);
        // A failed header check leaves the case as it was: no internal value.
        if (f.ergebnis == 1) {
            EXPECT_FALSE(e.at("felder").as_object().contains("0100070/1/1"));
        }
    }
}

TEST(E2eFormal, NormalisierungNachJahr) {
    // The same two fields are shown differently by year: 2002 keeps the zeros of "007", 2005 drops
    // them, and 2008 still has blanks, sign and decimal comma.
    struct {
        const char* datei;
        const char* wert4003701;
        const char* wert4002801;
    } faelle[] = {
        {"formal_2002.json", "007", "1.50"},
        {"formal_2005.json", "7", "1.50"},
        {"formal_2008.json", " +007 ", "1,5"},
    };
    std::vector<std::string> dateien;
    for (const auto& f : faelle) dateien.push_back(f.datei);
    auto ergebnisse = pruefe(dateien);
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei);
        const auto& felder = ergebnisse[f.datei].at("felder").as_object();
        EXPECT_EQ(felder.at("4003701/1/1").as_string(), f.wert4003701);
        EXPECT_EQ(felder.at("4002801/1/1").as_string(), f.wert4002801);
        EXPECT_EQ(felder.at("0200003/2/2").as_string(), "ABC");
    }
}

}  // namespace
}  // namespace pluvik::test
