#include <gtest/gtest.h>

#include <string>

#include "support/c_pruefer.h"

// Checkers open at the same time share the process's field-format table, so they must agree on it.
namespace pluvik::test {
namespace {

const std::string tabelle = std::string(PLUVIK_FIXTURES) + "/stufen/feldformate.tsv";
const std::string andere = std::string(PLUVIK_FIXTURES) + "/cli/feldformate.tsv";

std::string mitTabelle(const std::string& pfad) { return "{\"feldformate\": \"" + pfad + "\"}"; }

// 4003701 " +007 " is rewritten only under the stufen table, so the result shows which table
// was in force.
std::string ergebnis(const CPruefer& pruefer) {
    return pruefer.pruefe(leseDatei(std::string(PLUVIK_FIXTURES) + "/stufen/formal_2005.json")).text;
}

TEST(FeldformatVereinbarung, OffenePrueferTeilenEineTabelle) {
    std::string mitEigener, mitGebuendelter;
    {
        const CPruefer erster(mitTabelle(tabelle).c_str());
        ASSERT_TRUE(erster.ok()) << erster.fehler();
        mitEigener = ergebnis(erster);

        const CPruefer gleiche(mitTabelle(tabelle).c_str());
        EXPECT_TRUE(gleiche.ok()) << gleiche.fehler();
        EXPECT_EQ(ergebnis(gleiche), mitEigener);

        for (const std::string& optionen : {mitTabelle(andere), std::string("{}")}) {
            const CPruefer abweichend(optionen.c_str());
            EXPECT_FALSE(abweichend.ok()) << optionen;
            EXPECT_NE(abweichend.fehler().find("anderen Feldformat-Tabelle"), std::string::npos) << abweichend.fehler();
        }
        EXPECT_EQ(ergebnis(erster), mitEigener);
    }
    // All closed: the bundled table holds again, and then a checker naming a table is refused.
    {
        const CPruefer gebuendelt;
        ASSERT_TRUE(gebuendelt.ok()) << gebuendelt.fehler();
        mitGebuendelter = ergebnis(gebuendelt);
        EXPECT_NE(mitGebuendelter, mitEigener);
        EXPECT_FALSE(CPruefer(mitTabelle(tabelle).c_str()).ok());
    }
    const CPruefer wieder(mitTabelle(andere).c_str());
    EXPECT_TRUE(wieder.ok()) << wieder.fehler();
}

}  // namespace
}  // namespace pluvik::test
