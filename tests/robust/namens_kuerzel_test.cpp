#include <gtest/gtest.h>

#include <string>

#include "ordnungsbegriff/namens_kuerzel.h"

namespace pluvik {
namespace {

struct WiederholungsFall {
    const char* name;
    const char* kuerzel;
};

// Taking out a word can join its neighbours into a new occurrence of a word with a blank; that
// one goes too, as if the search started over after every removal.
constexpr WiederholungsFall neueVorkommen[] = {
    {"BRN VEREINVEREIN DERDER", "BRNX"}, {"BRN VEREINVEREINVEREIN DERDERDER", "BRNX"},
    {"LMN X&& PARTNERPARTNER", "LMNX"},  {"GMBH & CO & CO KGKG", "CCOO"},
    {"BRN VEREIN DER DER", "BRND"},
};

TEST(RobustNamensKuerzel, NeueVorkommenNachDemEntfernen) {
    for (const WiederholungsFall& f : neueVorkommen) EXPECT_EQ(namensKuerzel(f.name, 4), f.kuerzel) << f.name;
}

// Megabytes of table words once took hours: every removal copied the whole rest of the name.
TEST(RobustNamensKuerzel, MegabytesTabellenworteInLinearerZeit) {
    std::string name;
    for (int i = 0; i < 1024 * 1024; ++i) name += "KG";
    EXPECT_EQ(namensKuerzel(name, 4), "XXXX");
    std::string gemischt = "BERG ";
    for (int i = 0; i < 128 * 1024; ++i) gemischt += "VEREIN DER GMBH ";
    EXPECT_EQ(namensKuerzel(gemischt, 4), "BRGE");
}

}  // namespace
}  // namespace pluvik
