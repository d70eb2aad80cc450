/*
 * Checks how pruefeVorsatz decides from the case type, the year, the prefix code and the presence
 * of a form. A table of inputs and expected error numbers drives the first test, which builds a
 * fresh case for each row. The second test follows the trace lines of one failing and one passing
 * case.
 */
#include <gtest/gtest.h>

#include "formal/vorsatz.h"
#include "quor/logger/logger.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

struct VorsatzFall {
    int u, j;
    const char* code;
    bool formular;
    int fehler;  // 0: passes
};

TEST(Vorsatz, Entscheidungstabelle) {
    // Code "1" is accepted for type 10 in 2002, but without a form the case still ends in error 4.
    // For type 20 the code "01" passes like "1", while an empty or non-numeric code gets the same
    // error as a wrong one. Types 13 and 90 pass even with codes that type 20 refuses.
    const VorsatzFall faelle[] = {
        // U 10 in 2002: codes 1..8 lead to the form test.
        {10, 2002, "8", true, 0},
        {10, 2002, "1", false, 4},
        {10, 2002, "0", true, 10065},
        {10, 2002, "9", true, 10065},
        // U 10 from 2003: codes 1 and 4.
        {10, 2003, "2", true, 10066},
        {10, 2003, "4", true, 0},
        {10, 2010, "1", false, 4},
        {10, 2005, "4", false, 4},
        // U 10 before 2002: only the form test.
        {10, 2001, "77", true, 0},
        {10, 2001, "1", false, 4},
        {20, 2002, "2", true, 10070},
        {20, 2008, "1", false, 0},
        {20, 2008, "4", false, 0},
        {20, 2008, "01", false, 0},
        {21, 2008, "3", false, 10070},
        {20, 2008, "", false, 10070},
        {20, 2008, "x", false, 10070},
        {50, 2008, "1", false, 0},
        {50, 2008, "4", false, 10071},
        {77, 2008, "1", false, 0},
        {77, 2008, "4", false, 10072},
        {13, 2008, "99", false, 0},
        {90, 2008, "", false, 0},
    };
    for (const VorsatzFall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "U " << f.u << " J " << f.j << " C '" << f.code << "'");
        quor::data::FallKopf kopf = test::basisKopf();
        kopf.vorsatzCode = f.code;
        if (f.formular) kopf.vordrucke.emplace_back("ESt1A");
        auto fall = test::baueFall(f.j, {}, kopf, f.u);
        test::TestLauf t(*fall, f.j, f.u);
        const quor::data::PruefErgebnis& ergebnis = t.ergebnis;
        bool ok = pruefeVorsatz(t.lauf);
        EXPECT_EQ(ok, f.fehler == 0);
        if (f.fehler == 0) {
            EXPECT_TRUE(ergebnis.meldungen().empty());
        } else {
            // Exactly one message is expected for a refused case, and the assertion also protects
            // the access to index 0. The reason lies in the error number alone: the kind code is 0
            // and the text is empty.
            ASSERT_EQ(ergebnis.meldungen().size(), 1u);
            const auto& m = ergebnis.meldungen()[0];
            EXPECT_EQ(m.art, quor::data::MeldungsArt::fall);
            EXPECT_EQ(m.fehlerart.code, 0);
            EXPECT_EQ(m.fehlernummer.nummer, f.fehler);
            EXPECT_EQ(m.text, "");
        }
    }
}

TEST(Vorsatz, TraceZeilen) {
    std::vector<std::string> zeilen;
    quor::logger::Logger::registriere("check.Vorsatz", [&](const std::string& z) { zeilen.push_back(z); });
    auto fall = test::baueFall(2005, {}, test::basisKopf(), 10);
    test::TestLauf t(*fall, 2005, 10);
    EXPECT_FALSE(pruefeVorsatz(t.lauf));
    // Error 4 comes from the form test, so the base header's code was accepted and only the form
    // is lacking.
    EXPECT_EQ(test::meldungen(t.ergebnis), std::vector<std::string>{"4"});
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_NE(zeilen[0].find("Begin checkVorsatz"), std::string::npos);
    EXPECT_NE(zeilen[1].find("Ende checkVorsatz"), std::string::npos);
    // The error line follows the exit line, so a failing case writes three lines and a passing one
    // only two.
    EXPECT_NE(zeilen[2].find("Fehler im Vorsatz"), std::string::npos);
    EXPECT_NE(zeilen[0].find("Plausi Jahressteuern"), std::string::npos);

    zeilen.clear();
    auto gut = test::baueFall(2008, {});
    test::TestLauf gutLauf(*gut, 2008);
    EXPECT_TRUE(pruefeVorsatz(gutLauf.lauf));
    EXPECT_EQ(zeilen.size(), 2u);
    // Both runs write through a lambda that refers to zeilen, so it is removed before the vector
    // ends.
    quor::logger::Logger::entferneAlle();
}

}  // namespace
}  // namespace pluvik
