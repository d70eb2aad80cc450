#pragma once

#include "rules/regel_kontext.h"

// The stretches of the rule catalogue, in the order they run.
namespace pluvik {

void pruefeGrunddaten(RegelKontext& k);        // grunddaten.cpp
void pruefeFeldpaare(RegelKontext& k);         // feldpaare.cpp
void pruefeZeilengruppe(RegelKontext& k);      // zeilengruppe.cpp
void pruefeBetraege(RegelKontext& k);          // betraege.cpp
void pruefeCodefeld(RegelKontext& k);          // codefeld.cpp
void pruefeAbhaengigeFelder(RegelKontext& k);  // abhaengige_felder.cpp

}  // namespace pluvik
