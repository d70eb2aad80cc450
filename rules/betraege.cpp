/*
 * Holds one stretch of the rule catalogue as a constant table and runs it over a case. A row joins
 * an error number and its years with either a ready-made rule object or one of the two functions
 * here, which handle conditions spanning several fields. The plan built from the table applies the
 * rows to the context k, where a rule that fires sets the error mark and then reports under its
 * number. The same table is handed out for readers of the catalogue, so a changed row alters both
 * the check and its description.
 */
#include <string_view>

#include "data/feldzugriff.h"
#include "rules/regelgruppen.h"

// The fourth stretch: the weighted total, row totals, minimum amounts, the amount table, the
// upper bound of 4004411.
namespace pluvik {

namespace {

using Summe = __int128;

// 40216: 4003402 first, then the two others until one is present.
void pruefeZusatzfelder4003402(RegelKontext& k, Regeln) {
    if (!feldVorhanden(k, "4003402")) return;
    // 4003402 alone is fine; it takes at least one of the other two beside it to fire.
    if (!feldVorhanden(k, "4003403") && !feldVorhanden(k, "4003406")) return;
    k.setzeFehler();
    // One or two of the three can be reported besides 4003402 itself, since just the present ones
    // are named: with 4003406 absent, the reports are 4003402 and 4003403.
    meldeVorhandene(k, {"4003402", "4003403", "4003406"}, 40216);
}

// 40220 and 40221: 4004411 and its value are asked in every year, the bounds only in their rows'.
void pruefeObergrenze4004411(RegelKontext& k, Regeln zeilen) {
    if (!feldVorhanden(k, "4004411")) return;
    const std::int64_t wert = feldWertGanzzahl(k, "4004411");
    // The years come from the catalogue row, not from a number here, so the row stays the one
    // place to change them. They are asked first, so 4004410 is not read for this bound in other
    // years. An amount equal to the bound passes.
    if (regelMit(zeilen, 40220).giltIn(k.jahr) && wert > feldWertGanzzahl(k, "4004410")) {
        k.setzeFehler();
        meldeFehler(k, "4004411", 40220);
    }
    // Widening the first operand makes the addition run in 128 bits, so two large amounts cannot
    // overflow. With 4004412 at 30 and 4004410 at 100, a value of 130 passes and 131 is reported;
    // under the row for 40220 the limit would have been 100 alone.
    if (regelMit(zeilen, 40221).giltIn(k.jahr) &&
        wert > Summe{feldWertGanzzahl(k, "4004412")} + feldWertGanzzahl(k, "4004410")) {
        k.setzeFehler();
        meldeFehler(k, "4004411", 40221);
    }
}

using Vergleich = GewichteteSumme::Vergleich;
using Fehlen = BetraegeOhneZeitraum::Fehlen;

// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Regel betraege[] = {
    {40020,  jahre(1999, 2001), GewichteteSumme{Vergleich::ungefaehrGleich}},
    {40020,  ab(2002),          GewichteteSumme{Vergleich::bisFuenf}},
    {40025,  jahre(1999, 2008), Zeilensumme{"4003702", "4003701"}},
    {40026,  jahre(1999, 2008), Voraussetzung{"4003702", "4003601"}},
    {40170,  jahre(1999, 2008), ZeilenVoraussetzung{"4003701", "4003601"}},
    {40027,  jahre(1999, 2008), Voraussetzung{"4003601", "4003501"}},
    {40175,  jahre(1999, 2001), Mindestbetrag{"4003501", 1, "4003601", minimumBis2001}},
    {40176,  jahre(2002, 2008), Mindestbetrag{"4003501", 1, "4003601", minimumAb2002}},
    {40180,  jahre(1999, 2001), Mindestbetrag{"4003601", 1, "", minimumBis2001}},
    {40181,  jahre(2002, 2008), Mindestbetrag{"4003601", 1, "", minimumAb2002}},
    {40190,  jahre(1999, 2001), Mindestbetrag{"4003701", letzteZeile, "", minimumBis2001}},
    {40191,  jahre(2002, 2008), Mindestbetrag{"4003701", letzteZeile, "", minimumAb2002}},
    {40200,  jahre(1999, 2001), Mindestbetrag{"4003702", 1, "", minimumBis2001}},
    {40201,  jahre(2002, 2008), Mindestbetrag{"4003702", 1, "", minimumAb2002}},
    {40210,  jahre(2000, 2001), Mindestbetrag{"4004312", 1, "", minimumBis2001}},
    {40212,  jahre(2002, 2008), Mindestbetrag{"4004302", letzteZeile, "", minimumAb2002}},
    {40211,  jahre(2002, 2008), Mindestbetrag{"4004312", 1, "", minimumAb2002}},
    {40213,  jahre(2002, 2008), Zeilensumme{"4004312", "4004302"}},
    {40214,  jahre(2002, 2008), ZeilenVoraussetzung{"4004302", "4004311"}},
    {40215,  jahre(2002, 2008), Voraussetzung{"4004312", "4004311"}},
    {40216,  nur(2007),         Verfahren{pruefeZusatzfelder4003402, meldet({wennVorhanden("4003402"),
                                                                            wennVorhanden("4003403"),
                                                                            wennVorhanden("4003406")})}},
    {400231, nur(2008),         Voraussetzung{"4003402", "4001601"}},
    {40217,  nur(2007),         BetraegeOhneZeitraum{{"4001601", "4001602", "4003402"}, Fehlen::alle}},
    {40219,  nur(2008),         BetraegeOhneZeitraum{{"4001601", "4003402"}, Fehlen::eines}},
    {40218,  jahre(2007, 2008), OhneBetraege{"4003402"}},
    {40220,  nur(2000),         Verfahren{pruefeObergrenze4004411, meldet({"4004411"}).liestAuch({"4004410"}),
                                          Aufruf::jedesJahr}},
    {40221,  jahre(2001, 2008), Verfahren{pruefeObergrenze4004411,
                                          meldet({"4004411"}).liestAuch({"4004412", "4004410"}), Aufruf::jedesJahr}},
    {40030,  alleJahre,         Voraussetzung{"4001401", "4004301"}},
};
// clang-format on

}  // namespace

Regeln betragsRegeln() { return betraege; }

void pruefeBetraege(RegelKontext& k) {
    // Built on the first call and shared by later ones; C++ makes that initialization thread-safe.
    // It depends on the constant table alone, so nothing of a particular case may go into it.
    static const Regelplan plan(betraege);
    plan.pruefe(k);
}

}  // namespace pluvik
