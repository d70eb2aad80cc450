#include "http/seiten_daten.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <set>
#include <string>

#include "io/anzeige.h"
#include "io/befund.h"
#include "io/eingabe_fehler.h"
#include "io/erklaerung.h"
#include "io/fall_leser.h"
#include "io/hinweise.h"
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

TEST(SeitenDaten, WorteUndErklaerungenWieInDenBerichten) {
    const json::object o = datenVon({});
    const json::object& herkunft = o.at("worte").at("herkunft").as_object();
    ASSERT_EQ(herkunft.size(), 4u);
    for (const io::Herkunft h :
         {io::Herkunft::eingabe, io::Herkunft::geaendert, io::Herkunft::berechnet, io::Herkunft::fehlt})
        EXPECT_EQ(herkunft.at(io::herkunftName(h)).as_string(), io::herkunftText(h));
    EXPECT_EQ(o.at("worte").at("erklaerung").as_string(), "(Erklärung)");
    EXPECT_EQ(o.at("worte").at("kopf").at("angabeB").as_string(), "Angabe B");
    EXPECT_EQ(o.at("worte").at("kopf").at("angabeH").as_string(), "Angabe H");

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
