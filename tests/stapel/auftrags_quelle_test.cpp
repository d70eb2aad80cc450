#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "stapel/anhalten.h"
#include "stapel/auftrags_quelle.h"

namespace pluvik::stapel {
namespace {

std::string schreibe(const std::string& name, const std::string& inhalt) {
    const std::string pfad = ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad;
}

std::vector<Auftrag> alle(AuftragsQuelle& quelle) {
    std::vector<Auftrag> auftraege;
    while (auto a = quelle.naechster()) auftraege.push_back(std::move(*a));
    return auftraege;
}

// Blank lines (also of blanks, tabs or a lone carriage return) are skipped but counted; every
// input counts its lines from ersteZeile; an unreadable input is a job of its own and the batch
// goes on; a line above the limit is a job with the error that names it.
TEST(AuftragsQuelle, ZeilenMitNummernLeerzeilenUndFehlern) {
    const std::string a = schreibe("pluvik_quelle_a.jsonl", "{1}\n\n  \t\r\n{4}\n");
    const std::string b = schreibe("pluvik_quelle_b.jsonl", "{1}\r\n0123456789abc\n{3}");
    const std::string fehlt = ::testing::TempDir() + "pluvik_quelle_gibt_es_nicht.jsonl";
    for (const std::size_t erste : {std::size_t{1}, std::size_t{1001}}) {
        SCOPED_TRACE(erste);
        auto quelle = zeilenAuftraege({a, fehlt, b}, Benennung{"-", erste}, 10);
        const std::vector<Auftrag> auftraege = alle(*quelle);
        ASSERT_EQ(auftraege.size(), 6u);
        const std::size_t o = erste - 1;
        EXPECT_EQ(auftraege[0].quelle(), a + ":" + std::to_string(1 + o));
        EXPECT_EQ(auftraege[0].text, "{1}");
        EXPECT_EQ(auftraege[1].quelle(), a + ":" + std::to_string(4 + o));
        EXPECT_EQ(auftraege[1].text, "{4}");
        EXPECT_EQ(auftraege[2].quelle(), fehlt);
        EXPECT_FALSE(auftraege[2].istZeile());
        EXPECT_EQ(auftraege[2].lesefehler, fehlt + ": nicht lesbar: Datei oder Verzeichnis nicht gefunden");
        EXPECT_EQ(auftraege[3].quelle(), b + ":" + std::to_string(1 + o));
        EXPECT_EQ(auftraege[3].text, "{1}\r");
        EXPECT_EQ(auftraege[4].quelle(), b + ":" + std::to_string(2 + o));
        EXPECT_EQ(auftraege[4].lesefehler,
                  b + ":" + std::to_string(2 + o) + ": Zeile länger als 10 Bytes (--max-line setzt die Grenze)");
        EXPECT_EQ(auftraege[4].text, "");
        EXPECT_EQ(auftraege[5].text, "{3}");
        for (const Auftrag& auftrag : auftraege) EXPECT_TRUE(auftrag.pfad.empty());
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// The batch fills the same Auftrag again and again: every job overwrites all of the one before.
TEST(AuftragsQuelle, ZeilenInDenselbenAuftragWieInNeue) {
    const std::string a = schreibe("pluvik_selbe_a.jsonl", "{1}\n0123456789abc\n{3}\n");
    const std::string fehlt = ::testing::TempDir() + "pluvik_selbe_gibt_es_nicht.jsonl";
    auto neu = zeilenAuftraege({a, fehlt, a}, Benennung{}, 10);
    const std::vector<Auftrag> erwartet = alle(*neu);
    ASSERT_EQ(erwartet.size(), 7u);
    auto quelle = zeilenAuftraege({a, fehlt, a}, Benennung{}, 10);
    Auftrag auftrag;
    for (const Auftrag& e : erwartet) {
        SCOPED_TRACE(e.quelle());
        ASSERT_TRUE(quelle->naechster(auftrag));
        EXPECT_EQ(auftrag.datei, e.datei);
        EXPECT_EQ(auftrag.pfad, e.pfad);
        EXPECT_EQ(auftrag.zeile, e.zeile);
        EXPECT_EQ(auftrag.text, e.text);
        EXPECT_EQ(auftrag.lesefehler, e.lesefehler);
    }
    EXPECT_FALSE(quelle->naechster(auftrag));
    std::remove(a.c_str());
}

// A line longer than the room a job keeps does not stay in it once a shorter line follows.
TEST(AuftragsQuelle, LangeZeileBehaeltIhrenPlatzNicht) {
    const std::string a = schreibe("pluvik_lange_zeile.jsonl", std::string(3 * behaltenerPlatz, 'x') + "\n{2}\n");
    auto quelle = zeilenAuftraege({a}, Benennung{}, 4 * behaltenerPlatz);
    Auftrag auftrag;
    ASSERT_TRUE(quelle->naechster(auftrag));
    EXPECT_EQ(auftrag.text.size(), 3 * behaltenerPlatz);
    ASSERT_TRUE(quelle->naechster(auftrag));
    EXPECT_EQ(auftrag.text, "{2}");
    EXPECT_LE(auftrag.text.capacity(), behaltenerPlatz);
    std::remove(a.c_str());
}

// From a pipe, the next job waits when no whole line has arrived; Leerzeilen already there do not
// hide that, and still count.
TEST(AuftragsQuelle, ZeilenAusEinerPipeWartenNachDenLeerzeilen) {
    int enden[2];
    ASSERT_EQ(::pipe(enden), 0);
    auto quelle = zeilenAuftraege({"/dev/fd/" + std::to_string(enden[0])}, Benennung{}, 100);
    EXPECT_TRUE(quelle->wartetAufEingabe());
    ASSERT_EQ(::write(enden[1], "{1}\n\n \n", 7), 7);
    EXPECT_FALSE(quelle->wartetAufEingabe());
    Auftrag auftrag;
    ASSERT_TRUE(quelle->naechster(auftrag));
    EXPECT_EQ(auftrag.text, "{1}");
    EXPECT_TRUE(quelle->wartetAufEingabe());
    ASSERT_EQ(::write(enden[1], "{4}\n", 4), 4);
    EXPECT_FALSE(quelle->wartetAufEingabe());
    ASSERT_TRUE(quelle->naechster(auftrag));
    EXPECT_EQ(auftrag.text, "{4}");
    EXPECT_EQ(auftrag.zeile, 4u);
    ::close(enden[1]);
    EXPECT_FALSE(quelle->wartetAufEingabe());
    EXPECT_FALSE(quelle->naechster(auftrag));
    ::close(enden[0]);
}

// Standard input, read whole or by lines after another input, waits when it is a quiet pipe and
// never when it is a file.
TEST(AuftragsQuelle, StandardeingabeNachEinerDateiWartetAlsPipe) {
    const std::string a = schreibe("pluvik_vor_stdin.jsonl", "{1}\n");
    const int gesichert = ::dup(STDIN_FILENO);
    ASSERT_GE(gesichert, 0);
    int enden[2];
    ASSERT_EQ(::pipe(enden), 0);
    ASSERT_EQ(::dup2(enden[0], STDIN_FILENO), STDIN_FILENO);
    for (const bool zeilen : {false, true}) {
        SCOPED_TRACE(zeilen);
        auto quelle = zeilen ? zeilenAuftraege({a, "-"}, Benennung{}, 100) : dateiAuftraege({a, "-"}, Benennung{});
        EXPECT_FALSE(quelle->wartetAufEingabe());
        ASSERT_TRUE(quelle->naechster());
        EXPECT_TRUE(quelle->wartetAufEingabe());
    }
    const int datei = ::open(a.c_str(), O_RDONLY);
    ASSERT_GE(datei, 0);
    ASSERT_EQ(::dup2(datei, STDIN_FILENO), STDIN_FILENO);
    for (const bool zeilen : {false, true}) {
        SCOPED_TRACE(zeilen);
        auto quelle = zeilen ? zeilenAuftraege({a, "-"}, Benennung{}, 100) : dateiAuftraege({a, "-"}, Benennung{});
        ASSERT_TRUE(quelle->naechster());
        EXPECT_FALSE(quelle->wartetAufEingabe());
    }
    ::dup2(gesichert, STDIN_FILENO);
    for (const int fd : {gesichert, datei, enden[0], enden[1]}) ::close(fd);
    std::remove(a.c_str());
}

TEST(AuftragsQuelle, ZeilenUmfangInBytes) {
    const std::string a = schreibe("pluvik_umfang_a.jsonl", "{1}\n{2}\n");
    const std::string b = schreibe("pluvik_umfang_b.jsonl", "{3}\n");
    auto quelle = zeilenAuftraege({a, b}, Benennung{}, 100);
    EXPECT_EQ(quelle->umfang().gesamt, 12u);
    EXPECT_EQ(quelle->umfang().bisher, 0u);
    quelle->naechster();
    EXPECT_EQ(quelle->umfang().bisher, 4u);
    EXPECT_FALSE(quelle->wartetAufEingabe());
    quelle->naechster();
    quelle->naechster();
    EXPECT_EQ(quelle->umfang().bisher, 12u);
    EXPECT_FALSE(quelle->naechster());
    EXPECT_EQ(quelle->umfang().bisher, 12u);
    // An input that is no regular file has no size known in advance.
    auto ohneGroesse = zeilenAuftraege({a, ::testing::TempDir() + "pluvik_umfang_fehlt"}, Benennung{}, 100);
    EXPECT_FALSE(ohneGroesse->umfang().gesamt);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// --max-batch counts every byte of every input, blank lines and newlines too: the line that does
// not end within the limit is the last job, an error named after its input, and nothing is read
// after it, not even the next input.
TEST(AuftragsQuelle, StapelgrenzeUeberAlleEingaben) {
    const std::string a = schreibe("pluvik_grenze_a.jsonl", "{1}\n\n{3}\n");  // 9 bytes
    const std::string b = schreibe("pluvik_grenze_b.jsonl", "{1}\n{2}\n");    // 8 bytes
    struct Fall {
        std::uint64_t grenze;
        std::vector<std::string> quellen;
        std::string fehler;  // of the last job; empty: none
    };
    const Fall faelle[] = {
        {17, {a + ":1", a + ":3", b + ":1", b + ":2"}, ""},
        {16, {a + ":1", a + ":3", b + ":1", b}, b + ":2"},
        {13, {a + ":1", a + ":3", b + ":1", b}, b + ":2"},
        {12, {a + ":1", a + ":3", b}, b + ":1"},
        {9, {a + ":1", a + ":3", b}, b + ":1"},
        {8, {a + ":1", a}, a + ":3"},
        {4, {a + ":1", a}, a + ":2"},
        {3, {a}, a + ":1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.grenze);
        auto quelle = zeilenAuftraege({a, b}, Benennung{}, 100, f.grenze);
        std::vector<std::string> quellen;
        std::string fehler;
        std::optional<io::EingabeFehler> teile;
        for (const Auftrag& auftrag : alle(*quelle)) {
            quellen.push_back(auftrag.quelle());
            fehler = auftrag.lesefehler;
            teile = auftrag.lesefehlerTeile;
        }
        EXPECT_EQ(quellen, f.quellen);
        if (f.fehler.empty()) {
            EXPECT_EQ(fehler, "");
        } else {
            EXPECT_EQ(fehler, f.fehler + ": Stapel größer als " + std::to_string(f.grenze) +
                                  " Bytes; ab dieser Zeile ist nichts geprüft (--max-batch setzt die Grenze)");
            ASSERT_TRUE(teile);
            EXPECT_EQ(teile->art(), io::EingabeFehler::Art::zuGross);
            EXPECT_EQ(teile->grund(), "Stapel größer als " + std::to_string(f.grenze) + " Bytes");
            EXPECT_EQ(teile->abhilfe(), io::Abhilfe::maxStapel);
            EXPECT_EQ(f.fehler, quellen.back() + ":" + std::to_string(teile->zeile()));
        }
        EXPECT_FALSE(quelle->naechster());
        EXPECT_FALSE(quelle->wartetAufEingabe());
        EXPECT_FALSE(quelle->vorzeitigBeendet());
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// After a stop neither source hands out another job, and each says it ended early; one that ended
// on its own before does not.
TEST(AuftragsQuelle, NachDemAnhaltenKeineAuftraegeMehr) {
    const std::string a = schreibe("pluvik_anhalten_a.jsonl", "{1}\n{2}\n");
    for (const bool zeilen : {false, true}) {
        SCOPED_TRACE(zeilen);
        anhaltenZuruecksetzen();
        auto quelle = zeilen ? zeilenAuftraege({a, a}, Benennung{}, 100) : dateiAuftraege({a, a}, Benennung{});
        auto fertig = zeilen ? zeilenAuftraege({a}, Benennung{}, 100) : dateiAuftraege({a}, Benennung{});
        ASSERT_TRUE(quelle->naechster());
        alle(*fertig);
        anhalten(SIGINT);
        EXPECT_FALSE(quelle->naechster());
        EXPECT_FALSE(quelle->wartetAufEingabe());
        EXPECT_TRUE(quelle->vorzeitigBeendet());
        EXPECT_FALSE(fertig->naechster());
        EXPECT_FALSE(fertig->vorzeitigBeendet());
    }
    anhaltenZuruecksetzen();
    std::remove(a.c_str());
}

TEST(AuftragsQuelle, DateienEinAuftragJeDateiMitNameFuerStandardeingabe) {
    auto quelle = dateiAuftraege({"a.json", "-", "b.json"}, Benennung{"eingabe.json", 1});
    EXPECT_EQ(quelle->umfang().gesamt, 3u);
    const std::vector<Auftrag> auftraege = alle(*quelle);
    ASSERT_EQ(auftraege.size(), 3u);
    EXPECT_EQ(auftraege[0].datei, "a.json");
    EXPECT_EQ(auftraege[0].pfad, "a.json");
    EXPECT_EQ(auftraege[1].datei, "eingabe.json");
    EXPECT_EQ(auftraege[1].pfad, "-");
    EXPECT_EQ(auftraege[1].quelle(), "eingabe.json");
    EXPECT_FALSE(auftraege[2].istZeile());
    EXPECT_EQ(quelle->umfang().bisher, 3u);
    EXPECT_FALSE(quelle->wartetAufEingabe());
}

}  // namespace
}  // namespace pluvik::stapel
