#pragma once

#include <string>
#include <vector>

#include "support/test_fall.h"

// For every error number, declarations that make it fire: over the clean declaration in a year of
// the row they aim at, and in every other year of that row too.
namespace pluvik::test {

struct Ausloeser {
    int fehler;
    int jahr;
    Felder aenderungen;
    // The number's reports in that year.
    std::vector<std::string> erwartet;
    std::string angabeB = "";
    // Which of the number's rows, in the registry's order, the declaration aims at.
    std::size_t zeile = 0;
};

// The stretches of the first half (base data, field pairs, the row group) and of the second.
const std::vector<Ausloeser>& ausloeserErsteHaelfte();
const std::vector<Ausloeser>& ausloeserZweiteHaelfte();

// A header that makes one number of the header check fire, in every year of its row.
struct VorsatzAusloeser {
    int fehler;
    int unterfallart;
    const char* vorsatzCode;
    bool mitFormular;
};
const std::vector<VorsatzAusloeser>& vorsatzAusloeser();

}  // namespace pluvik::test
