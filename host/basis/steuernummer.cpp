/*
 * Checks a 13-digit tax number and rewrites it in the notation of its Land. Both exported
 * functions go through pruefe, which stops at the first broken rule and passes on the Land once it
 * is known. Pruefe_Steuernummer turns the result into two texts and returns its code; Format_StNr
 * cuts the digits into pieces and returns 0, or 1 on failure. The callers own the buffers and pass
 * no sizes, so the size constants here are what they must provide for.
 */
#include "quor/data/steuernummer.h"

#include <cstring>
#include <string>
#include <string_view>

#include "gemeinsam/zeichen.h"
#include "quor/data/bundesland.h"

namespace quor::data {

namespace {

constexpr std::size_t stellen = 13;
constexpr std::size_t pufferGroesse = 152;
constexpr std::size_t ausgabeGroesse = 16;

// Length of the text, but never looks at more than hoechstens characters.
std::size_t begrenzteLaenge(const char* text, std::size_t hoechstens) {
    if (text == nullptr) return 0;
    std::size_t n = 0;
    while (n < hoechstens && text[n] != '\0') ++n;
    return n;
}

// Cuts the text to 151 characters so that the NUL still fits into 152. A null buffer is skipped,
// so a caller may ask for only one of the two texts.
void schreibe(char* puffer, std::string_view text) {
    if (puffer == nullptr) return;
    const std::size_t n = text.size() < pufferGroesse ? text.size() : pufferGroesse - 1;
    std::memcpy(puffer, text.data(), n);
    puffer[n] = '\0';
}

struct Befund {
    StNrPruefung ergebnis;
    const Bundesland* land;
};

// The order matters: the digit loop and the fixed indexes need the length checked first, and the
// Land number needs digits. The land is null for the first three failures and set for the
// fifth-digit one.
Befund pruefe(const char* text) {
    // One more than 13 is enough to tell a longer text from a fitting one without reading on; a
    // null text counts as length 0.
    if (begrenzteLaenge(text, stellen + 1) != stellen) return {stnrLaengeFalsch, nullptr};
    for (std::size_t i = 0; i < stellen; ++i)
        if (!pluvik::gemeinsam::istZiffer(text[i])) return {stnrNichtNumerisch, nullptr};
    // The first two digits as a number: '2' and '8' give 28.
    const Bundesland* land = Bundesland::getByLandesNr((text[0] - '0') * 10 + (text[1] - '0'));
    if (land == nullptr) return {stnrUnbekanntesLand, nullptr};
    if (text[4] != '0') return {stnrFuenfteStelleNichtNull, land};
    return {stnrGueltig, land};
}

const char* const erwartet = "Erwartet wird die 13-stellige bundeseinheitliche Steuernummer.";

}  // namespace

extern "C" int Pruefe_Steuernummer(const char* steuernummer, char* meldung, char* hinweis) {
    const Befund befund = pruefe(steuernummer);
    const std::string land = befund.land ? "Bundesland: " + befund.land->getName() : std::string();
    switch (befund.ergebnis) {
        case stnrGueltig:
            // The texts are single-byte Latin-1. A hex escape takes in every hex digit after it,
            // so the letter that follows must not be one of a to f.
            schreibe(meldung, "Die Steuernummer ist g\xFCltig.");
            schreibe(hinweis, land);
            break;
        case stnrLaengeFalsch:
            schreibe(meldung, "Die Steuernummer hat nicht 13 Stellen.");
            schreibe(hinweis, erwartet);
            break;
        case stnrNichtNumerisch:
            schreibe(meldung, "Die Steuernummer enth\xE4lt Zeichen, die keine Ziffern sind.");
            schreibe(hinweis, erwartet);
            break;
        case stnrUnbekanntesLand:
            schreibe(meldung, "Die ersten Stellen der Steuernummer bezeichnen kein Bundesland.");
            schreibe(hinweis, "Bekannt sind 10, 11, 21 bis 24, 26 bis 28, 30 bis 32, 40, 41, 5 und 9.");
            break;
        case stnrFuenfteStelleNichtNull:
            schreibe(meldung, "Die f\xFCnfte Stelle der Steuernummer ist nicht 0.");
            schreibe(hinweis, land);
            break;
    }
    return befund.ergebnis;
}

extern "C" int Format_StNr(const char* steuernummer, char* ausgabe) {
    if (ausgabe == nullptr) return 1;
    const Befund befund = pruefe(steuernummer);
    if (befund.ergebnis != stnrGueltig) {
        // An invalid number is handed back as it came, cut to 15 characters plus NUL. The check of
        // n keeps memcpy away from a null steuernummer, which leaves an empty text.
        const std::size_t n = begrenzteLaenge(steuernummer, ausgabeGroesse - 1);
        if (n > 0) std::memcpy(ausgabe, steuernummer, n);
        ausgabe[n] = '\0';
        return 1;
    }
    // Pieces of the 13 digits written straight into the output: at most 14 characters and the NUL.
    const std::string_view s(steuernummer, stellen);
    char* ziel = ausgabe;
    // Appends without a bounds check; the pieces chosen below must fit the 16 bytes together with
    // the NUL.
    auto haengeAn = [&](std::string_view teil) {
        std::memcpy(ziel, teil.data(), teil.size());
        ziel += teil.size();
    };
    // Chosen by the official key of the Land, not by the leading digits. Each form leaves out the
    // fifth digit, which pruefe has found to be 0.
    switch (befund.land->getKennung()) {
        case 9:  // 9FFF0BBBUUUUP
            // 9123045678901 becomes 123/456/78901.
            haengeAn(s.substr(1, 3));
            haengeAn("/");
            haengeAn(s.substr(5, 3));
            haengeAn("/");
            haengeAn(s.substr(8, 5));
            break;
        case 5:  // 5FFF0BBBBUUUP
            // The district takes four digits here: 5123045678901 becomes 123/4567/8901.
            haengeAn(s.substr(1, 3));
            haengeAn("/");
            haengeAn(s.substr(5, 4));
            haengeAn("/");
            haengeAn(s.substr(9, 4));
            break;
        case 8:  // 28FF0BBBUUUUP: Baden-Wuerttemberg writes office and district as one number
            // 2812045678901 becomes 12456/78901.
            haengeAn(s.substr(2, 2));
            haengeAn(s.substr(5, 3));
            haengeAn("/");
            haengeAn(s.substr(8, 5));
            break;
        default: {  // LLFF0BBBUUUUP; some Laender show the office with a leading digit
            const int k = befund.land->getKennung();
            const char* vorne = (k == 6 || k == 10 || k == 12 || k == 13) ? "0"
                                : k == 14                                 ? "2"
                                : (k == 15 || k == 16)                    ? "1"
                                                                          : "";
            // With key 14 and the digits 12, 0, 456, 78901 after the Land number, the result is
            // 212/456/78901; with an empty prefix it is 12/456/78901.
            haengeAn(vorne);
            haengeAn(s.substr(2, 2));
            haengeAn("/");
            haengeAn(s.substr(5, 3));
            haengeAn("/");
            haengeAn(s.substr(8, 5));
        }
    }
    *ziel = '\0';
    return 0;
}

}  // namespace quor::data
