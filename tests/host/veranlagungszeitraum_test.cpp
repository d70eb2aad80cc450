/*
 * Checks how a period number is read against a format of letters, and how case types are named,
 * compared and ordered. The period tests build an object from number and format and read the
 * parsed parts, the derived code and the error flag through its getters. The case type tests need
 * no period; they compare objects built from a code with those built from a name.
 */
#include <gtest/gtest.h>

#include <set>

#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

using quor::data::Unterfallart;
using quor::data::Veranlagungszeitraum;

namespace {

// One row of the table: the two constructor arguments, then what each getter must return.
struct ZeitraumFall {
    long nummer;
    const char* format;
    int jahr, art, monat, tag, code;
    bool fehler;
};

TEST(Veranlagungszeitraum, ParstNummerGegenFormat) {
    // With "YY", 99 and 98 fall in the 1900s and 5 in the 2000s. Month 19 is no format error, yet
    // it leaves art at 0 and the code at -1. In "YYYQ" the three digits before the unknown letter
    // remain as year 200, although the error is set.
    const ZeitraumFall faelle[] = {
        {2008, "YYYY", 2008, 0, 0, 0, -1, false},
        {99, "YY", 1999, 0, 0, 0, -1, false},
        {98, "YY", 1998, 0, 0, 0, -1, false},
        {5, "YY", 2005, 0, 0, 0, -1, false},
        {200841, "YYYYZZ", 2008, 3, 41, 0, 41, false},
        {200844, "YYYYZZ", 2008, 3, 44, 0, 44, false},
        {200807, "YYYYMM", 2008, 2, 7, 0, 42, false},
        {200812, "YYYYMM", 2008, 2, 12, 0, 44, false},
        {200819, "YYYYMM", 2008, 0, 19, 0, -1, false},
        {20080315, "YYYYMMTT", 2008, 1, 3, 15, 41, false},
        // Padded to five characters against a four-letter format: the length check fails.
        {20081, "YYYY", 0, -1, 0, 0, -1, true},
        {2008, "YYYQ", 200, -1, 0, 0, -1, true},
    };
    for (const ZeitraumFall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.nummer) + " " + f.format);
        Veranlagungszeitraum vz(f.nummer, f.format);
        EXPECT_EQ(vz.getJahr(), f.jahr);
        EXPECT_EQ(vz.getArt(), f.art);
        EXPECT_EQ(vz.getMonat(), f.monat);
        EXPECT_EQ(vz.getTag(), f.tag);
        EXPECT_EQ(vz.getZeitraumCode(), f.code);
        EXPECT_EQ(vz.hatFormatFehler(), f.fehler);
        // The text is the plain number without padding, also after a format error: 5 against "YY"
        // gives "5".
        EXPECT_EQ(vz.getText(), std::to_string(f.nummer));
    }
}

TEST(Veranlagungszeitraum, TrennzeichenMuessenPassen) {
    // formatNumeric pads digits only, so a separator in the format never matches a digit.
    EXPECT_TRUE(Veranlagungszeitraum(200807, "YYYY-MM").hatFormatFehler());
    EXPECT_FALSE(Veranlagungszeitraum(2008, "YYYY").hatFormatFehler());
}

TEST(Veranlagungszeitraum, VieleFormatbuchstabenLaufenNichtUeber) {
    Veranlagungszeitraum vz(999999999999L, "YYYYYYYYYYYY");
    EXPECT_FALSE(vz.hatFormatFehler());
    // Twelve year digits exceed a 32-bit int, so only the sign of the result is asserted, not its
    // value.
    EXPECT_GT(vz.getJahr(), 0);
}

TEST(Veranlagungszeitraum, KopieUebernimmtAllesGeparste) {
    Veranlagungszeitraum original(200807, "YYYYMM");
    Veranlagungszeitraum kopie(original);
    EXPECT_EQ(kopie.getJahr(), 2008);
    EXPECT_EQ(kopie.getArt(), 2);
    EXPECT_EQ(kopie.getZeitraumCode(), 42);
    EXPECT_EQ(kopie.getText(), "200807");
}

TEST(Unterfallart, CodeUndName) {
    EXPECT_EQ(Unterfallart(20).getName(), "20");
    EXPECT_EQ(Unterfallart(std::string("20")).getCode(), 20);
    // A name that is no number has the code -99.
    EXPECT_EQ(Unterfallart(std::string("GewSt")).getCode(), -99);
    EXPECT_EQ(Unterfallart(std::string("abc")), Unterfallart(std::string("ABC")));
}

TEST(Unterfallart, OrdnungNachCodeSonstNachKleinemNamen) {
    EXPECT_LT(Unterfallart(10), Unterfallart(20));
    EXPECT_FALSE(Unterfallart(20) < Unterfallart(10));
    // Without a code the names decide, also against a type with a code: "20" < "bilanz".
    EXPECT_LT(Unterfallart(20), Unterfallart(std::string("Bilanz")));
    EXPECT_LT(Unterfallart(std::string("Bilanz")), Unterfallart(std::string("ZMDO")));
    // "VV" and "vv" are equivalent under the ordering, so the set keeps one of them beside 20.
    std::set<Unterfallart> arten{Unterfallart(std::string("VV")), Unterfallart(std::string("vv")), Unterfallart(20)};
    EXPECT_EQ(arten.size(), 2u);
}

}  // namespace
