#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Labels the user gives field keys ("4000402" -> "Ort"), shown beside the key in every output:
// "4000402 (Ort)". The table is UTF-8 TSV, one line "Feldkennung<TAB>Name" per field (the
// Feldkennung of seven digits, as reports name it); blank lines and lines starting with # are
// skipped. Without a table every output stays as it is.
namespace pluvik::io {

class Feldnamen {
public:
    // The longest name, in characters: a label beside a key, not a text.
    static constexpr std::size_t hoechsteLaenge = 200;

    // Throws EingabeFehler "QUELLE:LINE:COLUMN: what is wrong (Feldnamen-Tabelle)", with line and
    // column (counted in characters from 1) in its parts.
    static Feldnamen lies(std::string_view text, const std::string& quelle);

    // The name of the Feldkennung; nullptr when the table has none.
    const std::string* name(std::string_view feldkennung) const;
    std::size_t anzahl() const { return eintraege_.size(); }
    // Every (Feldkennung, name), ordered by Feldkennung.
    const std::vector<std::pair<std::string, std::string>>& eintraege() const { return eintraege_; }

private:
    std::vector<std::pair<std::string, std::string>> eintraege_;  // ordered by Feldkennung
};

// Reads the table file (a leading byte order mark is skipped); the same errors, and those of
// io/eingabe_datei.h for a file that cannot be read or is longer than maxGroesse.
Feldnamen leseFeldnamen(const std::string& pfad, std::size_t maxGroesse = std::numeric_limits<std::size_t>::max());

// The Feldkennung of "Feldkennung/Zeile/Instanz".
inline std::string_view kennungVon(std::string_view adresse) { return adresse.substr(0, adresse.find('/')); }

// "4000402/1/1 (Ort)": anzeige with the name of feldkennung behind it; anzeige itself without a
// table or without a name for it.
std::string mitName(std::string anzeige, std::string_view feldkennung, const Feldnamen* namen);

// The text with every Feldkennung of the table it names given its name at the first mention
// ("Pflichtangabe 4000402 (Ort) fehlt"); a key written with Zeile and Instanz ("4003701/3/1") gets
// it behind the whole key. Digits inside a longer number or word ("1.4000402", "A4000402") are no
// key. The text itself without a table.
std::string mitFeldnamen(std::string_view text, const Feldnamen* namen);

}  // namespace pluvik::io
