#pragma once

#include <span>
#include <string_view>

#include "rules/regel.h"

// The registry of the catalogue: every stretch in check order, each a table of rows in check
// order, the header check's decision table first. Data only; reading it runs nothing.
namespace pluvik {

struct Strecke {
    // As the conformance areas name them: "vorsatz", "grunddaten", ...
    std::string_view name;
    Regeln regeln;
    // Runs the stretch within the catalogue; null for the header check, which formal/vorsatz runs
    // before the catalogue.
    void (*pruefe)(RegelKontext& k);
};

std::span<const Strecke> katalog();

// The rows of an error number, consecutive in their stretch; empty for a number no rule reports.
Regeln findeRegeln(int fehler);

}  // namespace pluvik
