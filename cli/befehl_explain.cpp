#include <ostream>

#include "cli/befehle.h"
#include "io/erklaerung.h"

namespace pluvik::cli {

int fuehreExplainAus(const ExplainOptionen& optionen, std::ostream& aus, std::ostream& fehler) {
    // Every argument is looked at before anything is written: a bad one leaves standard output empty.
    std::vector<int> nummern;
    bool gut = true;
    for (const std::string& argument : optionen.nummern) {
        const io::GefragteNummer gefragt = io::frageNummer(argument);
        if (!gefragt.fehler.empty()) {
            fehler << "pluvik: " << gefragt.fehler << '\n';
            gut = false;
        }
        nummern.push_back(gefragt.nummer);
    }
    if (!gut) return 2;
    for (std::size_t i = 0; i < nummern.size(); ++i) {
        if (optionen.json) {
            aus << io::erklaerungAlsJson(nummern[i]) << '\n';
        } else {
            if (i > 0) aus << '\n';
            aus << io::erklaerungAlsText(nummern[i]);
        }
    }
    return 0;
}

}  // namespace pluvik::cli
