/*
 * Checks how transformiereInDBEndsV lays out the header data of a tax case in the fixed-width byte
 * record DBEndsV. Each test fills a header, builds a case from it, converts it and reads the
 * record back, either by field through feld() or by raw offset where a terminator or a
 * neighbouring byte matters. One test covers the position of the values, the other the cutting of
 * texts that are too long.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/dbendsv.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::common::QuorDate;
using quor::data::FallKopf;

// A field as readers take it: up to its terminator, never beyond its width.
std::string feld(const DBEndsV& satz, DBEndsV::Feld f) { return std::string(satz.text(f)); }

TEST(DBEndsV, KopfdatenAnIhrenOffsets) {
    FallKopf kopf = test::basisKopf();
    kopf.finanzamtsnummer = 2701;
    kopf.ordnungsbegriffArt = "Sxyz";
    kopf.vorsatzCode = "4";
    kopf.angabeB = "200";
    kopf.angabeE = "ABCDE";
    kopf.angabeD = "D";
    kopf.angabeM = "M7";
    kopf.ersterZeitpunkt = QuorDate(2009, 5, 4, 10, 20, 30);
    // The literal is split because a hex escape takes in all hex digits that follow, and the "e"
    // would become part of it.
    kopf.datenLieferant = {"Name",
                           "Stra\xDF"
                           "e",
                           "12345", "Ort"};
    auto fall = test::baueFall(2008, {}, kopf, 20, "27010123456789ab");
    DBEndsV satz;
    // Filled with a visible character, so that terminators and cleared bytes must come from the
    // conversion and not from a record that was zero beforehand.
    std::memset(satz.daten, 'x', DBEndsV::groesse);
    transformiereInDBEndsV(*fall, satz);

    EXPECT_EQ(feld(satz, DBEndsV::satzKennung), "0005");
    EXPECT_EQ(feld(satz, DBEndsV::finanzamt), "2701");
    // Only the first character of "Sxyz" is kept, followed by its terminator.
    EXPECT_EQ(satz.daten[10], 'S');
    EXPECT_EQ(satz.daten[11], '\0');
    EXPECT_EQ(feld(satz, DBEndsV::teil1), "2701012345678");  // cut to 13
    EXPECT_EQ(feld(satz, DBEndsV::zeitraum), "2008");
    EXPECT_EQ(feld(satz, DBEndsV::unterfallart), "20");
    EXPECT_EQ(feld(satz, DBEndsV::vorsatzCode), "4");
    EXPECT_EQ(feld(satz, DBEndsV::datum1), "20090504");
    EXPECT_EQ(feld(satz, DBEndsV::zeit1), "102030");
    // The header sets no second point in time, which appears as zeros and not as blanks or an
    // empty text.
    EXPECT_EQ(feld(satz, DBEndsV::datum2), "00000000");
    EXPECT_EQ(feld(satz, DBEndsV::zeit2), "000000");
    EXPECT_EQ(feld(satz, DBEndsV::angabeB), "200");
    EXPECT_EQ(feld(satz, DBEndsV::lieferant1), "Name");
    EXPECT_EQ(feld(satz, DBEndsV::lieferant2), "Stra\xDF"
                                               "e");
    EXPECT_EQ(feld(satz, DBEndsV::lieferant3), "12345");
    EXPECT_EQ(feld(satz, DBEndsV::lieferant4), "Ort");
    EXPECT_EQ(feld(satz, DBEndsV::angabeM), "M7");
    // Five characters fill angabeE without a terminator; angabeD follows directly.
    EXPECT_EQ(std::string(satz.daten + 282, 5), "ABCDE");
    EXPECT_EQ(feld(satz, DBEndsV::angabeD), "D");
    // Bounded copies clear their field behind the text.
    for (std::size_t i = 93 + 3; i < 99; ++i) EXPECT_EQ(satz.daten[i], '\0') << i;
}

TEST(DBEndsV, LangeTexteWerdenAbgeschnittenOhneNachbarnZuBeruehren) {
    FallKopf kopf = test::basisKopf();
    kopf.angabeI = std::string(3500, 'i');
    kopf.finanzamtsnummer = 12345;
    kopf.angabeA = std::string(20, 'a');
    auto fall = test::baueFall(2008, {}, kopf);
    DBEndsV satz{};
    transformiereInDBEndsV(*fall, satz);
    // The field takes bytes 600 to 3599, so 500 of the 3500 characters are dropped and byte 3600
    // stays untouched.
    EXPECT_EQ(std::string(satz.daten + 600, 3000), std::string(3000, 'i'));
    EXPECT_EQ(satz.daten[3600], '\0');
    // A number that is too long loses its last digit, as a text would: 12345 becomes 1234.
    EXPECT_EQ(feld(satz, DBEndsV::finanzamt), "1234");
    EXPECT_EQ(feld(satz, DBEndsV::angabeA), std::string(9, 'a'));
    EXPECT_EQ(satz.daten[273], '\0');  // angabeM after it is empty
}

}  // namespace
}  // namespace pluvik
