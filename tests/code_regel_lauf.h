#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "regel_lauf.h"

// Sweeping the code in 4000501 over the values around a code list.
namespace pluvik::test {

struct CodeListenFall {
    int fehler;
    int jahr;
    Felder dazu;                       // the fields that make the rule look at the code
    std::vector<std::int64_t> liste;   // the code list of the rule
    bool feuertInListe;                // false: fires for codes outside the list
    std::vector<std::string> gemeldet; // "Feldkennung/Zeile/Instanz" of each report when it fires
};

// Runs the stretch alone for every code from -1 to 100 and a few beyond 32 bits, and compares
// the reports of the rule's number.
void pruefeCodeListe(const CodeListenFall& fall, Strecke strecke);

}  // namespace pluvik::test
