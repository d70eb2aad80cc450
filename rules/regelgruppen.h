#pragma once

#include "rules/regel.h"

// The stretches of the catalogue, each a table of rows in check order; rules/katalog lists them
// in the order they run.
namespace pluvik {

Regeln vorsatzRegeln();        // vorsatzregeln.cpp, run by formal/vorsatz before the catalogue
Regeln grunddatenRegeln();     // grunddaten.cpp
Regeln feldpaarRegeln();       // feldpaare.cpp
Regeln zeilengruppenRegeln();  // zeilengruppe.cpp
Regeln betragsRegeln();        // betraege.cpp
Regeln codefeldRegeln();       // codefeld.cpp
Regeln abhaengigeRegeln();     // abhaengige_felder.cpp

void pruefeGrunddaten(RegelKontext& k);
void pruefeFeldpaare(RegelKontext& k);
void pruefeZeilengruppe(RegelKontext& k);
void pruefeBetraege(RegelKontext& k);
void pruefeCodefeld(RegelKontext& k);
void pruefeAbhaengigeFelder(RegelKontext& k);

}  // namespace pluvik
