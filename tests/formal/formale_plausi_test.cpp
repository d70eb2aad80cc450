/*
 * Runs the formal check on small cases and compares the field values it leaves behind. The fixture
 * makes a five-row format table the current one before each test and brings the standard table
 * back afterwards; a test may replace it again, as long as it does so before calling lauf. That
 * helper builds a case, runs the check for one year and collects the values by position, so
 * expected lists must follow the order in which the fields were given. The last two tests build
 * their own case or listen to the logger.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "formal/formale_plausi.h"
#include "quor/data/daten_service.h"
#include "quor/logger/logger.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::FeldformatTabelle;

class FormalePlausi : public ::testing::Test {
protected:
    // 4003701 and 4003702 differ only in the last column: with 0 leading zeros may be stripped,
    // with 1 they stay.
    void SetUp() override {
        quor::data::setzeFeldformatTabelle(std::make_shared<const FeldformatTabelle>(FeldformatTabelle::leseText(
            "4003701\tN\t0\n4003702\tN\t1\n4002801\tF\t0\n4000101\tA\t0\n4003501\tS\t1\n", "test")));
    }
    // The current table is shared by the whole process, so the five rows would otherwise stay in
    // force for tests that run later.
    void TearDown() override {
        quor::data::setzeFeldformatTabelle(std::make_shared<const FeldformatTabelle>(FeldformatTabelle::standard()));
    }
    // Runs the check for the year and answers the values of the fields afterwards, in order.
    std::vector<std::string> lauf(int jahr, const test::Felder& felder) {
        auto fall = test::baueFall(jahr, felder);
        test::TestLauf t(*fall, jahr);
        EXPECT_FALSE(formalePlausipruefung(t.lauf));
        std::vector<std::string> werte;
        for (std::size_t i = 0; i < fall->anzahlFelder(); ++i) werte.push_back(fall->wertAn(i));
        return werte;
    }
};

TEST_F(FormalePlausi, NormalisiertNachFormatUndJahr) {
    // 4009999 has no row in the table and so has to come through unchanged in every year.
    const test::Felder felder{{"4003701", " +007 "}, {"4003702", "007"}, {"4002801", "1,5"},
                              {"4000101", "007"},    {"4003501", "3"},   {"4009999", "007"}};
    struct {
        int jahr;
        // Values in the order of felder. For 2003, " +007 " first loses blanks and sign to give
        // "007" and then its zeros to give "7", while "1,5" becomes "1.50" and "3" becomes "3.00".
        std::vector<std::string> erwartet;
    } faelle[] = {
        // Before 2003 only the format step runs.
        {2002, {"007", "007", "1.50", "007", "3.00", "007"}},
        // 2003 to 2007 also strip leading zeros where the field does not keep them.
        {2003, {"7", "007", "1.50", "007", "3.00", "007"}},
        {2007, {"7", "007", "1.50", "007", "3.00", "007"}},
        // From 2008 nothing is reformatted.
        {2008, {" +007 ", "007", "1,5", "007", "3", "007"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.jahr);
        EXPECT_EQ(lauf(f.jahr, felder), f.erwartet);
    }
}

// Every letter of the table by its group, and letters outside it: one value that each group
// writes differently (an integer form, a decimal form, untouched).
TEST_F(FormalePlausi, JederFormatbuchstabeNachSeinerGruppe) {
    struct Gruppe {
        std::string_view buchstaben;
        const char* bis2002;
        const char* ab2003;
    };
    const Gruppe gruppen[] = {
        {"GMNOU", "0012", "12"},
        {"%FPRSV", "0012.00", "12.00"},
        {"AXn", " +0012 ", " +0012 "},
    };
    std::string tabelle;
    test::Felder felder;
    for (const Gruppe& g : gruppen)
        for (const char buchstabe : g.buchstaben) {
            // Counts up from 9100001 as felder grows, which keeps the Feldkennungen distinct;
            // leseText throws on a duplicate.
            const std::string kennung = std::to_string(9100001 + felder.size());
            // The last column is 0 for every letter, so from 2003 on the zero step is free to act
            // on each numeric value.
            tabelle += kennung + '\t' + buchstabe + "\t0\n";
            felder.push_back({kennung, " +0012 "});
        }
    // Replaces the table from SetUp. It has to happen before the two runs below.
    quor::data::setzeFeldformatTabelle(
        std::make_shared<const FeldformatTabelle>(FeldformatTabelle::leseText(tabelle, "test")));
    const std::vector<std::string> bis2002 = lauf(2002, felder);
    const std::vector<std::string> ab2003 = lauf(2005, felder);
    // ASSERT, because the loops below index both result vectors without a bounds check.
    ASSERT_EQ(bis2002.size(), felder.size());
    ASSERT_EQ(ab2003.size(), felder.size());
    // Runs on across both loops, which visit the letters in the same order as when the fields were
    // created.
    std::size_t i = 0;
    for (const Gruppe& g : gruppen)
        for (const char buchstabe : g.buchstaben) {
            SCOPED_TRACE(std::string("Buchstabe ") + buchstabe);
            EXPECT_EQ(bis2002[i], g.bis2002);
            EXPECT_EQ(ab2003[i], g.ab2003);
            ++i;
        }
}

TEST_F(FormalePlausi, NullenEntferntNachDemFormatschritt) {
    // formatNumeric keeps the zeros; the zero step reads the value again and strips them.
    EXPECT_EQ(lauf(2005, {{"4003701", "007"}}), std::vector<std::string>{"7"});
    // A value made of nothing but zeros keeps one of them and does not become empty.
    EXPECT_EQ(lauf(2005, {{"4003701", " 000 "}}), std::vector<std::string>{"0"});
}

TEST_F(FormalePlausi, Grossschreibung0200003NurInInstanz1bis2Zeile1bis12) {
    // Keys are written Feldkennung/Zeile/Instanz: the third field lies just past Zeile 12, the
    // fourth just past Instanz 2. 0xDF and 0xFF stay as they are, since Latin-1 has no single
    // capital letter for either.
    auto fall = test::baueFall(2009, {{"0200003/1/1", "abc \xE4\xF6\xFC \xDF \xFF"},
                                      {"0200003/12/2", "xyz"},
                                      {"0200003/13/1", "abc"},
                                      {"0200003/1/3", "abc"}});
    test::TestLauf t(*fall, 2009);
    formalePlausipruefung(t.lauf);
    EXPECT_EQ(*test::wertVon(*fall, "0200003", 1, 1), "ABC \xC4\xD6\xDC \xDF \xFF");
    EXPECT_EQ(*test::wertVon(*fall, "0200003", 12, 2), "XYZ");
    EXPECT_EQ(*test::wertVon(*fall, "0200003", 13, 1), "abc");
    EXPECT_EQ(*test::wertVon(*fall, "0200003", 1, 3), "abc");
}

TEST_F(FormalePlausi, LeererFallUndTrace) {
    std::vector<std::string> zeilen;
    // The lambda refers to the local zeilen, so it must not stay registered beyond this test.
    quor::logger::Logger::registriere("alpru42.CheckFormalePlausi", [&](const std::string& z) { zeilen.push_back(z); });
    EXPECT_TRUE(lauf(2005, {}).empty());
    ASSERT_EQ(zeilen.size(), 2u);  // entry and exit, no field walked
    zeilen.clear();
    lauf(2005, {{"4003701", "1"}, {"4000101", "x"}});
    // Entry, one line for each of the two fields, and exit; index 1 is therefore the first field.
    // A key given without coordinates shows up as 1/1.
    ASSERT_EQ(zeilen.size(), 4u);
    EXPECT_NE(zeilen[1].find("Zeitraum:2005 Feldkennung: 4003701/1/1"), std::string::npos);
    zeilen.clear();
    lauf(2008, {{"4003701", "1"}});
    EXPECT_EQ(zeilen.size(), 2u);  // no "Zeitraum:" line from 2008 on
    quor::logger::Logger::entferneAlle();
}

}  // namespace
}  // namespace pluvik
