/*
 * Checks how QuorOrdnungsBegriffGewst builds a new identifier and writes it into the case. Its
 * first part joins the tax office number, the four-letter name code, two digits from field 4000401
 * and an optional suffix. Digits the field cannot supply are drawn at random, so those tests
 * compare against a pattern and repeat the run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>

#include "ordnungsbegriff/ordnungsbegriff.h"
#include "quor/data/pruef_ergebnis.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::FallKopf;
using quor::data::Unterfallart;
using quor::data::Veranlagungszeitraum;

struct Lauf {
    std::unique_ptr<quor::data::QuorErklSteuerFall> fall;
    std::string teil1;
};

// Builds a 2008 case from the base fields plus the given changes and runs the generator on it. The
// first part is read afterwards, because the call replaces the identity of the case.
Lauf bilde(const test::Felder& aenderungen, int finanzamt = 2801, const std::string& angabeM = "") {
    FallKopf kopf = test::basisKopf();
    kopf.ordnungsbegriffArt = "O";
    kopf.finanzamtsnummer = finanzamt;
    Lauf lauf{test::baueFall(2008, test::basisMit(aenderungen), kopf), ""};
    std::unique_ptr<QuorOrdnungsBegriff> generator = std::make_unique<QuorOrdnungsBegriffGewst>();
    generator->bildeOrdnungsBegriff(*lauf.fall, angabeM, Unterfallart(20), Veranlagungszeitraum(2008, "YYYY"));
    lauf.teil1 = lauf.fall->getFallkennung().getOrdnungsbegriffTeile().teil1;
    return lauf;
}

// '?' stands for a drawn digit, which is never 0.
bool passt(const std::string& text, const std::string& muster) {
    // Characters other than '?' enter the expression unescaped, so a pattern may hold only letters
    // and digits. "2801HLZB?7" becomes "2801HLZB[1-9]7" and must match the whole text.
    std::string regel;
    for (char c : muster) regel += c == '?' ? std::string("[1-9]") : std::string(1, c);
    return std::regex_match(text, std::regex(regel));
}

struct ZiffernFall {
    const char* feld4000401;
    const char* ziffern;
};

// The two characters ending at the end of the first number count: "x12y345" gives 12. One that is
// not a digit is replaced by a drawn digit, so "D-7 Nord" takes "-7" and gives ?7. Zeros read from
// the field stay, as "00" shows.
constexpr ZiffernFall ziffernFaelle[] = {
    {"12345", "45"},
    {"12345 Musterstadt", "45"},
    {"Postfach 98765 b", "65"},
    {"x12y345", "12"},
    {"10", "10"},
    {"00", "00"},
    {" 7", "?7"},
    {"D-7 Nord", "?7"},
    {"a1b", "?1"},
    // Fewer than two characters before the end of the first number: drawn, never read before the text.
    {"7", "?7"},
    {"1a", "?1"},
    {"", "??"},
    {"x", "??"},
    {"ab", "??"},
    {"Am Markt", "??"},
};

TEST(Ordnungsbegriff, ZweiZiffernAus4000401) {
    for (const ZiffernFall& f : ziffernFaelle) {
        // A wrong draw may show up only now and then, so one run per row would prove little.
        for (int wiederholung = 0; wiederholung < 20; ++wiederholung) {
            Lauf lauf = bilde({{"4000401", f.feld4000401}});
            EXPECT_TRUE(passt(lauf.teil1, std::string("2801HLZB") + f.ziffern))
                << f.feld4000401 << " -> " << lauf.teil1;
        }
    }
}

TEST(Ordnungsbegriff, GezogeneZiffernSindEinsBisNeun) {
    std::set<char> gezogen;
    for (int wiederholung = 0; wiederholung < 300; ++wiederholung) {
        Lauf lauf = bilde({{"4000401", "ab"}});
        // Guards the two index accesses below: four digits of the office and four letters put the
        // drawn digits at 8 and 9.
        ASSERT_EQ(lauf.teil1.size(), 10u);
        gezogen.insert(lauf.teil1[8]);
        gezogen.insert(lauf.teil1[9]);
    }
    for (char c : gezogen) EXPECT_TRUE(c >= '1' && c <= '9') << c;
    // A generator stuck on one digit would pass the range check above but fails here.
    EXPECT_GT(gezogen.size(), 1u);
}

struct BegriffFall {
    int finanzamt;
    const char* name;  // nullptr: 4000101 absent
    const char* angabeM;
    const char* teil1;
};

// The parts are joined without separators or padding: 5, YRNR, 45 and 0042 give 5YRNR450042. A
// missing name yields XXXX.
constexpr BegriffFall begriffFaelle[] = {
    {2801, "Holzbau GmbH", "", "2801HLZB45"}, {2801, "Holzbau GmbH", "M7", "2801HLZB45M7"},
    {280, "Atta KG", "", "280TTAA45"},        {5, "SCHREINEREI & S\xD6HNE AG", "0042", "5YRNR450042"},
    {2801, nullptr, "", "2801XXXX45"},
};

TEST(Ordnungsbegriff, AufbauDesNeuenBegriffs) {
    for (const BegriffFall& f : begriffFaelle) {
        Lauf lauf = bilde({{"4000101", f.name == nullptr ? test::ohne : f.name}}, f.finanzamt, f.angabeM);
        EXPECT_EQ(lauf.teil1, f.teil1) << f.finanzamt << " " << (f.name ? f.name : "-");
    }
}

TEST(Ordnungsbegriff, NeueFallkennungUndMarkierung) {
    FallKopf kopf = test::basisKopf();
    kopf.ordnungsbegriffArt = "O";
    auto fall = test::baueFall(2008, test::basisFelder(), kopf, 20, "ALT");
    // Gives the old identity a second and third part, which must survive while "ALT" is replaced.
    fall->setFallkennung(
        quor::data::Fallkennung({"ALT", "T2", "T3"}, Unterfallart(20), Veranlagungszeitraum(2008, "YYYY")));
    QuorOrdnungsBegriffGewst generator;
    // The case type and period come from the arguments, not from the old identity.
    generator.bildeOrdnungsBegriff(*fall, "", Unterfallart(21), Veranlagungszeitraum(2009, "YYYY"));

    const quor::data::Fallkennung& kennung = fall->getFallkennung();
    EXPECT_EQ(kennung.getOrdnungsbegriffTeile().teil1, "2801HLZB45");
    EXPECT_EQ(kennung.getOrdnungsbegriffTeile().teil2, "T2");
    EXPECT_EQ(kennung.getOrdnungsbegriffTeile().teil3, "T3");
    EXPECT_EQ(kennung.getUnterfallart().getCode(), 21);
    EXPECT_EQ(kennung.getVeranlagungszeitraum().getJahr(), 2009);
    ASSERT_NE(test::wertVon(*fall, "4000003"), nullptr);
    EXPECT_EQ(*test::wertVon(*fall, "4000003"), "siehe Seite 2 ff.");
    // Nothing else is written.
    EXPECT_EQ(fall->anzahlFelder(), test::basisFelder().size() + 1);
}

}  // namespace
}  // namespace pluvik
