#include "io/meldungs_werte.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "io/anzeige.h"
#include "io/befund_texte.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "io/katalog_werte.h"
#include "quor/data/daten_service.h"
#include "service/pluvik_validierungs_service.h"

// The values behind the reports of real runs: each origin, and the three kinds of rows whose
// fields the catalogue names (a sum, a code-dependent rule, a header rule).
namespace pluvik::io {
namespace {

std::string leseFixture(const std::string& name) {
    std::ifstream ein(std::string(PLUVIK_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << ein.rdbuf();
    return text.str();
}

struct Lauf {
    explicit Lauf(GelesenerFall g) : gelesen(std::move(g)) {}
    GelesenerFall gelesen;
    quor::data::PruefErgebnis ergebnis;
    int code = 0;
    std::vector<std::vector<MeldungsWert>> werte;
};

std::unique_ptr<Lauf> pruefe(const std::string& dokument) {
    auto lauf = std::make_unique<Lauf>(leseFall(dokument, "f.json"));
    lauf->code = PluvikValidierungsService::instanz()->validate(*lauf->gelesen.fall, lauf->gelesen.unterfallart,
                                                                lauf->gelesen.zeitraum, lauf->ergebnis, 0, nullptr);
    lauf->werte = werteDerMeldungen(lauf->ergebnis, *lauf->gelesen.fall, katalogWerte());
    return lauf;
}

// "NUMBER: feld=wert/herkunft ..." per report, for comparing a whole run at once.
std::vector<std::string> beschreibe(const Lauf& lauf) {
    std::vector<std::string> zeilen;
    for (std::size_t i = 0; i < lauf.ergebnis.meldungen().size(); ++i) {
        std::string zeile = std::to_string(lauf.ergebnis.meldungen()[i].fehlernummer.nummer) + ":";
        for (const MeldungsWert& w : lauf.werte.at(i))
            zeile += " " + w.feld + "=" + (w.wert ? *w.wert : "null") + "/" + std::string(herkunftName(w.herkunft));
        zeilen.push_back(zeile);
    }
    return zeilen;
}

// From 2005 the plug-in writes the total 4003702 before the rules: the reports at it name a value
// nobody entered; absent fields say so; a sum lists the present rows.
TEST(MeldungsWerte, BerechnetEingabeUndFehlend) {
    const auto lauf = pruefe(leseFixture("regeln/betraege_2005_vorberechnung.json"));
    EXPECT_EQ(beschreibe(*lauf), (std::vector<std::string>{
                                     "40026: 4003702/1/1=50000/berechnet 4003601/1/1=null/fehlt",
                                     "40170: 4003701/3/1=20000/eingabe 4003601/1/1=null/fehlt",
                                     "40170: 4003701/17/1=30000/eingabe 4003601/1/1=null/fehlt",
                                     "40191: 4003701/3/1=20000/eingabe",
                                 }));
    // The lines of the text output, with the finding texts, and the JSON member.
    FallZusatz zusatz;
    zusatz.werte = lauf->werte;
    const std::string name = "f.json";
    const FallErgebnis e{name, lauf->code, *lauf->gelesen.fall, lauf->ergebnis, "datei", &zusatz};
    EXPECT_NE(ergebnisAlsText(e).find("  40191 4003701 Zeile 03: 4003701 darf in keiner Zeile unter dem "
                                      "Mindestbetrag von 25.565 liegen (Zeile 03: 20.000)\n"),
              std::string::npos)
        << ergebnisAlsText(e);
    zusatz.texte = befundTexte(lauf->ergebnis, *lauf->gelesen.fall, zusatz.werte);
    const std::string text = ergebnisAlsText(e);
    EXPECT_NE(
        text.find(
            "  40191 4003701 Zeile 03: 4003701 liegt in Zeile 03 mit 20.000 unter dem Mindestbetrag von 25.565\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("  40026 4003702: Die aus 4003701 berechnete Summe 4003702 (50.000) setzt 4003601 voraus; "
                        "4003601 fehlt\n"),
              std::string::npos)
        << text;
    const std::string json = ergebnisAlsJson(e);
    EXPECT_NE(json.find(R"("werte":[{"feld":"4003702/1/1","wert":"50000","herkunft":"berechnet"},)"
                        R"({"feld":"4003601/1/1","wert":null,"herkunft":"fehlt"}]})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("werte":[{"feld":"4003701/3/1","wert":"20000","herkunft":"eingabe"},)"
                        R"({"feld":"4003701/3/1","wert":"25565","herkunft":"erwartet","vergleich":"mindestens"}]})"),
              std::string::npos)
        << json;
}

// Before 2008 the formal check rewrites values by their letter: " +007 " in a whole-number field
// is read as "007", and the report says the value was changed.
TEST(MeldungsWerte, GeaendertDurchDieFormalePruefung) {
    quor::data::setzeFeldformatTabelle(std::make_shared<const quor::data::FeldformatTabelle>(
        quor::data::FeldformatTabelle::leseText("4003701\tN\t0\n", "t.tsv")));
    const auto lauf = pruefe(leseFixture("stufen/formal_2002.json"));
    quor::data::setzeFeldformatTabelle(std::shared_ptr<const quor::data::FeldformatTabelle>(
        std::shared_ptr<void>(), &quor::data::FeldformatTabelle::standard()));
    EXPECT_EQ(beschreibe(*lauf), (std::vector<std::string>{
                                     "40001: 4002801/1/1=1,5/eingabe 4002802/1/1=null/fehlt 4002803/1/1=null/fehlt "
                                     "4002804/1/1=null/fehlt 4002805/1/1=null/fehlt 4002806/1/1=null/fehlt",
                                     "40170: 4003701/1/1=007/geaendert 4003601/1/1=null/fehlt",
                                     "40191: 4003701/1/1=007/geaendert",
                                 }));
}

// The sum row lists every present row of its column; the header rule the header member; a
// code-dependent rule the code field.
TEST(MeldungsWerte, SummeSchluesselUndKopf) {
    const std::string summe = R"({"unterfallart": 20, "zeitraum": 2004,
        "fall": {"vorsatzCode": "1", "finanzamtsnummer": 2801, "ordnungsbegriffArt": "S", "teil1": "2801012345678"},
        "felder": {"4000101": "Holzbau GmbH", "4000201": "Hauptstr. 1", "4000401": "12345", "4000402": "Musterstadt",
                   "4004202": "1", "4000501": "12", "4001302": "1",
                   "4003501": "90000", "4003601": "90000", "4003701/2": "40000", "4003701/5": "45000", "4003702": "90000"}})";
    const auto lauf = pruefe(summe);
    EXPECT_EQ(beschreibe(*lauf),
              (std::vector<std::string>{
                  "40025: 4003702/1/1=90000/eingabe 4003701/2/1=40000/eingabe 4003701/5/1=45000/eingabe",
                  "40379: 4001302/1/1=1/eingabe 4000501/1/1=12/eingabe",
              }));
    std::string kopf = summe;
    kopf.replace(kopf.find("\"vorsatzCode\": \"1\""), 18, "\"vorsatzCode\": \"2\"");
    EXPECT_EQ(beschreibe(*pruefe(kopf)), (std::vector<std::string>{"10070: fall.vorsatzCode=2/eingabe"}));
}

// Ranges give their present rows at their Instanz, any Zeile and Instanz every occurrence; each
// address is listed once; an absent range says "fehlt" once at its first Zeile.
TEST(MeldungsWerte, ZeilenbereicheJedeStelleUndKopf) {
    quor::data::FallKopf kopf;
    kopf.vorsatzCode = "1";
    kopf.vordrucke = {quor::data::VordruckId("ESt1A"), quor::data::VordruckId("GewSt")};
    auto fall = std::make_unique<quor::data::QuorErklSteuerFall>(
        quor::data::Fallkennung({}, quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2005, "YYYY")),
        kopf);
    for (const auto& [kennung, zeile, instanz, wert] : {std::tuple{"4003701", 5, 1, "500"},
                                                        {"4003701", 2, 1, "200"},
                                                        {"4003701", 3, 2, "32"},
                                                        {"4003601", 1, 1, "9"}})
        fall->setWert(quor::data::FeldSchluessel(kennung, instanz, zeile), wert, false);
    FeldSuche suche(*fall);
    const auto werte = [&suche](std::vector<GelesenesFeld> felder) {
        std::vector<std::string> texte;
        for (const MeldungsWert& w : werteDerFelder(felder, suche))
            texte.push_back(w.feld + "=" + (w.wert ? *w.wert : "null") + "/" + std::string(herkunftName(w.herkunft)));
        return texte;
    };
    EXPECT_EQ(werte({{"4003701", 1, 99, 1, ""}}),
              (std::vector<std::string>{"4003701/2/1=200/eingabe", "4003701/5/1=500/eingabe"}));
    EXPECT_EQ(werte({{"4003701", 3, 4, 1, ""}}), std::vector<std::string>{"4003701/3/1=null/fehlt"});
    EXPECT_EQ(
        werte({{"4003701", 0, 0, 1, ""}}),
        (std::vector<std::string>{"4003701/2/1=200/eingabe", "4003701/3/2=32/eingabe", "4003701/5/1=500/eingabe"}));
    EXPECT_EQ(werte({{"4009201", 0, 0, 1, ""}}), std::vector<std::string>{"4009201/1/1=null/fehlt"});
    EXPECT_EQ(
        werte({{"4003701", 5, 5, 1, ""}, {"4003601", 1, 1, 1, ""}, {"4003701", 1, 99, 1, ""}}),
        (std::vector<std::string>{"4003701/5/1=500/eingabe", "4003601/1/1=9/eingabe", "4003701/2/1=200/eingabe"}));
    EXPECT_EQ(werte({{"", 1, 1, 1, "vordrucke"},
                     {"", 1, 1, 1, "vorsatzCode"},
                     {"", 1, 1, 1, "angabeH"},
                     {"", 1, 1, 1, "unbekannt"}}),
              (std::vector<std::string>{"fall.vordrucke=ESt1A, GewSt/eingabe", "fall.vorsatzCode=1/eingabe",
                                        "fall.angabeH=/berechnet", "fall.unbekannt=null/fehlt"}));
    // A Feldkennung that sorts between present ones, and one before all of them.
    EXPECT_EQ(werte({{"4003650", 1, 1, 1, ""}, {"0000001", 1, 1, 1, ""}}),
              (std::vector<std::string>{"4003650/1/1=null/fehlt", "0000001/1/1=null/fehlt"}));
}

// Where a value of a number letter is not the number's own text, the value says what the rules
// read: "30.000" is 30, "007" is 7, "" is 0; a text field, and a number as written, say nothing.
TEST(MeldungsWerte, GelesenWoDerTextNichtDieZahlIst) {
    const Feldformate formate(std::make_shared<const quor::data::FeldformatTabelle>(
        quor::data::FeldformatTabelle::leseText("4003501\tN\t0\n4003601\tN\t0\n4003701\tN\t0\n4003702\tN\t0\n"
                                                "4005201\tP\t0\n4000101\tA\t1\n",
                                                "t.tsv")));
    auto fall = std::make_unique<quor::data::QuorErklSteuerFall>(
        quor::data::Fallkennung({}, quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2008, "YYYY")),
        quor::data::FallKopf{});
    const std::pair<const char*, const char*> felder[] = {
        {"4003501", "30.000"}, {"4003601", "007"}, {"4003701", "30000"}, {"4003702", ""},
        {"4005201", "12,5"},   {"4000101", "007"}, {"4009999", "1.000"},
    };
    for (const auto& [kennung, wert] : felder) fall->setWert(quor::data::FeldSchluessel(kennung, 1, 1), wert, false);
    FeldSuche suche(*fall);
    std::vector<GelesenesFeld> gelesen;
    for (const auto& [kennung, wert] : felder) gelesen.push_back({kennung, 1, 1, 1, {}});
    std::vector<std::string> texte;
    for (const MeldungsWert& w : werteDerFelder(gelesen, suche, formate))
        texte.push_back(w.feld + "=" + w.gelesen.value_or("-"));
    EXPECT_EQ(texte, (std::vector<std::string>{"4003501/1/1=30", "4003601/1/1=7", "4003701/1/1=-", "4003702/1/1=0",
                                               "4005201/1/1=12", "4000101/1/1=-", "4009999/1/1=-"}));
}

