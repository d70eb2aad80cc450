#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "support/pluvik_lauf.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// What the command tells a person beyond the error numbers: notices for unreadable values and
// --streng, the case's id, a byte order mark and files in another encoding, mistyped and
// conflicting options, the versions.
namespace pluvik::test {
namespace {

namespace json = boost::json;

std::string fixture(const std::string& name) { return std::string(PLUVIK_FIXTURES) + "/" + name; }

bool enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

// The case: "abc" and "60 000" in whole-number fields of a 2010 case pass every rule,
// so only the notices say that the values were not read as meant.
TEST(PluvikBefunde, HinweiseFuerUnlesbareWerte) {
    const std::string datei = fixture("befunde/muell_2010.json");
    const Lauf text = pluvik({"check", datei});
    EXPECT_EQ(text.status, 0) << text.fehler;
    EXPECT_EQ(
        zeilen(text.aus),
        (std::vector<std::string>{
            datei + " (id \"Akte 17\"): bestanden (2 Hinweise)",
            "  Hinweis 4003501: \"abc\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und Leerzeichen, z. B. "
            "30000); gelesen als 0",
            "  Hinweis 4003601: \"60 000\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und Leerzeichen, "
            "z. B. 30000); gelesen als 60",
        }));
    const Lauf mitJson = pluvik({"check", "--json", datei});
    const json::object ergebnis = json::parse(mitJson.aus).as_object();
    EXPECT_EQ(ergebnis.at("id").as_string(), "Akte 17");
    EXPECT_EQ(ergebnis.at("ergebnis").as_int64(), 0);
    const json::array& hinweise = ergebnis.at("hinweise").as_array();
    ASSERT_EQ(hinweise.size(), 2u);
    EXPECT_EQ(hinweise[1].at("feld").as_string(), "4003601/1/1");
    EXPECT_EQ(hinweise[1].at("wert").as_string(), "60 000");
    EXPECT_EQ(hinweise[1].at("format").as_string(), "N");

    // A table of one's own decides the letters: with 4003501 as text only 4003601 is left.
    const TempDatei tabelle("befunde_formate.tsv", "\xEF\xBB\xBF# eigene\n4003501\tA\t1\n4003601\tN\t0\n");
    const Lauf eigene = pluvik({"check", "--json", "--feldformate", tabelle.pfad(), datei});
    EXPECT_EQ(eigene.status, 0) << eigene.fehler;
    EXPECT_EQ(json::parse(eigene.aus).at("hinweise").as_array().size(), 1u);
}

// --streng: the plug-in's code stays, the case counts as not passed and says why, the exit status
// and the summary say so.
TEST(PluvikBefunde, StrengZaehltHinweiseAlsNichtBestanden) {
    const std::string muell = fixture("befunde/muell_2010.json");
    const std::string sauber = fixture("cli/sauber.json");
    const Lauf lauf = pluvik({"check", "--streng", "--summary", muell, sauber});
    EXPECT_EQ(lauf.status, 1);
    EXPECT_EQ(zeilen(lauf.aus).at(0), muell + " (id \"Akte 17\"): nicht bestanden (2 Hinweise; mit --streng zählt "
                                              "ein Fall mit Hinweisen als nicht bestanden)");
    EXPECT_EQ(zeilen(lauf.aus).at(3), sauber + ": bestanden");
    EXPECT_EQ(zeilen(lauf.fehler).at(0),
              "Zusammenfassung: 2 Fälle, 1 bestanden, 1 nicht bestanden, 0 Eingabefehler, 1 mit Hinweisen");
    const Lauf json = pluvik({"check", "--json", "--streng", muell});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json::parse(json.aus).at("ergebnis").as_int64(), 0);
    EXPECT_FALSE(json::parse(json.aus).at("bestanden").as_bool());
    // Without --streng the notices are counted but change nothing.
    const Lauf mild = pluvik({"check", "--summary", muell, sauber});
    EXPECT_EQ(mild.status, 0);
    EXPECT_EQ(zeilen(mild.fehler).at(0),
              "Zusammenfassung: 2 Fälle, 2 bestanden, 0 nicht bestanden, 0 Eingabefehler, 1 mit Hinweisen");
    // The same in a batch.
    const TempDatei zeilen("befunde.jsonl", alsZeile(muell) + "\n" + alsZeile(sauber) + "\n");
    EXPECT_EQ(pluvik({"check", "--jsonl", "--streng", zeilen.pfad()}).status, 1);
    EXPECT_EQ(pluvik({"check", "--jsonl", zeilen.pfad()}).status, 0);
}

// A date and a period that do not exist pass every rule (40085 reads only the year), so the
// notices say so; --streng fails the case for them and says why, in text and JSON.
TEST(PluvikBefunde, DatumUndZeitraumDieEsNichtGibt) {
    const std::string datei = fixture("befunde/datum_2006.json");
    const Lauf text = pluvik({"check", datei});
    EXPECT_EQ(text.status, 0) << text.fehler;
    EXPECT_EQ(zeilen(text.aus),
              (std::vector<std::string>{
                  datei + ": bestanden (2 Hinweise)",
                  "  Hinweis 4001103: \"31.02.2006\" ist kein gültiges Datum: der Februar 2006 hat 28 Tage (z. B. "
                  "31.12.2006)",
                  "  Hinweis 4001601: \"01.02-31.02\" ist kein gültiger Zeitraum: der Februar 2006 hat 28 Tage (z. B. "
                  "01.01-30.06)",
              }));
    const Lauf streng = pluvik({"check", "--json", "--streng", datei});
    EXPECT_EQ(streng.status, 1);
    const json::object ergebnis = json::parse(streng.aus).as_object();
    EXPECT_EQ(ergebnis.at("ergebnis").as_int64(), 0);
    EXPECT_FALSE(ergebnis.at("bestanden").as_bool());
    const json::array& hinweise = ergebnis.at("hinweise").as_array();
    ASSERT_EQ(hinweise.size(), 2u);
    EXPECT_EQ(hinweise[0].at("art").as_string(), "datum");
    EXPECT_EQ(hinweise[0].at("wert").as_string(), "31.02.2006");
    EXPECT_EQ(hinweise[1].at("art").as_string(), "zeitraum");
    EXPECT_EQ(hinweise[1].at("feld").as_string(), "4001601/1/1");
    EXPECT_EQ(zeilen(pluvik({"check", "--streng", datei}).aus).at(0),
              datei + ": nicht bestanden (2 Hinweise; mit --streng zählt ein Fall mit Hinweisen als nicht bestanden)");
}

TEST(PluvikBefunde, ByteOrderMarkUndAndereKodierung) {
    const std::string bom = fixture("befunde/mit_bom.json");
    const Lauf gut = pluvik({"check", "--json", bom});
    EXPECT_EQ(gut.status, 0) << gut.fehler;
    EXPECT_EQ(json::parse(gut.aus).at("id").as_int64(), 4711);
    const std::string latin1 = fixture("befunde/latin1.json");
    const Lauf schlecht = pluvik({"check", latin1});
    EXPECT_EQ(schlecht.status, 2);
    EXPECT_EQ(schlecht.fehler,
              "pluvik: " + latin1 +
                  ": felder.\"4000201\": kein gültiges UTF-8 an Byte 10 des Textes; die Datei ist wohl in "
                  "Latin-1 oder Windows-1252 gespeichert, nicht in UTF-8 (als UTF-8 speichern)\n");
}

// Every usage error is one line starting "pluvik:", with the closest known name where there is
// one, then where the help is; status 2 and nothing on standard output.
TEST(PluvikBefunde, BenutzungsfehlerMitVorschlag) {
    const std::string sauber = fixture("cli/sauber.json");
    struct Fall {
        std::vector<std::string> argumente;
        std::string zeile;
        std::string hilfe;
    };
    const Fall faelle[] = {
        {{"chek", sauber},
         "pluvik: unbekannter Befehl \"chek\"; meinten Sie check? (Befehle: check, explain, serve, info)",
         "pluvik --help"},
        {{"--versoin"}, "pluvik: unbekannte Option --versoin; meinten Sie --version?", "pluvik --help"},
        {{"check", "--jsn", sauber}, "pluvik: unbekannte Option --jsn; meinten Sie --json?", "pluvik check --help"},
        {{"check", "--ignore-registraton=1", sauber},
         "pluvik: unbekannte Option --ignore-registraton; meinten Sie --ignore-registration?",
         "pluvik check --help"},
        {{"check", "--xyzzy", sauber}, "pluvik: unbekannte Option --xyzzy", "pluvik check --help"},
        {{"info", "--plugni", "x"}, "pluvik: unbekannte Option --plugni; meinten Sie --plugin?", "pluvik info --help"},
        {{"info", "extra"}, "pluvik: info erwartet kein Argument \"extra\"", "pluvik info --help"},
        {{}, "pluvik: ein Befehl fehlt: check, explain, serve oder info", "pluvik --help"},
        {{"check"},
         "pluvik: check braucht eine Datei (DATEI; mit --jsonl liest es ohne Datei die Standardeingabe)",
         "pluvik check --help"},
        {{"check", "--json", "--jsonl", sauber},
         "pluvik: --json und --jsonl schließen sich aus (--jsonl schreibt schon JSON)",
         "pluvik check --help"},
        {{"check", "--first-line", "5", sauber}, "pluvik: --first-line gilt nur mit --jsonl", "pluvik check --help"},
        {{"check", "--max-line", "5", sauber}, "pluvik: --max-line gilt nur mit --jsonl", "pluvik check --help"},
        {{"check", "--html-max", "5", sauber}, "pluvik: --html-max gilt nur mit --html", "pluvik check --help"},
        {{"check", "--html", "-", sauber},
         "pluvik: --html und --csv brauchen eine Datei; die Standardausgabe trägt die Ergebnisse",
         "pluvik check --help"},
        {{"check", "-j", "0", sauber},
         "pluvik: --jobs: muss eine ganze Zahl von 1 bis 4096 sein, nicht \"0\"",
         "pluvik check --help"},
        {{"check", "-j", "acht", sauber},
         "pluvik: --jobs: muss eine ganze Zahl von 1 bis 4096 sein, nicht \"acht\"",
         "pluvik check --help"},
        {{"check", "--max-depth"}, "pluvik: --max-depth braucht einen Wert", "pluvik check --help"},
    };
    for (const Fall& f : faelle) {
        const Lauf lauf = pluvik(f.argumente);
        EXPECT_EQ(lauf.status, 2) << f.zeile;
        EXPECT_EQ(lauf.aus, "") << f.zeile;
        EXPECT_EQ(zeilen(lauf.fehler), (std::vector<std::string>{f.zeile, "Alle Optionen: " + f.hilfe})) << lauf.fehler;
    }
}

// A report that cannot be written stops the run before any case is checked.
TEST(PluvikBefunde, BerichtNichtSchreibbar) {
    const std::string sauber = fixture("cli/sauber.json");
    for (const char* option : {"--html", "--csv"}) {
        const Lauf lauf = pluvik({"check", option, "/gibt/es/nicht/bericht", sauber});
        EXPECT_EQ(lauf.status, 2) << option;
        EXPECT_EQ(lauf.aus, "") << option;
        EXPECT_EQ(lauf.fehler,
                  "pluvik: /gibt/es/nicht/bericht: nicht schreibbar: Datei oder Verzeichnis nicht gefunden\n");
    }
    const Lauf gleich = pluvik({"check", "--html", "/tmp/x", "--csv", "/tmp/x", sauber});
    EXPECT_EQ(gleich.status, 2);
    EXPECT_EQ(zeilen(gleich.fehler).at(0), "pluvik: --html und --csv brauchen verschiedene Dateien");
}

TEST(PluvikBefunde, VersionVonPluvikUndPlugin) {
    const Lauf lauf = pluvik({"--version"});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const std::vector<std::string> z = zeilen(lauf.aus);
    ASSERT_EQ(z.size(), 2u) << lauf.aus;
    EXPECT_EQ(z[0], "pluvik 1.0.0");
    EXPECT_TRUE(enthaelt(z[1], "libpluvik.so: Produktversion 15, 3, 16, 52462, Dateiversion 2012, 01, 25, 0")) << z[1];
}

// The help's defaults come from the code that holds them, and so does the batch window.
TEST(PluvikBefunde, HilfeNenntVorgabenAusDemCode) {
    const Lauf lauf = pluvik({"check", "--help"});
    EXPECT_EQ(lauf.status, 0);
    for (const char* teil :
         {"--max-depth N=64", "--max-fields N=100000", "--max-value BYTES=1048576", "--max-input BYTES=67108864",
          "--max-line BYTES=67108864", "--first-line N=1", "--html-max N=10000", "--stdin-name NAME=-",
          "höchstens 64 x N Fälle", "--streng", "--html DATEI", "--csv DATEI", "G M N O U", "% F P R S V"})
        EXPECT_TRUE(enthaelt(lauf.aus, teil)) << teil;
    EXPECT_FALSE(enthaelt(lauf.aus, "8 x N"));
}

}  // namespace
}  // namespace pluvik::test
