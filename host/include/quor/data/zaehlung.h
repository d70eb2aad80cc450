#pragma once

#include <string>

#include "quor/data/feld_schluessel_liste.h"
#include "quor/data/steuerfall.h"
#include "quor/export.h"

namespace quor::data {

// How many listed fields are present at (zeile, instanz).
QUOR_API unsigned long getAnzahl(const QuorSteuerFallBase& werte, const FeldSchluesselListe& liste, unsigned long zeile,
                                 unsigned long instanz);
// How many fields the list has.
QUOR_API unsigned long getAlle(const QuorSteuerFallBase& werte, const FeldSchluesselListe& liste, unsigned long zeile,
                               unsigned long instanz);
// False when the sum field is absent at Zeile 1 of the Instanz while some listed field is present
// at a Zeile von..bis of that Instanz.
QUOR_API bool checkSummeNichtAngegeben(const QuorSteuerFallBase& werte, const std::string& summenfeld,
                                       const FeldSchluesselListe& liste, unsigned long instanz, unsigned long von,
                                       unsigned long bis);

}  // namespace quor::data
