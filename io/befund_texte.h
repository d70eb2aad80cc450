#pragma once

#include <string>
#include <vector>

#include "io/befund.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

// What a report found and what its rule expected, worked out after the run from the catalogue's
// row and the case (the plug-in's reports stay as they are): the number's finding text for what
// the case shows (io/fehlertexte.tsv, "NUMBER:NAME"), filled with what the rule read.
namespace pluvik::io {

// For one report and its values (as werteDerFelder gathers them from the catalogue's registry):
// appends to werte what the rule compared a field with (Herkunft::erwartet), sets `gelesen` where
// the rule read a number from a text that is not its own form, marks the values the text states
// (imText), and answers the text, UTF-8. An empty answer means the number's own text: no finding
// text fits the report, or a value it needs is not among werte. Reads no field of the case: what
// it needs is among werte.
std::string befundText(const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall,
                       std::vector<MeldungsWert>& werte);

// befundText for every report with values, by the report's position (werte as
// werteDerMeldungen gives them; a report without values keeps the number's text).
std::vector<std::string> befundTexte(const quor::data::PruefErgebnis& ergebnis,
                                     const quor::data::QuorSteuerFallBase& fall,
                                     std::vector<std::vector<MeldungsWert>>& werte);

}  // namespace pluvik::io
