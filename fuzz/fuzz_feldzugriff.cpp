// Field key list parsing, the host's number conversions and the field-access layer. Input lines:
// a text (list text and conversion input), Zeile, Instanz, Feldkennung, the value (the rest).
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/feldzugriff.h"
#include "fuzz/fuzz_eingabe.h"
#include "quor/common/text.h"
#include "quor/data/feld_schluessel_liste.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

namespace {

using namespace quor::common;

bool istRandzeichen(char zeichen) { return zeichen == ' ' || zeichen == '\t' || zeichen == ','; }

void pruefeListe(std::string_view text) {
    quor::data::FeldSchluesselListe liste;
    const int angehaengt = quor::data::parseFeldSchluesselListe(text, liste);
    PLUVIK_FUZZ_PRUEFE(angehaengt >= 0 && static_cast<std::size_t>(angehaengt) == liste.size());
    for (const quor::data::FeldSchluessel& schluessel : liste) {
        const std::string& kennung = schluessel.feldkennung;
        PLUVIK_FUZZ_PRUEFE(!kennung.empty() && kennung.find(';') == std::string::npos);
        // front() and back() rely on the check before, which aborts on an empty key. Blanks or
        // commas inside a key are let through.
        PLUVIK_FUZZ_PRUEFE(!istRandzeichen(kennung.front()) && !istRandzeichen(kennung.back()));
    }
    // Building the list straight from the text has to give as many entries as the parser did; the
    // keys themselves are not compared.
    PLUVIK_FUZZ_PRUEFE(quor::data::FeldSchluesselListe(std::string(text)).size() == liste.size());
}

void pruefeUmwandlungen(std::string_view text, std::size_t breite) {
    const std::int64_t ganz = string2Int64(text);
    (void)string2Int(text);
    (void)string2Long(text);
    const double dezimal = string2Double(text);
    (void)double2String(dezimal, 2);
    (void)isNumeric(text);
    // Eighteen digits stay below the 64-bit limit, which has nineteen, so from_chars cannot
    // overflow and serves as the reference: "007" must give 7 from both.
    if (isOnlyDigits(text) && text.size() <= 18) {
        std::int64_t erwartet = 0;
        std::from_chars(text.data(), text.data() + text.size(), erwartet);
        PLUVIK_FUZZ_PRUEFE(ganz == erwartet);
    }

    const std::string numerisch = formatNumeric(text);
    PLUVIK_FUZZ_PRUEFE(formatNumeric(numerisch) == numerisch);
    const std::string breit = formatNumeric(text, breite);
    // The width pads but must not cut: three characters at width 10 come back as ten, twelve stay
    // twelve.
    PLUVIK_FUZZ_PRUEFE(breit.size() == std::max(text.size(), breite));
    const std::string ohneNullen = trimLeadingZero(text);
    PLUVIK_FUZZ_PRUEFE(trimLeadingZero(ohneNullen) == ohneNullen);
    const std::string kommazahl = formatFloat(text);
    // A text that comes back unchanged is not held to the amount shape. The shortest amount has
    // four characters, as in "0.50", with the point at index 1.
    if (isNumeric(kommazahl) && kommazahl != text) {
        // A normalised amount: digits, ".", exactly two decimals.
        PLUVIK_FUZZ_PRUEFE(kommazahl.size() >= 4 && kommazahl[kommazahl.size() - 3] == '.');
        PLUVIK_FUZZ_PRUEFE(formatFloat(kommazahl) == kommazahl);
    }
}

// Case and collector are built anew for each input, so nothing carries over to the next. The order
// matters: absence is checked before the write and presence after it, at the same coordinates.
void pruefeFeldzugriff(std::string_view liste, std::string_view zeile, std::string_view instanz, std::string_view feld,
                       std::string_view wert) {
    const quor::data::Unterfallart art(20);
    const quor::data::Veranlagungszeitraum zeitraum(2008, "YYYY");
    quor::data::QuorErklSteuerFall fall(quor::data::Fallkennung({"2801012345678", "", ""}, art, zeitraum), {});
    quor::data::PruefErgebnis ergebnis;
    const pluvik::Feldzugriff lauf{fall, ergebnis};

    PLUVIK_FUZZ_PRUEFE(!pluvik::feldVorhanden(lauf, feld, zeile, instanz));
    PLUVIK_FUZZ_PRUEFE(pluvik::feldWert(lauf, feld, zeile, instanz).empty());
    PLUVIK_FUZZ_PRUEFE(pluvik::feldWertGanzzahl(lauf, feld, zeile, instanz) == 0);
    pluvik::setzeFeldWert(lauf, feld, zeile, instanz, std::string(wert));
    PLUVIK_FUZZ_PRUEFE(pluvik::feldVorhanden(lauf, feld, zeile, instanz));
    PLUVIK_FUZZ_PRUEFE(pluvik::feldWert(lauf, feld, zeile, instanz) == wert);
    // An empty value has to count as present and still read as 0.
    PLUVIK_FUZZ_PRUEFE(pluvik::feldWertGanzzahl(lauf, feld, zeile, instanz) == (wert.empty() ? 0 : string2Int64(wert)));
    (void)pluvik::feldWertDezimal(lauf, feld, zeile, instanz);
    (void)pluvik::meldeFehler(lauf, liste, zeile, instanz, 40000);
    (void)pluvik::meldeGesamtFehler(lauf, 40001);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    // Too few newlines leave the later parts empty, so empty coordinates and an empty key reach
    // the checks too.
    const auto [text, zeile, instanz, feld, wert] = pluvik::fuzz::zerlegeEingabe<5>(daten, groesse);
    pruefeListe(text);
    // A negative number wraps to a huge unsigned one before the remainder is taken, so the width
    // stays within 0 to 63: -1 gives 63, 70 gives 6.
    pruefeUmwandlungen(text, static_cast<std::size_t>(string2Int(zeile)) % 64);
    pruefeUmwandlungen(wert, static_cast<std::size_t>(string2Int(instanz)) % 64);
    pruefeFeldzugriff(text, zeile, instanz, feld, wert);
    return 0;
}
