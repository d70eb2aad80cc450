/*
 * Checks reading, writing and reporting through the field access layer on a small case held in
 * memory. A field is addressed by its number, a Zeile and an Instanz; the access functions take
 * the last two as text, Zeile first, while the case takes them as integers, Instanz first. Values
 * go into the case and reports into a separate collector, and both are handed over together as one
 * Feldzugriff. The tests at the end cover key comparison and an iterator over a case that changes
 * under it.
 */
#include <gtest/gtest.h>

#include "data/feldzugriff.h"
#include "quor/data/feld_schluessel.h"
#include "support/test_fall.h"

namespace pluvik {
namespace {

using quor::data::FeldSchluessel;
using quor::data::MeldungsArt;
using quor::data::PruefErgebnis;

class Feldzugriff : public ::testing::Test {
protected:
    void SetUp() override {
        // The keys read field/Zeile/Instanz, and a part left out is 1. So "4003701/3" is Zeile 3
        // of Instanz 1, and "0200003/12/2" is Zeile 12 of Instanz 2.
        fall = test::baueFall(2008, {{"4001616", "1"},
                                     {"4003701/3", "00042"},
                                     {"4003701/7", ""},
                                     {"4002801/2", "12.5"},
                                     {"0200003/12/2", "abc"}});
    }
    // The run's case and collector, as the field access layer is handed them.
    pluvik::Feldzugriff z() { return {*fall, ergebnis}; }
    std::unique_ptr<quor::data::QuorErklSteuerFall> fall;
    PruefErgebnis ergebnis;
};

TEST_F(Feldzugriff, VorhandenUndWerte) {
    EXPECT_TRUE(feldVorhanden(z(), "4001616"));
    EXPECT_FALSE(feldVorhanden(z(), "4001617"));
    // The text "03" finds the field stored at Zeile 3: coordinates compare as numbers, so leading
    // zeros do not matter.
    EXPECT_TRUE(feldVorhanden(z(), "4003701", "03"));
    EXPECT_FALSE(feldVorhanden(z(), "4003701", "04"));
    EXPECT_TRUE(feldVorhanden(z(), "0200003", "12", "00002"));
    EXPECT_FALSE(feldVorhanden(z(), "0200003", "12", "00001"));

    EXPECT_EQ(feldWertGanzzahl(z(), "4003701", "03"), 42);
    EXPECT_EQ(feldWertGanzzahl(z(), "4003701", "07"), 0);  // present, empty
    // Absent and empty both read as 0, so only feldVorhanden tells them apart.
    EXPECT_EQ(feldWertGanzzahl(z(), "4003701", "08"), 0);  // absent
    EXPECT_EQ(feldWert(z(), "4003701", "08"), "");
    EXPECT_EQ(feldWert(z(), "4003701", "03"), "00042");
    EXPECT_DOUBLE_EQ(feldWertDezimal(z(), "4002801", "02"), 12.5);
    EXPECT_DOUBLE_EQ(feldWertDezimal(z(), "4002801", "03"), 0.0);
}

TEST_F(Feldzugriff, NullAlsKoordinatePasstAufJede) {
    EXPECT_TRUE(fall->hatFeld("4003701", 0, 0));
    // Instanz 1 with any Zeile matches rows 3 and 7. The next line asks for Instanz 2, where this
    // field has no entry.
    EXPECT_TRUE(fall->hatFeld("4003701", 1, 0));
    EXPECT_FALSE(fall->hatFeld("4003701", 2, 0));
    EXPECT_TRUE(fall->istFeldVorhanden(0, "0200003", 0, 12));
    bool flag = false;
    EXPECT_EQ(fall->getWert(&flag, "4003701", 0, 0), "00042");  // the first in insertion order
}

TEST_F(Feldzugriff, SchreibenLegtAnUndUeberschreibt) {
    setzeFeldWert(z(), "0100070", "01", "00001", "M7");
    setzeFeldWert(z(), "4001616", "01", "00001", "2");
    EXPECT_EQ(*test::wertVon(*fall, "0100070"), "M7");
    EXPECT_EQ(*test::wertVon(*fall, "4001616"), "2");
    // Coordinates are stored as given: 0 and 0 read back at 0 and 0.
    fall->setWert(FeldSchluessel("0100076", 0, 0), "1", true);
    EXPECT_NE(test::wertVon(*fall, "0100076", 0, 0), nullptr);
    // Zero matches anything only in the question. An entry stored at 0 and 0 is not found when 1
    // and 1 are asked for.
    EXPECT_EQ(test::wertVon(*fall, "0100076", 1, 1), nullptr);
    EXPECT_FALSE(fall->hatFeld("0100076", 1, 1));
}

TEST_F(Feldzugriff, MeldeFehlerMitListeUndJokern) {
    meldeFehler(z(), "4001107;4000703;4001108;4001109", 40095);
    // Wildcards for the whole field number give the coordinates -1 and -1, while a named field
    // with wildcard coordinates, as in the next call, gives 0 and 0.
    meldeFehler(z(), "???????", "??", "?????", 40090);
    meldeFehler(z(), "4002801", "?", "???", 40001);
    ASSERT_EQ(ergebnis.meldungen().size(), 3u);
    const auto& liste = ergebnis.meldungen()[0];
    EXPECT_EQ(liste.art, MeldungsArt::feldliste);
    EXPECT_EQ(liste.fehlerart.code, 1);
    EXPECT_EQ(liste.fehlerart.text, "1");
    EXPECT_EQ(liste.fehlernummer.text, "40095");
    EXPECT_EQ(test::meldungen(ergebnis),
              (std::vector<std::string>{"40095 4001107/1/1 4000703/1/1 4001108/1/1 4001109/1/1",
                                        "40090 ???????"
                                        "/-1/-1",
                                        "40001 4002801/0/0"}));
}

TEST(FeldSchluessel, ZusatzNummerMinusEinsGleichNull) {
    FeldSchluessel a("4001616", 1, 1), b("4001616", 1, 1);
    // The other key keeps its default, and -1 must count as equal to it; a real number such as 2
    // must not.
    b.zusatzNummer = -1;
    EXPECT_TRUE(a.gleich(b));
    b.zusatzNummer = 2;
    EXPECT_FALSE(a.gleich(b));
    EXPECT_FALSE(a.gleich(FeldSchluessel("4001616", 1, 2)));
    EXPECT_FALSE(a.gleich(FeldSchluessel("4001617", 1, 1)));
    // Instanz comes before Zeile in the constructor. Both are integers, so swapped arguments would
    // compile without a word.
    FeldSchluessel c("0100070", 1, 3);
    EXPECT_EQ(c.instanz, 1);
    EXPECT_EQ(c.zeile, 3);
}

TEST(FeldIterator, BleibtGueltigWennWaehrendDesLaufsGeschriebenWird) {
    auto fall = test::baueFall(2008, {{"4000101", "a"}, {"4000201", "b"}});
    quor::data::FeldIterator* it = fall->getFeldIterator();
    std::vector<std::string> gesehen;
    for (; it->istGueltig(); it->weiter()) {
        // Overwrites the entry the iterator stands on; the value read on the next line must
        // already be the new one.
        fall->setWert(it->getSchluessel(), it->getAktuellenWert() + "!", true);
        gesehen.push_back(it->getKennungText() + "=" + it->getAktuellenWert());
        // Adds a field during the first pass. The iterator has to reach it as well, so the loop
        // runs three times although the case began with two fields.
        if (gesehen.size() == 1) fall->setWert(FeldSchluessel("4000301", 1, 1), "neu", true);
    }
    EXPECT_EQ(gesehen, (std::vector<std::string>{"4000101/1/1=a!", "4000201/1/1=b!", "4000301/1/1=neu!"}));
}

}  // namespace
}  // namespace pluvik
