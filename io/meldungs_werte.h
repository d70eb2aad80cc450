#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/befund.h"
#include "io/hinweise.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

// The values behind a report: the rule catalogue names which fields a report's rule reads; this
// looks them up in the case after the run, with their origin.
namespace pluvik::io {

// A field a rule reads: a Feldkennung at Instanz instanz in the Zeilen zeileVon to zeileBis, of
// which the present ones are listed (zeileVon 0: at every Zeile and Instanz); or a member of the
// header ("vorsatzCode", "angabeB", "vordrucke") when kopfMitglied is set. The texts are views into
// the report and the catalogue, valid while the report is.
struct GelesenesFeld {
    std::string_view feldkennung;
    int zeileVon = 1;
    int zeileBis = 1;
    int instanz = 1;
    std::string_view kopfMitglied;

    bool jedeStelle() const { return zeileVon == 0; }
};

// For one report, the fields its rule reads, the reported ones first; nothing for a number it does
// not know. Called on the thread that checked the case.
using WerteQuelle = std::function<std::vector<GelesenesFeld>(const quor::data::Meldung& meldung,
                                                             const quor::data::QuorSteuerFallBase& fall)>;

// Finds a case's fields by Feldkennung, through the store's own index.
class FeldSuche {
public:
    explicit FeldSuche(const quor::data::QuorSteuerFallBase& fall) : fall_(fall) {}
    // The positions of the present fields of the Feldkennung, by Zeile and Instanz; valid until the
    // next call.
    std::span<const std::uint32_t> positionen(std::string_view feldkennung);
    const quor::data::QuorSteuerFallBase& fall() const { return fall_; }

private:
    const quor::data::QuorSteuerFallBase& fall_;
    std::vector<std::uint32_t> treffer_;
};

// The values of the fields, in their order, each address once (the first mention counts). A range
// of Zeilen gives its present rows in row order, or, when none is present, "fehlt" once at its
// first Zeile; so does a Feldkennung at every Zeile and Instanz. Each field's value carries its
// letter in formate.
std::vector<MeldungsWert> werteDerFelder(const std::vector<GelesenesFeld>& felder, FeldSuche& suche,
                                         const Feldformate& formate = Feldformate::standard());

// For every report of the collector, its values (empty lists when the source knows nothing).
std::vector<std::vector<MeldungsWert>> werteDerMeldungen(const quor::data::PruefErgebnis& ergebnis,
                                                         const quor::data::QuorSteuerFallBase& fall,
                                                         const WerteQuelle& quelle,
                                                         const Feldformate& formate = Feldformate::standard());

}  // namespace pluvik::io