// The first lookups walk the fields, later ones use the index: both answer alike, for every
// Feldkennung, present or not.
TEST(MeldungsWerte, SucheMitUndOhneIndexGleich) {
    quor::data::FallKopf kopf;
    auto fall = std::make_unique<quor::data::QuorErklSteuerFall>(
        quor::data::Fallkennung({}, quor::data::Unterfallart(20), quor::data::Veranlagungszeitraum(2005, "YYYY")),
        kopf);
    for (int zeile : {7, 2, 9})
        for (int instanz : {3, 1}) fall->setWert(quor::data::FeldSchluessel("4003701", instanz, zeile), "1", false);
    fall->setWert(quor::data::FeldSchluessel("4000101", 1, 1), "x", false);
    fall->setWert(quor::data::FeldSchluessel("4003702", 1, 1), "2", false);
    const auto alsVektor = [](std::span<const std::uint32_t> s) {
        return std::vector<std::uint32_t>(s.begin(), s.end());
    };
    FeldSuche suche(*fall);
    // 4003701 by Zeile, then Instanz: rows 2, 7, 9 at Instanz 1 and 3, in insertion positions.
    const std::vector<std::uint32_t> zeilen{3, 2, 1, 0, 5, 4};
    for (int runde = 0; runde < 6; ++runde) {
        SCOPED_TRACE(runde);
        EXPECT_EQ(alsVektor(suche.positionen("4003701")), zeilen);
        EXPECT_EQ(alsVektor(suche.positionen("4000101")), std::vector<std::uint32_t>{6});
        EXPECT_TRUE(suche.positionen("4003700").empty());
        EXPECT_TRUE(suche.positionen("9999999").empty());
    }
}

