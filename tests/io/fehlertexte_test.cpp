#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "io/fehlertexte.h"
#include "io/latin1.h"
#include "formal/vorsatz.h"
#include "rules/katalog.h"
#include "support/test_fall.h"

// The catalogue of error texts and its agreement with what the plug-in can report.
namespace pluvik::io {
namespace {

// Every error number the registry of the catalogue lists, the header check's among them.
std::set<int> nummernDesKatalogs() {
    std::set<int> nummern;
    for (const Strecke& strecke : katalog())
        for (const Regel& regel : strecke.regeln) nummern.insert(regel.fehler);
    return nummern;
}

// Every number the header check reports, found by running it over case types, years, codes and
// with and without the form it asks for.
std::set<int> nummernDesVorsatzes() {
    std::set<int> nummern;
    for (const int u : {10, 13, 20, 21, 50, 77})
        for (const int j : {2001, 2002, 2003, 2008})
            for (const char* code : {"0", "1", "2", "4", "8", "9"})
                for (const bool formular : {false, true}) {
                    quor::data::FallKopf kopf = test::basisKopf();
                    kopf.vorsatzCode = code;
                    if (formular) kopf.vordrucke.emplace_back("ESt1A");
                    auto fall = test::baueFall(j, {}, kopf, u);
                    test::TestLauf t(*fall, j, u);
                    pruefeVorsatz(t.lauf);
                    for (const quor::data::Meldung& m : t.ergebnis.meldungen()) nummern.insert(m.fehlernummer.nummer);
                }
    return nummern;
}

std::string liste(const std::set<int>& nummern) {
    std::string text;
    for (const int n : nummern) text += " " + std::to_string(n);
    return text;
}

TEST(Fehlertexte, KennenGenauDieNummernDieGemeldetWerdenKoennen) {
    const std::set<int> meldbar = nummernDesKatalogs();
    // The header check reports exactly the numbers of its decision table.
    std::set<int> vorsatz;
    for (const Regel& regel : katalog().front().regeln) vorsatz.insert(regel.fehler);
    EXPECT_EQ(nummernDesVorsatzes(), vorsatz);
    EXPECT_EQ(vorsatz, (std::set<int>{4, 10065, 10066, 10070, 10071, 10072}));

    std::set<int> ohneText;
    for (const int n : meldbar)
        if (fehlerText(n).empty()) ohneText.insert(n);
    std::set<int> ohneRegel;
    for (const auto& [n, text] : fehlerTexte())
        if (!meldbar.count(n)) ohneRegel.insert(n);
    EXPECT_TRUE(ohneText.empty()) << "numbers the plug-in reports without a text:" << liste(ohneText);
    EXPECT_TRUE(ohneRegel.empty()) << "texts for numbers nothing reports:" << liste(ohneRegel);
    EXPECT_EQ(fehlerTexte().size(), meldbar.size());
}

TEST(Fehlertexte, KurzUndInLatin1) {
    ASSERT_FALSE(fehlerTexte().empty());
    for (const auto& [nummer, text] : fehlerTexte()) {
        SCOPED_TRACE(nummer);
        EXPECT_NO_THROW(utf8NachLatin1(text));
        EXPECT_LE(text.size(), 90u);
        EXPECT_EQ(text.find_first_of("\t\r\n"), std::string::npos);
        EXPECT_NE(text.front(), ' ');
        EXPECT_NE(text.back(), ' ');
    }
    EXPECT_EQ(fehlerText(40090), "Pflichtangabe 4000101 fehlt");
    EXPECT_EQ(fehlerText(400231), "4003402 ohne 4001601");
    EXPECT_EQ(fehlerText(4), "Vordruck ESt1A fehlt im Fall");
    EXPECT_EQ(fehlerText(99999), "");
    EXPECT_EQ(fehlerText(0), "");
}

TEST(Fehlertexte, LeserNimmtZeilenUndUebergehtKommentare) {
    const auto texte = leseFehlertexte("# Kopf\n\n40090\tText eins\r\n  \n4\tText zwei\n# Ende");
    EXPECT_EQ(texte, (std::map<int, std::string>{{4, "Text zwei"}, {40090, "Text eins"}}));
    EXPECT_TRUE(leseFehlertexte("").empty());
}

TEST(Fehlertexte, LeserLehntKaputteZeilenMitZeilennummerAb) {
    struct Fall {
        const char* text;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"40090 ohne Tabulator\n", "1: expected NUMBER<TAB>TEXT"},
        {"# a\nx40090\tText\n", "2: not a positive error number: x40090"},
        {"0\tText\n", "1: not a positive error number: 0"},
        {"-4\tText\n", "1: not a positive error number: -4"},
        {"40090\t\n", "1: empty text"},
        {"40090\tA\n40090\tB\n", "2: duplicate error number 40090"},
        {"99999999999\tText\n", "1: not a positive error number: 99999999999"},
    };
    for (const Fall& f : faelle) {
        try {
            leseFehlertexte(f.text);
            ADD_FAILURE() << "accepted: " << f.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), f.meldung);
        }
    }
}

}  // namespace
}  // namespace pluvik::io
