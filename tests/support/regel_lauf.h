#pragma once

#include <set>
#include <string>
#include <vector>

#include "quor/data/pruef_ergebnis.h"
#include "rules/regel_kontext.h"
#include "support/test_fall.h"

// Running stretches of the rule catalogue in tests and comparing their reports.
namespace pluvik::test {

using StreckenPruefung = void (*)(RegelKontext&);

struct StreckenLauf {
    std::vector<std::string> meldungen;
    std::vector<quor::data::MeldungsArt> arten;
    int flag;
    bool zeilenGruppeOk;
    std::vector<int> fehlerartCodes;
};
// Runs one stretch alone on the case; zeilenGruppeOk starts as given.
StreckenLauf pruefeStrecke(StreckenPruefung strecke, quor::data::QuorSteuerFallBase& fall, int jahr,
                           bool zeilenGruppeOkVorher = true);

// The reports whose error number is one of the given.
std::vector<std::string> nurNummern(const std::vector<std::string>& meldungen, const std::set<int>& nummern);

// One rule case: changes over the clean declaration, the getAngabeB text, the expected reports.
struct Regelfall {
    const char* name;
    int jahr;
    Felder aenderungen;
    std::vector<std::string> erwartet;
    std::string angabeB = "";
};

// Checks the case both through the whole catalogue (only the stretch's numbers) and through the
// stretch alone (every report, and the flag set exactly when something is reported).
void pruefeRegelfall(const Regelfall& fall, StreckenPruefung strecke, const std::set<int>& nummern);

// The clean declaration fires none of the stretch's numbers in any year 1998 to 2011 (one year
// outside the served ones on each side), through the whole catalogue and through the stretch
// alone, which also leaves the flag at 0 and zeilenGruppeOk true.
void pruefeSauberInJedemJahr(StreckenPruefung strecke, const std::set<int>& nummern);

}  // namespace pluvik::test
