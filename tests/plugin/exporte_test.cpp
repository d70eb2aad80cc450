// The plug-in's dynamic symbol table (plugin/exporte.map), read from libpluvik.so: a symbol that
// appears or disappears changes what a host can bind to.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/elf_symbole.h"

namespace {

using pluvik::test::leseDynamischeSymbole;

bool enthaelt(const std::vector<std::string>& sortiert, const std::string& name) {
    return std::binary_search(sortiert.begin(), sortiert.end(), name);
}

#ifdef PLUVIK_EXPORTLISTE
std::string zeilenweise(const std::vector<std::string>& namen) {
    std::string text;
    for (const std::string& n : namen) text += "\n  " + n;
    return text;
}

std::vector<std::string> festgehalten() {
    std::ifstream datei(PLUVIK_EXPORTLISTE);
    std::vector<std::string> namen;
    for (std::string zeile; std::getline(datei, zeile);)
        if (!zeile.empty()) namen.push_back(zeile);
    std::sort(namen.begin(), namen.end());
    return namen;
}
#endif

// Which inline members a build emits depends on the compiler and the optimisation, so each
// configuration scripts/test.sh builds has its own list (tests/plugin/exporte/).
TEST(PluginExporte, GenauDieFestgehaltenenSymbole) {
#ifndef PLUVIK_EXPORTLISTE
    GTEST_SKIP() << "no list in tests/plugin/exporte/ for this compiler and build type";
#else
    const std::vector<std::string> erwartet = festgehalten();
    ASSERT_FALSE(erwartet.empty()) << PLUVIK_EXPORTLISTE;
    const std::vector<std::string> exportiert = leseDynamischeSymbole(PLUVIK_PLUGIN).definiert;
    std::vector<std::string> neu, weg;
    std::set_difference(exportiert.begin(), exportiert.end(), erwartet.begin(), erwartet.end(),
                        std::back_inserter(neu));
    std::set_difference(erwartet.begin(), erwartet.end(), exportiert.begin(), exportiert.end(),
                        std::back_inserter(weg));
    EXPECT_TRUE(neu.empty()) << "exported, not in " PLUVIK_EXPORTLISTE ":" << zeilenweise(neu);
    EXPECT_TRUE(weg.empty()) << "in " PLUVIK_EXPORTLISTE ", no longer exported:" << zeilenweise(weg);
#endif
}

// In every configuration: the entry points are there, and the framework types compiled into the
// plug-in stay inside it, while libquorbasis exports the same code for everyone else.
TEST(PluginExporte, EinstiegspunkteDraussenRahmentypenDrinnen) {
    const std::vector<std::string> exportiert = leseDynamischeSymbole(PLUVIK_PLUGIN).definiert;
    for (const char* einstieg :
         {"quor_plugin_initialize", "quor_plugin_get_types", "quor_plugin_get_check_service",
          "getQuorSharedLibProductversion", "getQuorSharedLibFileversion", "_ZTVN4quor7service19ValidierungsServiceE"})
        EXPECT_TRUE(enthaelt(exportiert, einstieg)) << einstieg;
    const char* const rahmen[] = {"4data12Unterfallart", "4data14unterfallarten", "4data20Veranlagungszeitraum",
                                  "4data14FeldSchluessel", "9exception22InvalidFormatException"};
    for (const std::string& name : exportiert)
        for (const char* typ : rahmen) EXPECT_EQ(name.find(typ), std::string::npos) << name;

    const std::vector<std::string> basis = leseDynamischeSymbole(PLUVIK_QUORBASIS).definiert;
    for (const char* name : {"_ZN4quor4data12UnterfallartC1Ei", "_ZTVN4quor4data20VeranlagungszeitraumE",
                             "_ZNK4quor4data14FeldSchluessel6gleichERKS1_", "_ZN4quor4data14unterfallarten7gewst20Ev"})
        EXPECT_TRUE(enthaelt(basis, name)) << name;
}

TEST(PluginExporte, KeinElfSagtWarum) {
    try {
        leseDynamischeSymbole(PLUVIK_FIXTURES "/cli/sauber.json");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sauber.json: not a 64-bit little-endian ELF file"), std::string::npos)
            << e.what();
    }
}

}  // namespace
