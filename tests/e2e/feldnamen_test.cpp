/*
 * Checks what a table of field labels changes in the output of pluvik check, and that a bad table
 * stops both check and serve. The tests run the command with and without --feldnamen on the same
 * cases and compare text, JSON, CSV and HTML results. They share only the constant paths below,
 * and files needed for a single test are created there as TempDatei. The labels expected
 * throughout come from one fixture table, so a change to it or to the two case files affects
 * several tests at once.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "support/c_pruefer.h"
#include "support/pluvik_lauf.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// --feldnamen: the user's labels beside the keys in every output of the command, the same bytes
// as before without a label for the case's keys, and a malformed table refused before any case.
namespace pluvik::test {
namespace {

namespace json = boost::json;

// The expectations below rely on this table naming 4000402, 4000601, 4001617, 4003501 and 4003601,
// and on it leaving 4000602 without a name.
const std::string namen = std::string(PLUVIK_FIXTURES) + "/feldnamen/namen.tsv";
const std::string schreinerei = std::string(PLUVIK_EXAMPLES) + "/schreinerei-2006-befunde.json";
const std::string muell = std::string(PLUVIK_FIXTURES) + "/befunde/muell_2010.json";

bool enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

TEST(PluvikFeldnamen, NamenNebenDenSchluesselnImText) {
    const Lauf lauf = pluvik({"check", "--feldnamen", namen, schreinerei, muell});
    EXPECT_EQ(lauf.status, 1) << lauf.fehler;
    // A label follows its key at the start of a line and inside the sentence, but not in the
    // closing list of values: "(4000601: 1, 4000602 fehlt)" stays bare. The missing 4000402 is
    // named only in its sentence, because that message has no field in front.
    EXPECT_EQ(zeilen(lauf.aus),
              (std::vector<std::string>{
                  schreinerei + ": nicht bestanden (3 Meldungen)",
                  "  190030 4001617 (Feld B): 4001617 (Feld B) ist nur zulässig, wenn Angabe B im Fallkopf 200 ist; "
                  "hier 100 (4001617: 1)",
                  "  40120 (Erklärung): Pflichtfeld 4000402 (Ort) fehlt",
                  "  40081 4000601 (Feld A): 4000601 (Feld A) und 4000602 sind nur zusammen zulässig; eines der "
                  "beiden Felder fehlt (4000601: 1, 4000602 fehlt)",
                  muell + " (id \"Akte 17\"): bestanden (2 Hinweise)",
                  "  Hinweis 4003501 (Zahl A): \"abc\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und "
                  "Leerzeichen, z. B. 30000); gelesen als 0",
                  "  Hinweis 4003601 (Zahl B): \"60 000\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und "
                  "Leerzeichen, z. B. 30000); gelesen als 60",
              }));
}

// JSON: "name" behind each field the table names, the text with the names; nothing else changes.
TEST(PluvikFeldnamen, JsonMitNamenSonstGleich) {
    // The two runs differ only in the table, so the second serves as the baseline for the
    // comparison at the end.
    const Lauf mit = pluvik({"check", "--json", "--feldnamen", namen, schreinerei, muell});
    const Lauf ohne = pluvik({"check", "--json", schreinerei, muell});
    ASSERT_EQ(mit.status, 1) << mit.fehler;
    const std::vector<std::string> mitZeilen = zeilen(mit.aus), ohneZeilen = zeilen(ohne.aus);
    ASSERT_EQ(mitZeilen.size(), 2u);
    const json::object fall = json::parse(mitZeilen[0]).as_object();
    const json::array& meldungen = fall.at("meldungen").as_array();
    // The messages keep the order of the text output: index 0 is 190030, 1 is 40120 and 2 is
    // 40081.
    EXPECT_EQ(meldungen[1].at("text").as_string(), "Pflichtfeld 4000402 (Ort) fehlt");
    EXPECT_EQ(meldungen[1].at("werte").at(0).at("name").as_string(), "Ort");
    EXPECT_EQ(meldungen[2].at("felder").at(0).at("name").as_string(), "Feld A");
    EXPECT_EQ(meldungen[2].at("werte").at(0).at("name").as_string(), "Feld A");
    // A key without a label gets no "name" member at all, rather than an empty one.
    EXPECT_FALSE(meldungen[2].at("werte").at(1).as_object().contains("name")) << "4000602 has no name";
    EXPECT_FALSE(meldungen[0].at("werte").at(1).as_object().contains("name")) << "a header member has none";
    const json::object zweiter = json::parse(mitZeilen[1]).as_object();
    EXPECT_EQ(zweiter.at("hinweise").at(1).at("name").as_string(), "Zahl B");

    // Taking the names out again gives the bytes of a run without the table.
    json::object bereinigt = fall;
    // The loop edits a copy, so the references into fall stay valid. Erasing a "name" that is
    // absent, as for 4000602, does nothing.
    for (json::value& m : bereinigt.at("meldungen").as_array()) {
        json::object& meldung = m.as_object();
        for (json::value& f : meldung.at("felder").as_array()) f.as_object().erase("name");
        for (json::value& w : meldung.at("werte").as_array()) w.as_object().erase("name");
    }
    const json::object ohneFall = json::parse(ohneZeilen[0]).as_object();
    // This "felder" belongs to the case, not to a message, and the loop above left it alone; it
    // must already match. The message texts are not compared, since they still carry the labels.
    EXPECT_EQ(bereinigt.at("felder"), ohneFall.at("felder"));
    EXPECT_EQ(bereinigt.at("meldungen").at(0).at("werte"), ohneFall.at("meldungen").at(0).at("werte"));
    EXPECT_EQ(bereinigt.at("meldungen").at(2).at("felder"), ohneFall.at("meldungen").at(2).at("felder"));
}

// Without a name for any of the case's keys, every output is byte for byte the one without a table.
TEST(PluvikFeldnamen, OhnePassendeNamenDieselbenBytes) {
    // Two ways to have no matching label: a table that names only a foreign field, and one that is
    // empty. Both must be accepted, as the status has to equal that of the run without a table.
    const TempDatei fremd("fremde_namen.tsv", "# nur Felder, die diese Fälle nicht nennen\n4009999\tAnderes\n");
    const TempDatei leer("leere_namen.tsv", "");
    const TempDatei faelle("feldnamen.jsonl", erzeugeFaelle(200, 21));
    for (const std::string& tabelle : {fremd.pfad(), leer.pfad()}) {
        // The element type is spelled out because a range-for cannot deduce one from nested
        // braces.
        for (const std::vector<std::string>& art :
             {std::vector<std::string>{"check", "--jsonl", "--quiet", faelle.pfad()},
              std::vector<std::string>{"check", schreinerei, muell}}) {
            std::vector<std::string> mitTabelle = art;
            // The option goes in right behind the command name, giving for example: check
            // --feldnamen TABLE --jsonl --quiet FILE.
            mitTabelle.insert(mitTabelle.begin() + 1, {"--feldnamen", tabelle});
            const Lauf a = pluvik(art), b = pluvik(mitTabelle);
            EXPECT_EQ(a.status, b.status);
            EXPECT_EQ(a.aus, b.aus) << tabelle;
            // Two empty outputs would also be equal, so this makes sure that there was something
            // to compare.
            EXPECT_FALSE(a.aus.empty());
        }
    }
}

TEST(PluvikFeldnamen, CsvUndHtmlMitNamen) {
    // The empty files only provide paths; the command fills them and the test reads them back.
    const TempDatei html("feldnamen.html", "");
    const TempDatei csv("feldnamen.csv", "");
    const Lauf lauf =
        pluvik({"check", "--quiet", "--feldnamen", namen, "--html", html.pfad(), "--csv", csv.pfad(), schreinerei});
    // Status 1 is the normal outcome here, because the case has messages; the reports are written
    // all the same.
    ASSERT_EQ(lauf.status, 1) << lauf.fehler;
    const std::string tabelle = leseDatei(csv.pfad());
    // The text as the text output writes it: the absent field it names is not named again.
    EXPECT_TRUE(enthaelt(tabelle, ";40120;(Erklärung);;fehlt;Pflichtfeld 4000402 (Ort) fehlt\r\n")) << tabelle;
    // The sentence is quoted because it contains a semicolon, which is also the column separator;
    // the row for 40120 has none and stays unquoted. The search text stops before that semicolon.
    EXPECT_TRUE(enthaelt(tabelle, ";40081;4000601 (Feld A);1;eingegeben;\"4000601 (Feld A) und 4000602")) << tabelle;
    const std::string seite = leseDatei(html.pfad());
    for (const char* stueck : {"Pflichtfeld 4000402 (Ort) fehlt", "4000601 (Feld A)", "4001617 (Feld B)"})
        EXPECT_TRUE(enthaelt(seite, stueck)) << stueck;
}

// A malformed table: one line naming file, line and column, exit status 2, no result; for check and serve.
TEST(PluvikFeldnamen, FehlerhafteTabelleVorDemErstenFall) {
    // The expected position 3:5 counts the blank second line, and the x is the fifth character of
    // "4000x01". The valid first line does not save the table.
    const TempDatei kaputt("kaputte_namen.tsv", "4000402\tOrt\n\n4000x01\tName\n");
    const std::string meldung = "pluvik: " + kaputt.pfad() +
                                ":3:5: \"4000x01\" ist keine Feldkennung (erwartet: 7 Ziffern, wie 4000402) "
                                "(Feldnamen-Tabelle)\n";
    const Lauf check = pluvik({"check", "--json", "--feldnamen", kaputt.pfad(), schreinerei});
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.aus, "");
    EXPECT_EQ(check.fehler, meldung);
    // Port 0 lets the system choose a free port, so the test cannot collide with a running server.
    // The command has to return with the error instead of staying up to serve.
    const Lauf serve = pluvik({"serve", "--listen", "127.0.0.1:0", "--feldnamen", kaputt.pfad()});
    EXPECT_EQ(serve.status, 2);
    EXPECT_EQ(serve.fehler, meldung);
    // A file that cannot be opened has no line or column to name, so the message gives the path
    // and the system's reason.
    const Lauf fehlt = pluvik({"check", "--feldnamen", "/nicht/da.tsv", schreinerei});
    EXPECT_EQ(fehlt.status, 2);
    EXPECT_EQ(fehlt.fehler, "pluvik: /nicht/da.tsv: nicht lesbar: Datei oder Verzeichnis nicht gefunden\n");
}

}  // namespace
}  // namespace pluvik::test
