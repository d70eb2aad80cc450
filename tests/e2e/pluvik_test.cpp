/*
 * Runs the pluvik command end to end and checks what a caller sees: exit status, standard output
 * and standard error. The tests hand arguments to pluvik(), optionally with a file to serve as
 * standard input, and get back a Lauf, whose output they compare as exact text, split with
 * zeilen() or parse with jsonZeilen(). Status 0 means that the cases passed, 1 that there was a
 * finding, and 2 that an input, the call or the plug-in was unusable. The tests share only
 * constant paths and the fixtures, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/pluvik_lauf.h"
#include "support/prozess.h"

namespace pluvik::test {
namespace {

namespace json = boost::json;

const std::string plugin = PLUVIK_PLUGIN;

// Only joins the path and does not look for the file, so tests also use it to name files that must
// not exist, such as gibt_es_nicht.json.
std::string fixture(const std::string& name) { return std::string(PLUVIK_FIXTURES) + "/cli/" + name; }

// Cuts at the last slash: "/a/b/libpluvik.so" gives "/a/b". Without a slash, rfind returns npos
// and the whole string comes back.
std::string libOrdner() { return plugin.substr(0, plugin.rfind('/')); }

// Collecting the keys in a set makes comparisons independent of member order, while a missing or
// an additional member still fails them.
std::set<std::string> schluessel(const json::object& objekt) {
    std::set<std::string> namen;
    for (const auto& eintrag : objekt) namen.insert(std::string(eintrag.key()));
    return namen;
}

// Parses strictly: a line that is not one whole JSON object throws and so fails the test. With
// --json, anything else printed to standard output is therefore noticed here.
std::vector<json::object> jsonZeilen(const std::string& aus) {
    std::vector<json::object> objekte;
    for (const std::string& zeile : zeilen(aus)) objekte.push_back(json::parse(zeile).as_object());
    return objekte;
}

bool enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

TEST(PluvikBefehl, SauberBestehtMitStatus0) {
    const std::string datei = fixture("sauber.json");
    const Lauf lauf = pluvik({"check", datei});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, datei + ": bestanden\n");
    EXPECT_EQ(lauf.fehler, "");
}

TEST(PluvikBefehl, BefundGibtStatus1UndEineZeileJeMeldung) {
    const std::string datei = fixture("kopf_fehler.json");
    const Lauf lauf = pluvik({"check", datei});
    EXPECT_EQ(lauf.status, 1) << lauf.fehler;
    // The whole output is compared: the verdict line with the count, then one indented line per
    // message, led by its number.
    EXPECT_EQ(lauf.aus,
              datei +
                  ": nicht bestanden (1 Meldung)\n  10070: Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 "
                  "den Wert 1 oder 4 haben; hier 3\n");
    EXPECT_EQ(lauf.fehler, "");
}

TEST(PluvikBefehl, JsonZeileJeFallInDateiReihenfolge) {
    const std::string sauber = fixture("sauber.json");
    const std::string befund = fixture("kopf_fehler.json");
    // The same file is named twice on purpose: results are neither merged nor sorted, so three
    // arguments give three lines. One passing case among them does not lower the status below 1.
    const Lauf lauf = pluvik({"check", "--json", befund, sauber, befund});
    EXPECT_EQ(lauf.status, 1) << lauf.fehler;
    const std::vector<json::object> ergebnisse = jsonZeilen(lauf.aus);
    ASSERT_EQ(ergebnisse.size(), 3u);
    const std::string erwarteteDateien[] = {befund, sauber, befund};
    const int erwarteteErgebnisse[] = {1, 0, 1};
    for (std::size_t i = 0; i < 3; ++i) {
        const json::object& e = ergebnisse[i];
        // The exact key set also shows that a registered case has no "registriert" member. A new
        // member in the result line has to be added here.
        EXPECT_EQ(schluessel(e), (std::set<std::string>{"datei", "ergebnis", "meldungen", "felder", "fall"}));
        EXPECT_EQ(e.at("datei").as_string(), erwarteteDateien[i]);
        EXPECT_EQ(e.at("ergebnis").as_int64(), erwarteteErgebnisse[i]);
        EXPECT_EQ(schluessel(e.at("fall").as_object()), (std::set<std::string>{"teil1", "teil2", "teil3", "angabeH"}));
        EXPECT_EQ(e.at("fall").at("teil1").as_string(), "2801012345678");
        // The passing case has an empty list, so this loop checks something only for the first and
        // third result.
        for (const auto& m : e.at("meldungen").as_array())
            EXPECT_EQ(schluessel(m.as_object()),
                      (std::set<std::string>{"art", "fehlerart", "fehlernummer", "text", "felder", "werte"}));
    }
    // The header check fails: exactly its one report, the fields as given.
    EXPECT_EQ(json::serialize(ergebnisse[0].at("meldungen")),
              R"([{"art":"fall","fehlerart":0,"fehlernummer":10070,)"
              R"("text":"Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben; hier 3",)"
              R"("felder":[],)"
              R"("werte":[{"feld":"fall.vorsatzCode","wert":"3","herkunft":"eingabe"}]}])");
    // Serialized objects keep their insertion order, so this compares the order too: 0200003
    // stands last although it would sort first.
    EXPECT_EQ(json::serialize(ergebnisse[0].at("felder")),
              R"({"4000101/1/1":"Holzbau GmbH","4000201/1/1":"Hauptstraße 1","4000401/1/1":"12345",)"
              R"("4000402/1/1":"Musterstadt","4000501/1/1":"11","4004202/1/1":"1","0200003/12/2":"abc"})");
    EXPECT_EQ(ergebnisse[0].at("fall").at("angabeH").as_string(), "");
    EXPECT_TRUE(ergebnisse[1].at("meldungen").as_array().empty());
}

TEST(PluvikBefehl, StandardeingabeHeisstMinus) {
    // The second argument is the file fed to standard input. The result must name "-", as in the
    // call, and not that file's path.
    const Lauf lauf = pluvik({"check", "--json", "-"}, fixture("kopf_fehler.json"));
    EXPECT_EQ(lauf.status, 1) << lauf.fehler;
    const std::vector<json::object> ergebnisse = jsonZeilen(lauf.aus);
    ASSERT_EQ(ergebnisse.size(), 1u);
    EXPECT_EQ(ergebnisse[0].at("datei").as_string(), "-");
}

TEST(PluvikBefehl, UnbrauchbareDateiHaeltDieAnderenNichtAuf) {
    const std::string sauber = fixture("sauber.json");
    const std::string befund = fixture("kopf_fehler.json");
    const std::string kaputt = fixture("syntaxfehler.json");
    const std::string fremd = fixture("unbekanntes_mitglied.json");
    const std::string fehlt = fixture("gibt_es_nicht.json");
    // Unusable files stand between usable ones, and a usable one comes last, so stopping at any of
    // the errors would lose a result line.
    const Lauf lauf = pluvik({"check", "--json", sauber, kaputt, befund, fehlt, fremd, sauber});
    // The results alone would give 1 because of kopf_fehler.json; an unusable file outranks that.
    EXPECT_EQ(lauf.status, 2);
    // Standard output is complete: an unusable file has its result line too, with the stderr text.
    const std::vector<json::object> ergebnisse = jsonZeilen(lauf.aus);
    ASSERT_EQ(ergebnisse.size(), 6u);
    const std::string reihe[] = {sauber, kaputt, befund, fehlt, fremd, sauber};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(ergebnisse[i].at("datei").as_string(), reihe[i]);
    // All three kinds of error carry the same members, even those that do not apply, such as
    // "zeile" for a file that cannot be read.
    const std::set<std::string> fehlerObjekt{"datei",  "fehler",   "art",   "zeile",
                                             "spalte", "mitglied", "grund", "abhilfe"};
    // Indexed by position on the command line. Positions 0 and 2 are checked cases and only fill
    // the gaps; position 5 is never looked up.
    const char* arten[] = {"", "json", "", "unlesbar", "inhalt"};
    for (const std::size_t i : {1, 3, 4}) {
        EXPECT_EQ(schluessel(ergebnisse[i]), fehlerObjekt);
        EXPECT_EQ(ergebnisse[i].at("art").as_string(), arten[i]);
        EXPECT_FALSE(ergebnisse[i].contains("ergebnis"));
    }
    EXPECT_EQ(ergebnisse[1].at("zeile").as_int64(), 3);
    EXPECT_EQ(ergebnisse[3].at("grund").as_string(), "nicht lesbar: Datei oder Verzeichnis nicht gefunden");
    // The member is given by its path from the top of the document, not just by its own name.
    EXPECT_EQ(ergebnisse[4].at("mitglied").as_string(), "fall.angabeX");
    const std::vector<std::string> fehler = zeilen(lauf.fehler);
    ASSERT_EQ(fehler.size(), 3u) << lauf.fehler;
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    // The rest of the line, the details of the syntax error, is left open.
    EXPECT_EQ(fehler[0].rfind("pluvik: " + kaputt + ":3:2: kein gültiges JSON: ", 0), 0u) << fehler[0];
    EXPECT_EQ(fehler[1], "pluvik: " + fehlt + ": nicht lesbar: Datei oder Verzeichnis nicht gefunden");
    EXPECT_EQ(fehler[2].rfind("pluvik: " + fremd + ": fall.angabeX: unbekanntes Mitglied; meinten Sie angabeA?", 0), 0u)
        << fehler[2];
    for (const std::size_t i : {1, 3, 4})
        EXPECT_EQ("pluvik: " + std::string(ergebnisse[i].at("fehler").as_string()), fehler[i == 1   ? 0
                                                                                           : i == 3 ? 1
                                                                                                    : 2]);
    // Without --json the text output has no line for them; stderr names them.
    const Lauf text = pluvik({"check", sauber, kaputt});
    EXPECT_EQ(text.aus, sauber + ": bestanden\n");
}

TEST(PluvikBefehl, ZeichenAusserhalbLatin1IstEingabefehler) {
    const std::string datei = fixture("ausser_latin1.json");
    const Lauf lauf = pluvik({"check", datei});
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.aus, "");
    EXPECT_EQ(lauf.fehler,
              "pluvik: " + datei + ": felder.\"4000101\": das Zeichen U+20AC liegt außerhalb von Latin-1\n");
}

TEST(PluvikBefehl, NichtRegistrierteFaelleNurMitIgnoreRegistration) {
    struct Fall {
        const char* datei;
        const char* grund;
    };
    // One case per reason for refusal: a type that is not registered at all, and a registered type
    // with a year past its last one, 2010, which the info test below lists.
    const Fall faelle[] = {{"unterfallart_13.json", "Unterfallart 13 ist vom Plug-in nicht registriert"},
                           {"jahr_2011.json", "das Jahr 2011 ist für Unterfallart 20 nicht registriert"}};
    for (const Fall& f : faelle) {
        const std::string datei = fixture(f.datei);
        const Lauf abgelehnt = pluvik({"check", "--json", datei});
        EXPECT_EQ(abgelehnt.status, 2) << f.datei;
        const std::vector<json::object> fehlerZeile = jsonZeilen(abgelehnt.aus);
        ASSERT_EQ(fehlerZeile.size(), 1u) << f.datei;
        EXPECT_EQ(fehlerZeile[0].at("fehler").as_string(),
                  datei + ": " + f.grund + " (--ignore-registration prüft den Fall trotzdem)");
        EXPECT_EQ(abgelehnt.fehler,
                  "pluvik: " + datei + ": " + f.grund + " (--ignore-registration prüft den Fall trotzdem)\n");

        const Lauf geprueft = pluvik({"check", "--json", "--ignore-registration", datei});
        // The verdict on these cases is not fixed here; it only must not be an input error. The
        // status is tied to the reported "ergebnis" further down.
        EXPECT_NE(geprueft.status, 2) << geprueft.fehler;
        const std::vector<json::object> ergebnisse = jsonZeilen(geprueft.aus);
        ASSERT_EQ(ergebnisse.size(), 1u) << f.datei;
        EXPECT_EQ(ergebnisse[0].at("datei").as_string(), datei);
        EXPECT_EQ(geprueft.status, ergebnisse[0].at("ergebnis").as_int64() == 0 ? 0 : 1);
        // Checked anyway, and marked so: in JSON and in the text's first line.
        EXPECT_FALSE(ergebnisse[0].at("registriert").as_bool());
        const Lauf text = pluvik({"check", "--ignore-registration", datei});
        // at(0) throws on empty output, so the test fails cleanly where [0] would be undefined
        // behaviour.
        EXPECT_TRUE(enthaelt(zeilen(text.aus).at(0), "nicht registriert: " + std::string(f.grund))) << text.aus;
    }
    // A registered case carries no such member.
    EXPECT_FALSE(jsonZeilen(pluvik({"check", "--json", "--ignore-registration", fixture("sauber.json")}).aus)
                     .at(0)
                     .contains("registriert"));
}

TEST(PluvikBefehl, InfoZeigtDieRegistrierung) {
    const Lauf lauf = pluvik({"info"});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const std::vector<std::string> z = zeilen(lauf.aus);
    // Must stop the test on a mismatch, since the lines below index z[0] to z[9] unchecked.
    ASSERT_EQ(z.size(), 10u) << lauf.aus;
    // The directory depends on the build, so only the label and the library's file name are
    // checked.
    EXPECT_EQ(z[0].rfind("Plug-in: ", 0), 0u);
    EXPECT_TRUE(enthaelt(z[0], "/libpluvik.so"));
    EXPECT_EQ(z[1], "Produktversion: 15, 3, 16, 52462   (wie das Plug-in sie meldet)");
    EXPECT_EQ(z[2], "Dateiversion: 2012, 01, 25, 0");
    EXPECT_EQ(z[3], "Erweiterungen: 1 (Prüfdienst)   (was das Plug-in dem Host anbietet)");
    EXPECT_EQ(z[4], "Prüfdienst (Erweiterung Typ 1)");
    EXPECT_EQ(
        z[5],
        "  Dienst-Fabrik: quor_plugin_get_check_service   (die Funktion des Plug-ins, die den Prüfdienst liefert)");
    EXPECT_EQ(z[6], "  Geprüfte Unterfallarten und Jahre (andere nur mit check --ignore-registration):");
    EXPECT_EQ(z[7], "    20: 1999 2000 2001 2002 2003 2004 2005 2006 2007 2008 2009 2010");
    EXPECT_EQ(
        z[8],
        "  Vorbedingungen (was der Host vor der Prüfung bereitstellt): 3 (Kennzahlen gelesen), 1 (Steuerfall gelesen)");
    EXPECT_EQ(z[9], "  Nachbedingungen (was der Host nach der Prüfung tun muss): keine");
    EXPECT_EQ(lauf.fehler, "");
}

TEST(PluvikBefehl, PluginFehlerSindEineZeileMitStatus2) {
    struct Fall {
        std::vector<std::string> argumente;
        std::string meldungsAnfang;
    };
    const std::string fehlt = "/nicht/da/libpluvik.so";
    // A real library from the plug-in's own directory: it loads but lacks the entry point, which
    // sets this error apart from the load failures in the other cases.
    const std::string ohneEinstieg = libOrdner() + "/libquorutil.so";
    // Only the start of each message is compared, because the reason that follows a load failure
    // is not fixed here.
    const Fall faelle[] = {
        {{"check", "--plugin", fehlt, fixture("sauber.json")},
         "pluvik: Plug-in " + fehlt + " lässt sich nicht laden: "},
        {{"info", "--plugin", fehlt}, "pluvik: Plug-in " + fehlt + " lässt sich nicht laden: "},
        {{"check", "--plugin", fixture("sauber.json"), fixture("sauber.json")},
         "pluvik: Plug-in " + fixture("sauber.json") + " lässt sich nicht laden: "},
        {{"check", "--plugin", ohneEinstieg, fixture("sauber.json")},
         "pluvik: " + ohneEinstieg + ": der Einsprungpunkt quor_plugin_initialize wird nicht exportiert"},
    };
    for (const Fall& f : faelle) {
        const Lauf lauf = pluvik(f.argumente);
        EXPECT_EQ(lauf.status, 2) << f.meldungsAnfang;
        EXPECT_EQ(lauf.aus, "");
        const std::vector<std::string> fehler = zeilen(lauf.fehler);
        ASSERT_EQ(fehler.size(), 1u) << lauf.fehler;
        EXPECT_EQ(fehler[0].rfind(f.meldungsAnfang, 0), 0u) << fehler[0];
    }
}

TEST(PluvikBefehl, PluginPfadAusdruecklich) {
    const Lauf lauf = pluvik({"check", "--plugin", plugin, fixture("sauber.json")});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
}

TEST(PluvikBefehl, FalscheAufrufeGebenStatus2) {
    // In order: no command, no file, an unknown option, an unknown command, a surplus argument,
    // and an option without its value.
    const std::vector<std::vector<std::string>> faelle = {
        {},         {"check"},         {"check", "--unbekannt", fixture("sauber.json")},
        {"pruefe"}, {"info", "extra"}, {"check", "--feldformate"},
    };
    for (const auto& argumente : faelle) {
        const Lauf lauf = pluvik(argumente);
        // The first case has no arguments, so argumente[0] must not be read for it.
        EXPECT_EQ(lauf.status, 2) << (argumente.empty() ? "" : argumente[0]);
        EXPECT_EQ(lauf.aus, "");
        EXPECT_NE(lauf.fehler, "");
    }
}

TEST(PluvikBefehl, HilfeIstVollstaendig) {
    // Requested help goes to standard output with status 0, whereas a wrong call leaves standard
    // output empty and returns 2. Only key words are looked for, so the wording can change freely.
    const Lauf haupt = pluvik({"--help"});
    EXPECT_EQ(haupt.status, 0);
    for (const char* teil : {"check", "info", "Rückgabewert"}) EXPECT_TRUE(enthaelt(haupt.aus, teil)) << teil;
    const Lauf check = pluvik({"check", "--help"});
    EXPECT_EQ(check.status, 0);
    for (const char* teil : {"DATEI", "--json", "--feldformate", "--trace", "--dialog", "--ignore-registration",
                             "--plugin", "unterfallart", "zeitraum", "felder", "Rückgabewert"})
        EXPECT_TRUE(enthaelt(check.aus, teil)) << teil;
    const Lauf info = pluvik({"info", "--help"});
    EXPECT_EQ(info.status, 0);
    EXPECT_TRUE(enthaelt(info.aus, "--plugin"));
}

TEST(PluvikBefehl, FeldformateAusDatei) {
    const Lauf gut = pluvik({"check", "--feldformate", fixture("feldformate.tsv"), fixture("sauber.json")});
    EXPECT_EQ(gut.status, 0) << gut.fehler;

    const std::string kaputt = fixture("feldformate_kaputt.tsv");
    const Lauf schlecht = pluvik({"check", "--feldformate", kaputt, fixture("sauber.json")});
    EXPECT_EQ(schlecht.status, 2);
    EXPECT_EQ(schlecht.aus, "");
    const std::vector<std::string> fehler = zeilen(schlecht.fehler);
    ASSERT_EQ(fehler.size(), 1u) << schlecht.fehler;
    EXPECT_EQ(fehler[0].rfind("pluvik: " + kaputt + ":3: ", 0), 0u) << fehler[0];

    const std::string fehlt = fixture("gibt_es_nicht.tsv");
    const Lauf ohne = pluvik({"check", "--feldformate", fehlt, fixture("sauber.json")});
    EXPECT_EQ(ohne.status, 2);
    EXPECT_EQ(ohne.fehler, "pluvik: " + fehlt + ": nicht lesbar: Datei oder Verzeichnis nicht gefunden\n");
}

TEST(PluvikBefehl, TraceAufStderrAbDerInitialisierung) {
    const Lauf ohne = pluvik({"check", "--json", fixture("sauber.json")});
    EXPECT_EQ(ohne.fehler, "");
    const Lauf mit = pluvik({"check", "--json", "--trace", fixture("sauber.json")});
    EXPECT_EQ(mit.status, 0) << mit.fehler;
    const std::vector<std::string> trace = zeilen(mit.fehler);
    ASSERT_FALSE(trace.empty());
    // Initialization has to be the very first entry, so tracing must be on before the plug-in is
    // started.
    EXPECT_EQ(trace[0], "[quor.check.pluvik.PluvikPlugin] ENTRY PluvikPlugin::quor_plugin_initialize");
    EXPECT_TRUE(enthaelt(mit.fehler, "[quor.check.pluvik.PluvikPlugin] ENTRY PluvikPlugin::quor_plugin_get_types"));
    EXPECT_TRUE(enthaelt(mit.fehler, "[check.Vorsatz] "));
    // stdout keeps only the result lines.
    EXPECT_EQ(jsonZeilen(mit.aus).size(), 1u);
    EXPECT_EQ(mit.aus, ohne.aus);
}

TEST(PluvikBefehl, DialogNurMitDialogOption) {
    const Lauf ohne = pluvik({"check", fixture("sauber.json")});
    EXPECT_FALSE(enthaelt(ohne.fehler, "Dialog"));
    const Lauf mit = pluvik({"check", "--dialog", fixture("sauber.json")});
    EXPECT_EQ(mit.status, 0) << mit.fehler;
    const std::vector<std::string> z = zeilen(mit.fehler);
    // With at least two lines, front() and back() are different lines, so the dialog must both
    // open first and close last.
    ASSERT_GE(z.size(), 2u) << mit.fehler;
    EXPECT_EQ(z.front(), "Dialog init");
    EXPECT_EQ(z.back(), "Dialog close");
    EXPECT_EQ(mit.aus, ohne.aus);
}

// The fields of a result read back in as a case give the same fields again.
TEST(PluvikBefehl, ErgebnisFelderLassenSichWiederEinlesen) {
    const Lauf erster = pluvik({"check", "--json", fixture("sauber.json")});
    ASSERT_EQ(erster.status, 0) << erster.fehler;
    // Copied, not bound by reference, because the vector it comes from is gone at the end of this
    // statement.
    const json::object ergebnis = jsonZeilen(erster.aus).at(0);
    // The code 3 is chosen to fail: type 20 allows only 1 or 4 in the header.
    json::object dokument = json::parse(R"({"unterfallart": 20, "zeitraum": 2008,
        "fall": {"vorsatzCode": "3", "teil1": "2801012345678"}})")
                                .as_object();
    dokument["felder"] = ergebnis.at("felder");
    const std::string pfad = ::testing::TempDir() + "pluvik_wieder_eingelesen.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the second run reads it.
    std::ofstream(pfad) << json::serialize(dokument);
    const Lauf zweiter = pluvik({"check", "--json", pfad});
    // Removed before the assertion, which would otherwise leave the file behind when it fails.
    std::remove(pfad.c_str());
    // The header check fails at once, so the fields come back as given.
    ASSERT_EQ(zweiter.status, 1) << zweiter.fehler;
    EXPECT_EQ(json::serialize(jsonZeilen(zweiter.aus).at(0).at("felder")), json::serialize(ergebnis.at("felder")));
}

}  // namespace
}  // namespace pluvik::test
