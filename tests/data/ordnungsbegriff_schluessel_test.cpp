/*
 * Checks the 39-byte key built from the three parts of a case's identity: parts that are too long
 * are cut, short ones are padded with zero bytes. A key is a snapshot, so changing the case
 * afterwards affects only keys built later.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/ordnungsbegriff_schluessel.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

TEST(OrdnungsbegriffSchluessel, DreiTeileAbgeschnittenUndTerminiert) {
    auto fall = test::baueFall(2008, {}, test::basisKopf(), 20, "123456789012345");
    // Replaces the identity given to baueFall, because parts 2 and 3 must be filled as well.
    fall->setFallkennung(quor::data::Fallkennung({"123456789012345", "abcdefghijklmn", "T3"},
                                                 quor::data::Unterfallart(20),
                                                 quor::data::Veranlagungszeitraum(2008, "YYYY")));
    const OrdnungsbegriffSchluessel schluessel = bildeOrdnungsbegriffSchluessel(*fall);
    EXPECT_EQ(schluessel.teil1(), "1234567890123");
    EXPECT_EQ(schluessel.teil2(), "abcdefghijk");
    EXPECT_EQ(schluessel.teil3(), "T3");
    const std::string bytes(schluessel.bytes().begin(), schluessel.bytes().end());
    // The length 28 (13+1+11+1+2) is passed because the literal contains zero bytes and would
    // otherwise end at the first one. Eleven more zeros fill the key to 39.
    EXPECT_EQ(bytes, std::string("1234567890123\0abcdefghijk\0T3", 28) + std::string(11, '\0'));
}

TEST(OrdnungsbegriffSchluessel, LeerBisZurKopfpruefung) {
    const OrdnungsbegriffSchluessel leer;
    EXPECT_EQ(leer.teil1(), "");
    EXPECT_EQ(std::string(leer.bytes().begin(), leer.bytes().end()), std::string(39, '\0'));
    // Later identities make later keys: the key is read at the time it is built.
    auto fall = test::baueFall(2008, {}, test::basisKopf(), 20, "2801012345678");
    const OrdnungsbegriffSchluessel vorher = bildeOrdnungsbegriffSchluessel(*fall);
    fall->setFallkennung(quor::data::Fallkennung({"2801NEU", "", ""}, quor::data::Unterfallart(20),
                                                 quor::data::Veranlagungszeitraum(2008, "YYYY")));
    EXPECT_EQ(vorher.teil1(), "2801012345678");
    // The shorter "2801NEU" must come back without leftover digits of the longer first identity.
    EXPECT_EQ(bildeOrdnungsbegriffSchluessel(*fall).teil1(), "2801NEU");
}

}  // namespace
}  // namespace pluvik
