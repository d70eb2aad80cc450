/*
 * Checks that QuorDate fills a format text from its six numbers with zero padding, and that its
 * getters return the numbers it was built with.
 */
#include <gtest/gtest.h>

#include <string>

#include "quor/common/quor_date.h"

namespace {

// A percent sign before an unknown letter or at the end is copied as it stands, so "%Y%" gives
// "2008%". The result of "%%" is not read again: "%%Y" gives "%Y", not the year.
TEST(HostDate, GetFormattedVersteht6DirektivenUndKopiertDenRest) {
    const quor::common::QuorDate datum(2008, 1, 5, 9, 7, 3);
    const struct {
        const char* format;
        const char* erwartet;
    } faelle[] = {
        {"%Y%m%d", "20080105"},
        {"%H%M%S", "090703"},
        {"%d.%m.%Y %H:%M:%S", "05.01.2008 09:07:03"},
        {"100%%", "100%"},
        {"%%Y", "%Y"},
        {"%x%y", "%x%y"},
        {"%", "%"},
        {"%Y%", "2008%"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const auto& f : faelle) EXPECT_EQ(datum.getFormatted(f.format), f.erwartet) << f.format;
}

// Year 800 must come out as "0800", which keeps the date at eight characters.
TEST(HostDate, FuellstellenUndGrenzen) {
    const struct {
        int jahr, monat, tag, stunde, minute, sekunde;
        const char* datum;
        const char* zeit;
    } faelle[] = {
        {800, 1, 1, 0, 0, 0, "08000101", "000000"},
        {2010, 12, 31, 23, 59, 59, "20101231", "235959"},
        {1999, 10, 10, 10, 10, 10, "19991010", "101010"},
    };
    for (const auto& f : faelle) {
        const quor::common::QuorDate d(f.jahr, f.monat, f.tag, f.stunde, f.minute, f.sekunde);
        EXPECT_EQ(d.getFormatted("%Y%m%d"), f.datum);
        EXPECT_EQ(d.getFormatted("%H%M%S"), f.zeit);
    }
    const quor::common::QuorDate d(2004, 2, 29, 13, 14, 15);
    EXPECT_EQ(d.jahr(), 2004);
    EXPECT_EQ(d.monat(), 2);
    EXPECT_EQ(d.tag(), 29);
    EXPECT_EQ(d.stunde(), 13);
    EXPECT_EQ(d.minute(), 14);
    EXPECT_EQ(d.sekunde(), 15);
}

}  // namespace
