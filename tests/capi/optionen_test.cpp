/*
 * Opens checkers with options written as JSON text and looks at whether opening succeeds and what
 * the reason says. The first test runs a table of refused options, each paired with a piece of the
 * expected reason; the other two open checkers successfully, with the default plug-in or a named
 * one, and follow the datei option into a result. CPruefer wraps the C calls, with ok and fehler
 * telling how opening went.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/c_pruefer.h"

// pluvik_oeffnen refuses every option it cannot use, with a text naming it, and never crashes.
namespace pluvik::test {
namespace {

const std::string testplugins = PLUVIK_TESTPLUGINS;

TEST(COptionen, UnbrauchbareOptionenNennenMitgliedUndGrund) {
    const struct {
        std::string optionen;
        const char* nennt;
    } faelle[] = {
        {"", "kein gültiges JSON"},
        {"{\"plugin\": ", "kein gültiges JSON"},
        {"[1, 2]", "erwartet ein JSON-Objekt"},
        {"{\"plugins\": \"x\"}", "unbekanntes Mitglied \"plugins\""},
        {"{\"plugin\": 3}", "optionen.plugin: erwartet einen Text"},
        {"{\"plugin\": \"\"}", "optionen.plugin: der Pfad ist leer"},
        {"{\"plugin\": \"/tmp/a\\u0000b\"}", "optionen.plugin: der Pfad enthält ein NUL-Zeichen"},
        {"{\"feldformate\": null}", "optionen.feldformate: erwartet einen Text"},
        {"{\"maxInput\": 0}", "optionen.maxInput: erwartet eine ganze Zahl von 1 bis"},
        {"{\"maxInput\": -5}", "optionen.maxInput: erwartet eine ganze Zahl"},
        {"{\"maxInput\": 1.5}", "optionen.maxInput: erwartet eine ganze Zahl"},
        {"{\"maxInput\": \"100\"}", "optionen.maxInput: erwartet eine ganze Zahl"},
        {"{\"maxDepth\": 1001}", "optionen.maxDepth: erwartet eine ganze Zahl von 1 bis 1000"},
        {"{\"maxFields\": 1099511627777}", "optionen.maxFields: erwartet eine ganze Zahl von 1 bis 1099511627776"},
        {"{\"maxValue\": 0}", "optionen.maxValue"},
        {"{\"maxLine\": 0}", "optionen.maxLine"},
        {"{\"datei\": 1}", "optionen.datei: erwartet einen Text"},
        {"{\"ignoreRegistration\": 1}", "optionen.ignoreRegistration: erwartet true oder false"},
        {"{\"felder\": \"alles\"}", "optionen.felder: erwartet \"alle\", \"geaendert\" oder \"keine\""},
        {"{\"felder\": true}", "optionen.felder: erwartet einen Text"},
        {"{\"plugin\": \"/nicht/da/libpluvik.so\"}", "Plug-in /nicht/da/libpluvik.so lässt sich nicht laden"},
        {"{\"plugin\": \"" + testplugins + "/libtestplugin_ohne_fabrik.so\"}", "wird nicht exportiert"},
        {"{\"plugin\": \"" + testplugins + "/libtestplugin_init_wirft.so\"}", "ließ sich nicht initialisieren"},
        {"{\"plugin\": \"" + testplugins + "/libtestplugin_fabrik_null.so\"}", "hat keinen Dienst geliefert"},
        {"{\"feldformate\": \"/nicht/da.tsv\"}", "/nicht/da.tsv"},
        {"{\"feldformate\": \"" + std::string(PLUVIK_FIXTURES) + "/cli/feldformate_kaputt.tsv\"}",
         "feldformate_kaputt.tsv:"},
        {"{\"maxInput\": 10, \"feldformate\": \"" + std::string(PLUVIK_FIXTURES) + "/cli/feldformate.tsv\"}",
         "Eingabe länger als 10 Bytes"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.optionen);
        const CPruefer pruefer(f.optionen.c_str());
        EXPECT_FALSE(pruefer.ok());
        // A substring is enough, so the wording around it may change without breaking the test.
        EXPECT_NE(pruefer.fehler().find(f.nennt), std::string::npos) << pruefer.fehler();
    }
    // Without a place for the reason, failure is still NULL.
    EXPECT_EQ(pluvik_oeffnen("{\"x\": 1}", nullptr), nullptr);
}

TEST(COptionen, OhneOptionenDasPluginNebenDerBibliothek) {
    const CPruefer ohne;
    EXPECT_TRUE(ohne.ok()) << ohne.fehler();
    const CPruefer leer("{}");
    EXPECT_TRUE(leer.ok()) << leer.fehler();
    const CPruefer benannt(("{\"plugin\": \"" + std::string(PLUVIK_PLUGIN) + "\"}").c_str());
    EXPECT_TRUE(benannt.ok()) << benannt.fehler();
}

TEST(COptionen, DateiNameStehtImErgebnis) {
    const CPruefer pruefer(R"({"datei": "antrag \"7\".json"})");
    ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
    const CAntwort c = pruefer.pruefe(leseDatei(std::string(PLUVIK_EXAMPLES) + "/holzbau-2008.json"));
    // rfind from position 0 can only match at the very start; the quotes in the name must come out
    // escaped again.
    EXPECT_EQ(c.text.rfind(R"({"datei":"antrag \"7\".json",)", 0), 0u) << c.text;
}

}  // namespace
}  // namespace pluvik::test
