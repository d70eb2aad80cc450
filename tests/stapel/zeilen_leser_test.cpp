#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "io/eingabe_fehler.h"
#include "stapel/anhalten.h"
#include "stapel/zeilen_leser.h"

namespace pluvik::stapel {
namespace {

class ZeilenLeserMitDateien : public ::testing::Test {
protected:
    std::string datei(const std::string& inhalt) {
        const std::string pfad = ::testing::TempDir() + "pluvik_zeilen_" + std::to_string(::getpid()) + "_" +
                                 std::to_string(pfade_.size()) + ".jsonl";
        std::ofstream(pfad, std::ios::binary) << inhalt;
        pfade_.push_back(pfad);
        return pfad;
    }
    void TearDown() override {
        for (const std::string& p : pfade_) std::remove(p.c_str());
    }

private:
    std::vector<std::string> pfade_;
};

struct Gelesen {
    std::string text;
    bool zuLang;
};

std::vector<Gelesen> alleZeilen(ZeilenLeser& leser) {
    std::vector<Gelesen> zeilen;
    Gelesen g;
    while (leser.naechste(g.text, g.zuLang)) zeilen.push_back(g);
    return zeilen;
}

TEST_F(ZeilenLeserMitDateien, ZeilenOhneZeilenendeUndLetzteOhneNeueZeile) {
    struct Fall {
        std::string inhalt;
        std::vector<std::string> zeilen;
    };
    const Fall faelle[] = {
        {"", {}}, {"\n", {""}}, {"a\nbb\n", {"a", "bb"}}, {"a\nbb", {"a", "bb"}}, {"a\r\n\n\nc", {"a\r", "", "", "c"}},
    };
    for (const Fall& f : faelle) {
        const std::string pfad = datei(f.inhalt);
        ZeilenLeser leser(pfad, 100);
        std::vector<std::string> texte;
        for (const Gelesen& g : alleZeilen(leser)) {
            EXPECT_FALSE(g.zuLang);
            texte.push_back(g.text);
        }
        EXPECT_EQ(texte, f.zeilen) << f.inhalt;
        EXPECT_EQ(leser.verbraucht(), f.inhalt.size());
        EXPECT_EQ(leser.groesse(), f.inhalt.size());
        std::string text;
        bool zuLang = true;
        EXPECT_FALSE(leser.naechste(text, zuLang));
    }
}

// Lines longer than the read buffer come whole; a line above the limit comes back empty and
// marked, and the next line is read as usual. The limit itself is allowed.
TEST_F(ZeilenLeserMitDateien, LangeZeilenUndGrenze) {
    const std::string lang(200000, 'x');
    const std::string zuLang(200001, 'y');
    const std::string pfad = datei(lang + "\n" + zuLang + "\nkurz\n" + zuLang);
    ZeilenLeser leser(pfad, 200000);
    const std::vector<Gelesen> zeilen = alleZeilen(leser);
    ASSERT_EQ(zeilen.size(), 4u);
    EXPECT_EQ(zeilen[0].text, lang);
    EXPECT_FALSE(zeilen[0].zuLang);
    EXPECT_EQ(zeilen[1].text, "");
    EXPECT_TRUE(zeilen[1].zuLang);
    EXPECT_EQ(zeilen[2].text, "kurz");
    EXPECT_FALSE(zeilen[2].zuLang);
    EXPECT_TRUE(zeilen[3].zuLang);
}

TEST_F(ZeilenLeserMitDateien, VerbrauchtZaehltBisZumEndeDerZeileUndVorratBleibtGepuffert) {
    const std::string pfad = datei("eins\nzwei\n");
    ZeilenLeser leser(pfad, 100);
    EXPECT_FALSE(leser.hatVorrat());
    std::string text;
    bool zuLang = false;
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_EQ(leser.verbraucht(), 5u);
    EXPECT_TRUE(leser.hatVorrat());
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_EQ(leser.verbraucht(), 10u);
    EXPECT_FALSE(leser.hatVorrat());
}

// A quiet pipe makes the next line wait unless a whole line is buffered; a file or a closed pipe
// never waits. Buffered Leerzeilen do not count as a line: skipped, they show the wait behind them.
TEST_F(ZeilenLeserMitDateien, WartetNurAufEineStillePipe) {
    ZeilenLeser ausDatei(datei("eins\n"), 100);
    EXPECT_FALSE(ausDatei.wartetAufEingabe());

    int enden[2];
    ASSERT_EQ(::pipe(enden), 0);
    ZeilenLeser leser("/dev/fd/" + std::to_string(enden[0]), 100);
    ::close(enden[0]);
    EXPECT_TRUE(leser.wartetAufEingabe());
    ASSERT_EQ(::write(enden[1], "eins\nzw", 7), 7);
    EXPECT_FALSE(leser.wartetAufEingabe());
    std::string text;
    bool zuLang = false;
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_EQ(text, "eins");
    EXPECT_TRUE(leser.wartetAufEingabe());  // only "zw" is buffered, the rest has not arrived
    ASSERT_EQ(::write(enden[1], "ei\n \t\r\n\nd", 9), 9);
    EXPECT_FALSE(leser.wartetAufEingabe());
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_EQ(text, "zwei");
    EXPECT_FALSE(leser.wartetAufEingabe());  // two whole Leerzeilen are buffered
    EXPECT_EQ(leser.ueberspringeLeerzeilen(), 2u);
    EXPECT_EQ(leser.verbraucht(), 15u);
    EXPECT_TRUE(leser.wartetAufEingabe());
    EXPECT_EQ(leser.ueberspringeLeerzeilen(), 0u);  // "d" may become any line
    ::close(enden[1]);
    EXPECT_FALSE(leser.wartetAufEingabe());
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_EQ(text, "d");
    EXPECT_FALSE(leser.naechste(text, zuLang));
}

// A Leerzeile longer than the limit is no Leerzeile to skip: naechste reports it as too long.
TEST_F(ZeilenLeserMitDateien, LangeLeerzeileBleibtFuerNaechste) {
    ZeilenLeser leser(datei("eins\n          \n \nzwei\n"), 4);
    std::string text;
    bool zuLang = false;
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_EQ(text, "eins");
    EXPECT_EQ(leser.ueberspringeLeerzeilen(), 0u);
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_TRUE(zuLang);
    EXPECT_EQ(leser.ueberspringeLeerzeilen(), 1u);
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_FALSE(zuLang);
    EXPECT_EQ(text, "zwei");
}

// maxBytes: a line is returned when it ends (with its "\n") within them; the first that does not
// ends the reading. A last line without "\n" is returned but marked.
TEST_F(ZeilenLeserMitDateien, ZeilenBisZurBytegrenze) {
    struct Fall {
        std::string inhalt;
        std::uint64_t maxBytes;
        std::vector<std::string> zeilen;
        bool ueberGrenze;
    };
    const std::string lang(100000, 'x');
    const Fall faelle[] = {
        {"eins\nzwei\n", 10, {"eins", "zwei"}, false},
        {"eins\nzwei\n", 9, {"eins"}, true},
        {"eins\nzwei\n", 5, {"eins"}, true},
        {"eins\nzwei\n", 4, {}, true},
        {"eins\nzwei", 9, {"eins", "zwei"}, false},
        {"eins\nzwei", 8, {"eins"}, true},
        {"eins\n" + lang + "\ndrei\n", 100005, {"eins"}, true},
        {"eins\n" + lang + "\ndrei\n", 100006, {"eins", lang}, true},
        {"\n\n\n", 2, {"", ""}, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.inhalt.size()) + " Bytes, Grenze " + std::to_string(f.maxBytes));
        ZeilenLeser leser(datei(f.inhalt), 200000, f.maxBytes);
        std::vector<std::string> texte;
        std::vector<bool> mitEnde;
        std::string text;
        bool zuLang = false;
        while (leser.naechste(text, zuLang)) {
            texte.push_back(text);
            mitEnde.push_back(leser.mitZeilenende());
        }
        EXPECT_EQ(texte, f.zeilen);
        EXPECT_EQ(leser.ueberGrenze(), f.ueberGrenze);
        EXPECT_LE(leser.verbraucht(), f.maxBytes);
        // Only the input's own last line can be without its "\n".
        for (std::size_t i = 0; i < mitEnde.size(); ++i)
            EXPECT_EQ(mitEnde[i], i + 1 < mitEnde.size() || f.ueberGrenze || f.inhalt.back() == '\n') << i;
        EXPECT_FALSE(leser.naechste(text, zuLang));
    }
}

// /dev/zero is one line without end: the reader holds no more of it than maxLaenge and stops at
// maxBytes.
TEST(ZeilenLeser, EndloseZeileEndetAnDerBytegrenze) {
    ZeilenLeser leser("/dev/zero", 1000, std::uint64_t{64} << 20);
    std::string text;
    bool zuLang = false;
    EXPECT_FALSE(leser.naechste(text, zuLang));
    EXPECT_TRUE(leser.ueberGrenze());
    EXPECT_EQ(text, "");
    EXPECT_LE(text.capacity(), 2000u);
}

// A stop ends the reading at once: a line begun is dropped, not returned as a last line; a reader
// waiting on a quiet pipe wakes.
TEST(ZeilenLeser, AnhaltenEndetDasLesenAuchBeimWarten) {
    bereiteAnhaltenVor();
    anhaltenZuruecksetzen();
    int enden[2];
    ASSERT_EQ(::pipe(enden), 0);
    ZeilenLeser leser("/dev/fd/" + std::to_string(enden[0]), 100);
    ::close(enden[0]);
    ASSERT_EQ(::write(enden[1], "eins\nzw", 7), 7);
    std::string text;
    bool zuLang = false;
    ASSERT_TRUE(leser.naechste(text, zuLang));
    EXPECT_EQ(text, "eins");
    std::thread spaeter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        anhalten(SIGTERM);
    });
    const auto vorher = std::chrono::steady_clock::now();
    EXPECT_FALSE(leser.naechste(text, zuLang));
    spaeter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - vorher, std::chrono::seconds(10));
    EXPECT_TRUE(leser.angehalten());
    EXPECT_EQ(text, "");
    EXPECT_EQ(angehalten(), SIGTERM);
    ::close(enden[1]);
    anhaltenZuruecksetzen();
    EXPECT_EQ(angehalten(), 0);
}

TEST_F(ZeilenLeserMitDateien, UnlesbareEingabenSindEingabefehler) {
    const std::string fehlt = ::testing::TempDir() + "pluvik_gibt_es_nicht.jsonl";
    try {
        ZeilenLeser leser(fehlt, 100);
        ADD_FAILURE();
    } catch (const io::EingabeFehler& e) {
        EXPECT_EQ(std::string(e.what()), fehlt + ": nicht lesbar: Datei oder Verzeichnis nicht gefunden");
    }
    try {
        ZeilenLeser leser(PLUVIK_FIXTURES, 100);
        ADD_FAILURE();
    } catch (const io::EingabeFehler& e) {
        EXPECT_EQ(std::string(e.what()), std::string(PLUVIK_FIXTURES) + ": nicht lesbar: ist ein Verzeichnis");
    }
}

}  // namespace
}  // namespace pluvik::stapel
