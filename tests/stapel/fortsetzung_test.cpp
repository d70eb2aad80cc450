/*
 * Checks how a batch run picks up after an earlier one, from the result file and optional CSV
 * report that run left behind. Each test writes these files in some state, wraps a small Quelle
 * with fortgesetzteAuftraege and draws jobs from it. It then compares three things: the jobs still
 * handed out, the jobs reported through the callback as taken over, and the bytes left in the
 * files. Nothing here writes new results, so the files afterwards hold just what the resumption
 * kept. The stop flag is shared by the whole process, so the fixture resets it around each test.
 */
#include "stapel/fortsetzung.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/csv_bericht.h"
#include "stapel/anhalten.h"

namespace pluvik::stapel {
namespace {

// Jobs of lines "f:1", "f:2", ...; the job numbered `unlesbar` is an input that could not be read.
class Quelle : public AuftragsQuelle {
public:
    explicit Quelle(std::size_t anzahl, std::size_t unlesbar = 0) : anzahl_(anzahl), unlesbar_(unlesbar) {}
    bool naechster(Auftrag& auftrag) override {
        if (gelesen_ == anzahl_) return false;
        // Callers reuse one Auftrag, and the unreadable branch sets no line; without clearing,
        // that job would keep the line number of the job before it.
        auftrag.leeren();
        auftrag.datei = "f";
        // Counts before comparing, so job numbers start at 1 and the default `unlesbar` of 0
        // matches no job.
        if (++gelesen_ == unlesbar_)
            auftrag.lesefehler = "f: nicht lesbar";
        else
            auftrag.zeile = gelesen_;
        return true;
    }
    Umfang umfang() const override { return {}; }

private:
    std::size_t anzahl_;
    std::size_t unlesbar_;
    std::size_t gelesen_ = 0;
};

// The result line of job n, with its line end. Every third job fails: n = 3 gives ergebnis 1 and
// one message with number 40090, n = 4 gives ergebnis 0 and no messages.
std::string ergebnis(std::size_t n) {
    return R"({"quelle":"f:)" + std::to_string(n) + R"(","ergebnis":)" + (n % 3 == 0 ? "1" : "0") +
           R"(,"meldungen":[)" + (n % 3 == 0 ? R"({"fehlernummer":40090})" : "") + "]}\n";
}
// Both ends count. With `bis` below `von` the text is empty, which the tests use as ergebnisse(1,
// 0) when no job is taken over.
std::string ergebnisse(std::size_t von, std::size_t bis) {
    std::string text;
    for (std::size_t n = von; n <= bis; ++n) text += ergebnis(n);
    return text;
}
// Two records for every third job, one for the others.
std::string csvSaetze(std::size_t von, std::size_t bis) {
    std::string text;
    // A record of a one-digit job is 8 bytes long with its "\r\n"; jobs 1 to 3 give four records,
    // 32 bytes.
    for (std::size_t n = von; n <= bis; ++n)
        for (std::size_t i = 0; i < (n % 3 == 0 ? 2u : 1u); ++i) text += "f:" + std::to_string(n) + ";;x\r\n";
    return text;
}

class FortgesetzteAuftraege : public ::testing::Test {
protected:
    void SetUp() override {
        anhaltenZuruecksetzen();
        // The process id keeps test processes running at the same time from sharing files.
        const std::string stamm = ::testing::TempDir() + "pluvik_fortsetzung_" + std::to_string(::getpid());
        ergebnisPfad_ = stamm + ".jsonl";
        csvPfad_ = stamm + ".csv";
    }
    void TearDown() override {
        std::remove(ergebnisPfad_.c_str());
        // Most tests write no CSV report; removing a missing file only returns an error, which is
        // ignored.
        std::remove(csvPfad_.c_str());
        anhaltenZuruecksetzen();
    }
    static void schreibe(const std::string& pfad, const std::string& inhalt) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the run reads it. Binary mode keeps "\r\n" and byte offsets exact.
        std::ofstream(pfad, std::ios::binary) << inhalt;
    }
    // An empty file and a missing one both come back as an empty string.
    static std::string inhalt(const std::string& pfad) {
        std::ostringstream text;
        text << std::ifstream(pfad, std::ios::binary).rdbuf();
        return text.str();
    }
    // The lines handed out, after those taken over.
    std::vector<std::string> lauf(std::size_t anzahl, bool mitCsv, std::size_t unlesbar = 0) {
        // Tests call this once per case, and the callback only appends.
        uebernommen_.clear();
        // An empty CSV path stands for a run without a report; the third value is the strict
        // setting.
        Fortsetzung f{ergebnisPfad_, mitCsv ? csvPfad_ : "", false,
                      [this](const Erledigt& e) { uebernommen_.push_back(e); }};
        auto quelle = fortgesetzteAuftraege(std::make_unique<Quelle>(anzahl, unlesbar), std::move(f));
        std::vector<std::string> neu;
        Auftrag auftrag;
        while (quelle->naechster(auftrag)) neu.push_back(auftrag.quelle());
        // A false return from naechster also follows a stop; this makes sure the jobs really ran
        // out.
        EXPECT_FALSE(quelle->vorzeitigBeendet());
        return neu;
    }
    static std::vector<std::string> quellen(std::size_t von, std::size_t bis) {
        std::vector<std::string> q;
        for (std::size_t n = von; n <= bis; ++n) q.push_back("f:" + std::to_string(n));
        return q;
    }

