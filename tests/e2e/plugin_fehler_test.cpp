/*
 * Runs the program with deliberately broken plug-ins and compares exit status, standard output and
 * standard error with fixed expectations. Each library goes through a single check, a batch check
 * with --jsonl and info, so all three ways of loading a plug-in must report the same text. A table
 * row holds the library's name suffix and the end of its message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/prozess.h"

// A plug-in that cannot be used is one clear line on stderr and exit status 2, never a crash.
namespace pluvik::test {
namespace {

const std::string programm = PLUVIK_BIN;

std::string testplugin(const std::string& fehler) {
    return std::string(PLUVIK_TESTPLUGINS) + "/libtestplugin_" + fehler + ".so";
}

std::string fixture(const std::string& name) { return std::string(PLUVIK_FIXTURES) + "/cli/" + name; }

TEST(PluginFehler, JederFehlerEineZeile) {
    struct Fall {
        const char* fehler;
        std::string meldung;
    };
    // Each text starts with the colon that follows the library's path, because the path is put in
    // front only at the comparison.
    const Fall faelle[] = {
        {"ohne_fabrik", ": die Dienst-Fabrik testplugin_hole_service wird nicht exportiert"},
        {"fabrik_null", ": die Dienst-Fabrik testplugin_hole_service hat keinen Dienst geliefert"},
        {"init_falsch", ": quor_plugin_initialize hat false geliefert"},
        {"init_wirft", ": das Plug-in ließ sich nicht initialisieren: kein Speicher fuer die Tabellen"},
        {"ohne_erweiterung", ": das Plug-in hat keine Prüfdienst-Erweiterung registriert"},
        {"ohne_fabrikname", ": die Prüfdienst-Erweiterung nennt keine Dienst-Fabrik"},
        {"ohne_typen", ": der Einsprungpunkt quor_plugin_get_types wird nicht exportiert"},
    };
    for (const Fall& f : faelle) {
        const std::string pfad = testplugin(f.fehler);
        for (const std::vector<std::string>& argumente :
             {std::vector<std::string>{"check", "--plugin", pfad, fixture("sauber.json")},
              std::vector<std::string>{"check", "--jsonl", "--plugin", pfad, fixture("stapel.jsonl")},
              std::vector<std::string>{"info", "--plugin", pfad}}) {
            const Lauf lauf = fuehreAus(programm, argumente);
            EXPECT_EQ(lauf.status, 2) << f.fehler << " " << argumente[1];
            EXPECT_EQ(lauf.aus, "") << f.fehler;
            // Comparing the whole stream, newline included, also fails on a second line or on a
            // message that differs between the commands.
            EXPECT_EQ(lauf.fehler, "pluvik: " + pfad + f.meldung + "\n") << argumente[1];
        }
    }
}

}  // namespace
}  // namespace pluvik::test
