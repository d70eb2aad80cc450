#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

// German descriptions of the error numbers the plug-in can report, from io/fehlertexte.tsv
// (built into the command). Texts are UTF-8. A text holding schluesselPlatzhalter names there the
// codes of its rule's code list, from the catalogue's registry.
namespace pluvik::io {

inline constexpr std::string_view schluesselPlatzhalter = "{schluessel}";

// The text of the number, or an empty view for a number without one.
std::string_view fehlerText(int fehlernummer);

// The text of a report as its case explains it: for a number with several causes the text of the
// cause that applies (40091 by the tax number and Angabe B, 40020 by the year), else fehlerText.
std::string_view meldungsText(const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall);

// The whole catalogue, by number.
const std::map<int, std::string>& fehlerTexte();
// The texts of the causes, by "NUMBER:CAUSE".
const std::map<std::string, std::string>& ursachenTexte();

struct Fehlertexte {
    std::map<int, std::string> texte;
    std::map<std::string, std::string> ursachen;
    // Each number's causes by name, in the file's order (the order of the number's rows).
    std::map<int, std::vector<std::string>> ursachenFolge;
};

// The texts of the number's causes in the file's order; empty for a number with one text.
std::vector<std::string_view> ursachenDer(int fehlernummer);

// The file as built into the command, the placeholders unfilled.
std::string_view eingebetteteFehlertexte();

// The text with schluesselPlatzhalter replaced by the codes of the number's code list ("11, 20 bis
// 29, 92, 99"); unchanged without placeholder or list.
std::string mitSchluesseln(std::string_view vorlage, int fehlernummer);

// Reads a catalogue in the file's format: "NUMBER<TAB>TEXT" and "NUMBER:CAUSE<TAB>TEXT" lines (a
// cause after its number's own line); blank lines and lines starting with # are skipped. Throws
// std::invalid_argument "LINE: REASON" for a malformed line, a duplicate number or cause, a cause
// without its number, or an empty text.
Fehlertexte leseFehlertexte(std::string_view text);

}  // namespace pluvik::io
