/*
 * Feeds the same writes to QuorErklSteuerFall and to a plain vector of Feld and compares what both
 * answer. schreibe applies a write to the vector and gesucht searches it from the front, while the
 * case receives the write through setWert, which replaces a value, or fuegeEingabeAn, which keeps
 * the first one. The pseudo-random sequences start from fixed numbers, so a failure comes back at
 * the same step. Shorter tests with fixed writes cover positions, empty cases, emptying a case for
 * new input, and the origin of a value before and after schliesseEingabeAb.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "quor/data/feld_schluessel.h"
#include "quor/data/steuerfall.h"
#include "support/test_fall.h"

// The case store against a plain list of its writes: every query must give what a walk over the
// fields in insertion order gives, whatever the Feldkennung's text and the coordinates.
namespace pluvik {
namespace {

using quor::data::FeldSchluessel;
using quor::data::QuorErklSteuerFall;

// Coordinates stand in the order Instanz, Zeile, as in FeldSchluessel. The traces in the tests
// print them the other way round, Feldkennung/Zeile/Instanz.
struct Feld {
    std::string kennung;
    int instanz;
    int zeile;
    std::string wert;
};

// The first field in insertion order that the query matches; a coordinate 0 of the query matches any.
const Feld* gesucht(const std::vector<Feld>& felder, const std::string& kennung, int instanz, int zeile) {
    // Only a 0 in the query is a wildcard. A field stored at 0/0 is found by a query 0/0, but not
    // by a query 1/1.
    for (const Feld& f : felder)
        if (f.kennung == kennung && (instanz == 0 || f.instanz == instanz) && (zeile == 0 || f.zeile == zeile))
            return &f;
    // Null stands for no match; the tests then expect false from istFeldVorhanden and an empty
    // text from getWert. A non-null result points into the vector and is valid only until the next
    // write to it.
    return nullptr;
}

// A write replaces the value of the field with exactly these coordinates, or appends a field.
void schreibe(std::vector<Feld>& felder, const Feld& neu) {
    // All three parts must be equal. A coordinate 0 is an ordinary value here, unlike in a query
    // through gesucht.
    for (Feld& f : felder)
        if (f.kennung == neu.kennung && f.instanz == neu.instanz && f.zeile == neu.zeile) {
            // The field keeps its place in the list, which the comparisons by position rely on.
            f.wert = neu.wert;
            return;
        }
    felder.push_back(neu);
}

// Texts of seven characters (digits, letters, a NUL, bytes above 127), shorter and longer ones.
const std::vector<std::string> sonderKennungen = {
    "4003701",
    "4003710",
    "400370A",
    std::string("40037\0"
                "1",
                7),
    "\xFF"
    "003701",
    "0000000",
    "",
    "1",
    "400370",
    "40037011",
    "???????",
    "4003701 ",
};
// 98, 99 and 100 surround the end of the usual Zeile range 1..99. Zero, negative numbers and the
// limits of int have to be stored like any other coordinate.
const std::vector<int> koordinaten = {1, 2, 12, 98, 99, 100, 0, -1, 3, INT_MAX, INT_MIN};

// A linear congruential generator whose unsigned arithmetic wraps at 2^32. The low bits of such a
// generator repeat after short periods, and callers take remainders such as % 4, so the lowest
// eight bits are dropped. The state is advanced through the reference, which means an added or
// removed call changes all numbers after it.
std::uint32_t naechsteZahl(std::uint32_t& zustand) {
    zustand = zustand * 1664525u + 1013904223u;
    return zustand >> 8;
}

// Every case in these tests gets the same Fallkennung, so that cases can differ only in their
// fields.
quor::data::Fallkennung kennung() {
    return quor::data::Fallkennung(quor::data::OrdnungsbegriffTeile{"2801012345678", "", ""},
                                   quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2008, "YYYY"));
}

TEST(HostSteuerfall, AntwortetWieDieListeSeinerFelder) {
    // 300 distinct seven-digit Feldkennungen grow the lookup table several times over.
    std::vector<std::string> kennungen = sonderKennungen;
    // Runs from 4000000 in steps of 37 up to 4011063 and meets none of the special texts, which
    // gives 312 distinct Feldkennungen.
    for (int n = 0; n < 300; ++n) kennungen.push_back(std::to_string(4000000 + 37 * n));

    std::uint32_t zustand = 7;
    QuorErklSteuerFall fall(kennung(), test::basisKopf());
    std::vector<Feld> felder;
    for (int schritt = 0; schritt < 2500; ++schritt) {
        const std::string& k = kennungen[naechsteZahl(zustand) % kennungen.size()];
        // Mostly the coordinates the rules ask for, Instanz 1 and Zeile 1..99.
        const bool gelaeufig = naechsteZahl(zustand) % 4 != 0;
        // In about one write of four, Instanz and Zeile are drawn independently from koordinaten,
        // so odd pairs such as INT_MIN with 0 can occur.
        const int instanz = gelaeufig ? 1 : koordinaten[naechsteZahl(zustand) % koordinaten.size()];
        const int zeile = gelaeufig ? 1 + static_cast<int>(naechsteZahl(zustand) % 99)
                                    : koordinaten[naechsteZahl(zustand) % koordinaten.size()];
        // The step number makes each value unique, so a value left over from an earlier write
        // cannot pass for the current one.
        const Feld neu{k, instanz, zeile, "w" + std::to_string(schritt)};
        fall.setWert(FeldSchluessel(neu.kennung, neu.instanz, neu.zeile), neu.wert, true);
        schreibe(felder, neu);
    }

    // ASSERT, because the loop below reads positions of the case up to the size of the list.
    ASSERT_EQ(fall.anzahlFelder(), felder.size());
    for (std::size_t i = 0; i < felder.size(); ++i) {
        // Position by position: an overwritten field must still stand where it was first added.
        EXPECT_EQ(fall.schluesselAn(i).feldkennung, felder[i].kennung);
        EXPECT_EQ(fall.schluesselAn(i).instanz, felder[i].instanz);
        EXPECT_EQ(fall.schluesselAn(i).zeile, felder[i].zeile);
        EXPECT_EQ(fall.wertAn(i), felder[i].wert);
    }

    std::vector<std::string> gefragt = sonderKennungen;
    // Starts behind the special texts, all of which are asked already, and takes every tenth of
    // the generated ones to limit the number of queries.
    for (std::size_t i = sonderKennungen.size(); i < kennungen.size(); i += 10) gefragt.push_back(kennungen[i]);
    // Four texts that are never written, two of them with a length other than seven. Queries for
    // them must find nothing.
    gefragt.insert(gefragt.end(), {"4003702", "9999999", "40000000", "400000"});
    // 0 asks for any coordinate. 13 and 63 to 65 are never written as an Instanz, so they also
    // test misses on a Feldkennung that does exist.
    const std::vector<int> fragen = {0, 1, 2, 12, 13, 63, 64, 65, 98, 99, 100, -1, INT_MAX, INT_MIN};
    for (const std::string& k : gefragt)
        for (int instanz : fragen)
            for (int zeile : fragen) {
                const Feld* erwartet = gesucht(felder, k, instanz, zeile);
                SCOPED_TRACE(k + "/" + std::to_string(zeile) + "/" + std::to_string(instanz));
                EXPECT_EQ(fall.istFeldVorhanden(0, k, instanz, zeile), erwartet != nullptr);
                bool flag = false;
                // A miss gives an empty text, the same as an empty value would, so presence is
                // checked separately above.
                EXPECT_EQ(fall.getWert(&flag, k, instanz, zeile), erwartet ? erwartet->wert : "");
                // hatFeld reads a zero-terminated text, so it sees a Feldkennung only up to a NUL.
                if (k.find('\0') == std::string::npos) {
                    EXPECT_EQ(fall.hatFeld(k.c_str(), instanz, zeile), erwartet != nullptr);
                }
            }
}

// The same, asked after every write: the lookup tables grow and their row blocks move while the
// case fills, with and without room reserved up front.
TEST(HostSteuerfall, AntwortetNachJedemSchreiben) {
    std::vector<std::string> kennungen = sonderKennungen;
    // The first number is 4003701 again, which is also in sonderKennungen; it is in the list twice
    // and is drawn about twice as often.
    for (int n = 0; n < 150; ++n) kennungen.push_back(std::to_string(4003701 + 100 * n));
    const std::vector<int> fragen = {0, 1, 2, 63, 64, 99, 100, -1};
    // Nothing reserved, far too little for the fields to come, and more than 1200 writes can ever
    // create.
    for (std::size_t reserviert : {std::size_t{0}, std::size_t{8}, std::size_t{2000}}) {
        SCOPED_TRACE("reserviert " + std::to_string(reserviert));
        // Restarted for each amount of reserved room, so all three rounds make exactly the same
        // writes and queries.
        std::uint32_t zustand = 11;
        QuorErklSteuerFall fall(kennung(), test::basisKopf());
        if (reserviert > 0) fall.reserviere(reserviert);
        std::vector<Feld> felder;
        for (int schritt = 0; schritt < 1200; ++schritt) {
            const std::string& k = kennungen[naechsteZahl(zustand) % kennungen.size()];
            const bool gelaeufig = naechsteZahl(zustand) % 5 != 0;
            const int instanz = gelaeufig ? 1 : koordinaten[naechsteZahl(zustand) % koordinaten.size()];
            const int zeile = gelaeufig ? 1 + static_cast<int>(naechsteZahl(zustand) % 99)
                                        : koordinaten[naechsteZahl(zustand) % koordinaten.size()];
            const Feld neu{k, instanz, zeile, "w" + std::to_string(schritt)};
            fall.setWert(FeldSchluessel(neu.kennung, neu.instanz, neu.zeile), neu.wert, true);
            schreibe(felder, neu);
            // Closes the input after 601 writes. The remaining writes count as changes by the run,
            // and queries must give the same answers as if nothing had been closed.
            if (schritt == 600) fall.schliesseEingabeAb();
            // The field just written, and the same Feldkennung and another at a few coordinates.
            const std::string& andere = kennungen[naechsteZahl(zustand) % kennungen.size()];
            // Drawn from fragen and not from koordinaten, so it can be a Zeile that no write has
            // used yet, or 0 for any.
            const int z = fragen[naechsteZahl(zustand) % fragen.size()];
            const int i = fragen[naechsteZahl(zustand) % fragen.size()];
            // The first entry repeats the key just written. If one of its coordinates is 0, the
            // query treats that as a wildcard and may correctly find an older field instead. The
            // last entry asks for any Zeile. The struct keeps references to the texts, which stay
            // valid because kennungen does not change during the loop.
            const struct {
                const std::string& kennung;
                int instanz;
                int zeile;
            } gefragt[] = {{k, instanz, zeile}, {k, 1, z}, {andere, 1, z}, {andere, i, z}, {k, i, 0}};
            for (const auto& g : gefragt) {
                const Feld* erwartet = gesucht(felder, g.kennung, g.instanz, g.zeile);
                SCOPED_TRACE(std::to_string(schritt) + ": " + g.kennung + "/" + std::to_string(g.zeile) + "/" +
                             std::to_string(g.instanz));
                // ASSERT ends the test at the first difference, since every later step would start
                // from a case that already differs from the list.
                ASSERT_EQ(fall.istFeldVorhanden(0, g.kennung, g.instanz, g.zeile), erwartet != nullptr);
                bool flag = false;
                ASSERT_EQ(fall.getWert(&flag, g.kennung, g.instanz, g.zeile), erwartet ? erwartet->wert : "");
                if (g.kennung.find('\0') == std::string::npos) {
                    ASSERT_EQ(fall.hatFeld(g.kennung.c_str(), g.instanz, g.zeile), erwartet != nullptr);
                }
            }
        }
        EXPECT_EQ(fall.anzahlFelder(), felder.size());
    }
}

TEST(HostSteuerfall, UeberschreibenBehaeltDiePosition) {
    QuorErklSteuerFall fall(kennung(), test::basisKopf());
    // Eight writes to five keys. "e" replaces "a" at position 0, "f" replaces "d" at position 3
    // and "h" replaces "b" at position 1, which leaves e, h, c, f, g.
    const Feld schreibfolge[] = {
        {"4003701", 1, 5, "a"}, {"4003701", 1, 1, "b"}, {"4003701", 2, 5, "c"},   {"4003701", 0, 0, "d"},
        {"4003701", 1, 5, "e"}, {"4003701", 0, 0, "f"}, {"4003701", 1, 100, "g"}, {"4003701", 1, 1, "h"},
    };
    for (const Feld& f : schreibfolge) fall.setWert(FeldSchluessel(f.kennung, f.instanz, f.zeile), f.wert, true);
    const char* erwartet[] = {"e", "h", "c", "f", "g"};
    ASSERT_EQ(fall.anzahlFelder(), std::size(erwartet));
    for (std::size_t i = 0; i < std::size(erwartet); ++i) EXPECT_EQ(fall.wertAn(i), erwartet[i]);
    bool flag = false;
    // The stored 0/0 answers only queries that accept any coordinate.
    EXPECT_EQ(fall.getWert(&flag, "4003701", 0, 0), "e");
    // Any Zeile of Instanz 2 leads to the field at Zeile 5.
    EXPECT_EQ(fall.getWert(&flag, "4003701", 2, 0), "c");
    // Neither the field at Instanz 2, Zeile 5 nor the one stored at 0/0 may answer for Instanz 2,
    // Zeile 1.
    EXPECT_FALSE(fall.istFeldVorhanden(0, "4003701", 2, 1));
    EXPECT_EQ(fall.getWert(&flag, "4003701", 1, 100), "g");
}

// An empty case answers from one empty slot all cases share; filling, reserving or destroying
// other cases never puts a field into it.
TEST(HostSteuerfall, EinLeererFallKenntDieFelderAndererFaelleNicht) {
    // Serves both as the fields to write and as the queries. The third entry is stored at 0/0, yet
    // as a query it accepts any coordinate.
    const Feld gefragt[] = {{"4003701", 1, 1, ""},
                            {"4003701", 1, 99, ""},
                            {"4003701", 0, 0, ""},
                            {"40037011", 1, 1, ""},
                            {"4003701", 2, 5, ""}};
    for (int runde = 0; runde < 3; ++runde) {
        {
            QuorErklSteuerFall voll(kennung(), test::basisKopf());
            // The middle round reserves room first; the other two let the case grow from nothing.
            if (runde == 1) voll.reserviere(1000);
            for (const Feld& f : gefragt) voll.setWert(FeldSchluessel(f.kennung, f.instanz, f.zeile), "x", true);
            // Made while the full case is still alive, so a field that leaked into shared storage
            // would show up here.
            QuorErklSteuerFall leer(kennung(), test::basisKopf());
            for (const Feld& f : gefragt) {
                SCOPED_TRACE(f.kennung + "/" + std::to_string(f.zeile) + "/" + std::to_string(f.instanz));
                EXPECT_TRUE(voll.istFeldVorhanden(0, f.kennung, f.instanz, f.zeile));
                EXPECT_FALSE(leer.istFeldVorhanden(0, f.kennung, f.instanz, f.zeile));
                EXPECT_FALSE(leer.hatFeld(f.kennung.c_str(), f.instanz, f.zeile));
                bool flag = false;
                EXPECT_EQ(leer.getWert(&flag, f.kennung, f.instanz, f.zeile), "");
            }
            EXPECT_EQ(leer.anzahlFelder(), 0u);
            // The iterator of an empty case is invalid from the start, so a caller has to test
            // istGueltig before reading a field.
            EXPECT_FALSE(leer.getFeldIterator()->istGueltig());
        }
        // After the full case is gone, a new one is as empty.
        QuorErklSteuerFall danach(kennung(), test::basisKopf());
        EXPECT_FALSE(danach.istFeldVorhanden(0, "4003701", 1, 1));
    }
}

// A reader's writes: a key the case holds already is answered with the position of its field,
// whose value stays; a key's 0 is a coordinate like any other.
TEST(HostSteuerfall, EingabeAnEinemGehaltenenSchluesselAendertNichts) {
    // The same constant serves for two answers: from positionVon it says that the key is not held,
    // from fuegeEingabeAn that the field was appended as a new one.
    constexpr std::size_t neu = quor::data::QuorSteuerFallBase::keinFeld;
    QuorErklSteuerFall fall(kennung(), test::basisKopf());
    // A number in antwort is the position of the field already held. "e" gets 2 because the key
    // 0/0 was the third to be added, after 1/1 and 1/2.
    const struct {
        Feld feld;
        std::size_t antwort;
    } schritte[] = {
        {{"4003701", 1, 1, "a"}, neu},  {{"4003701", 1, 2, "b"}, neu}, {{"4003701", 1, 1, "c"}, 0},
        {{"4003701", 0, 0, "d"}, neu},  {{"4003701", 0, 0, "e"}, 2},   {{"4003701", 0, 1, "f"}, neu},
        {{"40037011", 2, 1, "g"}, neu}, {{"40037011", 2, 1, "h"}, 4},  {{"4003701", 1, 100, "i"}, neu},
        {{"4003701", 1, 2, "j"}, 1},    {{"4003701", 1, 100, "k"}, 5},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.feld.kennung + "/" + std::to_string(s.feld.zeile) + "/" + std::to_string(s.feld.instanz));
        // Asked before the insertion, which would itself turn a missing key into a held one.
        EXPECT_EQ(fall.positionVon(s.feld.kennung, s.feld.instanz, s.feld.zeile), s.antwort);
        EXPECT_EQ(fall.fuegeEingabeAn(s.feld.kennung, s.feld.instanz, s.feld.zeile, s.feld.wert), s.antwort);
    }
    // The first value of each key, in the order of insertion; "c", "e", "h", "j" and "k" left no
    // trace.
    const char* werte[] = {"a", "b", "d", "f", "g", "i"};
    ASSERT_EQ(fall.anzahlFelder(), std::size(werte));
    for (std::size_t i = 0; i < std::size(werte); ++i) EXPECT_EQ(fall.wertAn(i), werte[i]);
    // positionVon knows no wildcard: the field stored at Instanz 0, Zeile 1 does not answer for
    // Instanz 2.
    EXPECT_EQ(fall.positionVon("4003701", 2, 1), neu);
    EXPECT_EQ(fall.positionVon("9999999", 1, 1), neu);
}

// A case emptied for the next input answers as a new one, whatever the case before held (a few
// fields, or so many that its store gives its room back), and fills again as a new one does.
TEST(HostSteuerfall, FuerDieEingabeGeleertWieNeu) {
    std::vector<std::string> kennungen = sonderKennungen;
    for (int n = 0; n < 400; ++n) kennungen.push_back(std::to_string(4000000 + 37 * n));
    const std::vector<int> fragen = {0, 1, 2, 12, 99, 100, -1, INT_MAX};
    std::uint32_t zustand = 5;
    QuorErklSteuerFall fall(kennung(), test::basisKopf());
    // Large and small fillings alternate, so emptying is tried after strong growth and again on a
    // case that grew earlier. With 0 steps the case holds just the one field written after
    // closing.
    for (const int schritte : {40, 2500, 40, 300, 0, 60}) {
        SCOPED_TRACE("davor " + std::to_string(schritte) + " Schritte");
        std::vector<Feld> vorher;
        for (int schritt = 0; schritt < schritte; ++schritt) {
            const std::string& k = kennungen[naechsteZahl(zustand) % kennungen.size()];
            const int instanz = naechsteZahl(zustand) % 4 ? 1 : koordinaten[naechsteZahl(zustand) % koordinaten.size()];
            // Goes up to 120 and so beyond the usual range that ends at 99.
            const int zeile = 1 + static_cast<int>(naechsteZahl(zustand) % 120);
            fall.fuegeEingabeAn(k, instanz, zeile, "v");
            // May contain the same key several times, which does no harm, as the list is used only
            // to ask for fields that must be gone.
            vorher.push_back(Feld{k, instanz, zeile, "v"});
        }
        // Closing the input, a write by the run and the value "04" put the case into a state that
        // emptying has to undo along with the fields.
        fall.schliesseEingabeAb();
        fall.setWert(FeldSchluessel("4003702", 1, 1), "lauf", true);
        fall.setAngabeH("04");
        fall.leereFuerEingabe();

        EXPECT_EQ(fall.anzahlFelder(), 0u);
        EXPECT_EQ(fall.getAngabeH(), "");
        EXPECT_FALSE(fall.getFeldIterator()->istGueltig());
        for (const Feld& f : vorher) {
            ASSERT_FALSE(fall.istFeldVorhanden(0, f.kennung, f.instanz, f.zeile));
            // Also asks for any Zeile of Instanz 1, so a leftover under another Zeile would be
            // noticed.
            ASSERT_FALSE(fall.istFeldVorhanden(0, f.kennung, 1, 0));
            ASSERT_EQ(fall.positionVon(f.kennung, f.instanz, f.zeile), quor::data::QuorSteuerFallBase::keinFeld);
        }

        std::vector<Feld> felder;
        for (int schritt = 0; schritt < 200; ++schritt) {
            const std::string& k = kennungen[naechsteZahl(zustand) % kennungen.size()];
            const int instanz = naechsteZahl(zustand) % 4 ? 1 : koordinaten[naechsteZahl(zustand) % koordinaten.size()];
            const int zeile = 1 + static_cast<int>(naechsteZahl(zustand) % 99);
            const Feld neu{k, instanz, zeile, "n" + std::to_string(schritt)};
            // A key held already keeps its first value.
            const bool gehalten = std::any_of(felder.begin(), felder.end(), [&neu](const Feld& f) {
                return f.kennung == neu.kennung && f.instanz == neu.instanz && f.zeile == neu.zeile;
            });
            // Does not use schreibe, which would replace the value. fuegeEingabeAn leaves a held
            // key alone, so the list must do the same.
            if (!gehalten) felder.push_back(neu);
            fall.fuegeEingabeAn(neu.kennung, neu.instanz, neu.zeile, neu.wert);
        }
        fall.schliesseEingabeAb();
        ASSERT_EQ(fall.anzahlFelder(), felder.size());
        for (std::size_t i = 0; i < felder.size(); ++i) {
            EXPECT_EQ(fall.schluesselAn(i).feldkennung, felder[i].kennung);
            EXPECT_EQ(fall.wertAn(i), felder[i].wert);
            // The case had been closed before it was emptied, yet everything added since then must
            // count as input again.
            EXPECT_EQ(fall.herkunftAn(i), quor::data::QuorSteuerFallBase::Herkunft::eingabe);
        }
        // Every seventh Feldkennung with all 64 pairs of coordinates, whether or not it was drawn
        // in this round.
        for (std::size_t i = 0; i < kennungen.size(); i += 7)
            for (int instanz : fragen)
                for (int zeile : fragen) {
                    const Feld* erwartet = gesucht(felder, kennungen[i], instanz, zeile);
                    SCOPED_TRACE(kennungen[i] + "/" + std::to_string(zeile) + "/" + std::to_string(instanz));
                    ASSERT_EQ(fall.istFeldVorhanden(0, kennungen[i], instanz, zeile), erwartet != nullptr);
                    bool flag = false;
                    ASSERT_EQ(fall.getWert(&flag, kennungen[i], instanz, zeile), erwartet ? erwartet->wert : "");
                }
        // Leaves the case empty for the next round; its fields would otherwise mix with the ones
        // written there.
        fall.leereFuerEingabe();
    }
}

// Each write after the input is closed, and what the field's origin and value as given are then.
TEST(HostSteuerfall, HerkunftNachDemSchliessenDerEingabe) {
    using H = quor::data::QuorSteuerFallBase::Herkunft;
    // eingabe is written before schliesseEingabeAb and lauf after it, both through setWert, so the
    // moment of closing alone decides how a write counts.
    struct Fall {
        const char* name;
        std::vector<Feld> eingabe;
        std::vector<Feld> lauf;
        H herkunft;           // of the field at position 0 after the run's writes
        const char* gegeben;  // its value as given
    };
    // The origin follows from comparing the current value with the given one: 007 rewritten to 7
    // is geaendert, and writing 007 once more makes it eingabe again. After two rewrites the given
    // value is still the first, 007. A field created after closing is berechnet, stays so when
    // rewritten, and has an empty given value.
    const Fall faelle[] = {
        {"unveraendert", {{"4003701", 1, 1, "100"}}, {}, H::eingabe, "100"},
        {"gleicher Wert geschrieben", {{"4003701", 1, 1, "100"}}, {{"4003701", 1, 1, "100"}}, H::eingabe, "100"},
        {"umgeschrieben", {{"4003701", 1, 1, "007"}}, {{"4003701", 1, 1, "7"}}, H::geaendert, "007"},
        {"zweimal umgeschrieben",
         {{"4003701", 1, 1, "007"}},
         {{"4003701", 1, 1, "07"}, {"4003701", 1, 1, "7"}},
         H::geaendert,
         "007"},
        {"zurueck zum gegebenen Wert",
         {{"4003701", 1, 1, "007"}},
         {{"4003701", 1, 1, "7"}, {"4003701", 1, 1, "007"}},
         H::eingabe,
         "007"},
        {"neu angelegt", {}, {{"4003702", 1, 1, "350"}}, H::berechnet, ""},
        {"neu angelegt und umgeschrieben", {}, {{"4003702", 1, 1, "350"}, {"4003702", 1, 1, "351"}}, H::berechnet, ""},
        {"Koordinaten 0 wie jede andere", {{"0100076", 0, 0, "1"}}, {{"0100076", 0, 0, "2"}}, H::geaendert, "1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QuorErklSteuerFall fall(kennung(), test::basisKopf());
        for (const Feld& e : f.eingabe) fall.setWert(FeldSchluessel(e.kennung, e.instanz, e.zeile), e.wert, true);
        fall.schliesseEingabeAb();
        for (const Feld& e : f.lauf) fall.setWert(FeldSchluessel(e.kennung, e.instanz, e.zeile), e.wert, true);
        // Each row must end with exactly one field, since the checks below look at position 0
        // alone.
        ASSERT_EQ(fall.anzahlFelder(), 1u);
        EXPECT_EQ(fall.herkunftAn(0), f.herkunft);
        EXPECT_EQ(fall.eingabeWertAn(0), f.gegeben);
        // The last write of the run wins, or the last input if the run wrote nothing. A row
        // without any write would call back() on an empty vector, so each row needs at least one.
        EXPECT_EQ(fall.wertAn(0), f.lauf.empty() ? f.eingabe.back().wert : f.lauf.back().wert);
    }
}

// Before the input is closed, every write is input, also one that rewrites a field.
TEST(HostSteuerfall, VorDemSchliessenIstAllesEingabe) {
    QuorErklSteuerFall fall(kennung(), test::basisKopf());
    fall.setWert(FeldSchluessel("4003701", 1, 1), "1", true);
    fall.setWert(FeldSchluessel("4003701", 1, 1), "2", true);
    EXPECT_EQ(fall.herkunftAn(0), quor::data::QuorSteuerFallBase::Herkunft::eingabe);
    // The given value follows the rewrite from "1" to "2"; an earlier value is kept apart only
    // once the input is closed.
    EXPECT_EQ(fall.eingabeWertAn(0), "2");
}

}  // namespace
}  // namespace pluvik
