/*
 * Checks the lookup that tells whether a plug-in has registered a case type for a period. No value
 * means registered; otherwise the result is the message for the user, which names either the type
 * or the year. The text form of a case type used in these messages has its own test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "laden/registrierung_pruefung.h"

namespace pluvik::laden {
namespace {

using quor::data::Unterfallart;
using quor::data::Veranlagungszeitraum;

// Registers Unterfallart 20 alone, for 1999 to 2010 with both ends included, so 1998 and 2011 are
// the nearest years that must fail.
quor::common::QuorValidierungsServiceErweiterung erweiterung() {
    quor::common::ZeitraumListe jahre;
    for (int jahr = 1999; jahr <= 2010; ++jahr) jahre.emplace_back(jahr, "YYYY");
    return quor::common::QuorValidierungsServiceErweiterung({{Unterfallart(20), jahre}});
}

TEST(RegistrierungsPruefung, NurRegistrierteArtenUndJahre) {
    struct Fall {
        Unterfallart art;
        Veranlagungszeitraum zeitraum;
        std::optional<std::string> grund;
    };
    // Periods in other formats are compared by their year: 99 as "YY" matches 1999, and 200841 as
    // "YYYYZZ" matches 2008. An unregistered type is reported as such even when the year is one
    // registered for type 20, as with 10 and 2003.
    const Fall faelle[] = {
        {Unterfallart(20), Veranlagungszeitraum(2008, "YYYY"), std::nullopt},
        {Unterfallart(20), Veranlagungszeitraum(1999, "YYYY"), std::nullopt},
        {Unterfallart(20), Veranlagungszeitraum(2010, "YYYY"), std::nullopt},
        {Unterfallart("20"), Veranlagungszeitraum(2008, "YYYY"), std::nullopt},
        {Unterfallart(20), Veranlagungszeitraum(99, "YY"), std::nullopt},
        {Unterfallart(20), Veranlagungszeitraum(200841, "YYYYZZ"), std::nullopt},
        {Unterfallart(20), Veranlagungszeitraum(1998, "YYYY"),
         "das Jahr 1998 ist für Unterfallart 20 nicht registriert"},
        {Unterfallart(20), Veranlagungszeitraum(2011, "YYYY"),
         "das Jahr 2011 ist für Unterfallart 20 nicht registriert"},
        {Unterfallart(21), Veranlagungszeitraum(2008, "YYYY"), "Unterfallart 21 ist vom Plug-in nicht registriert"},
        {Unterfallart(10), Veranlagungszeitraum(2003, "YYYY"), "Unterfallart 10 ist vom Plug-in nicht registriert"},
        {Unterfallart("GewSt"), Veranlagungszeitraum(2008, "YYYY"),
         "Unterfallart \"GewSt\" ist vom Plug-in nicht registriert"},
    };
    const auto e = erweiterung();
    for (const Fall& f : faelle)
        EXPECT_EQ(registrierungsFehler(e, f.art, f.zeitraum), f.grund)
            << f.art.getName() << " " << f.zeitraum.getText();
}

// Numeric types appear bare, even when built from the text "20"; names are quoted. The name is
// held in Latin-1 and the result is UTF-8, so the byte FC becomes C3 BC.
TEST(RegistrierungsPruefung, UnterfallartText) {
    EXPECT_EQ(unterfallartText(Unterfallart(20)), "20");
    EXPECT_EQ(unterfallartText(Unterfallart("20")), "20");
    EXPECT_EQ(unterfallartText(Unterfallart("Bilanz")), "\"Bilanz\"");
    EXPECT_EQ(unterfallartText(Unterfallart("Gr\xFC"
                                            "n")),
              "\"Gr\xC3\xBCn\"");
}

}  // namespace
}  // namespace pluvik::laden
