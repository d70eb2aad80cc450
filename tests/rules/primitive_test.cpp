/*
 * Exercises building blocks for rules: code sets for numbers and text, a comparison with
 * tolerance, presence questions over tables and lists of fields, and helpers that report errors.
 * The fixture joins a case, a result collector and an access object over both, so a test fills the
 * case, calls a helper and reads the collector. The case also logs the presence questions put to
 * it, which pins down their order and where a helper stops asking. The log grows until a test
 * clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "data/feldzugriff.h"
#include "quor/data/feld_schluessel_liste.h"
#include "rules/primitive.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::FeldSchluessel;
using quor::data::FeldSchluesselListe;
using quor::data::MeldungsArt;
using quor::data::PruefErgebnis;

// A case that records every presence question as "Feldkennung/Zeile".
class ZaehlenderFall : public quor::data::QuorErklSteuerFall {
public:
    ZaehlenderFall()
        : QuorErklSteuerFall(
              quor::data::Fallkennung(quor::data::OrdnungsbegriffTeile{"2801012345678", "", ""},
                                      quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2008, "YYYY")),
              test::basisKopf()) {}

    bool istFeldVorhanden(int reserviert, std::string_view feldkennung, int instanz, int zeile) const override {
        // Logged before forwarding, and without the Instanz: 4003501 in row 1 reads 4003501/1
        // whichever Instanz was asked. The log is mutable because this override is const.
        fragen.push_back(std::string(feldkennung) + "/" + std::to_string(zeile));
        return QuorErklSteuerFall::istFeldVorhanden(reserviert, feldkennung, instanz, zeile);
    }
    void setze(const std::string& kennung, int zeile, const std::string& wert = "1", int instanz = 1) {
        setWert(FeldSchluessel(kennung, instanz, zeile), wert, true);
    }

    mutable std::vector<std::string> fragen;
};

class RegelPrimitive : public ::testing::Test {
protected:
    ZaehlenderFall fall;
    PruefErgebnis ergebnis;
    // Built from the two members above, so it must stay declared after them: members are
    // initialised in declaration order.
    Feldzugriff lauf{fall, ergebnis};
};

TEST(RegelPrimitiveCodes, MengenAUndB) {
    const std::set<std::int64_t> a{31, 32, 34, 35, 41, 42, 43, 44, 49, 51, 59, 61, 71, 72, 73, 74, 79, 81, 82, 91, 99};
    const std::set<std::int64_t> b{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 92, 99};
    for (std::int64_t wert = -120; wert <= 200; ++wert) {
        SCOPED_TRACE(wert);
        EXPECT_EQ(codeInMengeA(wert), a.count(wert) == 1);
        EXPECT_EQ(codeInMengeB(wert), b.count(wert) == 1);
    }
    // Values that would hit a member if cut to 32 bits: 2^32 + 31 is 4294967327, whose low 32 bits
    // are 31, a member of A.
    const std::int64_t hoch = std::int64_t{1} << 32;
    for (std::int64_t wert : {hoch + 31, hoch + 99, hoch + 20, -hoch + 31, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max()}) {
        SCOPED_TRACE(wert);
        EXPECT_FALSE(codeInMengeA(wert));
        EXPECT_FALSE(codeInMengeB(wert));
    }
    EXPECT_FALSE(codeInMengeA(4294967327));
    EXPECT_FALSE(codeInMengeA(33));
    EXPECT_TRUE(codeInMengeB(99));
}

TEST(RegelPrimitiveCodes, TextCodesWieStromEinlesen) {
    struct Fall {
        const char* text;
        bool inC;
        bool nichtInB;
    };
    // Text is read as a leading number, past blanks, a plus sign and zeros, up to the first other
    // character: 21a gives 21, but 2 1 gives 2, which is in neither set. 99 fails both questions
    // because it is in B but not in C. 4294967317 is 2^32 + 21 and must not wrap round to 21.
    const Fall faelle[] = {
        {"21", true, false},
        {" 21", true, false},
        {"\t21", true, false},
        {"21a", true, false},
        {"021", true, false},
        {"+21", true, false},
        {"2 1", false, true},
        {"20", true, false},
        {"29", true, false},
        {"92", true, false},
        {"99", false, false},
        {"0099", false, false},
        {"11", false, true},
        {"19", false, true},
        {"30", false, true},
        {"91", false, true},
        {"-21", false, true},
        {"", false, true},
        {"abc", false, true},
        {"a21", false, true},
        {"-", false, true},
        {"4294967317", false, true},
        {"99999999999999999999", false, true},
        {"4294967295", false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(textCodeInMengeC(f.text), f.inC);
        EXPECT_EQ(textCodeNichtInMengeB(f.text), f.nichtInB);
    }
}

TEST(RegelPrimitiveCodes, IstZifferJedesByte) {
    // Where char is signed, bytes from 128 up become negative here and still must not count as
    // digits.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(istZiffer(static_cast<char>(byte)), byte >= '0' && byte <= '9');
    }
}

// The tolerance is 0.001 with both bounds excluded: 100.0009 matches 100.0, while a distance of
// exactly 0.001 from zero does not. NaN matches nothing, itself included. Infinity does not match
// itself either: adding or subtracting 0.001 leaves it unchanged, with no room between the bounds.
TEST(RegelPrimitiveVergleich, UngefaehrGleichMitEchtenGrenzen) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double unendlich = std::numeric_limits<double>::infinity();
    struct Fall {
        double a, b;
        bool gleich;
        bool symmetrisch = true;
    };
    const Fall faelle[] = {
        {100.0, 100.0009, true},
        {100.0, 100.0011, false},
        {100.0, 99.9991, true},
        {100.0, 99.9989, false},
        {100.0, 100.0, true},
        {0.0, -0.0, true},
        // Exactly on a bound; the sums back need not give 100.0 again.
        {100.0 - 0.001, 100.0, false, false},
        {100.0 + 0.001, 100.0, false, false},
        {0.001, 0.0, false},
        {-0.001, 0.0, false},
        {0.000999, 0.0, true},
        {nan, 1.0, false},
        {1.0, nan, false},
        {nan, nan, false},
        {unendlich, unendlich, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.a << " ~ " << f.b);
        EXPECT_EQ(ungefaehrGleich(f.a, f.b), f.gleich);
        if (f.symmetrisch) {
            EXPECT_EQ(ungefaehrGleich(f.b, f.a), f.gleich);
        }
    }
    const double unten = 100.0 - 0.001;
    const double oben = 100.0 + 0.001;
    EXPECT_TRUE(ungefaehrGleich(std::nextafter(unten, 200.0), 100.0));
    EXPECT_TRUE(ungefaehrGleich(std::nextafter(oben, 0.0), 100.0));
}

// Each table entry maps a Feldkennung to its row count, and rows 1 up to that count are asked: 1 +
// 2 + 3 gives six questions. The first one already finds a value, yet both functions go on to the
// end.
TEST_F(RegelPrimitive, KeinFeldVorhandenFragtJedesPaarInAufsteigenderFolge) {
    fall.setze("4003501", 1);
    // Inserted out of order; visited by ascending Feldkennung.
    FeldZeilenTabelle tabelle{{"4004302", 3}, {"4003501", 1}, {"4003601", 2}};
    EXPECT_FALSE(keinFeldVorhanden(lauf, tabelle, "00001"));
    EXPECT_EQ(fall.fragen,
              (std::vector<std::string>{"4003501/1", "4003601/1", "4003601/2", "4004302/1", "4004302/2", "4004302/3"}));
    fall.fragen.clear();
    EXPECT_TRUE(einFeldVorhanden(lauf, tabelle, "00001"));
    EXPECT_EQ(fall.fragen.size(), 6u);
}

// A value counts only within the entry's rows and the given Instanz. Row 99 of 4004302 is found
// with a count of 99 but missed with 98; 4003501 lies in Instanz 2, which only the last check asks
// for.
TEST_F(RegelPrimitive, TabellenprimitiveSehenNurIhreZeilen) {
    fall.setze("4004302", 99);
    fall.setze("4003501", 1, "1", 2);  // another Instanz
    struct Fall {
        FeldZeilenTabelle tabelle;
        bool keines;
    };
    const Fall faelle[] = {
        {{}, true},
        {{{"4004302", 99}}, false},
        {{{"4004302", 1}}, true},
        {{{"4004302", 98}}, true},
        {{{"4003501", 99}}, true},
        {{{"4003501", 1}, {"4004302", 99}}, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tabelle.size());
        EXPECT_EQ(keinFeldVorhanden(lauf, f.tabelle, "00001"), f.keines);
        EXPECT_EQ(einFeldVorhanden(lauf, f.tabelle, "00001"), !f.keines);
    }
    EXPECT_FALSE(keinFeldVorhanden(lauf, {{"4003501", 1}}, "00002"));
}

TEST_F(RegelPrimitive, MeldeAnVorhandenenZeilenNachKennungDannZeile) {
    fall.setze("4004302", 7);
    fall.setze("4004302", 3);
    fall.setze("4003501", 1);
    fall.setze("4003501", 2);  // beyond the entry's row count
    // Asks 99 + 1 rows, hence 100 questions, and reports one message per filled row. A message
    // reads error number, then Feldkennung/row/Instanz, and neither the table's order nor the
    // order of filling shows in the result.
    meldeAnVorhandenenZeilen(lauf, {{"4004302", 99}, {"4003501", 1}}, "00001", 40400);
    EXPECT_EQ(test::meldungen(ergebnis),
              (std::vector<std::string>{"40400 4003501/1/1", "40400 4004302/3/1", "40400 4004302/7/1"}));
    EXPECT_EQ(fall.fragen.size(), 100u);
}

// Asking ends as soon as the answer is fixed. With fields present, absent, present, a search for
// an absent field ends at the second, while the demand that all be absent already fails at the
// first.
TEST_F(RegelPrimitive, ListenprimitiveHoerenFruehAuf) {
    fall.setze("4000101", 1);
    fall.setze("4000201", 1);
    const FeldListe liste{"4000101", "4000302", "4000201"};
    struct Fall {
        bool irgendein;
        bool soll;
        bool ergebnis;
        std::vector<std::string> fragen;
    };
    const Fall faelle[] = {
        {true, true, true, {"4000101/1"}},
        {true, false, true, {"4000101/1", "4000302/1"}},
        {false, true, false, {"4000101/1", "4000302/1"}},
        {false, false, false, {"4000101/1"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(::testing::Message() << f.irgendein << f.soll);
        fall.fragen.clear();
        const bool ergebnis = f.irgendein ? irgendeinFeldVorhandenGleich(lauf, liste, "01", "00001", f.soll)
                                          : alleFelderVorhandenGleich(lauf, liste, "01", "00001", f.soll);
        EXPECT_EQ(ergebnis, f.ergebnis);
        EXPECT_EQ(fall.fragen, f.fragen);
    }
    // Every field asked when nothing decides early.
    fall.fragen.clear();
    EXPECT_TRUE(alleFelderVorhandenGleich(lauf, {"4000302", "4000303"}, "01", "00001", false));
    EXPECT_FALSE(irgendeinFeldVorhandenGleich(lauf, {"4000302", "4000303"}, "01", "00001", true));
    EXPECT_EQ(fall.fragen.size(), 4u);
    EXPECT_TRUE(alleFelderVorhandenGleich(lauf, {"4000101", "4000201"}, "01", "00001", true));
    EXPECT_FALSE(alleFelderVorhandenGleich(lauf, {"4000101", "4000201"}, "02", "00001", true));
}

// With no fields, "all" holds and "any" fails whichever state is wanted, without a single
// question.
TEST_F(RegelPrimitive, LeereListen) {
    for (bool soll : {false, true}) {
        EXPECT_TRUE(alleFelderVorhandenGleich(lauf, {}, "01", "00001", soll));
        EXPECT_FALSE(irgendeinFeldVorhandenGleich(lauf, {}, "01", "00001", soll));
    }
    EXPECT_TRUE(fall.fragen.empty());
}

// True only when some but not all listed fields are present: none gives false, one of two true,
// both false again.
TEST_F(RegelPrimitive, TeilweiseVorhanden) {
    const FeldSchluesselListe liste("4001107;4000703");
    EXPECT_FALSE(teilweiseVorhanden(fall, liste, 1, 1));
    fall.setze("4000703", 1);
    EXPECT_TRUE(teilweiseVorhanden(fall, liste, 1, 1));
    EXPECT_FALSE(teilweiseVorhanden(fall, liste, 2, 1));
    fall.setze("4001107", 1);
    EXPECT_FALSE(teilweiseVorhanden(fall, liste, 1, 1));
    EXPECT_FALSE(teilweiseVorhanden(fall, FeldSchluesselListe(""), 1, 1));
}

// Demands the sum field 4002807 once a listed field is filled in rows 1 to 5. A filled row 6
// demands nothing; row 5 without the sum returns false, sets the flag and reports the sum field in
// row 1.
TEST_F(RegelPrimitive, PruefeSummeAngegeben) {
    const FeldSchluesselListe liste("4002802;4002803");
    int flag = 0;
    EXPECT_TRUE(pruefeSummeAngegeben(fall, ergebnis, 40019, flag, "4002807", liste, 1, 1, 5));
    fall.setze("4002803", 6);  // beyond bis
    EXPECT_TRUE(pruefeSummeAngegeben(fall, ergebnis, 40019, flag, "4002807", liste, 1, 1, 5));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(ergebnis.meldungen().empty());

    fall.setze("4002803", 5);
    EXPECT_FALSE(pruefeSummeAngegeben(fall, ergebnis, 40019, flag, "4002807", liste, 1, 1, 5));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(test::meldungen(ergebnis), std::vector<std::string>{"40019 4002807/1/1"});
    EXPECT_EQ(ergebnis.meldungen()[0].art, MeldungsArt::feld);

    fall.setze("4002807", 1);
    // Reset by hand to show that a passing call leaves the flag at 0. The earlier message stays in
    // the collector.
    flag = 0;
    EXPECT_TRUE(pruefeSummeAngegeben(fall, ergebnis, 40019, flag, "4002807", liste, 1, 1, 5));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ergebnis.meldungen().size(), 1u);
}

TEST_F(RegelPrimitive, MeldeFehlerListeReichtDurch) {
    const FeldSchluesselListe liste("4000905;4000906");
    // The call takes Instanz 2 before row 3, but the message prints the row first: 4000905/3/2.
    // Both fields share one message.
    EXPECT_TRUE(
        meldeFehlerListe(ergebnis, quor::data::Fehlerart(1), quor::data::Fehlernummer(40092), liste, 2, 3, "x"));
    ASSERT_EQ(ergebnis.meldungen().size(), 1u);
    const auto& m = ergebnis.meldungen()[0];
    EXPECT_EQ(m.art, MeldungsArt::feldliste);
    EXPECT_EQ(m.fehlerart.code, 1);
    EXPECT_EQ(m.text, "x");
    EXPECT_EQ(test::meldungen(ergebnis), std::vector<std::string>{"40092 4000905/3/2 4000906/3/2"});
}

TEST_F(RegelPrimitive, MeldeWennVorhandenUndFeldWertLesen) {
    fall.setze("4003701", 3, "00042");
    EXPECT_FALSE(meldeWennVorhanden(lauf, "4003701", "01", "00001", 40169));
    EXPECT_TRUE(meldeWennVorhanden(lauf, "4003701", "03", "00001", 40169));
    EXPECT_FALSE(meldeWennVorhanden(lauf, "4003701", "03", "00002", 40169));
    EXPECT_EQ(test::meldungen(ergebnis), std::vector<std::string>{"40169 4003701/3/1"});

    // The non-empty start value shows that an absent field clears the target. A present one
    // arrives as text with its leading zeros.
    std::string ziel = "alt";
    feldWertLesen(lauf, "4003701", "03", "00001", ziel);
    EXPECT_EQ(ziel, "00042");
    feldWertLesen(lauf, "4003701", "04", "00001", ziel);
    EXPECT_EQ(ziel, "");
}

}  // namespace
}  // namespace pluvik
