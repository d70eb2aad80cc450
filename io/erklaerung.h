#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/jahre.h"

// What an error number means, from the catalogue's registry and the error texts: its text, and for
// each of its rows the years, where it reports, what it reads and its code list. The command's
// `explain` and every other front end write the same.
namespace pluvik::io {

// The years in German: "alle Jahre", "ab 2009", "bis 2001", "nur 2003", "1999 bis 2001",
// "2004 bis 2010 außer 2003".
std::string jahreText(const Jahre& jahre);

// An error number as asked for: the number, or what is wrong with the text.
struct GefragteNummer {
    int nummer = 0;  // 0 with fehler
    // German: "\"abc\" ist keine Fehlernummer ...", "unbekannte Fehlernummer 40099; meinten Sie
    // 40090?"; empty for a number the catalogue reports.
    std::string fehler;
};
GefragteNummer frageNummer(std::string_view text);

// Every number the catalogue reports, ascending.
const std::vector<int>& alleFehlernummern();

// For a number the catalogue reports (frageNummer without error): one JSON object, UTF-8, without
// a newline:
// {"fehlernummer", "text", "bereich", "befunde"?, "regeln": [{"jahre", "von", "bis", "ausser", "art",
//  "meldet": [{"feld", "zeileVon", "zeileBis", "nurWennVorhanden"}], "liest": [{"feld", "zeileVon",
//  "zeileBis"}], "schluessel"?: {"feld", "anlass", "codes", "text"}, "unterfallarten"?, "ursache"?}]}
// "befunde": the texts a report of the number can have, "…" where the case's value goes;
// "ursache": the one of a row, where each of several rows has its own (40020, 40162).
// "von" and "bis" are null where open; "feld" null in "meldet" is the declaration as a whole;
// zeileVon and zeileBis 0 are any Zeile and Instanz; a header member ("fall.vorsatzCode") has no
// Zeilen. "anlass": "ausserhalb" (the rule fires for a code not in the list) or "innerhalb".
std::string erklaerungAlsJson(int fehlernummer);

// The same for a person, in lines that end with a newline.
std::string erklaerungAlsText(int fehlernummer);

}  // namespace pluvik::io
