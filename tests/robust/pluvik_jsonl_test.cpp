#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/robust_faelle.h"
#include "support/robust_hilfen.h"

// Hostile lines through pluvik check --jsonl: each unusable line gets its error result line (and
// the same text on stderr), every other line is still checked, in order.
namespace pluvik::test {
namespace {

namespace json = boost::json;

// One input line and what is expected of it. The error text starts with its separator and may hold
// a column, as in ":101: ...", so it can be put straight after file and line number.
struct Zeile {
    std::string text;
    std::string fehler;  // empty: a clean case, which passes
};

// Runs the lines as one JSON Lines file and compares every result line.
// Without a newline after the last line when offen.
void pruefeZeilen(const std::vector<Zeile>& eingabe, bool offen = false) {
    const TempOrdner ordner;
    std::string inhalt;
    for (const Zeile& z : eingabe) inhalt += z.text + "\n";
    // Drops just the newline of the last line. The list must not be empty here, as pop_back needs
    // a character to remove.
    if (offen) inhalt.pop_back();
    const std::string datei = ordner.datei("faelle.jsonl", inhalt);
    const Lauf lauf = pruefe({"--jsonl", "-j", "2", datei});
    bool alleSauber = true;
    std::string erwarteterFehler;
    for (std::size_t i = 0; i < eingabe.size(); ++i) {
        if (eingabe[i].fehler.empty()) continue;
        alleSauber = false;
        // Lines count from 1, so index 0 is reported as ":1". The errors are collected in input
        // order, which the command must keep as well.
        erwarteterFehler += "pluvik: " + datei + ":" + std::to_string(i + 1) + eingabe[i].fehler + "\n";
    }
    EXPECT_EQ(lauf.status, alleSauber ? 0 : 2);
    EXPECT_EQ(lauf.fehler, erwarteterFehler);
    const std::vector<std::string> ergebnisse = zeilen(lauf.aus);
    // This has to stop the helper on a mismatch, because the loop below indexes the results by
    // input line and would run past their end.
    ASSERT_EQ(ergebnisse.size(), eingabe.size()) << lauf.fehler;
    for (std::size_t i = 0; i < eingabe.size(); ++i) {
        const std::string quelle = datei + ":" + std::to_string(i + 1);
        const json::object ergebnis = json::parse(ergebnisse[i]).as_object();
        EXPECT_EQ(ergebnis.at("quelle").as_string(), quelle);
        if (eingabe[i].fehler.empty())
            EXPECT_EQ(ergebnis.at("ergebnis").as_int64(), 0) << quelle;
        else
            EXPECT_EQ(std::string(ergebnis.at("fehler").as_string()), quelle + eingabe[i].fehler);
    }
}

// The reason of a whole-file case as a line's reason: the position's line is the line itself.
std::string alsZeilenGrund(const std::string& grund) { return grund.rfind(":1:", 0) == 0 ? grund.substr(2) : grund; }

TEST(RobustPluvikJsonl, UnbrauchbareZeilenJeEinFehlerDieAnderenGeprueft) {
    std::vector<Zeile> eingabe{{sauberesDokument(), ""}};
    for (const UnbrauchbarerFall& f : unbrauchbareFaelle()) {
        // Blank lines are skipped, and a line holds no newline.
        if (f.inhalt.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        eingabe.push_back({f.inhalt, alsZeilenGrund(f.grund)});
        eingabe.push_back({sauberesDokument(), ""});
    }
    pruefeZeilen(eingabe);
}

TEST(RobustPluvikJsonl, ZeileVon200MegabyteIstEinFehler) {
    const TempOrdner ordner;
    const std::string sauber = sauberesDokument() + "\n";
    const std::string datei = ordner.datei("gross.jsonl", sauber);
    // Appends the long line piece by piece, so the test need not hold 200 MB in one string. It has
    // 200 * 1048576 + 1 = 209715201 bytes, well above the limit of 67108864.
    std::FILE* aus = std::fopen(datei.c_str(), "ab");
    const std::string stueck(1 << 20, ' ');
    for (int i = 0; i < 200; ++i) std::fwrite(stueck.data(), 1, stueck.size(), aus);
    std::fputs(("x\n" + sauber).c_str(), aus);
    // Closing writes out the buffered rest; without it the command could read a shortened file.
    std::fclose(aus);
    const Lauf lauf = pruefe({"--jsonl", datei});
    EXPECT_EQ(lauf.status, 2);
    const std::string grund = datei + ":2: Zeile länger als 67108864 Bytes (--max-line setzt die Grenze)";
    EXPECT_EQ(lauf.fehler.rfind("pluvik: " + grund, 0), 0u) << lauf.fehler;
    const std::vector<std::string> ergebnisse = zeilen(lauf.aus);
    ASSERT_EQ(ergebnisse.size(), 3u);
    EXPECT_EQ(json::parse(ergebnisse[0]).at("ergebnis").as_int64(), 0);
    EXPECT_EQ(json::parse(ergebnisse[1]).at("fehler").as_string().subview().substr(0, grund.size()), grund);
    EXPECT_EQ(json::parse(ergebnisse[2]).at("quelle").as_string(), datei + ":3");
    EXPECT_EQ(json::parse(ergebnisse[2]).at("ergebnis").as_int64(), 0);
}

// Many lines near --max-line and past it at -j 8: the peak memory stays that of a few lines per
// thread, not of the 512 cases of the window, and a line past the limit is never held. Without
// ASan's quarantine, which keeps what was freed.
TEST(RobustPluvikJsonl, VieleLangeZeilenBeiAchtThreadsInBegrenztemSpeicher) {
    const TempOrdner ordner;
    const std::string lang = mitFeldern("\"4000102\": \"" + std::string(100000, 'A') + "\"") + "\n";
    const std::string zuLang = std::string(200000, ' ') + "x\n";
    const std::string datei = ordner.datei("lang.jsonl", "");
    std::FILE* aus = std::fopen(datei.c_str(), "wb");
    for (int i = 0; i < 600; ++i) {
        std::fwrite(lang.data(), 1, lang.size(), aus);
        if (i % 4 == 0) std::fwrite(zuLang.data(), 1, zuLang.size(), aus);
    }
    std::fclose(aus);
    const char* vorher = std::getenv("ASAN_OPTIONS");
    const std::string asan = std::string(vorher ? vorher : "") + ":quarantine_size_mb=0";
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    const Lauf eins = eigenerSpeicher(PLUVIK_BIN, {"check", "--jsonl", "-q", "-j", "1", "--max-line", "131072", datei});
    const Lauf acht = eigenerSpeicher(PLUVIK_BIN, {"check", "--jsonl", "-q", "-j", "8", "--max-line", "131072", datei});
    if (vorher)
        ::setenv("ASAN_OPTIONS", vorher, 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(acht.status, 2);
    EXPECT_EQ(acht.aus, eins.aus);
    const std::vector<std::string> ergebnisse = zeilen(acht.aus);
    ASSERT_EQ(ergebnisse.size(), 750u);
    EXPECT_EQ(json::parse(ergebnisse[0]).at("ergebnis").as_int64(), 0);
    EXPECT_EQ(json::parse(ergebnisse[1]).at("fehler").as_string(),
              datei + ":2: Zeile länger als 131072 Bytes (--max-line setzt die Grenze)");
    // 4 MiB of lines in flight, and what each thread's heap keeps of the results it wrote: less than
    // 8 MiB a thread.
    EXPECT_LT(acht.spitzeKb, eins.spitzeKb + 8 * 8 * 1024) << "-j 1: " << eins.spitzeKb << " KB";
}

// The value is put in as raw JSON, so a caller that wants a text has to bring the quotes.
std::string mitWert(const std::string& wert) { return mitFeldern("\"4000102\": " + wert); }

// The limits of a document hold for each line: 100,000 levels deep, a million fields, a value of
// 10 MB.
TEST(RobustPluvikJsonl, GrenzenGeltenJeZeile) {
    // The brackets are balanced, so nothing but the depth is wrong. The fields run from 9000000 to
    // 9999999 without a duplicate, and the long text has 10485760 bytes, ten times the limit.
    std::string tief;
    for (int i = 0; i < 100000; ++i) tief += '[';
    tief += std::string(100000, ']');
    std::string felder = "\"9000000\": \"1\"";
    for (int i = 1; i < 1000000; ++i) felder += ", \"" + std::to_string(9000000 + i) + "\": \"1\"";
    const std::string lang(std::size_t{10} << 20, 'A');
    const std::string sauber = sauberesDokument();
    const TempOrdner ordner;
    const std::string datei =
        ordner.datei("grenzen.jsonl", sauber + "\n" + mitWert(tief) + "\n" + sauber + "\n" + mitFeldern(felder) + "\n" +
                                          mitWert("\"" + lang + "\"") + "\n" + sauber + "\n");
    const Lauf lauf = pruefe({"--jsonl", datei});
    EXPECT_EQ(lauf.status, 2);
    const std::vector<std::string> ergebnisse = zeilen(lauf.aus);
    ASSERT_EQ(ergebnisse.size(), 6u) << lauf.fehler;
    // One entry per input line, in the same order; an empty one stands for a clean line.
    const char* const enden[] = {
        "",
        ": kein gültiges JSON: tiefer als 64 Ebenen verschachtelt (--max-depth setzt die Grenze)",
        "",
        ": felder: mehr als 100000 Felder (--max-fields setzt die Grenze)",
        ": Text länger als 1048576 Bytes (--max-value setzt die Grenze)",
        ""};
    for (std::size_t i = 0; i < 6; ++i) {
        const json::object ergebnis = json::parse(ergebnisse[i]).as_object();
        const std::string quelle = datei + ":" + std::to_string(i + 1);
        EXPECT_EQ(ergebnis.at("quelle").as_string(), quelle);
        const std::string ende = enden[i];
        if (ende.empty()) {
            EXPECT_EQ(ergebnis.at("ergebnis").as_int64(), 0) << quelle;
            continue;
        }
        const std::string fehler(ergebnis.at("fehler").as_string());
        EXPECT_EQ(fehler.rfind(quelle + ":", 0), 0u) << fehler;
        // The end is compared because a position may stand between the source and the reason. The
        // size is tested first, as the subtraction would wrap around on a shorter message.
        EXPECT_TRUE(fehler.size() >= ende.size() && fehler.compare(fehler.size() - ende.size(), ende.size(), ende) == 0)
            << fehler;
    }
}

TEST(RobustPluvikJsonl, AbgeschnitteneLetzteZeile) {
    const std::string sauber = sauberesDokument();
    // Needs a clean document of more than 100 bytes. The cut leaves 100 bytes, so the early end is
    // reported at column 101, one past the last byte.
    const std::string halb = sauber.substr(0, 100);
    pruefeZeilen({{sauber, ""}, {halb, ":101: kein gültiges JSON: das Dokument endet vorzeitig"}}, true);
    // The same cut with a newline and a line after it: the parser must not read on into the next
    // line to complete the document.
    pruefeZeilen({{sauber, ""}, {halb, ":101: kein gültiges JSON: das Dokument endet vorzeitig"}, {sauber, ""}});
}

// An input that cannot be read gets its stderr line; the other inputs are still checked.
TEST(RobustPluvikJsonl, NichtLesbareEingabeDieAnderenGeprueft) {
    const TempOrdner ordner;
    const std::string sauber = ordner.datei("sauber.jsonl", sauberesDokument() + "\n");
    const std::string fehlt = ordner.pfad() + "/fehlt.jsonl";
    const Lauf lauf = pruefe({"--jsonl", sauber, fehlt, ordner.pfad(), sauber});
    EXPECT_EQ(lauf.status, 2);
    const std::vector<std::string> ergebnisse = zeilen(lauf.aus);
    // Four inputs give two results, since neither the missing file nor the directory has a line to
    // report on.
    ASSERT_EQ(ergebnisse.size(), 2u) << lauf.fehler;
    for (const std::string& ergebnis : ergebnisse) EXPECT_EQ(json::parse(ergebnis).at("ergebnis").as_int64(), 0);
    EXPECT_EQ(lauf.fehler, "pluvik: " + fehlt + ": nicht lesbar: Datei oder Verzeichnis nicht gefunden\npluvik: " +
                               ordner.pfad() + ": nicht lesbar: ist ein Verzeichnis\n");
}

}  // namespace
}  // namespace pluvik::test
