/*
 * Replaces the error of an input that could not be read with one that says what the input looks
 * like and which remedy fits. erkenneFormat takes a failed document or line and tries its guesses
 * in a fixed order, encoding first and CSV last; an empty result means no guess fitted. For inputs
 * read line by line, KlammerTiefe follows the open brackets, mehrzeiligesDokument judges the
 * joined lines, and zeilenFormat sorts out lines whose error fremdeZeilen then words. neuerFehler
 * builds all these errors, so they share one layout.
 */
#include "io/format_erkennung.h"

#include <boost/json.hpp>

#include "io/grenzen.h"
#include "io/latin1.h"

namespace pluvik::io {

namespace {

namespace json = boost::json;
using Art = EingabeFehler::Art;

constexpr std::string_view bom = "\xEF\xBB\xBF";
// How the case reader ends the reason of a text that is not UTF-8, and what it says of U+FFFD.
constexpr std::string_view nichtUtf8 = "; die Datei ist nicht in UTF-8 gespeichert (als UTF-8 speichern)";
// Compared with the whole reason, whereas the text above is matched as an ending. Both must equal
// the reader's wording byte for byte; if that changes, nichtUtf8Gespeichert no longer recognises
// the error and gives none.
constexpr std::string_view ersatzZeichen = "das Zeichen U+FFFD liegt außerhalb von Latin-1";

std::string_view ohneBom(std::string_view text) {
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    return text;
}

std::string_view ohneRand(std::string_view text) {
    const std::size_t anfang = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone gives an empty view, so callers test for empty before they touch
    // front(). Past this line a non-blank exists and the search from the end cannot fail.
    if (anfang == std::string_view::npos) return {};
    return text.substr(anfang, text.find_last_not_of(" \t\r\n") - anfang + 1);
}

// The value, when the text is one JSON value; only ever asked about a document that failed.
std::optional<json::value> alsJson(std::string_view text) {
    json::parse_options optionen;
    // Boost's default depth is far lower than what --max-depth can allow, and a deeply nested
    // document would then not count as JSON here.
    optionen.max_depth = hoechsteTiefe;
    // With an error code the parser reports bad syntax without throwing. Anything but blanks
    // behind the first value is an error too, so two objects on two lines are not one value.
    json::error_code fehler;
    json::value wert = json::parse(text, fehler, {}, optionen);
    if (fehler) return std::nullopt;
    return wert;
}

// The number of cases when the value is a non-empty array of objects.
std::optional<std::size_t> faelleDerListe(const json::value& wert) {
    // An empty list is no list of cases, and one element that is not an object, as in [{}, 1],
    // rules out the whole list.
    if (!wert.is_array() || wert.get_array().empty()) return std::nullopt;
    for (const json::value& element : wert.get_array())
        if (!element.is_object()) return std::nullopt;
    return wert.get_array().size();
}

std::string mitFaellen(std::size_t anzahl) {
    return anzahl == 1 ? "mit einem Fall" : "mit " + std::to_string(anzahl) + " Fällen";
}

EingabeFehler neuerFehler(Art art, const EingabeOrt& ort, const std::string& mitglied, const std::string& grund,
                          Abhilfe abhilfe) {
    const std::string quelle = ort.zeile ? ort.datei + ":" + std::to_string(ort.zeile) : ort.datei;
    const std::string text = quelle + ": " + (mitglied.empty() ? "" : mitglied + ": ") + grund;
    return EingabeFehler(art, text, grund, mitglied, ort.zeile, 0, abhilfe);
}

// "die Datei" or "die Zeile", as the input is a whole document or one line.
const char* eingabe(const EingabeOrt& ort) { return ort.zeile ? "die Zeile" : "die Datei"; }

// JSON Lines: every non-blank line a JSON object, at least two of them. The first two are looked
// at; the count is of all.
std::optional<std::size_t> jsonLinesZeilen(std::string_view text) {
    std::size_t zeilen = 0;
    std::size_t gesehen = 0;
    while (!text.empty()) {
        const std::size_t ende = text.find('\n');
        const std::string_view zeile = ohneRand(text.substr(0, ende));
        text = ende == std::string_view::npos ? std::string_view() : text.substr(ende + 1);
        if (zeile.empty()) continue;
        ++zeilen;
        // Parsing stops after two lines to keep a large file cheap; later lines are counted
        // unread. A pretty-printed document drops out at once, because its first line "{" is no
        // JSON value.
        if (gesehen < 2) {
            const std::optional<json::value> wert = alsJson(zeile);
            if (!wert || !wert->is_object()) return std::nullopt;
            ++gesehen;
        }
    }
    // One object alone is an ordinary document, not JSON Lines.
    if (zeilen < 2) return std::nullopt;
    return zeilen;
}

// Columns split by one character, the way CSV is: never how JSON begins.
std::optional<std::string_view> csvTrenner(std::string_view text) {
    const std::string_view erste = ohneRand(text.substr(0, text.find('\n')));
    // Refuses a first line that could open a JSON value: bracket, string, number or one of the
    // three literals. CSV whose first line starts with a quote or a digit is therefore not
    // recognised, which leaves the original error standing.
    if (erste.empty() || std::string_view("{[\"-0123456789").find(erste.front()) != std::string_view::npos ||
        erste.starts_with("true") || erste.starts_with("false") || erste.starts_with("null"))
        return std::nullopt;
    std::size_t semikolon = 0;
    std::size_t tabulator = 0;
    std::size_t komma = 0;
    for (const char c : erste) {
        semikolon += c == ';';
        tabulator += c == '\t';
        komma += c == ',';
    }
    // Semicolon and tab win over commas, which may also stand inside a column: "Ort;Betrag, netto"
    // is split by semicolons. One comma proves little, as in "Hallo, Welt", so it takes two. Tabs
    // at either end were trimmed and do not count.
    if (semikolon > 0) return "Semikolon";
    if (tabulator > 0) return "Tabulator";
    if (komma > 1) return "Komma";
    return std::nullopt;
}

// Bytes that are not UTF-8 and stand alone, each a letter of Latin-1 (or Windows-1252) and not the
// start of a UTF-8 character cut short or spelt wrong, which its continuation bytes would follow.
bool wohlLatin1(std::string_view text) {
    bool ungueltig = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t laenge = zeichenLaenge(text, i); laenge > 0) {
            i += laenge;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        // A last byte has no successor; 0 is no continuation byte, so it counts as standing alone.
        const auto naechstes = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // In Latin-1 "Köln" the byte F6 is followed by "l" and passes. E2 82 followed by "A" is a
        // UTF-8 character cut short, and the continuation byte 82 ends the guess. One such place
        // is enough to answer false for the whole text.
        if (b < 0x80 || (naechstes & 0xC0) == 0x80) return false;
        ungueltig = true;
        ++i;
    }
    // Text that is valid UTF-8 throughout gives false as well: nothing in it speaks for Latin-1.
    return ungueltig;
}

std::optional<EingabeFehler> nichtUtf8Gespeichert(std::string_view dokument, const EingabeFehler& fehler,
                                                  const EingabeOrt& ort) {
    const std::string& grund = fehler.grund();
    // The ending is cut off and replaced by a more exact one. Its advice in brackets is not
    // repeated, because Abhilfe::alsUtf8 carries it.
    if (grund.size() > nichtUtf8.size() && grund.ends_with(nichtUtf8)) {
        std::string neu = grund.substr(0, grund.size() - nichtUtf8.size());
        neu += wohlLatin1(dokument) ? "; die Datei ist wohl in Latin-1 oder Windows-1252 gespeichert, nicht in UTF-8"
                                    : "; die Datei ist nicht in UTF-8 gespeichert";
        return neuerFehler(Art::inhalt, ort, fehler.mitglied(), neu, Abhilfe::alsUtf8);
    }
    // Here the document itself may be valid UTF-8: the replacement character was written into it
    // earlier, so looking at its bytes would tell nothing about the first encoding.
    if (grund == ersatzZeichen)
        return neuerFehler(Art::inhalt, ort, fehler.mitglied(),
                           grund + "; es steht für Bytes, die beim Einlesen kein UTF-8 waren: die Datei war nicht in "
                                   "UTF-8 gespeichert",
                           Abhilfe::alsUtf8);
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> breiteKodierung(std::string_view t) {
    const auto b = [&t](std::size_t i) { return static_cast<unsigned char>(t[i]); };
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so it has to be tested
    // first.
    if (t.size() >= 4 && b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0) return "UTF-32LE";
    if (t.size() >= 4 && b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF) return "UTF-32BE";
    if (t.size() >= 2 && b(0) == 0xFF && b(1) == 0xFE) return "UTF-16LE";
    if (t.size() >= 2 && b(0) == 0xFE && b(1) == 0xFF) return "UTF-16BE";
    // Without a mark, the zeros around a first ASCII character decide. "{" is 7B 00 00 00 in
    // UTF-32LE, while 7B 00 22 00 is UTF-16LE; the four-byte patterns come first because the
    // two-byte test would accept both.
    if (t.size() >= 4 && b(0) != 0 && b(1) == 0 && b(2) == 0 && b(3) == 0) return "UTF-32LE";
    if (t.size() >= 4 && b(0) == 0 && b(1) == 0 && b(2) == 0 && b(3) != 0) return "UTF-32BE";
    if (t.size() >= 2 && b(0) != 0 && b(1) == 0) return "UTF-16LE";
    if (t.size() >= 2 && b(0) == 0 && b(1) != 0) return "UTF-16BE";
    return std::nullopt;
}

bool istDokumentAnfang(std::string_view zeile) {
    // A byte order mark, blanks and a carriage return do not matter, but any other character does:
    // "{" with a member behind it on the same line gives false.
    const std::string_view z = ohneRand(ohneBom(zeile));
    return z == "{" || z == "[";
}

std::optional<EingabeFehler> erkenneFormat(std::string_view dokument, const EingabeFehler& fehler,
                                           const EingabeOrt& ort) {
    if (fehler.art() != Art::json && fehler.art() != Art::inhalt) return std::nullopt;
    // Ahead of all tests on text: in UTF-16 an ASCII bracket or comma still shows up as its own
    // byte among zeros, and those tests would judge it wrongly.
    if (const std::optional<std::string_view> kodierung = breiteKodierung(dokument))
        return neuerFehler(
            Art::json, ort, {},
            std::string(eingabe(ort)) + " ist in " + std::string(*kodierung) + " gespeichert, nicht in UTF-8",
            Abhilfe::alsUtf8);
    const std::string_view text = ohneBom(dokument);
    // Errors of this kind are settled in this block. The guesses further down are for input that
    // failed as JSON.
    if (fehler.art() == Art::inhalt) {
        // The bracket is a cheap test that spares parsing the whole document a second time when it
        // cannot be a list.
        if (ohneRand(text).starts_with('['))
            if (const std::optional<json::value> wert = alsJson(text))
                if (const std::optional<std::size_t> faelle = faelleDerListe(*wert))
                    return neuerFehler(Art::inhalt, ort, {},
                                       std::string(eingabe(ort)) + " ist eine JSON-Liste " + mitFaellen(*faelle) +
                                           ", kein einzelner Fall",
                                       Abhilfe::listeAlsZeilen);
        return nichtUtf8Gespeichert(dokument, fehler, ort);
    }
    if (ort.zeile && istDokumentAnfang(text))
        return neuerFehler(Art::json, ort, {},
                           "die Zeile ist nur der Anfang eines JSON-Dokuments über mehrere Zeilen; JSON Lines hat "
                           "einen ganzen Fall je Zeile",
                           Abhilfe::alsDokument);
    // Asked of whole documents alone, since a single line cannot hold several.
    if (!ort.zeile)
        if (const std::optional<std::size_t> zeilen = jsonLinesZeilen(text))
            return neuerFehler(Art::json, ort, {},
                               "die Datei sieht aus wie JSON Lines (" + std::to_string(*zeilen) +
                                   " Zeilen, ein Fall je Zeile), nicht wie ein einzelnes Dokument",
                               Abhilfe::alsJsonLines);
    // Last, as the weakest sign: it rests on separators counted in the first line.
    if (const std::optional<std::string_view> trenner = csvTrenner(text))
        return neuerFehler(Art::json, ort, {},
                           std::string(eingabe(ort)) + " sieht aus wie CSV (Spalten durch " + std::string(*trenner) +
                               " getrennt), nicht wie JSON; ein Fall ist ein JSON-Objekt",
                           Abhilfe::keine);
    return std::nullopt;
}

// State lasts from call to call, so the lines of a document must be given in order and each
// document needs a fresh object. After {"a":"}\"" the depth is 1: the bracket inside the string is
// passed over, and the masked quote does not end the string.
void KlammerTiefe::lies(std::string_view zeile) {
    for (const char c : zeile) {
        if (imText_) {
            if (maskiert_)
                maskiert_ = false;
            else if (c == '\\')
                maskiert_ = true;
            else if (c == '"')
                imText_ = false;
        } else if (c == '"') {
            imText_ = true;
        } else if (c == '{' || c == '[') {
            ++tiefe_;
        } else if ((c == '}' || c == ']') && tiefe_ > 0) {
            // A closing bracket at depth 0 is ignored, or the unsigned counter would wrap round to
            // a huge depth. The two kinds of bracket are not told apart; whether they match is
            // left to the parser.
            --tiefe_;
        }
    }
}

std::optional<EingabeFehler> mehrzeiligesDokument(std::string_view text, const std::string& datei, std::size_t von,
                                                  std::size_t bis) {
    // Matching brackets alone prove nothing, so the joined lines have to parse as one value. A
    // lone number or string, or a list that is not made of objects, gives no error here.
    const std::optional<json::value> wert = alsJson(ohneBom(text));
    if (!wert) return std::nullopt;
    const EingabeOrt ort{datei, von};
    const std::string zeilen = "die Zeilen " + std::to_string(von) + " bis " + std::to_string(bis);
    if (wert->is_object())
        return neuerFehler(Art::json, ort, {},
                           zeilen + " sind ein JSON-Dokument über mehrere Zeilen; JSON Lines hat einen ganzen Fall je "
                                    "Zeile",
                           Abhilfe::alsDokument);
    if (const std::optional<std::size_t> faelle = faelleDerListe(*wert))
        return neuerFehler(Art::json, ort, {},
                           zeilen + " sind eine JSON-Liste " + mitFaellen(*faelle) +
                               " über mehrere Zeilen; JSON Lines hat einen ganzen Fall je Zeile",
                           Abhilfe::listeAlsZeilen);
    return std::nullopt;
}

ZeilenFormat zeilenFormat(std::string_view zeile) {
    // JSON text holds no raw zero byte, so one anywhere in the line rules JSON out, even where the
    // first bytes show no known pattern. Tested before CSV, whose separators would be found
    // between the zeros too.
    if (breiteKodierung(zeile) || zeile.find('\0') != std::string_view::npos) return ZeilenFormat::breit;
    // A broken line that starts with "{" stays json however many commas it has, because csvTrenner
    // refuses that start.
    if (csvTrenner(ohneBom(zeile))) return ZeilenFormat::csv;
    return ZeilenFormat::json;
}

EingabeFehler fremdeZeilen(std::string_view ersteZeile, const std::string& datei, std::size_t von, std::size_t bis) {
    const EingabeOrt ort{datei, von};
    const std::string zeilen =
        von == bis ? std::string("die Zeile") : "die Zeilen " + std::to_string(von) + " bis " + std::to_string(bis);
    if (const std::optional<std::string_view> kodierung = breiteKodierung(ersteZeile))
        return neuerFehler(Art::json, ort, {},
                           zeilen + (von == bis ? " ist" : " sind") + " in " + std::string(*kodierung) +
                               " gespeichert, nicht in UTF-8",
                           Abhilfe::alsUtf8);
    const std::optional<std::string_view> trenner = csvTrenner(ohneBom(ersteZeile));
    return neuerFehler(Art::json, ort, {},
                       zeilen + (von == bis ? " sieht" : " sehen") + " aus wie CSV (Spalten durch " +
                           std::string(trenner.value_or("Semikolon")) +
                           " getrennt), nicht wie JSON Lines; ein Fall ist ein JSON-Objekt je Zeile",
                       Abhilfe::keine);
}

}  // namespace pluvik::io
