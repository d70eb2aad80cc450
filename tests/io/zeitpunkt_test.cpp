/*
 * Fixes which texts leseZeitpunkt accepts as a point in time. One table compares all six parts of
 * accepted texts, the other expects an empty result for malformed texts and for dates or times
 * that do not exist.
 */
#include <gtest/gtest.h>

#include "io/zeitpunkt.h"

namespace pluvik::io {
namespace {

TEST(Zeitpunkt, GueltigeZeitpunkte) {
    struct Fall {
        const char* text;
        int jahr, monat, tag, stunde, minute, sekunde;
    };
    const Fall faelle[] = {
        {"2009-05-04T10:20:30", 2009, 5, 4, 10, 20, 30},   {"2008-02-29T23:59:59", 2008, 2, 29, 23, 59, 59},
        {"2000-02-29T00:00:00", 2000, 2, 29, 0, 0, 0},     {"0001-01-01T00:00:00", 1, 1, 1, 0, 0, 0},
        {"9999-12-31T23:59:59", 9999, 12, 31, 23, 59, 59}, {"2010-04-30T12:00:00", 2010, 4, 30, 12, 0, 0},
    };
    for (const Fall& f : faelle) {
        const auto z = leseZeitpunkt(f.text);
        // The value is dereferenced below, so a failed parse has to end the test here.
        ASSERT_TRUE(z.has_value()) << f.text;
        EXPECT_EQ(z->jahr(), f.jahr) << f.text;
        EXPECT_EQ(z->monat(), f.monat) << f.text;
        EXPECT_EQ(z->tag(), f.tag) << f.text;
        EXPECT_EQ(z->stunde(), f.stunde) << f.text;
        EXPECT_EQ(z->minute(), f.minute) << f.text;
        EXPECT_EQ(z->sekunde(), f.sekunde) << f.text;
    }
}

TEST(Zeitpunkt, UngueltigeZeitpunkte) {
    // The two rejected leap days cover different rules: 2009 is not divisible by 4, while 1900 is
    // divisible by 100 but not by 400. The rows with "+009" and "3 " keep the full length of 19
    // characters, so a length check alone does not catch them.
    const char* faelle[] = {
        "",
        "2009-05-04",
        "2009-05-04 10:20:30",
        "2009-05-04t10:20:30",
        "2009-05-04T10:20:30Z",
        "2009-05-04T10:20",
        "2009-5-04T10:20:30",
        "2009/05/04T10:20:30",
        "2009-05-04T10-20-30",
        "2009-00-04T10:20:30",
        "2009-13-04T10:20:30",
        "2009-05-00T10:20:30",
        "2009-05-32T10:20:30",
        "2009-04-31T10:20:30",
        "2009-02-29T10:20:30",
        "1900-02-29T10:20:30",
        "2009-05-04T24:00:00",
        "2009-05-04T10:60:00",
        "2009-05-04T10:20:60",
        "0000-01-01T00:00:00",
        "2009-05-04T1a:20:30",
        "+009-05-04T10:20:30",
        "2009-05-04T10:20:3 ",
    };
    for (const char* f : faelle) EXPECT_FALSE(leseZeitpunkt(f).has_value()) << f;
}

}  // namespace
}  // namespace pluvik::io
