#include "http/seiten_daten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <set>
#include <string>

#include "io/anzeige.h"
#include "io/befund.h"
#include "io/bericht_woerter.h"
#include "io/eingabe_fehler.h"
#include "io/erklaerung.h"
#include "io/fall_leser.h"
#include "io/hinweise.h"
#include "io/katalog_werte.h"
#include "laden/plugin_lader.h"
#include "quor/data/daten_service.h"

// What the page is told when it is served: it must agree with the plug-in, the field-format table
// in force, the case reader and the words of the reports.
namespace pluvik::http {
namespace {

namespace json = boost::json;

json::object datenVon(const SeitenDaten& daten) { return json::parse(seitenDatenAlsJson(daten)).as_object(); }

TEST(SeitenDaten, UnterfallartenUndJahreWieDasPluginSieRegistriert) {
    const laden::GeladenesPlugin plugin = laden::ladePlugin(PLUVIK_PLUGIN);
    const std::vector<RegistrierteArt> arten = registrierteArten(plugin);
    ASSERT_EQ(arten.size(), 1u);
    EXPECT_EQ(arten[0].code, 20);
    EXPECT_EQ(arten[0].jahre,
              (std::vector<int>{1999, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010}));
    // A type known by its name alone goes to the page as that name.
    const json::object o =
        datenVon({{{20, "20", {2008}}, {quor::data::Unterfallart::ohneCode, "GewSt", {2009}}}, {}, {}});
    EXPECT_EQ(json::serialize(o.at("arten")),
              R"([{"unterfallart":20,"jahre":[2008]},{"unterfallart":"GewSt","jahre":[2009]}])");
}

TEST(SeitenDaten, FormateAusDerTabelleInKraftMitIhrenWorten) {
    const io::Feldformate eigene(
        std::make_shared<const quor::data::FeldformatTabelle>(quor::data::FeldformatTabelle::leseText(
            "4003701\tN\t0\n4000101\tA\t1\n4005201\t%\t0\n4000501\tN\t1\n", "t.tsv")));
    const json::object o = datenVon({{}, &eigene, {}});
    EXPECT_EQ(json::serialize(o.at("feldformate")), R"({"4000101":"A","4000501":"N","4003701":"N","4005201":"%"})");
    const json::object& worte = o.at("formate").as_object();
    EXPECT_EQ(worte.size(), 3u);
    for (const char b : {'A', 'N', '%'}) EXPECT_EQ(worte.at(std::string(1, b)).as_string(), io::formatInWorten(b)) << b;
    EXPECT_EQ(json::serialize(o.at("formatarten")), R"({"A":"text","N":"ganzzahl","%":"dezimal"})");

    // Without a table of its own the page has the bundled one, every field with its letter.
    const json::object standard = datenVon({}).at("feldformate").as_object();
    const quor::data::FeldformatTabelle& tabelle = quor::data::FeldformatTabelle::standard();
    EXPECT_EQ(standard.size(), tabelle.size());
    for (const auto& [kennung, buchstabe] : standard) {
        const quor::data::FeldformatTabelle::Eintrag* eintrag = tabelle.finde(kennung);
        ASSERT_NE(eintrag, nullptr) << kennung;
        EXPECT_EQ(buchstabe.as_string(), std::string(1, eintrag->buchstabe)) << kennung;
    }
}

TEST(SeitenDaten, FeldnamenWieGegebenOhneSieLeer) {
    EXPECT_TRUE(datenVon({}).at("feldnamen").as_object().empty());
    const json::object o =
        datenVon({{}, nullptr, {{"4000402", "Ort"}, {"4000101", "Name des Betriebs \"A&B\" <GmbH>"}}});
    EXPECT_EQ(o.at("feldnamen").at("4000402").as_string(), "Ort");
    EXPECT_EQ(o.at("feldnamen").at("4000101").as_string(), "Name des Betriebs \"A&B\" <GmbH>");
}

// Every header entry of the page is a member the reader takes with a value of its kind, and the
// reader takes no member the page lacks.
TEST(SeitenDaten, KopfangabenSindGenauDieDesFalldokuments) {
    const json::object o = datenVon({});
    std::set<std::string> seite;
    for (const json::value& v : o.at("kopf").as_array()) {
        const json::object& k = v.as_object();
        const std::string name(k.at("name").as_string());
        const std::string art(k.at("art").as_string());
        seite.insert(name);
        SCOPED_TRACE(name);
        const std::string wert = art == "zahl"        ? "7"
                                 : art == "zeitpunkt" ? "\"2009-05-04T10:20:30\""
                                 : art == "liste"     ? "[\"ESt1A\"]"
                                 : art == "lieferant" ? "[\"a\", \"b\", \"c\", \"d\"]"
                                                      : "\"x\"";
        EXPECT_TRUE(art == "text" || art == "zahl" || art == "zeitpunkt" || art == "liste" || art == "lieferant");
        EXPECT_NO_THROW(io::leseFall(
            R"({"unterfallart": 20, "zeitraum": 2008, "fall": {")" + name + "\": " + wert + "}}", "f.json"));
        // Where the reports have a word for a member, the page has the same.
        const std::string wort = io::kopfName(name);
        if (wort != name) {
            EXPECT_EQ(k.at("bezeichnung").as_string(), wort);
        }
        EXPECT_FALSE(k.at("bezeichnung").as_string().empty());
        EXPECT_TRUE(k.at("gruppe") == "haupt" || k.at("gruppe") == "weitere");
    }
    std::string grund;
    try {
        io::leseFall(R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"qqqqqqqqqqqqqqqqqqqq": 1}})", "f.json");
    } catch (const io::EingabeFehler& e) {
        grund = e.grund();
    }
    const std::string anfang = "unbekanntes Mitglied (erlaubt: ";
    ASSERT_EQ(grund.rfind(anfang, 0), 0u) << grund;
    std::set<std::string> leser;
    std::string liste = grund.substr(anfang.size(), grund.size() - anfang.size() - 1);
    for (std::size_t von = 0; von <= liste.size();) {
        const std::size_t bis = std::min(liste.find(", ", von), liste.size());
        leser.insert(liste.substr(von, bis - von));
        von = bis + 2;
    }
    EXPECT_EQ(seite, leser);
}

