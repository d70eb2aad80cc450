/*
 * Runs the command on batches of cases and checks its exit status, standard output and standard
 * error. pluvik(), or a shell where output must be redirected, yields a Lauf; jsonZeilen() turns
 * its output into objects whose index is the position among the results, not the line in the
 * input. Several tests read the fixture stapel.jsonl, so changing one of its lines alters the
 * counts, positions and texts expected in more than one place. No test depends on what another
 * leaves behind.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "support/pluvik_lauf.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// `pluvik check --jsonl`: JSON Lines in, one result line per case out, in input order.
namespace pluvik::test {
namespace {

namespace json = boost::json;

const std::string programm = PLUVIK_BIN;

std::string fixture(const std::string& name) { return std::string(PLUVIK_FIXTURES) + "/cli/" + name; }

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool beginntMit(const std::string& text, const std::string& anfang) { return text.rfind(anfang, 0) == 0; }

// Boost.JSON throws on a line that is not JSON or not an object, so broken output ends the test
// instead of being skipped.
std::vector<json::object> jsonZeilen(const std::string& aus) {
    std::vector<json::object> objekte;
    for (const std::string& zeile : zeilen(aus)) objekte.push_back(json::parse(zeile).as_object());
    return objekte;
}

// stapel.jsonl: 1 clean, 2 header error, 3 empty, 4 blanks and a tab, 5 a syntax error, 6 an
// unknown member, 7 an unregistered year, 8 clean with CRLF, 9 header error without a final newline.
TEST(PluvikStapel, EineErgebniszeileJeFallInEingabereihenfolge) {
    const std::string datei = fixture("stapel.jsonl");
    const Lauf lauf = pluvik({"check", "--jsonl", datei});
    EXPECT_EQ(lauf.status, 2);
    const std::vector<json::object> ergebnisse = jsonZeilen(lauf.aus);
    ASSERT_EQ(ergebnisse.size(), 7u) << lauf.aus;
    const int zeilenNummern[] = {1, 2, 5, 6, 7, 8, 9};
    for (std::size_t i = 0; i < ergebnisse.size(); ++i) {
        EXPECT_EQ(ergebnisse[i].at("quelle").as_string(), datei + ":" + std::to_string(zeilenNummern[i]));
        // A result names its line by "quelle" alone; an error object also has its file.
        EXPECT_EQ(ergebnisse[i].count("datei"), ergebnisse[i].count("fehler"));
    }
    EXPECT_EQ(ergebnisse[0].at("ergebnis").as_int64(), 0);
    EXPECT_EQ(ergebnisse[1].at("ergebnis").as_int64(), 1);
    EXPECT_EQ(ergebnisse[1].at("meldungen").at(0).at("fehlernummer").as_int64(), 10070);
    EXPECT_EQ(ergebnisse[5].at("ergebnis").as_int64(), 0);
    EXPECT_EQ(ergebnisse[6].at("ergebnis").as_int64(), 1);

    // A bad line: the error object after its "quelle", the text naming the line (and the column for
    // bad JSON), the parts on their own.
    const std::string j = R"x("datei":)x" + json::serialize(json::value(datei));
    // Comparing the serialized object also fixes the order of the members and the explicit nulls.
    // The path stands unescaped in "quelle" and "fehler", so the comparison needs a fixture path
    // without characters that JSON escapes.
    EXPECT_EQ(json::serialize(ergebnisse[2]),
              R"x({"quelle":")x" + datei + R"x(:5","fehler":")x" + datei +
                  R"x(:5:39: kein gültiges JSON: Syntaxfehler",)x" + R"x("art":"json",)x" + j +
                  R"x(,"zeile":5,"spalte":39,"mitglied":null,"grund":"kein gültiges JSON: Syntaxfehler",)x" +
                  R"x("abhilfe":null})x");
    EXPECT_TRUE(beginntMit(std::string(ergebnisse[3].at("fehler").as_string()),
                           datei + ":6: fall.angabeX: unbekanntes Mitglied; meinten Sie angabeA?"));
    EXPECT_EQ(ergebnisse[3].at("art").as_string(), "inhalt");
    EXPECT_EQ(ergebnisse[3].at("mitglied").as_string(), "fall.angabeX");
    EXPECT_EQ(ergebnisse[3].at("zeile").as_int64(), 6);
    // The raw strings need the delimiter x because the expected text itself contains a closing
    // parenthesis followed by a quote, which would end a plain raw string.
    EXPECT_EQ(json::serialize(ergebnisse[4]),
              R"x({"quelle":")x" + datei + R"x(:7","fehler":")x" + datei +
                  R"x(:7: das Jahr 2011 ist für Unterfallart 20 nicht registriert (--ignore-registration prüft den )x" +
                  R"x(Fall trotzdem)","art":"nichtRegistriert",)x" + j +
                  R"x(,"zeile":7,"spalte":null,"mitglied":null,)x" +
                  R"x("grund":"das Jahr 2011 ist für Unterfallart 20 nicht registriert",)x" +
                  R"x("abhilfe":"--ignore-registration prüft den Fall trotzdem"})x");

    // The same texts on stderr, one line each.
    const std::vector<std::string> fehler = zeilen(lauf.fehler);
    ASSERT_EQ(fehler.size(), 3u) << lauf.fehler;
    // The three bad lines are results 2, 3 and 4, so stderr line i belongs to result 2 + i.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(fehler[i], "pluvik: " + std::string(ergebnisse[2 + i].at("fehler").as_string()));

    // Quiet drops only the messages on stderr; the error objects stay in the output and the status
    // still reports them.
    const Lauf leise = pluvik({"check", "--jsonl", "--quiet", datei});
    EXPECT_EQ(leise.status, 2);
    EXPECT_EQ(leise.aus, lauf.aus);
    EXPECT_EQ(leise.fehler, "");
}

// A case's result line is its --json result with "quelle" in place of "datei".
TEST(PluvikStapel, ErgebnisWieBeiJsonMitQuelle) {
    const std::string fall = fixture("kopf_fehler.json");
    const TempDatei eingabe("pluvik_ein_fall.jsonl", alsZeile(fall) + "\n");
    const Lauf einzeln = pluvik({"check", "--json", fall});
    const Lauf zeile = pluvik({"check", "--jsonl", eingabe.pfad()});
    ASSERT_EQ(einzeln.status, 1);
    ASSERT_EQ(zeile.status, 1);
    // Cuts the opening member off the --json output by its length and puts the new one in front.
    // With the path k.json, the 18 characters {"datei":"k.json" give way to {"quelle":"PATH:1",
    // and everything after them, the final newline included, must be identical.
    const std::string erwartet = "{\"quelle\":\"" + eingabe.pfad() + ":1\"" +
                                 einzeln.aus.substr(std::string("{\"datei\":\"" + fall + "\"").size());
    EXPECT_EQ(zeile.aus, erwartet);
}

TEST(PluvikStapel, StandardeingabeMitNameUndErsterZeile) {
    struct Fall {
        std::vector<std::string> argumente;
        const char* quelleDerZweiten;
    };
    const Fall faelle[] = {
        {{"check", "--jsonl"}, "-:2"},
        {{"check", "--jsonl", "-"}, "-:2"},
        {{"check", "--jsonl", "--stdin-name", "faelle.jsonl", "-"}, "faelle.jsonl:2"},
        {{"check", "--jsonl", "--stdin-name", "faelle.jsonl", "--first-line", "1001"}, "faelle.jsonl:1002"},
    };
    const TempDatei eingabe("pluvik_stdin.jsonl",
                            alsZeile(fixture("sauber.json")) + "\n" + alsZeile(fixture("kopf_fehler.json")) + "\n");
    for (const Fall& f : faelle) {
        const Lauf lauf = pluvik(f.argumente, eingabe.pfad());
        EXPECT_EQ(lauf.status, 1) << lauf.fehler;
        const std::vector<json::object> ergebnisse = jsonZeilen(lauf.aus);
        ASSERT_EQ(ergebnisse.size(), 2u);
        EXPECT_EQ(ergebnisse[1].at("quelle").as_string(), f.quelleDerZweiten);
    }
}

TEST(PluvikStapel, Ausgangsstatus) {
    const std::string sauber = alsZeile(fixture("sauber.json")) + "\n";
    const std::string befund = alsZeile(fixture("kopf_fehler.json")) + "\n";
    const std::string kaputt = "{\"unterfallart\": 20\n";
    const std::string fehlt = ::testing::TempDir() + "pluvik_gibt_es_nicht.jsonl";
    struct Fall {
        std::string inhalt;
        std::vector<std::string> mehr;
        int status;
    };
    // An input error outranks a finding, wherever it stands in the batch, and empty input counts
    // as success. With --exit-zero findings and bad lines give 0, but an input that cannot be
    // opened still gives 2.
    const Fall faelle[] = {
        {"", {}, 0},
        {sauber + sauber, {}, 0},
        {sauber + befund, {}, 1},
        {befund + kaputt + sauber, {}, 2},
        {befund + kaputt, {"--exit-zero"}, 0},
        {sauber, {fehlt}, 2},
        {sauber, {fehlt, "--exit-zero"}, 2},
    };
    for (const Fall& f : faelle) {
        const TempDatei eingabe("pluvik_status.jsonl", f.inhalt);
        std::vector<std::string> argumente{"check", "--jsonl", "--quiet", eingabe.pfad()};
        // The extra arguments follow the readable file, so the missing one is a second input: its
        // failure counts although the first file is clean.
        argumente.insert(argumente.end(), f.mehr.begin(), f.mehr.end());
        const Lauf lauf = pluvik(argumente);
        EXPECT_EQ(lauf.status, f.status) << f.inhalt << lauf.fehler;
    }
    // An unreadable input has no result line: its error stays on stderr even with --quiet.
    const Lauf unlesbar = pluvik({"check", "--jsonl", "--quiet", fehlt});
    EXPECT_EQ(unlesbar.aus, "");
    EXPECT_EQ(unlesbar.fehler, "pluvik: " + fehlt + ": nicht lesbar: Datei oder Verzeichnis nicht gefunden\n");
}

TEST(PluvikStapel, ZuLangeZeileIstEingabefehlerDieserZeile) {
    const std::string sauber = alsZeile(fixture("sauber.json"));
    const TempDatei eingabe("pluvik_lang.jsonl", sauber + "\n" + std::string(5000, ' ') + "x\n" + sauber + "\n");
    const std::string grenze = std::to_string(sauber.size());
    const Lauf lauf = pluvik({"check", "--jsonl", "--max-line", grenze, eingabe.pfad()});
    EXPECT_EQ(lauf.status, 2);
    const std::vector<json::object> ergebnisse = jsonZeilen(lauf.aus);
    ASSERT_EQ(ergebnisse.size(), 3u);
    EXPECT_EQ(ergebnisse[0].at("ergebnis").as_int64(), 0);
    EXPECT_EQ(ergebnisse[1].at("fehler").as_string(),
              eingabe.pfad() + ":2: Zeile länger als " + grenze + " Bytes (--max-line setzt die Grenze)");
    EXPECT_EQ(ergebnisse[2].at("ergebnis").as_int64(), 0);
}

TEST(PluvikStapel, ZusammenfassungAufStderrMitSummary) {
    const std::string datei = fixture("stapel.jsonl");
    const Lauf ohne = pluvik({"check", "--jsonl", "--quiet", datei});
    EXPECT_EQ(ohne.fehler, "");
    const Lauf mit = pluvik({"check", "--jsonl", "--quiet", "--summary", datei});
    EXPECT_EQ(mit.aus, ohne.aus);
    const std::vector<std::string> z = zeilen(mit.fehler);
    ASSERT_EQ(z.size(), 4u) << mit.fehler;
    // The groups add up to the total, 2 + 2 + 3 = 7; the two blank lines are not counted as cases.
    EXPECT_EQ(z[0], "Zusammenfassung: 7 Fälle, 2 bestanden, 2 nicht bestanden, 3 Eingabefehler");
    EXPECT_EQ(z[1], "Häufigste Fehlernummern (Fälle):");
    EXPECT_EQ(z[2],
              "        2   10070  Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben");
    // The measured time differs from run to run, so only the label is compared.
    EXPECT_TRUE(beginntMit(z[3], "Zeit: ")) << z[3];
    // Not a terminal: no progress line and no summary unless asked for.
    const Lauf still = pluvik({"check", "--jsonl", fixture("stapel.jsonl")});
    // These three lines are the messages for the three bad lines, so a progress line or a summary
    // would show up as a fourth.
    EXPECT_EQ(zeilen(still.fehler).size(), 3u);
}

// Whole files in a batch are checked in parallel too, their results in the order given.
TEST(PluvikStapel, DateienParallelInGegebenerReihenfolge) {
    std::vector<std::string> dateien;
    for (int i = 0; i < 12; ++i)
        for (const char* name : {"sauber.json", "kopf_fehler.json", "syntaxfehler.json", "unterfallart_13.json"})
            dateien.push_back(fixture(name));
    for (const bool json : {false, true}) {
        std::vector<std::string> eins{"check", "-j", "1"};
        std::vector<std::string> acht{"check", "-j", "8"};
        if (json) {
            eins.push_back("--json");
            acht.push_back("--json");
        }
        eins.insert(eins.end(), dateien.begin(), dateien.end());
        acht.insert(acht.end(), dateien.begin(), dateien.end());
        // The run with one thread is the reference; the eight-thread run must match it on both
        // streams, in text form and in JSON.
        const Lauf a = pluvik(eins);
        const Lauf b = pluvik(acht);
        EXPECT_EQ(a.status, 2);
        EXPECT_EQ(b.status, 2);
        EXPECT_EQ(a.aus, b.aus);
        EXPECT_EQ(a.fehler, b.fehler);
        // Twelve rounds of four files make 48 inputs. Two files in each round are input errors
        // with one message each, hence 12 * 2 = 24.
        EXPECT_EQ(zeilen(a.fehler).size(), 24u);
    }
}

TEST(PluvikStapel, HilfeNenntDieStapelOptionen) {
    const Lauf check = pluvik({"check", "--help"});
    EXPECT_EQ(check.status, 0);
    for (const char* teil : {"--jsonl", "-j", "--jobs", "--quiet", "--summary", "--exit-zero", "--stdin-name",
                             "--first-line", "--max-line", "--max-batch", "-o,--ausgabe", "--fortsetzen", "--felder",
                             "geaendert", "quelle", "fehler", "Leere Zeilen", "Fortschrittszeile"})
        EXPECT_NE(check.aus.find(teil), std::string::npos) << teil;
    const Lauf haupt = pluvik({"--help"});
    EXPECT_NE(haupt.aus.find("--jsonl"), std::string::npos);
}

// Results that cannot be written end the command with status 2 and the reason, whether they come
// in blocks or one by one; nothing is reported as done.
TEST(PluvikStapel, VolleAusgabeIstEinFehlerMitGrund) {
    for (const char* weitere : {"", " --trace"}) {
        SCOPED_TRACE(weitere);
        // On Linux every write to /dev/full fails for lack of space. The shell is needed for the
        // redirection, and --exit-zero is given to show that it does not hide a failed write.
        const Lauf lauf = fuehreAus("/bin/sh", {"-c", programm + " check --jsonl --summary --exit-zero" + weitere +
                                                          " " + fixture("stapel.jsonl") + " >/dev/full"});
        EXPECT_EQ(lauf.status, 2);
        EXPECT_NE(lauf.fehler.find("pluvik: die Ergebnisse lassen sich nicht schreiben: kein Platz mehr auf dem Gerät"),
                  std::string::npos)
            << lauf.fehler;
        EXPECT_EQ(lauf.fehler.find("Summary:"), std::string::npos) << lauf.fehler;
    }
}

TEST(PluvikStapel, FalscheStapelAufrufe) {
    // Each row must be refused as a call. 18446744073709551615 is the largest unsigned 64-bit
    // number, so no following line could be numbered. Other rows combine options that exclude each
    // other, such as one file for both -o and --csv, or resuming into standard output. Every row
    // needs at least two entries, since the failure message prints argumente[1].
    const std::vector<std::vector<std::string>> faelle = {
        {"check", "-j", "0", "a.json"},
        {"check", "-j", "x", "a.json"},
        {"check", "--first-line", "0", "--jsonl"},
        {"check", "--max-line", "-1", "--jsonl"},
        {"check", "--stdin-name"},
        {"check", "--jsonl", "--first-line", "18446744073709551615"},
        {"check", "--jsonl", "--felder", "alles"},
        {"check", "--max-batch", "100", "a.json"},
        {"check", "--jsonl", "--max-batch", "0"},
        {"check", "--jsonl", "--fortsetzen"},
        {"check", "--jsonl", "--fortsetzen", "-o", "-"},
        {"check", "--fortsetzen", "-o", "pluvik_nie_geschrieben.jsonl", "a.json"},
        {"check", "--jsonl", "--fortsetzen", "-o", "pluvik_nie_geschrieben.jsonl", "--html", "b.html"},
        {"check", "--jsonl", "-o", "pluvik_nie_geschrieben.jsonl", "--csv", "pluvik_nie_geschrieben.jsonl"},
        {"check", "--jsonl", "-o"},
        {"check", "--jsonl", "-o", "pluvik_nie_geschrieben.jsonl", "--fortsetzen", "--csv", "pluvik_nie.csv", "a.jsonl",
         "b.jsonl", "a.jsonl"},
    };
    for (const auto& argumente : faelle) {
        const Lauf lauf = pluvik(argumente);
        EXPECT_EQ(lauf.status, 2) << argumente[1];
        EXPECT_EQ(lauf.aus, "");
        EXPECT_NE(lauf.fehler, "");
    }
    // Refused calls must not have put anything into the file they name for output. The name is
    // relative, so a non-empty file of that name in the working directory also fails the test.
    EXPECT_EQ(dateiGroesse("pluvik_nie_geschrieben.jsonl"), 0u);
}

}  // namespace
}  // namespace pluvik::test
