#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/laufender_prozess.h"
#include "support/pluvik_lauf.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// SIGTERM and SIGINT stop a running batch: it reads no further, writes the results of every case
// it has read as whole lines, prints its summary and exits with 3; after SIGKILL only the last
// line can be cut. Either way --fortsetzen then completes the output to that of one run.
namespace pluvik::test {
namespace {

using namespace std::chrono_literals;

constexpr auto frist = 60s;

std::size_t zeilenende(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The first `anzahl` lines of a text, each with its "\n".
std::string ersteZeilen(const std::string& text, std::size_t anzahl) {
    std::size_t ende = 0;
    for (std::size_t i = 0; i < anzahl; ++i) ende = text.find('\n', ende) + 1;
    return text.substr(0, ende);
}

// Resumes the batch into aus (and the CSV report csv, unless empty) and compares them with one run.
void setzeFortUndVergleiche(const std::vector<std::string>& eingabeArgumente, const std::string& eingabe,
                            const std::string& aus, const Lauf& voll, const std::string& csv = "",
                            const std::string& vollCsv = "") {
    std::vector<std::string> argumente{"check", "--jsonl", "-q", "-o", aus, "--fortsetzen"};
    if (!csv.empty()) argumente.insert(argumente.end(), {"--csv", csv});
    argumente.insert(argumente.end(), eingabeArgumente.begin(), eingabeArgumente.end());
    const Lauf weiter = pluvik(argumente, eingabe);
    EXPECT_EQ(weiter.status, voll.status) << weiter.fehler;
    EXPECT_TRUE(liesDatei(aus) == voll.aus) << liesDatei(aus).size() << " statt " << voll.aus.size() << " Bytes";
    if (!csv.empty()) {
        EXPECT_TRUE(liesDatei(csv) == vollCsv);
    }
}

// The producer sends some lines and half a line, then waits; the batch has answered every whole
// line when the signal comes. It ends at once with their results, the half line dropped.
TEST(PluvikAnhalten, SignalWaehrendDieEingabeWartet) {
    const TempDatei eingabe("anhalten_pipe.jsonl", erzeugeFaelle(200, 515));
    const std::string text = liesDatei(eingabe.pfad());
    const Lauf voll = pluvik({"check", "--jsonl", "-q", "--stdin-name", "faelle.jsonl"}, eingabe.pfad());
    struct Fall {
        int signal;
        const char* jobs;
        std::size_t zeilen;  // of the input sent
    };
    const Fall faelle[] = {{SIGTERM, "1", 0}, {SIGINT, "4", 37}, {SIGTERM, "4", 120}, {SIGINT, "1", 200}};
    const std::string aus = tempPfad("anhalten_pipe_aus.jsonl");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.zeilen) + " Zeilen, Signal " + std::to_string(f.signal) + ", -j " + f.jobs);
        std::remove(aus.c_str());
        const std::string gesendet = ersteZeilen(text, f.zeilen);
        // The results of those lines: every line after the blank ones has its own.
        std::size_t ergebnisse = 0;
        for (const std::string& zeile : zeilen(voll.aus))
            if (std::stoul(zeile.substr(zeile.find("faelle.jsonl:") + 13)) <= f.zeilen) ++ergebnisse;
        LaufenderProzess lauf(
            PLUVIK_BIN, {"check", "--jsonl", "--summary", "-j", f.jobs, "--stdin-name", "faelle.jsonl", "-o", aus},
            {.eingabeRohr = true});
        const std::string angefangen = f.zeilen < 200 ? text.substr(gesendet.size(), 30) : "";
        ASSERT_TRUE(lauf.schreibe(gesendet + angefangen));
        ASSERT_TRUE(warteBis([&] { return lauf.faengt(f.signal) && zeilenende(liesDatei(aus)) == ergebnisse; }, frist));
        lauf.signal(f.signal);
        const LaufenderProzess::Ende ende = lauf.warte(frist);
        ASSERT_TRUE(ende.beendet);
        EXPECT_EQ(ende.status, 3) << ende.fehler;
        EXPECT_TRUE(liesDatei(aus) == ersteZeilen(voll.aus, ergebnisse));
        const std::vector<std::string> fehler = zeilen(ende.fehler);
        const std::string name = f.signal == SIGTERM ? "SIGTERM" : "SIGINT";
        EXPECT_NE(
            ende.fehler.find("pluvik: durch " + name +
                             " angehalten: jeder gelesene Fall hat sein Ergebnis, die Eingaben sind nicht zu Ende "
                             "gelesen (derselbe Aufruf mit --fortsetzen prüft den Rest)\n"),
            std::string::npos)
            << ende.fehler;
        EXPECT_NE(ende.fehler.find("Zusammenfassung: " + std::to_string(ergebnisse) +
                                   (ergebnisse == 1 ? " Fall, " : " Fälle, ")),
                  std::string::npos)
            << ende.fehler;
        setzeFortUndVergleiche({"--stdin-name", "faelle.jsonl"}, eingabe.pfad(), aus, voll);
    }
    std::remove(aus.c_str());
}

