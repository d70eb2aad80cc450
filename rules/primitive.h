#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/feldzugriff.h"
#include "gemeinsam/zeichen.h"
#include "quor/data/feld_schluessel_liste.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

// The small operations the rule catalogue uses over and over.
namespace pluvik {

// Feldkennung -> number of rows, visited in ascending Feldkennung order.
using FeldZeilenTabelle = std::map<std::string, int, std::less<>>;
// The same as a constant table: its entries in ascending Feldkennung order.
struct Tabellenfeld {
    std::string_view feld;
    int zeilen;
};
using FeldTabelle = std::span<const Tabellenfeld>;
using FeldListe = std::vector<std::string>;

bool codeInMengeA(std::int64_t wert);
bool codeInMengeB(std::int64_t wert);
// The text read as a decimal int the way stream extraction does (blanks, sign, digits).
bool textCodeInMengeC(std::string_view text);
bool textCodeNichtInMengeB(std::string_view text);
using gemeinsam::istZiffer;
// a lies strictly within b - 0.001 and b + 0.001.
bool ungefaehrGleich(double a, double b);

bool meldeWennVorhanden(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile,
                        std::string_view instanz, int fehler);
void feldWertLesen(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile, std::string_view instanz,
                   std::string& ziel);

// Every (field, row) pair of the table is asked, also after the first hit.
bool einFeldVorhanden(const Feldzugriff& lauf, const FeldZeilenTabelle& tabelle, std::string_view instanz);
bool einFeldVorhanden(const Feldzugriff& lauf, FeldTabelle tabelle, std::string_view instanz);
bool keinFeldVorhanden(const Feldzugriff& lauf, const FeldZeilenTabelle& tabelle, std::string_view instanz);
bool keinFeldVorhanden(const Feldzugriff& lauf, FeldTabelle tabelle, std::string_view instanz);
// Reports at every present (field, row), ordered by Feldkennung, then row.
void meldeAnVorhandenenZeilen(const Feldzugriff& lauf, const FeldZeilenTabelle& tabelle, std::string_view instanz,
                              int fehler);
void meldeAnVorhandenenZeilen(const Feldzugriff& lauf, FeldTabelle tabelle, std::string_view instanz, int fehler);

// Inline: the follow-up computations ask most of their questions through these two, mostly with
// one field, so the call would cost as much as the loop. Zeile and Instanz come as texts or, in
// loops over rows, as the numbers koordinate gives for them. The list is a FeldListe or any other
// sequence of Feldkennungen.
// Stops at the first field whose presence equals soll.
template <typename Liste>
bool irgendeinFeldVorhandenGleich(const Feldzugriff& lauf, const Liste& liste, int zeile, int instanz, bool soll) {
    for (const auto& feld : liste)
        if (feldVorhandenAn(lauf, feld, zeile, instanz) == soll) return true;
    return false;
}
inline bool irgendeinFeldVorhandenGleich(const Feldzugriff& lauf, const FeldListe& liste, std::string_view zeile,
                                         std::string_view instanz, bool soll) {
    return irgendeinFeldVorhandenGleich(lauf, liste, koordinate(zeile), koordinate(instanz), soll);
}
// Stops at the first field whose presence differs from soll.
template <typename Liste>
bool alleFelderVorhandenGleich(const Feldzugriff& lauf, const Liste& liste, int zeile, int instanz, bool soll) {
    for (const auto& feld : liste)
        if (feldVorhandenAn(lauf, feld, zeile, instanz) != soll) return false;
    return true;
}
inline bool alleFelderVorhandenGleich(const Feldzugriff& lauf, const FeldListe& liste, std::string_view zeile,
                                      std::string_view instanz, bool soll) {
    return alleFelderVorhandenGleich(lauf, liste, koordinate(zeile), koordinate(instanz), soll);
}

// Some, but not all, of the listed fields are given.
bool teilweiseVorhanden(const quor::data::QuorSteuerFallBase& werte, const quor::data::FeldSchluesselListe& liste,
                        unsigned zeile, unsigned instanz);
// Reports fehler at the sum field and sets flag to 1 when the host's sum check fails.
bool pruefeSummeAngegeben(const quor::data::QuorSteuerFallBase& werte, quor::data::PruefErgebnis& ergebnis, int fehler,
                          int& flag, const std::string& summenfeld, const quor::data::FeldSchluesselListe& liste,
                          unsigned instanz, unsigned von, unsigned bis);
bool meldeFehlerListe(quor::data::PruefErgebnis& ergebnis, const quor::data::Fehlerart& art,
                      const quor::data::Fehlernummer& nummer, const quor::data::FeldSchluesselListe& liste, int instanz,
                      int zeile, const std::string& text);

}  // namespace pluvik
