#pragma once

#include <string>
#include <string_view>

#include "io/ergebnis_schreiber.h"

// The CSV report of a run, for spreadsheets set to German: UTF-8 with a byte order mark, cells
// separated by ";", lines ended by CR LF, a header line
//   Quelle;Id;Ergebnis;Fehlernummer;Feld;Wert;Herkunft;Text
// and one line per report and per notice of each case (Fehlernummer "Hinweis" for a notice), one
// line for a case with neither, one for an input that could not be checked (Ergebnis
// "Eingabefehler"). A cell holding ";", '"' or a line break is quoted; one that a spreadsheet
// would take for a formula (starting with =, +, -, @ and not a number) starts with an apostrophe.
namespace pluvik::io {

// The byte order mark and the header line.
std::string csvKopf();

// The lines of a checked case.
std::string csvZeilen(const FallErgebnis& ergebnis);

// The line of an input that could not be checked.
std::string csvEingabeFehler(std::string_view quelle, std::string_view fehler);

// One cell as written: quoted and guarded as needed.
std::string csvZelle(std::string_view text);

}  // namespace pluvik::io