// The page says what the reports say: their words as io builds them, every origin with what it
// means (erwartet among them), the rows the catalogue reads over ranges and the kind of each format
// letter, so that it writes fields and values as io/anzeige.h does.
TEST(SeitenDaten, WorteUndErklaerungenWieInDenBerichten) {
    const json::object o = datenVon({});
    const json::object& worte = o.at("worte").as_object();
    EXPECT_EQ(json::value(worte), json::parse(io::berichtWoerterJson()));
    const json::object& herkunft = worte.at("herkunft").as_object();
    const json::object& bedeutung = worte.at("bedeutung").as_object();
    ASSERT_EQ(herkunft.size(), 5u);
    ASSERT_EQ(bedeutung.size(), 5u);
    for (const io::Herkunft h : io::alleHerkuenfte) {
        EXPECT_EQ(herkunft.at(io::herkunftName(h)).as_string(), io::herkunftText(h));
        EXPECT_EQ(bedeutung.at(io::herkunftName(h)).as_string(), io::herkunftBedeutung(h));
    }
    EXPECT_EQ(herkunft.at("erwartet").as_string(), "erwartet");
    EXPECT_EQ(worte.at("erklaerung").as_string(), "(Erklärung)");
    EXPECT_EQ(worte.at("kopf").at("angabeB").as_string(), "Angabe B");
    EXPECT_EQ(worte.at("kopf").at("angabeH").as_string(), "Angabe H");
    EXPECT_EQ(worte.at("vergleich").at("mindestens").as_string(), "mindestens");
    EXPECT_EQ(worte.at("eingetragen").as_string(), "eingetragen");
    EXPECT_EQ(worte.at("meldungsSpalten"), json::parse(R"(["Fehlernummer","Was zu ändern ist","Felder","Werte"])"));

    std::vector<std::string> zeilenfelder;
    for (const json::value& v : o.at("zeilenfelder").as_array()) zeilenfelder.emplace_back(v.as_string());
    EXPECT_EQ(zeilenfelder.size(), io::zeilenfelder().size());
    for (const std::string& kennung : zeilenfelder) EXPECT_TRUE(io::istZeilenfeld(kennung)) << kennung;
    for (const char* kennung : {"4002801", "4002806", "4003701", "4004302"})
        EXPECT_NE(std::find(zeilenfelder.begin(), zeilenfelder.end(), kennung), zeilenfelder.end()) << kennung;
    for (const char* kennung : {"4002807", "4003501", "4003702"})
        EXPECT_EQ(std::find(zeilenfelder.begin(), zeilenfelder.end(), kennung), zeilenfelder.end()) << kennung;

    // The text of `pluvik explain` for every number the catalogue reports, and nothing else.
    const json::object& erklaerungen = o.at("erklaerungen").as_object();
    EXPECT_EQ(erklaerungen.size(), io::alleFehlernummern().size());
    for (const int nummer : io::alleFehlernummern())
        EXPECT_EQ(erklaerungen.at(std::to_string(nummer)).as_string(), io::erklaerungAlsText(nummer)) << nummer;
}

TEST(SeitenDaten, SkriptDatenOhneSpitzeKlammer) {
    EXPECT_EQ(alsSkriptDaten(R"({"a":"</script><b>"})"), R"({"a":"\u003c/script>\u003cb>"})");
    EXPECT_EQ(json::parse(alsSkriptDaten(R"({"a":"</script><b>"})")).at("a").as_string(), "</script><b>");
}

}  // namespace
}  // namespace pluvik::http
