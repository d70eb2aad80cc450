#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "io/csv_bericht.h"
#include "support/pluvik_lauf.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// A batch that is stopped, by a signal or by its limit, leaves whole result lines, and goes on
// from there with --fortsetzen: the output is then byte for byte that of one run.
namespace pluvik::test {
namespace {

using namespace std::chrono_literals;

// The summary without its time, which differs from run to run, and without the line of a resumed
// batch.
std::vector<std::string> zusammenfassung(const std::string& fehler) {
    std::vector<std::string> z;
    for (const std::string& zeile : zeilen(fehler))
        if (zeile.rfind("Zeit: ", 0) != 0 && zeile.rfind("Fortgesetzt: ", 0) != 0 && zeile.rfind("pluvik: ", 0) != 0)
            z.push_back(zeile);
    return z;
}

bool beginntMit(const std::string& text, const std::string& anfang) { return text.rfind(anfang, 0) == 0; }

// The generated batch, its results and CSV report from one plain run.
class PluvikFortsetzen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eingabe_ = new TempDatei("fortsetzen.jsonl", erzeugeFaelle(600, 20240917));
        const std::string csv = tempPfad("voll.csv");
        voll_ = new Lauf(pluvik({"check", "--jsonl", "--summary", "--csv", csv, eingabe_->pfad()}));
        vollCsv_ = new std::string(liesDatei(csv));
        std::remove(csv.c_str());
    }
    static void TearDownTestSuite() {
        delete eingabe_;
        delete voll_;
        delete vollCsv_;
    }
    void TearDown() override {
        for (const std::string& p : pfade_) std::remove(p.c_str());
    }
    std::string pfad(const std::string& name) {
        pfade_.push_back(tempPfad(name));
        return pfade_.back();
    }

    static TempDatei* eingabe_;
    static Lauf* voll_;
    static std::string* vollCsv_;
    std::vector<std::string> pfade_;
};
TempDatei* PluvikFortsetzen::eingabe_ = nullptr;
Lauf* PluvikFortsetzen::voll_ = nullptr;
std::string* PluvikFortsetzen::vollCsv_ = nullptr;

// -o FILE: what standard output would have carried, and nothing on standard output; "-" is
// standard output. An input named as the output is refused before it is touched.
TEST_F(PluvikFortsetzen, AusgabeInDatei) {
    const std::string aus = pfad("aus.jsonl");
    for (const char* jobs : {"1", "4"}) {
        const Lauf lauf = pluvik({"check", "--jsonl", "--summary", "-j", jobs, "-o", aus, eingabe_->pfad()});
        EXPECT_EQ(lauf.status, voll_->status);
        EXPECT_EQ(lauf.aus, "");
        EXPECT_EQ(lauf.fehler, voll_->fehler.substr(0, voll_->fehler.rfind("Zeit: ")) +
                                   lauf.fehler.substr(lauf.fehler.rfind("Zeit: ")));
        EXPECT_TRUE(liesDatei(aus) == voll_->aus);
    }
    const Lauf strich = pluvik({"check", "--jsonl", "-q", "--ausgabe", "-", eingabe_->pfad()});
    EXPECT_TRUE(strich.aus == voll_->aus);
    const std::string fall = std::string(PLUVIK_FIXTURES) + "/cli/kopf_fehler.json";
    const Lauf text = pluvik({"check", "-o", aus, fall});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(liesDatei(aus), pluvik({"check", fall}).aus);

    const std::string kopie = pfad("eingabe.jsonl");
    schreibeDatei(kopie, liesDatei(eingabe_->pfad()));
    const Lauf selbst = pluvik({"check", "--jsonl", "-o", kopie, kopie});
    EXPECT_EQ(selbst.status, 2);
    EXPECT_EQ(selbst.fehler,
              "pluvik: " + kopie + " ist eine der Eingaben; die Ergebnisse brauchen eine eigene Datei\n");
    EXPECT_TRUE(liesDatei(kopie) == liesDatei(eingabe_->pfad()));
    const Lauf ordner = pluvik({"check", "--jsonl", "-o", ::testing::TempDir(), eingabe_->pfad()});
    EXPECT_EQ(ordner.status, 2);
    EXPECT_TRUE(beginntMit(ordner.fehler, "pluvik: " + ::testing::TempDir() + ": nicht schreibbar: ")) << ordner.fehler;
}

