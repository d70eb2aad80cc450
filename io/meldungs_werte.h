#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "io/befund.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

// The values behind a report: the rule catalogue names which fields a report's rule reads; this
// looks them up in the case after the run, with their origin.
namespace pluvik::io {

// A field a rule reads, as its catalogue row names it: a Feldkennung at Zeile and Instanz (Zeile 0
// stands for every row 01..99, of which the present ones are listed), or a member of the header
// ("vorsatzCode", "angabeB") when kopfMitglied is set.
struct GelesenesFeld {
    std::string feldkennung;
    int zeile = 1;
    int instanz = 1;
    std::string kopfMitglied;
};

// For one report, the fields its rule reads, the reported ones first; nothing for a number it does
// not know. Supplied by the rule catalogue; called on the thread that checked the case.
using WerteQuelle = std::function<std::vector<GelesenesFeld>(const quor::data::Meldung& meldung,
                                                             const quor::data::QuorSteuerFallBase& fall)>;

// Finds a case's fields by key; built on first use, so that a run whose reports read nothing
// costs nothing.
class FeldSuche {
public:
    explicit FeldSuche(const quor::data::QuorSteuerFallBase& fall) : fall_(fall) {}
    // The field's position in the case, none when it is absent.
    std::optional<std::size_t> position(std::string_view feldkennung, int zeile, int instanz);
    const quor::data::QuorSteuerFallBase& fall() const { return fall_; }

private:
    const quor::data::QuorSteuerFallBase& fall_;
    bool gebaut_ = false;
    std::unordered_map<std::string, std::size_t> positionen_;
};

// The values of the fields, in their order; a Feldkennung over all rows gives its present rows in
// row order (none when no row is present, so that the list says "fehlt" once at Zeile 1).
std::vector<MeldungsWert> werteDerFelder(const std::vector<GelesenesFeld>& felder, FeldSuche& suche);

// For every report of the collector, its values (empty lists when the source knows nothing).
std::vector<std::vector<MeldungsWert>> werteDerMeldungen(const quor::data::PruefErgebnis& ergebnis,
                                                         const quor::data::QuorSteuerFallBase& fall,
                                                         const WerteQuelle& quelle);

}  // namespace pluvik::io
