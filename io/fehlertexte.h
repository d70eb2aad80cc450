#pragma once

#include <map>
#include <string>
#include <string_view>

// Short German descriptions of the error numbers the plug-in can report, from cli/fehlertexte.tsv
// (built into the command). Texts are UTF-8.
namespace pluvik::io {

// The text of the number, or an empty view for a number without one.
std::string_view fehlerText(int fehlernummer);

// The whole catalogue, by number.
const std::map<int, std::string>& fehlerTexte();

// Reads a catalogue in the file's format: "NUMBER<TAB>TEXT" lines; blank lines and lines starting
// with # are skipped. Throws std::invalid_argument "LINE: REASON" for a malformed line, a
// duplicate number or an empty text.
std::map<int, std::string> leseFehlertexte(std::string_view text);

}  // namespace pluvik::io