// A run cut off anywhere in its output and its CSV report (as SIGKILL may leave them), resumed:
// byte for byte the files of one run, with the exit status and the summary of one run.
TEST_F(PluvikFortsetzen, FortgesetztNachJedemAbbruch) {
    const std::size_t n = voll_->aus.size();
    const std::size_t c = vollCsv_->size();
    const std::size_t zeilenEnde = voll_->aus.find('\n', n / 3) + 1;
    struct Fall {
        std::size_t aus;
        std::size_t csv;
        const char* jobs;
    };
    const Fall faelle[] = {
        {0, 0, "4"},          {1, 3, "1"},         {n / 3, c, "4"}, {zeilenEnde, c / 2, "4"},
        {zeilenEnde, c, "1"}, {n - 1, c - 1, "4"}, {n, c / 3, "4"}, {n, c, "1"},
    };
    const std::string aus = pfad("abgebrochen.jsonl");
    const std::string csv = pfad("abgebrochen.csv");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.aus) + " von " + std::to_string(n) + " Bytes, CSV " + std::to_string(f.csv) +
                     " von " + std::to_string(c) + ", -j " + f.jobs);
        schreibeDatei(aus, voll_->aus.substr(0, f.aus));
        schreibeDatei(csv, vollCsv_->substr(0, f.csv));
        const Lauf lauf = pluvik(
            {"check", "--jsonl", "--summary", "-j", f.jobs, "-o", aus, "--csv", csv, "--fortsetzen", eingabe_->pfad()});
        EXPECT_EQ(lauf.status, voll_->status);
        EXPECT_TRUE(liesDatei(aus) == voll_->aus);
        EXPECT_TRUE(liesDatei(csv) == *vollCsv_);
        EXPECT_EQ(zusammenfassung(lauf.fehler), zusammenfassung(voll_->fehler)) << lauf.fehler;
        EXPECT_NE(lauf.fehler.find("\nFortgesetzt: "), std::string::npos) << lauf.fehler;
    }
    // Without the report, and without an output yet: the whole batch.
    std::remove(aus.c_str());
    const Lauf neu = pluvik({"check", "--jsonl", "-q", "-o", aus, "--fortsetzen", eingabe_->pfad()});
    EXPECT_EQ(neu.status, voll_->status);
    EXPECT_TRUE(liesDatei(aus) == voll_->aus);
}

// An input name that is no UTF-8 is written with U+FFFD for its bytes; the batch still finds its
// results, in the output and in the report.
TEST_F(PluvikFortsetzen, NameOhneUtf8) {
    const std::string eingabe = pfad("name_\xE4.jsonl");
    schreibeDatei(eingabe, liesDatei(eingabe_->pfad()));
    const std::string aus = pfad("name.jsonl");
    const std::string csv = pfad("name.csv");
    const Lauf voll = pluvik({"check", "--jsonl", "-q", "-o", aus, "--csv", csv, eingabe});
    const std::string vollAus = liesDatei(aus);
    const std::string vollCsv = liesDatei(csv);
    ASSERT_NE(vollAus.find("name_\xEF\xBF\xBD.jsonl:1"), std::string::npos);
    schreibeDatei(aus, vollAus.substr(0, vollAus.size() / 2));
    schreibeDatei(csv, vollCsv.substr(0, vollCsv.size() / 2));
    const Lauf weiter = pluvik({"check", "--jsonl", "-q", "-o", aus, "--csv", csv, "--fortsetzen", eingabe});
    EXPECT_EQ(weiter.status, voll.status) << weiter.fehler;
    EXPECT_TRUE(liesDatei(aus) == vollAus);
    EXPECT_TRUE(liesDatei(csv) == vollCsv);
}

