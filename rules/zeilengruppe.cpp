#include "rules/regelgruppen.h"

// The third stretch: the rows 01 to 05 of the group 4002801 to 4002806, first the row rule for
// each row, then the hundreds rule, then the single alternative.
namespace pluvik {

namespace {

// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Regel zeilengruppe[] = {
    {40001, alleJahre,         BetragMitAlternative{1}},
    {40002, alleJahre,         BetragMitAlternative{2}},
    {40003, alleJahre,         BetragMitAlternative{3}},
    {40004, alleJahre,         BetragMitAlternative{4}},
    {40005, alleJahre,         BetragMitAlternative{5}},
    {40006, jahre(1999, 2001), VolleHunderter{1}},
    {40007, jahre(1999, 2001), VolleHunderter{2}},
    {40008, jahre(1999, 2001), VolleHunderter{3}},
    {40009, jahre(1999, 2001), VolleHunderter{4}},
    {40010, jahre(1999, 2001), VolleHunderter{5}},
    {40011, alleJahre,         EineAlternative{1}},
    {40012, alleJahre,         EineAlternative{2}},
    {40013, alleJahre,         EineAlternative{3}},
    {40014, alleJahre,         EineAlternative{4}},
    {40015, alleJahre,         EineAlternative{5}},
};
// clang-format on

}  // namespace

Regeln zeilengruppenRegeln() { return zeilengruppe; }

void pruefeZeilengruppe(RegelKontext& k) {
    static const Regelplan plan(zeilengruppe);
    plan.pruefe(k);
}

}  // namespace pluvik
