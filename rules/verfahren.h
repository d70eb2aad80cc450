#pragma once

#include <span>

#include "rules/beschreibung.h"
#include "rules/regel_kontext.h"

namespace pluvik {

struct Regel;
using Regeln = std::span<const Regel>;

// When an algorithm is called: in a year one of its rows applies in, or, once one of its rows says
// so, in every year, for an algorithm that asks its fields also in other years.
enum class Aufruf { inDenJahrenDerZeilen, jedesJahr };

// A rule that is an algorithm of its own, as a named function, with what its row reports and reads.
// Consecutive rows naming the same function are one algorithm that checks them together: it is
// called once with all of them and asks each row itself whether it applies.
struct Verfahren {
    void (*pruefe)(RegelKontext& k, Regeln zeilen);
    Angaben angaben;
    Aufruf aufruf = Aufruf::inDenJahrenDerZeilen;
};

}  // namespace pluvik
