/*
 * Tests the year range that rules carry: alleJahre, ab, bis, jahre and nur build it, ohne takes
 * single years out, and gilt and alle answer questions about it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "rules/jahre.h"

namespace pluvik {
namespace {

TEST(Jahre, GiltVonBisOhneAusnahmen) {
    struct Fall {
        Jahre jahre;
        int jahr;
        bool gilt;
    };
    // Both bounds belong to the range: jahre(2001, 2003) holds for 2001 and 2003 but not for 2000
    // or 2004. An open end must reach the limits of int.
    const Fall faelle[] = {
        {alleJahre, 1998, true},
        {alleJahre, -5, true},
        {alleJahre, 2147483647, true},
        {ab(2004), 2003, false},
        {ab(2004), 2004, true},
        {ab(2004), 9999, true},
        {bis(2007), 2007, true},
        {bis(2007), 2008, false},
        {bis(2007), -2147483647 - 1, true},
        {jahre(2001, 2003), 2000, false},
        {jahre(2001, 2003), 2001, true},
        {jahre(2001, 2003), 2003, true},
        {jahre(2001, 2003), 2004, false},
        {nur(2003), 2003, true},
        {nur(2003), 2002, false},
        {ab(2004).ohne(2007), 2007, false},
        {ab(2004).ohne(2007), 2006, true},
        {ab(2004).ohne(2007).ohne(2009), 2009, false},
        {ab(2004).ohne(2007).ohne(2009), 2010, true},
        // An exception outside the range changes nothing.
        {nur(2003).ohne(2005), 2003, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.jahre.von << ".." << f.jahre.bis << " in " << f.jahr);
        EXPECT_EQ(f.jahre.gilt(f.jahr), f.gilt);
    }
}

TEST(Jahre, OffeneEndenUndAlleJahre) {
    EXPECT_TRUE(alleJahre.alle());
    EXPECT_FALSE(ab(1999).alle());
    // One exception is enough to make alle() false, even with both ends open.
    EXPECT_FALSE(alleJahre.ohne(2003).alle());
    EXPECT_EQ(ab(2004).bis, Jahre::offenOben);
    EXPECT_EQ(bis(2004).von, Jahre::offenUnten);
    // Building and asking must work in constant expressions, otherwise this does not compile.
    static_assert(jahre(2002, 2008).gilt(2005) && !nur(2000).gilt(2001));
}

TEST(Jahre, MehrAusnahmenAlsPlatzSindEinFehler) {
    // Two exceptions fill the available places.
    const Jahre zwei = ab(2000).ohne(2001).ohne(2002);
    EXPECT_THROW(zwei.ohne(2003), std::length_error);
}

}  // namespace
}  // namespace pluvik
