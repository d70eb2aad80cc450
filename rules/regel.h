#pragma once

#include <variant>

#include "rules/beschreibung.h"
#include "rules/betragsregeln.h"
#include "rules/coderegeln.h"
#include "rules/jahre.h"
#include "rules/regel_kontext.h"
#include "rules/regelbausteine.h"
#include "rules/verfahren.h"
#include "rules/vorsatzregeln.h"
#include "rules/zeilenregeln.h"

namespace pluvik {

// The shape of a row: one of the building blocks with its fields, a named function, or a step of
// the header check.
using Form =
    std::variant<Ausschluss, AusschlussAmFall, AlleOderKeines, Voraussetzung, Pflichtangabe, FuenfZiffern,
                 NurBeiAngabeB, Prozentsatz, CodeRegel, ZweistelligerCode, TextCodeAusserhalbB, PflichtpaarBeiMengeC,
                 Zeilensumme, ZeilenVoraussetzung, Mindestbetrag, GewichteteSumme, BetraegeOhneZeitraum, OhneBetraege,
                 BetragMitAlternative, VolleHunderter, EineAlternative, Verfahren, Vorsatzschritt, Formulartest>;

// One row of the catalogue: the error number, the years it applies in, and its shape.
struct Regel {
    int fehler;
    Jahre jahre;
    Form form;

    constexpr bool giltIn(int jahr) const { return jahre.gilt(jahr); }
};

// Checks the rows in their order, each in the years it applies in.
void pruefeRegeln(RegelKontext& k, Regeln regeln);

// The rows checked as one step, from the first of the rows on: that row, or all rows of its
// algorithm.
Regeln schrittAb(Regeln regeln);

// Where the row reports, all fields its condition reads (the reported ones first), its code list.
Beschreibung beschreibe(const Regel& regel);

// The row with the number among an algorithm's rows.
const Regel& regelMit(Regeln zeilen, int fehler);

}  // namespace pluvik