// An output or report of other inputs is refused with the place where they part, and left as it is.
TEST_F(PluvikFortsetzen, FremdeAusgabeWirdAbgelehnt) {
    const TempDatei andere("andere.jsonl", erzeugeFaelle(50, 99));
    const std::string aus = pfad("fremd.jsonl");
    const std::string csv = pfad("fremd.csv");
    const Lauf fremd = pluvik({"check", "--jsonl", "-q", "-o", aus, "--csv", csv, andere.pfad()});
    const std::string fremdAus = liesDatei(aus);
    const std::string fremdCsv = liesDatei(csv);
    const std::string vollAus = pfad("voll.jsonl");
    schreibeDatei(vollAus, voll_->aus);
    struct Fall {
        std::string aus;
        std::string csv;  // empty: none
        std::string fehler;
    };
    const Fall faelle[] = {
        {aus, "",
         aus + " gehört nicht zu diesen Eingaben: seine Zeile 1 ist das Ergebnis von " + andere.pfad() +
             ":1, an dieser Stelle kommt " + eingabe_->pfad() + ":1"},
        {vollAus, csv,
         csv + " gehört nicht zu diesen Eingaben: der Satz ab Byte " + std::to_string(io::csvKopf().size()) +
             " ist von " + andere.pfad() + ":1, an dieser Stelle kommt " + eingabe_->pfad() + ":1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fehler);
        std::vector<std::string> argumente{"check", "--jsonl", "-o", f.aus, "--fortsetzen", eingabe_->pfad()};
        if (!f.csv.empty()) argumente.insert(argumente.end(), {"--csv", f.csv});
        const Lauf lauf = pluvik(argumente);
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.fehler, "pluvik: " + f.fehler + "\n");
        EXPECT_EQ(lauf.aus, "");
    }
    EXPECT_TRUE(liesDatei(aus) == fremdAus);
    EXPECT_TRUE(liesDatei(csv) == fremdCsv);
    EXPECT_TRUE(liesDatei(vollAus) == voll_->aus);
    EXPECT_EQ(fremd.status, 2);
}

// Past --max-batch the line that does not end within the limit is an input error without a result
// line, nothing after it is read, and the exit status is 2 even with --exit-zero; the same batch
// resumed with a higher limit is that of one run.
TEST_F(PluvikFortsetzen, StapelgrenzeUndFortsetzenMitHoehererGrenze) {
    const std::string eingabe = liesDatei(eingabe_->pfad());
    const std::size_t grenze = eingabe.size() / 2;
    const std::size_t zeile = static_cast<std::size_t>(std::count(eingabe.begin(), eingabe.begin() + grenze, '\n')) + 1;
    const std::string aus = pfad("grenze.jsonl");
    const std::string csv = pfad("grenze.csv");
    const Lauf lauf = pluvik({"check", "--jsonl", "-q", "--exit-zero", "--max-batch", std::to_string(grenze), "-o", aus,
                              "--csv", csv, eingabe_->pfad()});
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.fehler, "pluvik: " + eingabe_->pfad() + ":" + std::to_string(zeile) + ": Stapel größer als " +
                               std::to_string(grenze) +
                               " Bytes; ab dieser Zeile ist nichts geprüft (--max-batch setzt die Grenze)\n");
    const std::string bisher = liesDatei(aus);
    EXPECT_TRUE(voll_->aus.compare(0, bisher.size(), bisher) == 0);
    EXPECT_NE(bisher.find("\"quelle\":\"" + eingabe_->pfad() + ":" + std::to_string(zeile - 1)), std::string::npos);
    EXPECT_EQ(bisher.find("\"quelle\":\"" + eingabe_->pfad() + ":" + std::to_string(zeile)), std::string::npos);
    const Lauf weiter = pluvik({"check", "--jsonl", "-q", "-o", aus, "--csv", csv, "--fortsetzen", eingabe_->pfad()});
    EXPECT_EQ(weiter.status, voll_->status);
    EXPECT_TRUE(liesDatei(aus) == voll_->aus);
    EXPECT_TRUE(liesDatei(csv) == *vollCsv_);
}

// An input without end: the batch ends with its error as soon as it passes the limit.
TEST(PluvikStapelgrenze, EndloseEingabeEndetAnDerGrenze) {
    const auto vorher = std::chrono::steady_clock::now();
    const Lauf lauf = pluvik({"check", "--jsonl", "--max-batch", "100000000", "/dev/zero"});
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.aus, "");
    EXPECT_EQ(lauf.fehler, "pluvik: /dev/zero:1: Stapel größer als 100000000 Bytes; ab dieser Zeile ist nichts "
                           "geprüft (--max-batch setzt die Grenze)\n");
    EXPECT_LT(std::chrono::steady_clock::now() - vorher, 60s);
    const Lauf hilfe = pluvik({"check", "--help"});
    EXPECT_NE(hilfe.aus.find("--max-batch BYTES=1099511627776"), std::string::npos) << hilfe.aus;
}

}  // namespace
}  // namespace pluvik::test
