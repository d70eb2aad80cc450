/*
 * Builds and compares the keys that address a field by identifier, Zeile and Instanz.
 */
#include "quor/data/feld_schluessel.h"

#include <utility>

namespace quor::data {

// The Instanz comes before the Zeile here; swapping the two ints would still compile.
FeldSchluessel::FeldSchluessel(std::string kennung, int instanzNr, int zeileNr)
    : zusatzNummer(0), feldkennung(std::move(kennung)), zeile(zeileNr), instanz(instanzNr) {}

FeldSchluessel::~FeldSchluessel() = default;

bool FeldSchluessel::gleich(const FeldSchluessel& anderer) const {
    // An additional number of -1 counts as 0, so keys differing only in that are equal.
    auto ohneMinusEins = [](int n) { return n == -1 ? 0 : n; };
    return instanz == anderer.instanz && zeile == anderer.zeile && feldkennung == anderer.feldkennung &&
           ohneMinusEins(zusatzNummer) == ohneMinusEins(anderer.zusatzNummer);
}

}  // namespace quor::data
