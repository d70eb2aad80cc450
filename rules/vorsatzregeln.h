#pragma once

#include <string_view>

#include "rules/beschreibung.h"
#include "rules/codelisten.h"
#include "rules/kurze_liste.h"

// The rows of the header check's decision table. formal/vorsatz runs them before the catalogue:
// the first step whose case types and years fit the run decides.
namespace pluvik {

// For these case types, in the row's years, the header's Vorsatz code must be in the list, or the
// row's error is reported for the whole case; with a code in the list the case passes, or goes on
// to the form test.
struct Vorsatzschritt {
    enum class Danach { bestanden, formulartest };
    KurzeListe<int, 2> unterfallarten;
    const Codeliste& erlaubteCodes;
    Danach danach;

    constexpr bool gilt(int unterfallart) const {
        for (int u : unterfallarten)
            if (u == unterfallart) return true;
        return false;
    }
    void beschreibe(Beschreibung& b) const;
};

// The form test: a case sent to it must hold the form, or the row's error is reported for the
// whole case. A case of these case types that no step decides is sent to it as well.
struct Formulartest {
    KurzeListe<int, 2> unterfallarten;
    std::string_view vordruck;

    constexpr bool gilt(int unterfallart) const {
        for (int u : unterfallarten)
            if (u == unterfallart) return true;
        return false;
    }
    void beschreibe(Beschreibung& b) const;
};

}  // namespace pluvik
