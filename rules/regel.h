#pragma once

#include <cstdint>
#include <variant>
#include <vector>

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

// The same check with the rows that apply in each year worked out once, for a table that runs in
// every validation: a run then calls each of its rows without asking every row its years and shape.
class Regelplan {
public:
    explicit Regelplan(Regeln regeln);
    void pruefe(RegelKontext& k) const;

    // One row to call, or one algorithm with its rows.
    struct Schritt {
        void (*fuehreAus)(RegelKontext& k, const Schritt& schritt);
        // The row's shape, or for an algorithm its first row.
        const void* ziel;
        int fehler;
        // The algorithm's rows from its first one on.
        std::uint32_t zeilen;
    };

private:
    // Years beyond these apply the rows as these do: no row's years begin or end out there.
    int erstesJahr_ = 0;
    int letztesJahr_ = 0;
    std::vector<Schritt> schritte_;
    // The steps of erstesJahr_ + j are schritte_[anfang_[j]] up to schritte_[anfang_[j + 1]].
    std::vector<std::uint32_t> anfang_;
};

// The rows checked as one step, from the first of the rows on: that row, or all rows of its
// algorithm.
Regeln schrittAb(Regeln regeln);

// Where the row reports, all fields its condition reads (the reported ones first), its code list.
Beschreibung beschreibe(const Regel& regel);

// The row with the number among an algorithm's rows.
const Regel& regelMit(Regeln zeilen, int fehler);

}  // namespace pluvik
