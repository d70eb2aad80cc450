#include "http/auslastung.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace pluvik::http {
namespace {

TEST(Auslastung, PruefPlaetzeBisZurGrenzeUndWiederFrei) {
    std::atomic<std::size_t> belegt = 0;
    std::optional<PruefPlatz> erster = PruefPlatz::nimm(belegt, 2);
    std::optional<PruefPlatz> zweiter = PruefPlatz::nimm(belegt, 2);
    ASSERT_TRUE(erster && zweiter);
    EXPECT_FALSE(PruefPlatz::nimm(belegt, 2));
    EXPECT_EQ(belegt.load(), 2u);
    // Moved, a slot is still one slot.
    PruefPlatz verschoben = std::move(*erster);
    erster.reset();
    EXPECT_EQ(belegt.load(), 2u);
    zweiter = std::move(verschoben);
    EXPECT_EQ(belegt.load(), 1u);
    EXPECT_TRUE(PruefPlatz::nimm(belegt, 2));
    zweiter.reset();
    EXPECT_EQ(belegt.load(), 0u);
}

TEST(Auslastung, AnteilHaeltNieMehrAlsDieGrenzeErlaubt) {
    KoerperSpeicher speicher(1000);
    SpeicherAnteil a(&speicher);
    {
        SpeicherAnteil b(&speicher);
        EXPECT_TRUE(a.halte(600));
        EXPECT_FALSE(b.halte(401));  // refused: holds what it held
        EXPECT_EQ(b.bytes(), 0u);
        EXPECT_TRUE(b.halte(400));
        EXPECT_EQ(speicher.belegt(), 1000u);
        EXPECT_FALSE(a.halte(601));
        EXPECT_EQ(a.bytes(), 600u);
        EXPECT_TRUE(a.halte(100));  // shrinking always works and gives back
        EXPECT_EQ(speicher.belegt(), 500u);
    }
    EXPECT_EQ(speicher.belegt(), 100u);  // b gave its room back at its end
    EXPECT_EQ(speicher.hoechststand(), 1000u);
    // Without a store nothing is counted and nothing refused.
    SpeicherAnteil frei;
    EXPECT_TRUE(frei.halte(std::uint64_t{1} << 40));
}

TEST(Auslastung, VieleThreadsUeberschreitenDieGrenzeNie) {
    constexpr std::uint64_t grenze = 10000;
    KoerperSpeicher speicher(grenze);
    std::latch start(8);
    std::vector<std::thread> threads;
    std::atomic<std::uint64_t> abgewiesen = 0;
    for (unsigned t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Four shares of up to 3000 each; every 64 steps all four at 3000, so that even a
            // thread running alone reaches the limit, whatever the scheduler does.
            std::array<SpeicherAnteil, 4> anteile{SpeicherAnteil(&speicher), SpeicherAnteil(&speicher),
                                                  SpeicherAnteil(&speicher), SpeicherAnteil(&speicher)};
            start.arrive_and_wait();
            for (unsigned i = 0; i < 20000; ++i) {
                SpeicherAnteil& a = anteile[i % anteile.size()];
                const bool voll = i % 64 < anteile.size();
                if (!a.halte(voll ? 3000u : ((i * 7919u + t * 104729u) % 3000u) + 1)) ++abgewiesen;
                if (!voll && i % 7 == 0) a.halte(0);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_LE(speicher.hoechststand(), grenze);
    EXPECT_GT(abgewiesen.load(), 0u);
    EXPECT_EQ(speicher.belegt(), 0u);
}

TEST(Auslastung, PufferWaechstVerdoppelndBisHoechstens) {
    KoerperSpeicher speicher(100000);
    KoerperPuffer puffer(&speicher);
    struct Schritt {
        std::size_t mindestens, hoechstens, kapazitaet;
    };
    const Schritt schritte[] = {
        {10, 1000, 10},    // the first room: what was asked for
        {11, 1000, 20},    // then at least twice the room
        {15, 1000, 20},    // enough room already
        {100, 1000, 100},  // more than twice
        {101, 150, 150},   // never past hoechstens
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.mindestens);
        ASSERT_TRUE(puffer.reserviere(s.mindestens, s.hoechstens));
        EXPECT_EQ(puffer.kapazitaet(), s.kapazitaet);
        EXPECT_EQ(speicher.belegt(), s.kapazitaet);
    }
    ASSERT_TRUE(puffer.haengeAn("abc", 150));
    ASSERT_TRUE(puffer.haengeAn("def", 150));
    EXPECT_EQ(puffer.text(), "abcdef");
    EXPECT_EQ(puffer.frei(), 144u);
    puffer.gibFrei();
    EXPECT_EQ(puffer.kapazitaet(), 0u);
    EXPECT_EQ(speicher.belegt(), 0u);
}

TEST(Auslastung, PufferOhnePlatzBleibtWieEsWar) {
    KoerperSpeicher speicher(100);
    KoerperPuffer puffer(&speicher);
    ASSERT_TRUE(puffer.haengeAn("0123456789", 1000));
    SpeicherAnteil anderer(&speicher);
    ASSERT_TRUE(anderer.halte(85));
    // Growing would take 20 in all; 15 are left.
    EXPECT_FALSE(puffer.haengeAn("x", 1000));
    EXPECT_EQ(puffer.text(), "0123456789");
    EXPECT_EQ(puffer.kapazitaet(), 10u);
    EXPECT_EQ(speicher.belegt(), 95u);
    anderer.halte(0);
    EXPECT_TRUE(puffer.haengeAn("x", 1000));
    EXPECT_EQ(puffer.text(), "0123456789x");
}

}  // namespace
}  // namespace pluvik::http
