#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

// German descriptions of the error numbers the plug-in can report, from io/fehlertexte.tsv
// (built into the command). Texts are UTF-8. Each number has its own text, which holds for every
// report of it, and may have finding texts ("NUMBER:NAME"), one for each thing a report can have
// found, with placeholders ("{wert}") that io/befund_texte fills from the case. The placeholders
// the loader fills: schluesselPlatzhalter (the codes of the rule's code list, from the catalogue's
// registry), "{text}" (the number's own text), "{betragsfelder}", "{laender}".
namespace pluvik::io {

inline constexpr std::string_view schluesselPlatzhalter = "{schluessel}";

// The text of the number, or an empty view for a number without one.
std::string_view fehlerText(int fehlernummer);

// The text of a report as its case explains it (io/befund_texte.h), with the values of the
// bundled field-format table; the writers take the text their run worked out once.
std::string meldungsText(const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall);

// The whole catalogue, by number.
const std::map<int, std::string>& fehlerTexte();
// The finding texts, by "NUMBER:NAME", the load-time placeholders filled.
const std::map<std::string, std::string>& ursachenTexte();

struct Fehlertexte {
    std::map<int, std::string> texte;
    std::map<std::string, std::string> ursachen;
    // Each number's finding texts by name, in the file's order.
    std::map<int, std::vector<std::string>> ursachenFolge;
};

// The finding texts of the number in the file's order; empty for a number with its own text only.
std::vector<std::string_view> ursachenDer(int fehlernummer);

// The finding text NUMBER:NAME, or none.
const std::string* befundVorlage(int fehlernummer, std::string_view name);

// The file as built into the command, the placeholders unfilled.
std::string_view eingebetteteFehlertexte();

// The text with schluesselPlatzhalter replaced by the codes of the number's code list ("11, 20 bis
// 29, 92, 99"); unchanged without placeholder or list.
std::string mitSchluesseln(std::string_view vorlage, int fehlernummer);

// The finding text with the load-time placeholders filled: the codes, the number's own text
// (eigenerText), the twelve fields of the amount table, the beginnings of a tax number that name
// a Land.
std::string mitFestenTeilen(std::string_view vorlage, int fehlernummer, std::string_view eigenerText);

// Reads a catalogue in the file's format: "NUMBER<TAB>TEXT" and "NUMBER:CAUSE<TAB>TEXT" lines (a
// cause after its number's own line); blank lines and lines starting with # are skipped. Throws
// std::invalid_argument "LINE: REASON" for a malformed line, a duplicate number or cause, a cause
// without its number, or an empty text.
Fehlertexte leseFehlertexte(std::string_view text);

}  // namespace pluvik::io
