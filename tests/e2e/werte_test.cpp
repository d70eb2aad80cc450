#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pluvik_lauf.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// pluvik check on fixtures: the values behind every report, as the catalogue's registry names
// them, with their origin, in JSON, JSON Lines and text.
namespace pluvik::test {
namespace {

namespace json = boost::json;

std::string fixture(const std::string& name) { return std::string(PLUVIK_FIXTURES) + "/" + name; }

// "NUMBER: feld=wert/herkunft ..." for each report of a result line, "(gelesen N)" for what the rules
// read from another form, "~vergleich" for an expected value.
std::vector<std::string> werte(const json::object& ergebnis) {
    std::vector<std::string> zeilen;
    for (const json::value& m : ergebnis.at("meldungen").as_array()) {
        std::string zeile = std::to_string(m.at("fehlernummer").as_int64()) + ":";
        for (const json::value& w : m.at("werte").as_array()) {
            const json::value& wert = w.at("wert");
            zeile += " " + std::string(w.at("feld").as_string()) + "=" +
                     (wert.is_null() ? std::string("null") : std::string(wert.as_string())) + "/" +
                     std::string(w.at("herkunft").as_string());
            if (const json::value* gelesen = w.as_object().if_contains("gelesen"))
                zeile += "(gelesen " + std::string(gelesen->as_string()) + ")";
            if (const json::value* vergleich = w.as_object().if_contains("vergleich"))
                zeile += "~" + std::string(vergleich->as_string());
        }
        zeilen.push_back(zeile);
    }
    return zeilen;
}

json::object jsonErgebnis(const std::vector<std::string>& argumente) {
    const Lauf lauf = pluvik(argumente);
    EXPECT_EQ(lauf.status, 1) << lauf.fehler;
    return json::parse(lauf.aus).as_object();
}

// From 2005 the run computes the total 4003702 before the rules: the report at it says so and from
// what. A row field shows its own row; an absent field says so; a minimum is what the amount was
// compared with.
TEST(PluvikWerte, EingabeBerechnetUndFehlend) {
    const std::string datei = fixture("regeln/betraege_2005_vorberechnung.json");
    EXPECT_EQ(werte(jsonErgebnis({"check", "--json", datei})),
              (std::vector<std::string>{
                  "40026: 4003702/1/1=50000/berechnet 4003601/1/1=null/fehlt",
                  "40170: 4003701/3/1=20000/eingabe 4003601/1/1=null/fehlt",
                  "40170: 4003701/17/1=30000/eingabe 4003601/1/1=null/fehlt",
                  "40191: 4003701/3/1=20000/eingabe 4003701/3/1=25565/erwartet~mindestens",
              }));
    const Lauf text = pluvik({"check", datei});
    EXPECT_EQ(zeilen(text.aus),
              (std::vector<std::string>{
                  datei + ": nicht bestanden (4 Meldungen)",
                  "  40026 4003702: Die aus 4003701 berechnete Summe 4003702 (50.000) setzt 4003601 voraus; 4003601 "
                  "fehlt",
                  "  40170 4003701 Zeile 03: 4003701 ist in Zeile 03 angegeben, aber 4003601 fehlt (Zeile 03: 20.000)",
                  "  40170 4003701 Zeile 17: 4003701 ist in Zeile 17 angegeben, aber 4003601 fehlt (Zeile 17: 30.000)",
                  "  40191 4003701 Zeile 03: 4003701 liegt in Zeile 03 mit 20.000 unter dem Mindestbetrag von 25.565",
              }));
}

// Before 2008 the formal check rewrites values by their letter: the report shows the value the
// run left, marked as changed, and the number the rules read from it; the text uses that number.
TEST(PluvikWerte, GeaendertDurchDieFormalePruefung) {
    const std::vector<std::string> argumente{"--feldformate", fixture("stufen/feldformate.tsv"),
                                             fixture("stufen/formal_2002.json")};
    std::vector<std::string> mitJson{"check", "--json"};
    mitJson.insert(mitJson.end(), argumente.begin(), argumente.end());
    EXPECT_EQ(werte(jsonErgebnis(mitJson)),
              (std::vector<std::string>{
                  "40001: 4002801/1/1=1.50/geaendert(gelesen 1) 4002802/1/1=null/fehlt 4002803/1/1=null/fehlt "
                  "4002804/1/1=null/fehlt 4002805/1/1=null/fehlt 4002806/1/1=null/fehlt",
                  "40170: 4003701/1/1=007/geaendert(gelesen 7) 4003601/1/1=null/fehlt",
                  "40191: 4003701/1/1=007/geaendert(gelesen 7) 4003701/1/1=25565/erwartet~mindestens",
              }));
    std::vector<std::string> alsText{"check"};
    alsText.insert(alsText.end(), argumente.begin(), argumente.end());
    const std::vector<std::string> text = zeilen(pluvik(alsText).aus);
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text[1],
              "  40001 4002801 Zeile 01: 4002801 ist in Zeile 01 angegeben, aber 4002802 bis 4002806 fehlen dort alle "
              "(Zeile 01: \"1.50\" (geändert), gelesen als 1)");
    EXPECT_EQ(text[3], "  40191 4003701 Zeile 01: 4003701 liegt in Zeile 01 mit 7 unter dem Mindestbetrag von 25.565 "
                       "(Zeile 01: \"007\" (geändert), gelesen als 7)");
}

// A sum lists the present rows it adds up; a code rule the code field; the header check the
// header member; a rule with three causes what any of them reads.
TEST(PluvikWerte, SummeSchluesselKopfUndSteuernummer) {
    const std::string summe = fixture("werte/schluessel_und_summe_2004.json");
    EXPECT_EQ(werte(jsonErgebnis({"check", "--json", summe})),
              (std::vector<std::string>{
                  "40025: 4003702/1/1=90000/eingabe 4003701/2/1=40000/eingabe 4003701/5/1=45000/eingabe "
                  "4003702/1/1=85000/erwartet~gleich",
                  "40379: 4001302/1/1=1/eingabe 4000501/1/1=12/eingabe",
              }));
    EXPECT_EQ(zeilen(pluvik({"check", summe}).aus),
              (std::vector<std::string>{
                  summe + " (id \"Summe und Schlüssel\"): nicht bestanden (2 Meldungen)",
                  "  40025 4003702: Die Summe 4003702 (90.000) ist nicht die Summe von 4003701 über die Zeilen 01 bis "
                  "99; diese ist 85.000 (4003701 Zeile 02: 40.000, 4003701 Zeile 05: 45.000)",
                  "  40379 4001302: 4001302 ist nur bei den Schlüsseln 11, 20 bis 29, 92, 99 in 4000501 zulässig "
                  "(4001302: 1, 4000501: 12)",
              }));

    const std::string kopf = fixture("cli/kopf_fehler.json");
    EXPECT_EQ(werte(jsonErgebnis({"check", "--json", kopf})),
              std::vector<std::string>{"10070: fall.vorsatzCode=3/eingabe"});

    // A tax number is no amount: its digits stand as given.
    const std::string steuernummer = fixture("werte/steuernummer_2006.json");
    EXPECT_EQ(werte(jsonErgebnis({"check", "--json", steuernummer})),
              std::vector<std::string>{"40091: 4001504/1/1=2801112345678/eingabe fall.angabeB=200/eingabe"});
    EXPECT_EQ(zeilen(pluvik({"check", steuernummer}).aus).at(1),
              "  40091 4001504: Bei Angabe B 200 im Fallkopf muss an der fünften Stelle der Steuernummer 4001504 eine "
              "0 stehen; hier 1 (4001504: 2801112345678)");
}

// A report about the whole declaration keeps the collector's position in JSON, reads
// "(Erklärung)" in text, and names what its condition reads.
TEST(PluvikWerte, GesamteErklaerung) {
    const std::string datei = fixture("werte/pflichtangaben_2005.json");
    const json::object ergebnis = jsonErgebnis({"check", "--json", datei});
    EXPECT_EQ(werte(ergebnis), (std::vector<std::string>{
                                   "40000: 4001703/1/1=null/fehlt 4004202/1/1=null/fehlt",
                                   "40090: 4000101/1/1=null/fehlt",
                                   "40100: 4000201/1/1=null/fehlt",
                               }));
    EXPECT_EQ(json::serialize(ergebnis.at("meldungen").at(1).at("felder")),
              R"([{"feldkennung":"???????","zeile":-1,"instanz":-1}])");
    EXPECT_EQ(zeilen(pluvik({"check", datei}).aus),
              (std::vector<std::string>{
                  datei + ": nicht bestanden (3 Meldungen)",
                  "  40000 (Erklärung): Weder 4001703 noch 4004202 ist angegeben; eines der beiden Felder ist nötig "
                  "(4001703 und 4004202 fehlen)",
                  // The values of these two say no more than their texts; JSON keeps them.
                  "  40090 (Erklärung): Pflichtfeld 4000101 fehlt",
                  "  40100 (Erklärung): Pflichtfeld 4000201 fehlt",
              }));
}

// A line of JSON Lines carries the same values as the file checked with --json.
TEST(PluvikWerte, JsonLinesWieJson) {
    for (const char* name : {"regeln/betraege_2005_vorberechnung.json", "werte/schluessel_und_summe_2004.json",
                             "werte/pflichtangaben_2005.json", "cli/kopf_fehler.json"}) {
        SCOPED_TRACE(name);
        std::ifstream ein(fixture(name), std::ios::binary);
        std::ostringstream dokument;
        dokument << ein.rdbuf();
        const json::value einzeilig = json::parse(dokument.str());
        const TempDatei zeile("werte.jsonl", json::serialize(einzeilig) + "\n");
        const Lauf lauf = pluvik({"check", "--jsonl", "-q", zeile.pfad()});
        EXPECT_EQ(lauf.status, 1) << lauf.fehler;
        EXPECT_EQ(werte(json::parse(lauf.aus).as_object()), werte(jsonErgebnis({"check", "--json", fixture(name)})));
    }
}

}  // namespace
}  // namespace pluvik::test
