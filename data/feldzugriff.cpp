/*
 * Reads, sets and reports on the fields of a case through a Feldzugriff, which carries the case
 * (fall) and its result (ergebnis). The number readers handle plain digits here and leave other
 * text to the host's string2 functions. Row and instance change places between several functions
 * and the calls they make; where both are ints, a swap compiles unnoticed.
 */
#include "data/feldzugriff.h"

#include "quor/common/text.h"
#include "quor/data/feld_schluessel_liste.h"

namespace pluvik {

using quor::common::string2Double;
using quor::common::string2Int64;
using quor::common::string2Long;

// Case coordinates are ints; a text beyond that range must not wrap into a valid coordinate.
int feldzugriff_intern::koordinateAllgemein(std::string_view text) {
    // Nine digits are at most 999999999, so ziffern cannot overflow. Empty text, signs, blanks and
    // longer texts take the host's conversion below.
    if (!text.empty() && text.size() <= 9) {
        int ziffern = 0;
        bool nurZiffern = true;
        for (char c : text) {
            if (!gemeinsam::istZiffer(c)) {
                nurZiffern = false;
                break;
            }
            ziffern = ziffern * 10 + (c - '0');
        }
        if (nurZiffern) return ziffern;
    }
    // Held at the int limits instead of merely cast: 4294967297 would wrap to 1, but becomes
    // 2147483647.
    long wert = string2Long(text);
    if (wert > 2147483647L) return 2147483647;
    if (wert < -2147483647L - 1) return -2147483647 - 1;
    return static_cast<int>(wert);
}

std::string feldWertAn(const Feldzugriff& lauf, std::string_view feld, int zeile, int instanz) {
    bool flag = false;
    // getWert wants the instance before the row. What it leaves in flag is not passed on to the
    // caller.
    return lauf.fall.getWert(&flag, feld, instanz, zeile);
}

namespace {

// The value text of a present field (a presence question, then the value), else empty.
std::string_view wertWennVorhanden(const Feldzugriff& lauf, std::string_view feld, int zeile, int instanz) {
    if (!feldVorhandenAn(lauf, feld, zeile, instanz)) return {};
    bool flag = false;
    return lauf.fall.getWert(&flag, feld, instanz, zeile);
}

}  // namespace

// string2Int64's answer. An amount is a few digits and nothing else: those are read here, without
// the host's call, its blanks, sign and limit; any other text goes to the host.
std::int64_t feldzugriff_intern::ganzzahlDesTexts(std::string_view text) {
    // 18 digits stay below the int64 limit of 9223372036854775807; 19 could pass it.
    constexpr std::size_t sichereStellen = 18;
    if (text.empty() || text.size() > sichereStellen) return text.empty() ? 0 : string2Int64(text);
    std::int64_t wert = 0;
    for (const char zeichen : text) {
        // Unsigned, so that characters below '0' wrap to huge values and one comparison catches
        // both sides: '-' gives 45 - 48, far above 9. The host then gets the whole text, not the
        // rest.
        const unsigned ziffer = static_cast<unsigned char>(zeichen) - unsigned{'0'};
        if (ziffer > 9) return string2Int64(text);
        wert = wert * 10 + ziffer;
    }
    return wert;
}

std::int64_t feldzugriff_intern::ganzzahlDesVorhandenen(const Feldzugriff& lauf, std::string_view feld, int zeile,
                                                        int instanz) {
    // No presence question here, unlike in feldWertDezimal: the caller must already know that the
    // field is there.
    bool flag = false;
    return ganzzahlDesTexts(lauf.fall.getWert(&flag, feld, instanz, zeile));
}

double feldWertDezimal(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile,
                       std::string_view instanz) {
    const std::string_view text = wertWennVorhanden(lauf, feld, koordinate(zeile), koordinate(instanz));
    return text.empty() ? 0.0 : string2Double(text);
}

bool meldeFehler(const Feldzugriff& lauf, std::string_view liste, std::string_view zeile, std::string_view instanz,
                 int fehler) {
    // The masks are compared whole, five marks for the instance and two for the row, and become
    // -1; other text goes through koordinate.
    int instanzNr = instanz == "?????" ? -1 : koordinate(instanz);
    int zeileNr = zeile == "??" ? -1 : koordinate(zeile);
    quor::data::FeldSchluesselListe schluessel{std::string(liste)};
    quor::data::Fehlernummer nummer(fehler);
    quor::data::Fehlerart art(1);
    return lauf.ergebnis.addFeldlistenFehler(art, nummer, schluessel, 0, instanzNr, zeileNr, std::string());
}

void setzeFeldWert(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile, std::string_view instanz,
                   const std::string& wert) {
    // Unlike in meldeFehler, a mask of question marks is not mapped to -1 here.
    quor::data::FeldSchluessel schluessel(std::string(feld), koordinate(instanz), koordinate(zeile));
    lauf.fall.setWert(schluessel, wert, true);
}

bool hatFeldAmFall(const Feldzugriff& lauf, std::string_view feld, int instanz, int zeile) {
    // The copy supplies the terminating NUL that a string_view does not promise, and it lives
    // until the call returns. This function takes the instance first, unlike feldWertAn.
    return lauf.fall.hatFeld(std::string(feld).c_str(), instanz, zeile);
}

std::string feldTextAmFall(const Feldzugriff& lauf, std::string_view feld) {
    bool flag = false;
    return lauf.fall.getWert(&flag, feld, 1, 1);
}

std::string angabeBAmFall(const Feldzugriff& lauf) { return lauf.fall.getAngabeB(); }

// The same kind as every report of the field access layer, so that all reports look alike.
bool meldeFeldFehlerAmFall(const Feldzugriff& lauf, std::string_view feld, int fehler) {
    return lauf.ergebnis.addFeldFehler(quor::data::Fehlerart(1), quor::data::Fehlernummer(fehler), 0, std::string(feld),
                                       1, 1, std::string());
}

// Differs from meldeFeldFehlerAmFall in handing feld over as a key list; kind, instance 1 and row
// 1 are the same.
bool meldeFeldlistenFehlerAmFall(const Feldzugriff& lauf, std::string_view feld, int fehler) {
    return lauf.ergebnis.addFeldlistenFehler(quor::data::Fehlerart(1), quor::data::Fehlernummer(fehler),
                                             quor::data::FeldSchluesselListe(std::string(feld)), 0, 1, 1,
                                             std::string());
}

}  // namespace pluvik
