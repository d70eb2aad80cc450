#include "rules/vorsatzregeln.h"

#include "rules/regelgruppen.h"

namespace pluvik {

using quor::data::MeldungsArt;

void Vorsatzschritt::beschreibe(Beschreibung& b) const {
    b.art = MeldungsArt::fall;
    b.liest = {"fall.vorsatzCode"};
    b.code = codeIn(erlaubteCodes, CodeAnlass::ausserhalb, "fall.vorsatzCode");
}

void Formulartest::beschreibe(Beschreibung& b) const {
    b.art = MeldungsArt::fall;
    b.liest = {"fall.vordrucke", "fall.vorsatzCode"};
}

namespace {

using Danach = Vorsatzschritt::Danach;

// The decision table of the header check, in the order of its steps.
// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Regel vorsatzTabelle[] = {
    {10065, nur(2002),  Vorsatzschritt{{10}, vorsatzCodes1Bis8, Danach::formulartest}},
    {10066, ab(2003),   Vorsatzschritt{{10}, vorsatzCodes1Und4, Danach::formulartest}},
    {10070, alleJahre,  Vorsatzschritt{{20, 21}, vorsatzCodes1Und4, Danach::bestanden}},
    {10071, alleJahre,  Vorsatzschritt{{50}, vorsatzCode1, Danach::bestanden}},
    {10072, alleJahre,  Vorsatzschritt{{77}, vorsatzCode1, Danach::bestanden}},
    // Also for a case of case type 10 in the years no step above takes.
    {4,     alleJahre,  Formulartest{{10}, "ESt1A"}},
};
// clang-format on

}  // namespace

Regeln vorsatzRegeln() { return vorsatzTabelle; }

}  // namespace pluvik
