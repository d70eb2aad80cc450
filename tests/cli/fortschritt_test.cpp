/*
 * Checks the progress line and the error channel it shares with ordinary messages, by comparing
 * the exact bytes written to a string stream. Fortschritt turns case counts and elapsed seconds
 * into a text and hands it to FehlerKanal. The channel remembers whether a progress line is
 * visible and clears it before the next message. Times are passed in as numbers, so no test has to
 * wait.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/fehler_kanal.h"
#include "cli/fortschritt.h"

namespace pluvik::cli {
namespace {

// Carriage return, then the terminal sequence that erases to the end of the line.
const std::string loeschen = "\r\x1b[K";

TEST(Fortschritt, Text) {
    struct Fall {
        std::size_t faelle;
        double sekunden;
        stapel::Umfang umfang;
        const char* erwartet;
    };
    // The rest is estimated from the share done: 1.5 s for 40 of 100 leaves 1.5 * 60 / 40 = 2.25
    // s, rounded up to 0:03, and 60 s for 1 of 100 leaves 5940 s, or 1:39:00. With nothing done
    // there is no estimate, with a total of 0 no percentage, and more than the total counts as
    // 100%.
    const Fall faelle[] = {
        {1, 0.0, {}, "1 Fall"},
        {1200, 1.5, {}, "1200 Fälle, 800 Fälle/s"},
        {1200, 1.5, {40, 100}, "1200 Fälle, 800 Fälle/s, 40%, noch 0:03"},
        {10, 2.0, {0, 100}, "10 Fälle, 5 Fälle/s, 0%"},
        {10, 2.0, {100, 100}, "10 Fälle, 5 Fälle/s, 100%, noch 0:00"},
        {10, 2.0, {150, 100}, "10 Fälle, 5 Fälle/s, 100%, noch 0:00"},
        {10, 60.0, {1, 100}, "10 Fälle, 0 Fälle/s, 1%, noch 1:39:00"},
        {10, 2.0, {0, 0}, "10 Fälle, 5 Fälle/s"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(Fortschritt::text(f.faelle, f.sekunden, f.umfang), f.erwartet);
}

// Drawn after the first case, then only once the interval has passed; the end clears the line.
TEST(Fortschritt, ZeichnetHoechstensImAbstand) {
    std::ostringstream aus;
    FehlerKanal kanal(aus);
    Fortschritt fortschritt(kanal, 0.25);
    fortschritt.fall(0.01, stapel::Umfang{});
    fortschritt.fall(0.1, stapel::Umfang{});
    fortschritt.fall(0.2, stapel::Umfang{});
    // 0.29 s after the first drawing, so the interval of 0.25 s has passed. The cases in between
    // were counted though not drawn: 4 / 0.3 gives 13.
    fortschritt.fall(0.3, stapel::Umfang{});
    fortschritt.ende();
    EXPECT_EQ(aus.str(),
              loeschen + "pluvik: 1 Fall, 100 Fälle/s" + loeschen + "pluvik: 4 Fälle, 13 Fälle/s" + loeschen);
}

// A line clears a visible progress line first; without one it is written as it is.
TEST(FehlerKanal, ZeileLoeschtFortschritt) {
    std::ostringstream aus;
    FehlerKanal kanal(aus);
    kanal.zeile("pluvik: a");
    kanal.fortschritt("3 cases");
    kanal.zeile("pluvik: b");
    kanal.zeile("pluvik: c");
    kanal.fortschrittLoeschen();
    kanal.fortschritt("4 cases");
    kanal.fortschrittLoeschen();
    // Nothing is visible any more, so this second call writes nothing.
    kanal.fortschrittLoeschen();
    EXPECT_EQ(aus.str(), "pluvik: a\n" + loeschen + "3 cases" + loeschen + "pluvik: b\npluvik: c\n" + loeschen +
                             "4 cases" + loeschen);
}

TEST(FehlerKanal, ZeilenVielerThreadsBleibenGanz) {
    std::ostringstream aus;
    FehlerKanal kanal(aus);
    std::vector<std::thread> threads;
    // Each thread writes its own letter, so a mixed line shows by its length or by a second
    // letter.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&kanal, t] {
            for (int i = 0; i < 200; ++i) kanal.zeile(std::string(40, static_cast<char>('a' + t)));
        });
    for (std::thread& t : threads) t.join();
    std::istringstream ein(aus.str());
    std::string zeile;
    int anzahl = 0;
    while (std::getline(ein, zeile)) {
        ++anzahl;
        // Fatal on a mismatch, so zeile[0] below exists.
        ASSERT_EQ(zeile.size(), 40u);
        EXPECT_EQ(zeile.find_first_not_of(zeile[0]), std::string::npos) << zeile;
    }
    EXPECT_EQ(anzahl, 1600);
}

}  // namespace
}  // namespace pluvik::cli