    std::string ergebnisPfad_;
    std::string csvPfad_;
    std::vector<Erledigt> uebernommen_;
};

// The whole lines stay and are counted as they were; a line begun goes; the jobs after them come.
TEST_F(FortgesetzteAuftraege, GanzeZeilenBleibenDerRestKommt) {
    struct Fall {
        std::string vorher;
        std::size_t uebernommen;
    };
    const std::string fuenf = ergebnisse(1, 5);
    // The fourth case ends in a complete JSON object that lacks only its "\n": it still counts as
    // a line begun, so 3 jobs are taken over and job 4 comes again.
    const Fall faelle[] = {
        {"", 0},
        {ergebnis(1).substr(0, 10), 0},
        {ergebnisse(1, 3), 3},
        {ergebnisse(1, 3) + ergebnis(4).substr(0, ergebnis(4).size() - 1), 3},
        {fuenf, 5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vorher);
        schreibe(ergebnisPfad_, f.vorher);
        // With all 5 taken over this expects quellen(6, 5), an empty list.
        EXPECT_EQ(lauf(5, false), quellen(f.uebernommen + 1, 5));
        EXPECT_EQ(inhalt(ergebnisPfad_), ergebnisse(1, f.uebernommen));
        // Must end the test on a mismatch, as the loop below indexes up to this count.
        ASSERT_EQ(uebernommen_.size(), f.uebernommen);
        for (std::size_t i = 0; i < f.uebernommen; ++i) {
            const bool mitBefund = (i + 1) % 3 == 0;
            EXPECT_EQ(uebernommen_[i].ausgang,
                      mitBefund ? Erledigt::Ausgang::nichtBestanden : Erledigt::Ausgang::bestanden);
            EXPECT_EQ(uebernommen_[i].fehlernummern, mitBefund ? std::vector<int>{40090} : std::vector<int>{});
        }
    }
}

// A job that could not be read has no line: it is checked again, with every job after it.
TEST_F(FortgesetzteAuftraege, UnlesbarerAuftragWirdNeuGeprueft) {
    // The line of f:4 directly follows that of f:2, as job 3 left none. It is whole and its job
    // exists, yet it is cut too. Job 3 is handed out as plain "f" because it carries no line
    // number.
    schreibe(ergebnisPfad_, ergebnisse(1, 2) + ergebnis(4));
    EXPECT_EQ(lauf(5, false, 3), (std::vector<std::string>{"f", "f:4", "f:5"}));
    EXPECT_EQ(inhalt(ergebnisPfad_), ergebnisse(1, 2));
}

// Files that do not belong to the inputs are refused before anything is cut.
TEST_F(FortgesetzteAuftraege, FremdeDateienWerdenAbgelehnt) {
    struct Fall {
        std::string ergebnisse;
        std::string csv;  // "-": none
        std::size_t anzahl;
        std::string text;
    };
    const std::string e = ergebnisPfad_;
    const std::string c = csvPfad_;
    const std::string kopf = io::csvKopf();
    // Line numbers in the messages start at 1, byte offsets at 0: the record of g:2 begins after
    // the header and the 8 bytes of f:1, so its offset is the header size plus 8.
    const Fall faelle[] = {
        {ergebnisse(1, 2) + R"({"quelle":"g:3","ergebnis":0})"
                            "\n",
         "-", 5,
         e + " gehört nicht zu diesen Eingaben: seine Zeile 3 ist das Ergebnis von g:3, an dieser Stelle kommt f:3"},
        {ergebnisse(2, 3), "-", 5,
         e + " gehört nicht zu diesen Eingaben: seine Zeile 1 ist das Ergebnis von f:2, an dieser Stelle kommt f:1"},
        {ergebnis(1) + R"({"unterfallart": 20, "zeitraum": 2008})"
                       "\n",
         "-", 5,
         e + " gehört nicht zu diesen Eingaben: seine Zeile 2 ist keine Ergebniszeile von pluvik check --jsonl"},
        {ergebnisse(1, 4), "-", 3,
         e + " gehört nicht zu diesen Eingaben: es hat mit Zeile 4 mehr Ergebnisse, als die Eingaben Fälle haben"},
        {ergebnisse(1, 3), kopf + csvSaetze(1, 1) + "g:2;;x\r\n", 5,
         c + " gehört nicht zu diesen Eingaben: der Satz ab Byte " +
             std::to_string(kopf.size() + csvSaetze(1, 1).size()) + " ist von g:2, an dieser Stelle kommt f:2"},
        {"", kopf + csvSaetze(1, 1), 0,
         c + " gehört nicht zu diesen Eingaben: es hat ab Byte " + std::to_string(kopf.size()) +
             " mehr Sätze, als die Eingaben Fälle haben"},
        {ergebnisse(1, 3), "Quelle;Id\r\n", 5, c + " ist kein CSV-Bericht von pluvik check: die Kopfzeile fehlt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        schreibe(ergebnisPfad_, f.ergebnisse);
        if (f.csv != "-") schreibe(csvPfad_, f.csv);
        try {
            lauf(f.anzahl, f.csv != "-");
            // Does not leave the test, so the files are still compared below.
            ADD_FAILURE() << "nicht abgelehnt";
        } catch (const FortsetzungsFehler& fehler) {
            EXPECT_EQ(fehler.what(), f.text);
        }
        // Whole lines that did match, such as the first two of the first case, must also survive
        // the refusal.
        EXPECT_EQ(inhalt(ergebnisPfad_), f.ergebnisse);
        if (f.csv != "-") {
            EXPECT_EQ(inhalt(csvPfad_), f.csv);
        }
    }
}

// With a CSV report a job is taken over when its line and all its records are there: a whole
// record after them shows that; the last job of the report is checked again. The report gets its header
// when it has none (or only part of it).
TEST_F(FortgesetzteAuftraege, CsvBerichtImGleichschritt) {
    struct Fall {
        std::size_t zeilen;
        std::string csv;
        std::size_t uebernommen;
    };
    const std::string kopf = io::csvKopf();
    // Cutting 9 bytes off jobs 1 to 3 drops the second record of f:3 and the "\n" of its first, so
    // no whole record follows f:2 and only job 1 counts. Cutting 8 leaves that first record whole,
    // which confirms f:2. With 2 result lines and records up to f:4, the result file sets the
    // limit: 2 jobs.
    const Fall faelle[] = {
        {5, "", 0},
        {5, kopf.substr(0, 7), 0},
        {5, kopf, 0},
        {5, kopf + csvSaetze(1, 1), 0},
        {5, kopf + csvSaetze(1, 2), 1},
        {5, kopf + csvSaetze(1, 3).substr(0, csvSaetze(1, 3).size() - 9), 1},
        {5, kopf + csvSaetze(1, 3).substr(0, csvSaetze(1, 3).size() - 8), 2},
        {5, kopf + csvSaetze(1, 4), 3},
        {2, kopf + csvSaetze(1, 4), 2},
        {5, kopf + csvSaetze(1, 5), 4},
        {5, kopf + csvSaetze(1, 5) + "f:5;;x\r", 4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.csv);
        // Both files are written anew for each case, because the run before has cut them.
        schreibe(ergebnisPfad_, ergebnisse(1, f.zeilen));
        schreibe(csvPfad_, f.csv);
        EXPECT_EQ(lauf(5, true), quellen(f.uebernommen + 1, 5));
        EXPECT_EQ(uebernommen_.size(), f.uebernommen);
        EXPECT_EQ(inhalt(ergebnisPfad_), ergebnisse(1, f.uebernommen));
        // The header is expected in full even where the case began with none or 7 bytes of it.
        EXPECT_EQ(inhalt(csvPfad_), kopf + csvSaetze(1, f.uebernommen));
    }
}

// A stop while taking jobs over ends the source without cutting the files.
TEST_F(FortgesetzteAuftraege, AnhaltenBeimUebernehmenLaesstDieDateien) {
    const std::string vorher = ergebnisse(1, 3) + "{\"quel";
    schreibe(ergebnisPfad_, vorher);
    // The first job taken over triggers the stop, with two whole lines and the begun one still
    // ahead.
    Fortsetzung f{ergebnisPfad_, "", false, [](const Erledigt&) { anhalten(SIGTERM); }};
    auto quelle = fortgesetzteAuftraege(std::make_unique<Quelle>(5), std::move(f));
    Auftrag auftrag;
    EXPECT_FALSE(quelle->naechster(auftrag));
    EXPECT_TRUE(quelle->vorzeitigBeendet());
    // Even the begun line stays, which a completed resumption would have cut.
    EXPECT_EQ(inhalt(ergebnisPfad_), vorher);
}

// Under --streng a result with notices counts as not passed, as the run that wrote it counted it.
TEST_F(FortgesetzteAuftraege, StrengZaehltHinweiseAlsNichtBestanden) {
    // One notice, no messages and ergebnis 0, so the strict setting alone decides the outcome. The
    // single line is whole and stays, so both passes can read the same file.
    schreibe(ergebnisPfad_, R"({"quelle":"f:1","ergebnis":0,"meldungen":[],"hinweise":[{"feld":"1"}]})"
                            "\n");
    for (const bool streng : {false, true}) {
        std::vector<Erledigt> gezaehlt;
        Fortsetzung f{ergebnisPfad_, "", streng, [&](const Erledigt& e) { gezaehlt.push_back(e); }};
        auto quelle = fortgesetzteAuftraege(std::make_unique<Quelle>(1), std::move(f));
        Auftrag auftrag;
        // The only job is already taken over, so nothing is left to hand out.
        EXPECT_FALSE(quelle->naechster(auftrag));
        ASSERT_EQ(gezaehlt.size(), 1u);
        EXPECT_EQ(gezaehlt[0].hinweise, 1u);
        EXPECT_EQ(gezaehlt[0].ausgang, streng ? Erledigt::Ausgang::nichtBestanden : Erledigt::Ausgang::bestanden);
    }
}

}  // namespace
}  // namespace pluvik::stapel