// Signals at any point of a batch from a file: with SIGTERM and SIGINT the output ends on a whole
// line, with SIGKILL at most its last line is cut; resumed, it and its CSV report are those of one
// run.
TEST(PluvikAnhalten, SignalMittenImStapel) {
    const TempDatei eingabe("anhalten_datei.jsonl", erzeugeFaelle(20000, 4711));
    const std::string csv = tempPfad("anhalten_datei.csv");
    const Lauf voll = pluvik({"check", "--jsonl", "-q", "--csv", csv, eingabe.pfad()});
    const std::string vollCsv = liesDatei(csv);
    ASSERT_GT(voll.aus.size(), std::size_t{8} << 20);
    struct Fall {
        int signal;
        const char* jobs;
        std::size_t abBytes;  // of output, before the signal is sent
    };
    const Fall faelle[] = {
        {SIGTERM, "2", 1},
        {SIGINT, "4", std::size_t{3} << 20},
        {SIGKILL, "4", 1},
        {SIGKILL, "2", std::size_t{5} << 20},
    };
    const std::string aus = tempPfad("anhalten_datei_aus.jsonl");
    for (const Fall& f : faelle) {
        SCOPED_TRACE("Signal " + std::to_string(f.signal) + ", -j " + f.jobs + ", ab " + std::to_string(f.abBytes));
        std::remove(aus.c_str());
        LaufenderProzess lauf(PLUVIK_BIN,
                              {"check", "--jsonl", "-q", "-j", f.jobs, "-o", aus, "--csv", csv, eingabe.pfad()}, {});
        ASSERT_TRUE(warteBis([&] { return lauf.faengt(SIGTERM) && dateiGroesse(aus) >= f.abBytes; }, frist));
        lauf.signal(f.signal);
        const LaufenderProzess::Ende ende = lauf.warte(frist);
        ASSERT_TRUE(ende.beendet);
        const std::string bisher = liesDatei(aus);
        ASSERT_LT(bisher.size(), voll.aus.size());
        EXPECT_TRUE(voll.aus.compare(0, bisher.size(), bisher) == 0);
        if (f.signal == SIGKILL) {
            EXPECT_EQ(ende.signal, SIGKILL);
        } else {
            EXPECT_EQ(ende.status, 3) << ende.fehler;
            EXPECT_EQ(bisher.back(), '\n');
        }
        setzeFortUndVergleiche({eingabe.pfad()}, "/dev/null", aus, voll, csv, vollCsv);
    }
    std::remove(aus.c_str());
    std::remove(csv.c_str());
}

// A batch that cannot finish writing (nobody reads its output) does not end on the first signal,
// since it writes whole lines; the second ends it at once.
TEST(PluvikAnhalten, ZweitesSignalBeendetSofort) {
    const TempDatei eingabe("anhalten_zweimal.jsonl", erzeugeFaelle(2000, 77));
    LaufenderProzess lauf(PLUVIK_BIN, {"check", "--jsonl", "-q", "-j", "2", eingabe.pfad()}, {.ausgabeRohr = true});
    // The pipe of its output fills within milliseconds.
    ASSERT_TRUE(warteBis([&] { return lauf.faengt(SIGTERM); }, frist));
    std::this_thread::sleep_for(300ms);
    lauf.signal(SIGTERM);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(lauf.laeuft());
    lauf.signal(SIGTERM);
    const LaufenderProzess::Ende ende = lauf.warte(frist);
    ASSERT_TRUE(ende.beendet);
    EXPECT_EQ(ende.signal, SIGTERM);
}

}  // namespace
}  // namespace pluvik::test
