#pragma once

#include <string_view>
#include <vector>

#include "io/meldungs_werte.h"
#include "quor/data/pruef_ergebnis.h"
#include "rules/regel.h"

// The rule catalogue's registry as the source of the values behind each report, the one every
// front end uses unless it asks for none.
namespace pluvik::io {

// The rows of the report's number that apply in the year and report where the report lies (every
// reported field among the row's report positions; a report about the whole declaration at a row
// that reports so), in row order. Several when the rows are causes of one check (40091).
std::vector<const Regel*> regelnDerMeldung(const quor::data::Meldung& meldung, int jahr);
// The first of them, or none.
const Regel* ersteRegelDerMeldung(const quor::data::Meldung& meldung, int jahr);

// What the rows of the report read, in their order, each field once: the reported field at the
// report's own Zeile and Instanz (every present occurrence where a row reads it at any Zeile and
// Instanz), the others at their declared Zeilen, header members by name. Without a row, the
// reported fields alone.
std::vector<GelesenesFeld> geleseneFelder(const quor::data::Meldung& meldung, int jahr);

// geleseneFelder in the year the rules use: the year of the case's period.
const WerteQuelle& katalogWerte();

// True for a Feldkennung some row reads over a range of Zeilen (4002801 over 01 to 05, 4003701
// over 01 to 99): a field of a form's rows, whose Zeile is worth naming even when it is 01.
bool istZeilenfeld(std::string_view feldkennung);
// Every such Feldkennung, sorted.
const std::vector<std::string_view>& zeilenfelder();

}  // namespace pluvik::io
