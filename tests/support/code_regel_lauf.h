#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/regel_lauf.h"

// Sweeping the code in 4000501 over the values around a code list.
namespace pluvik::test {

struct CodeListenFall {
    int fehler;
    int jahr;
    Felder dazu;                        // the fields that make the rule look at the code
    std::vector<std::int64_t> liste;    // the code list of the rule
    bool feuertInListe;                 // false: fires for codes outside the list
    std::vector<std::string> gemeldet;  // "Feldkennung/Zeile/Instanz" of each report when it fires
};

// Single codes and closed ranges.
std::vector<std::int64_t> codes(std::initializer_list<std::pair<int, int>> bereiche);

// The code lists of the rules, written out here on their own rather than taken from the rules.
inline const auto liste1 = codes({{11, 11}, {20, 29}, {92, 92}, {99, 99}});
inline const auto liste2 = codes({{31, 32}, {34, 35}, {91, 91}, {99, 99}});
inline const auto liste3 = codes({{11, 16}, {19, 29}, {81, 82}, {92, 92}, {99, 99}});
inline const auto liste4 = codes(
    {{31, 32}, {34, 35}, {41, 44}, {49, 49}, {51, 51}, {59, 59}, {61, 61}, {71, 74}, {79, 79}, {91, 91}, {99, 99}});
inline const auto liste5 = codes({{20, 29}, {92, 92}, {99, 99}});
inline const auto liste6 = codes({{32, 32}, {99, 99}});
inline const auto liste7 = codes({{11, 16}, {19, 29}, {92, 92}, {99, 99}});
inline const auto liste8 = codes(
    {{31, 32}, {34, 35}, {41, 44}, {49, 49}, {51, 51}, {59, 59}, {61, 61}, {71, 74}, {79, 79}, {81, 82}, {91, 91}});
inline const auto mengeC = codes({{20, 29}, {92, 92}});
inline const auto liste9 = codes({{11, 16},
                                  {19, 19},
                                  {31, 32},
                                  {34, 35},
                                  {41, 44},
                                  {49, 49},
                                  {51, 51},
                                  {59, 59},
                                  {61, 61},
                                  {71, 74},
                                  {79, 79},
                                  {81, 82},
                                  {91, 92},
                                  {99, 99}});
inline const auto mengeA = codes({{31, 32},
                                  {34, 35},
                                  {41, 44},
                                  {49, 49},
                                  {51, 51},
                                  {59, 59},
                                  {61, 61},
                                  {71, 74},
                                  {79, 79},
                                  {81, 82},
                                  {91, 91},
                                  {99, 99}});
inline const auto& mengeB = liste5;

// Runs the stretch alone for every code from -1 to 100 and a few beyond 32 bits, and compares
// the reports of the rule's number.
void pruefeCodeListe(const CodeListenFall& fall, StreckenPruefung strecke);

}  // namespace pluvik::test
