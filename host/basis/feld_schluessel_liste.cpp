/*
 * Splits a text at its semicolons into field keys, trims blanks, tabs and commas from both ends of
 * each piece and skips pieces left empty.
 */
#include "quor/data/feld_schluessel_liste.h"

#include <string>

namespace quor::data {

namespace {

bool istRandzeichen(char c) { return c == ' ' || c == '\t' || c == ','; }

std::string_view ohneRand(std::string_view element) {
    while (!element.empty() && istRandzeichen(element.front())) element.remove_prefix(1);
    while (!element.empty() && istRandzeichen(element.back())) element.remove_suffix(1);
    return element;
}

}  // namespace

FeldSchluesselListe::FeldSchluesselListe(const std::string& text) { parseFeldSchluesselListe(text, *this); }

FeldSchluesselListe::FeldSchluesselListe(const char* text) {
    if (text != nullptr) parseFeldSchluesselListe(text, *this);
}

// Appends to what the list already holds and returns how many were added: " 4003701, ;;4003702"
// adds two. A comma inside a piece does not split it. Instanz and Zeile are set to 0.
int parseFeldSchluesselListe(std::string_view text, FeldSchluesselListe& liste) {
    int angehaengt = 0;
    while (true) {
        const std::size_t trenner = text.find(';');
        const std::string_view element = ohneRand(text.substr(0, trenner));
        if (!element.empty()) {
            liste.elemente_.emplace_back(std::string(element), 0, 0);
            ++angehaengt;
        }
        if (trenner == std::string_view::npos) break;
        text.remove_prefix(trenner + 1);
    }
    return angehaengt;
}

}  // namespace quor::data