TEST(MeldungsWerte, OhneQuelleKeineWerte) {
    const GelesenerFall g = leseFall(leseFixture("regeln/betraege_2005_vorberechnung.json"), "f.json");
    quor::data::PruefErgebnis ergebnis;
    PluvikValidierungsService::instanz()->validate(*g.fall, g.unterfallart, g.zeitraum, ergebnis, 0, nullptr);
    ASSERT_FALSE(ergebnis.meldungen().empty());
    EXPECT_TRUE(werteDerMeldungen(ergebnis, *g.fall, WerteQuelle()).empty());
    // A source that knows a number not: an empty list for it, and no "werte" member in JSON.
    const auto werte = werteDerMeldungen(
        ergebnis, *g.fall,
        [](const quor::data::Meldung&, const quor::data::QuorSteuerFallBase&) { return std::vector<GelesenesFeld>{}; });
    ASSERT_EQ(werte.size(), ergebnis.meldungen().size());
    FallZusatz zusatz;
    zusatz.werte = werte;
    const std::string name = "f.json";
    EXPECT_EQ(ergebnisAlsJson(FallErgebnis{name, 1, *g.fall, ergebnis, "datei", &zusatz}).find("\"werte\""),
              std::string::npos);
}

}  // namespace
}  // namespace pluvik::io
