/*
 * Checks the values written into a case after the rules: texts and marks from its head, formatted
 * tax numbers, and a setting for the state. Each test changes a head, calls baue to get a fresh
 * case, run object and record, calls one of the setter functions, and then reads the fields back
 * with wert. An absent field and an empty one are different results here, so the tests compare the
 * pointer with nullptr before they look at the text. The kind of the number is passed on from the
 * record, not from the head.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>

#include "data/dbendsv.h"
#include "data/feldzugriff.h"
#include "quor/data/pruef_ergebnis.h"
#include "service/interne_werte.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::FallKopf;

// A run object with its slots and the header record around one case.
class InterneWerte : public ::testing::Test {
protected:
    // The order is fixed: the run object and the record are both filled from the case, so the case
    // has to exist first. Tests call this once per table row, so values written for one row cannot
    // show up in the next.
    void baue(const FallKopf& kopf, const test::Felder& felder = {}, const std::string& teil1 = "2801012345678",
              int jahr = 2008) {
        fall = test::baueFall(jahr, felder, kopf, 20, teil1);
        lauf = std::make_unique<test::TestLauf>(*fall, jahr);
        satz = std::make_unique<DBEndsV>();
        transformiereInDBEndsV(*fall, *satz);
    }
    // Reads the record that baue filled, so a test can change the kind there without touching the
    // head of the case.
    std::string_view kennungsArt() const { return satz->text(DBEndsV::ordnungsbegriffArt); }
    // Gives nullptr when the field was not written at this line and instance; a written empty text
    // gives a pointer to an empty string.
    const std::string* wert(const std::string& kennung, int zeile = 1, int instanz = 1) const {
        return test::wertVon(*fall, kennung, zeile, instanz);
    }

    // Declared first and so destroyed last, after the run object that was built on it.
    std::unique_ptr<quor::data::QuorErklSteuerFall> fall;
    std::unique_ptr<test::TestLauf> lauf;
    std::unique_ptr<DBEndsV> satz;
};

// Character i tells its own position, so a misplaced cut shows.
std::string langerText(std::size_t laenge) {
    std::string text;
    // The letters go in threes and move on every 999 characters: ABC in the first piece, DEF in
    // the second, GHI in the third. Index 998 gives C and index 999 gives D, so a cut that is off
    // by one changes the text.
    for (std::size_t i = 0; i < laenge; ++i) text += static_cast<char>('A' + (i / 999) * 3 + i % 3);
    return text;
}

struct AufteilungsFall {
    std::size_t laenge;
    std::size_t teil73, teil74, teil75;  // lengths; 0 means not written
};

// The first two pieces hold up to 999 characters and the third takes all the rest without a limit:
// 3000 splits into 999, 999 and 1002. The lengths around 999 and 1998 test where a further piece
// begins.
constexpr AufteilungsFall aufteilungen[] = {
    {0, 0, 0, 0},        {1, 1, 0, 0},        {998, 998, 0, 0},    {999, 999, 0, 0},      {1000, 999, 1, 0},
    {1997, 999, 998, 0}, {1998, 999, 999, 0}, {1999, 999, 999, 1}, {2500, 999, 999, 502}, {3000, 999, 999, 1002},
};

TEST_F(InterneWerte, AngabeIInDreiStuecken) {
    for (const AufteilungsFall& f : aufteilungen) {
        FallKopf kopf = test::basisKopf();
        kopf.angabeI = langerText(f.laenge);
        baue(kopf);
        setzeInterneWerte(lauf->lauf);
        std::size_t anfang = 0;
        for (auto [kennung, laenge] : {std::pair{"0100073", f.teil73}, {"0100074", f.teil74}, {"0100075", f.teil75}}) {
            if (laenge == 0) {
                EXPECT_EQ(wert(kennung), nullptr) << f.laenge << " " << kennung;
                continue;
            }
            ASSERT_NE(wert(kennung), nullptr) << f.laenge << " " << kennung;
            EXPECT_EQ(*wert(kennung), kopf.angabeI.substr(anfang, laenge)) << f.laenge << " " << kennung;
            // Moves on by the expected length, so the pieces must join up without a gap or an
            // overlap.
            anfang += laenge;
        }
    }
}

TEST_F(InterneWerte, TexteDesFallsUndLeereTexte) {
    struct Fall {
        const char *m, *j, *k;
    };
    for (const Fall& f : {Fall{"M7", "J-Text", "K-Text"}, Fall{"", "", ""}, Fall{"", "J", ""}}) {
        FallKopf kopf = test::basisKopf();
        kopf.angabeM = f.m;
        kopf.angabeJ = f.j;
        kopf.angabeK = f.k;
        baue(kopf);
        // The setter also returns the text of angabeM, the same one it writes to 0100070.
        EXPECT_EQ(setzeInterneWerte(lauf->lauf), f.m);
        // 0100070 is written also when empty; 0100071 and 0100072 only with text.
        ASSERT_NE(wert("0100070"), nullptr);
        EXPECT_EQ(*wert("0100070"), f.m);
        for (auto [kennung, text] : {std::pair{"0100071", f.j}, {"0100072", f.k}}) {
            if (*text == '\0') {
                EXPECT_EQ(wert(kennung), nullptr) << kennung;
            } else {
                ASSERT_NE(wert(kennung), nullptr) << kennung;
                EXPECT_EQ(*wert(kennung), text);
            }
        }
        EXPECT_EQ(wert("0100073"), nullptr);
        EXPECT_TRUE(lauf->ergebnis.meldungen().empty());
    }
}

struct Merkmal76 {
    int f;
    const char* g;
    const char* l;
    const char* erwartet;  // nullptr: not written
};

// A value is written only for f equal to 1 and g equal to "2"; then "ja" gives "1" and "nein"
// gives "2". Texts are compared exactly, so "Ja", "ja " and "02" write nothing.
constexpr Merkmal76 merkmale76[] = {
    {1, "2", "ja", "1"},      {1, "2", "nein", "2"},    {1, "2", "Ja", nullptr},   {1, "2", "NEIN", nullptr},
    {1, "2", "", nullptr},    {1, "2", "ja ", nullptr}, {0, "2", "ja", nullptr},   {2, "2", "nein", nullptr},
    {1, "02", "ja", nullptr}, {1, "", "ja", nullptr},   {1, "1", "nein", nullptr},
};

TEST_F(InterneWerte, Wert0100076BeiNullUndNull) {
    for (const Merkmal76& m : merkmale76) {
        FallKopf kopf = test::basisKopf();
        kopf.angabeF = m.f;
        kopf.angabeG = m.g;
        kopf.angabeL = m.l;
        baue(kopf);
        setzeInterneWerte(lauf->lauf);
        EXPECT_EQ(wert("0100076", 1, 1), nullptr);
        const std::string* gesetzt = wert("0100076", 0, 0);
        if (m.erwartet == nullptr) {
            EXPECT_EQ(gesetzt, nullptr) << m.f << " " << m.g << " " << m.l;
        } else {
            ASSERT_NE(gesetzt, nullptr) << m.l;
            EXPECT_EQ(*gesetzt, m.erwartet);
        }
    }
}

// A case of the base class only: the declaration's texts are not there.
class FremderFall : public quor::data::QuorSteuerFallBase {
public:
    FremderFall()
        : QuorSteuerFallBase(quor::data::Fallkennung({"2801012345678", "", ""}, quor::data::Unterfallart(20),
                                                     quor::data::Veranlagungszeitraum(2008, "YYYY")),
                             test::basisKopf()) {}
};

TEST_F(InterneWerte, FallEinerAnderenKlasse) {
    FremderFall fremd;
    test::TestLauf fremderLauf(fremd, 2008);
    EXPECT_THROW(setzeInterneWerte(fremderLauf.lauf), std::bad_cast);
    // 0100070 comes before the conversion.
    EXPECT_NE(test::wertVon(fremd, "0100070"), nullptr);
    // One field in total: nothing after 0100070 was written before the exception.
    EXPECT_EQ(fremd.anzahlFelder(), 1u);
}

struct ArtFall {
    const char* art;
    bool schreibt;
};

// Only an exact capital S writes the field; a small s, another letter or an empty kind leaves it
// absent, not empty.
TEST_F(InterneWerte, Steuernummer4000002NurBeiArtS) {
    for (const ArtFall& f :
         {ArtFall{"S", true}, ArtFall{"O", false}, ArtFall{"", false}, ArtFall{"s", false}, ArtFall{"X", false}}) {
        FallKopf kopf = test::basisKopf();
        kopf.ordnungsbegriffArt = f.art;
        baue(kopf);
        setzeNachpruefungsWerte(lauf->lauf, kennungsArt());
        if (f.schreibt) {
            ASSERT_NE(wert("4000002"), nullptr) << f.art;
            EXPECT_EQ(*wert("4000002"), "01123/45678");
        } else {
            EXPECT_EQ(wert("4000002"), nullptr) << f.art;
        }
    }
}

TEST_F(InterneWerte, ArtWirdAlsGanzerTextVerglichen) {
    baue(test::basisKopf());
    // A kind field without terminator within its width is "S" plus more, not "S".
    satz->an(DBEndsV::ordnungsbegriffArt)[1] = 'X';
    EXPECT_EQ(kennungsArt(), "SX");
    setzeNachpruefungsWerte(lauf->lauf, kennungsArt());
    EXPECT_EQ(wert("4000002"), nullptr);
}

// The digits are regrouped by their beginning and the fifth one, a 0, is dropped: 2801 0 12345678
// becomes 01123/45678, 9181 0 12345678 becomes 181/123/45678. Characters after the thirteenth are
// ignored. A text that cannot be split this way, even an empty one, is written unchanged.
TEST_F(InterneWerte, Steuernummer4000002AusDenErsten13Zeichen) {
    struct Fall {
        const char *teil1, *erwartet;
    };
    for (const Fall& f : {Fall{"9181012345678", "181/123/45678"}, Fall{"2801012345678", "01123/45678"},
                          Fall{"5123045678901", "123/4567/8901"}, Fall{"ABC", "ABC"}, Fall{"", ""},
                          Fall{"280101234567899", "01123/45678"}}) {
        baue(test::basisKopf(), {}, f.teil1);
        setzeNachpruefungsWerte(lauf->lauf, kennungsArt());
        ASSERT_NE(wert("4000002"), nullptr) << f.teil1;
        EXPECT_EQ(*wert("4000002"), f.erwartet) << f.teil1;
    }
}

struct Nummer4001504 {
    int jahr;
    const char* wert;      // nullptr: 4001504 absent
    const char* erwartet;  // nullptr: 4001505 not written
};

// 4001505 needs a year from 2004 on and exactly 13 digits with a 0 in fifth place; 9181112345678
// fails by its fifth digit alone. 0000012345678 meets this but has no known grouping, so it is
// written as it stands.
constexpr Nummer4001504 nummern4001504[] = {
    {2008, "9181012345678", "181/123/45678"},
    {2004, "2801012345678", "01123/45678"},
    {2010, "0000012345678", "0000012345678"},
    {2003, "9181012345678", nullptr},
    {1999, "9181012345678", nullptr},
    {2008, "9181112345678", nullptr},
    {2008, "918101234567", nullptr},
    {2008, "91810123456789", nullptr},
    {2008, "9181 12345678", nullptr},
    {2008, "9181/12345678", nullptr},
    {2008, "9181012345 78", nullptr},
    {2008, "", nullptr},
    {2008, nullptr, nullptr},
};

TEST_F(InterneWerte, Steuernummer4001505) {
    for (const Nummer4001504& n : nummern4001504) {
        FallKopf kopf = test::basisKopf();
        // Kind O shows that 4001505 does not depend on kind S as 4000002 does.
        kopf.ordnungsbegriffArt = "O";
        test::Felder felder;
        // Keeps an absent 4001504 apart from one that is present but empty.
        if (n.wert != nullptr) felder.emplace_back("4001504", n.wert);
        baue(kopf, felder, "2801012345678", n.jahr);
        setzeNachpruefungsWerte(lauf->lauf, kennungsArt());
        const std::string* gesetzt = wert("4001505");
        if (n.erwartet == nullptr) {
            EXPECT_EQ(gesetzt, nullptr) << n.jahr << " " << (n.wert ? n.wert : "-");
        } else {
            ASSERT_NE(gesetzt, nullptr) << n.jahr << " " << n.wert;
            EXPECT_EQ(*gesetzt, n.erwartet);
        }
        EXPECT_TRUE(lauf->ergebnis.meldungen().empty());
    }
}

struct LandFall {
    int finanzamt;
    const char* angabeH;
};

// The setting is "04" for 27 itself and for four-digit numbers from 27 on, such as 2701 and 2799.
// 270 and 27015 also begin with 27 but have the wrong length, and the sign counts, so -2701 gives
// nothing. The result goes into angabeH of the case, not into a field.
TEST_F(InterneWerte, Landeseinstellung) {
    for (const LandFall& f :
         {LandFall{2701, "04"}, LandFall{27, "04"}, LandFall{2799, "04"}, LandFall{2801, ""}, LandFall{28, ""},
          LandFall{7, ""}, LandFall{270, ""}, LandFall{27015, ""}, LandFall{0, ""}, LandFall{-2701, ""}}) {
        FallKopf kopf = test::basisKopf();
        kopf.finanzamtsnummer = f.finanzamt;
        baue(kopf);
        setzeLandeseinstellung(lauf->lauf);
        EXPECT_EQ(fall->getAngabeH(), f.angabeH) << f.finanzamt;
    }
}

}  // namespace
}  // namespace pluvik
