#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/pluvik_lauf.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// Batches spread over threads and over processes give exactly the results of one plain run.
namespace pluvik::test {
namespace {

namespace json = boost::json;

const std::string programm = PLUVIK_BIN;
constexpr std::size_t anzahlFaelle = 3000;

// The generated batch is varied enough to mean something: passed and failed cases, many error
// numbers, bad lines.
void pruefeVielfalt(const std::string& aus) {
    std::size_t bestanden = 0, nicht = 0, fehler = 0;
    std::set<std::int64_t> nummern;
    for (const std::string& zeile : zeilen(aus)) {
        const json::object e = json::parse(zeile).as_object();
        if (e.contains("fehler")) {
            ++fehler;
            continue;
        }
        (e.at("ergebnis").as_int64() == 0 ? bestanden : nicht)++;
        for (const auto& m : e.at("meldungen").as_array()) nummern.insert(m.at("fehlernummer").as_int64());
    }
    EXPECT_GT(bestanden, anzahlFaelle / 10);
    EXPECT_GT(nicht, anzahlFaelle / 10);
    EXPECT_GT(fehler, 5u);
    EXPECT_GT(nummern.size(), 40u);
}

TEST(PluvikParallel, AchtThreadsGebenByteGleichDieAusgabeEinesThreads) {
    const TempDatei eingabe("pluvik_parallel.jsonl", erzeugeFaelle(anzahlFaelle, 20240601));
    const Lauf eins = pluvik({"check", "--jsonl", "-j", "1", eingabe.pfad()});
    const Lauf acht = pluvik({"check", "--jsonl", "-j", "8", eingabe.pfad()});
    ASSERT_EQ(eins.status, 2);
    EXPECT_EQ(acht.status, eins.status);
    EXPECT_EQ(acht.fehler, eins.fehler);
    ASSERT_EQ(acht.aus.size(), eins.aus.size());
    EXPECT_TRUE(acht.aus == eins.aus) << "the results of -j 8 differ from those of -j 1";
    pruefeVielfalt(eins.aus);

    // Line numbers only grow: every case in input order.
    std::size_t vorige = 0;
    for (const std::string& zeile : zeilen(acht.aus)) {
        const std::string quelle(json::parse(zeile).at("quelle").as_string());
        const std::size_t nummer = std::stoul(quelle.substr(quelle.rfind(':') + 1));
        ASSERT_GT(nummer, vorige);
        vorige = nummer;
    }
}

// Into a file, where the results go in large blocks, every -j writes the same bytes as -j 1 into
// a pipe: generated cases with bad and blank lines, long enough for many blocks.
TEST(PluvikParallel, JedesJSchreibtByteGleichInEineDatei) {
    const TempDatei eingabe("pluvik_in_datei.jsonl", erzeugeFaelle(4 * anzahlFaelle, 99));
    const Lauf ueberPipe = pluvik({"check", "--jsonl", "-j", "1", eingabe.pfad()});
    ASSERT_GT(ueberPipe.aus.size(), std::size_t{3} << 20);
    for (const char* jobs : {"1", "2", "8", "15"}) {
        SCOPED_TRACE(jobs);
        const TempDatei ziel(std::string("pluvik_in_datei_") + jobs + ".out", "");
        const Lauf lauf = fuehreAus(
            "/bin/sh", {"-c", programm + " check --jsonl -j " + jobs + " " + eingabe.pfad() + " > " + ziel.pfad()});
        EXPECT_EQ(lauf.status, ueberPipe.status);
        EXPECT_EQ(lauf.fehler, ueberPipe.fehler);
        std::ifstream datei(ziel.pfad(), std::ios::binary);
        const std::string inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
        EXPECT_EQ(inhalt.size(), ueberPipe.aus.size());
        EXPECT_TRUE(inhalt == ueberPipe.aus) << "the results written to a file differ";
    }
}

bool gibtEs(const std::string& befehl) {
    return fuehreAus("/bin/sh", {"-c", "command -v " + befehl + " >/dev/null"}).status == 0;
}

// The README's GNU parallel recipe: standard input cut into chunks of N lines, each chunk through
// its own process, which numbers its lines from the chunk's first line. The joined output is
// byte for byte that of one run over the file.
TEST(PluvikParallel, GnuParallelRezeptGibtDieErgebnisseEinesLaufs) {
    if (!gibtEs("parallel")) GTEST_SKIP() << "GNU parallel is not installed (scripts/setup.sh installs it)";
    const TempDatei eingabe("pluvik_rezept.jsonl", erzeugeFaelle(anzahlFaelle, 7));
    const Lauf einLauf = pluvik({"check", "--jsonl", "--quiet", "--exit-zero", eingabe.pfad()});
    ASSERT_EQ(einLauf.status, 0) << einLauf.fehler;

    const std::string n = "500";
    const std::string befehl = "parallel --will-cite --pipe -N " + n + " -k -j 4 '" + programm +
                               " check --jsonl --quiet --exit-zero -j 1 --stdin-name " + eingabe.pfad() +
                               " --first-line $(( ({#}-1)*" + n + "+1 )) -'";
    const Lauf verteilt = fuehreAus("/bin/sh", {"-c", befehl}, eingabe.pfad());
    ASSERT_EQ(verteilt.status, 0) << verteilt.fehler;
    EXPECT_EQ(verteilt.fehler, "");
    EXPECT_EQ(zeilen(verteilt.aus).size(), zeilen(einLauf.aus).size());
    EXPECT_TRUE(verteilt.aus == einLauf.aus) << "the chunked run differs from the single run";
    pruefeVielfalt(einLauf.aus);
}

}  // namespace
}  // namespace pluvik::test
