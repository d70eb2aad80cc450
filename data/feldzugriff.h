#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gemeinsam/zeichen.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

namespace pluvik {

// The case and the collector of one run. Every stage reaches them through the run it is handed
// (the run object, the rules' context), so that runs on any threads, and a run started from within
// another one, never see each other's case; nothing outside a run refers to either.
struct Feldzugriff {
    quor::data::QuorSteuerFallBase& fall;
    quor::data::PruefErgebnis& ergebnis;
};

// Zeile ("01".."99") and Instanz ("00001") travel as texts; a field named without them is the one
// at Zeile 01, Instanz 00001.

namespace feldzugriff_intern {
// A row "01".."99" or the instance "00001", read as string2Long would; false for any other text.
inline bool gelaeufigeKoordinate(std::string_view text, int& wert) {
    if (text.size() == 2) {
        wert = (text[0] - '0') * 10 + (text[1] - '0');
        return gemeinsam::istZiffer(text[0]) && gemeinsam::istZiffer(text[1]);
    }
    wert = 1;
    return text == "00001";
}
int koordinateAllgemein(std::string_view text);
}  // namespace feldzugriff_intern

// A Zeile or Instanz text as the number the case takes: string2Long of it, held within int.
inline int koordinate(std::string_view text) {
    int wert = 0;
    return feldzugriff_intern::gelaeufigeKoordinate(text, wert) ? wert : feldzugriff_intern::koordinateAllgemein(text);
}

// The questions below with Zeile and Instanz already turned into numbers (koordinate), so that a
// loop over rows converts nothing; each asks the case exactly what its text form asks.
inline bool feldVorhandenAn(const quor::data::QuorSteuerFallBase& fall, std::string_view feld, int zeile,
                            int instanz = 1) {
    return fall.istFeldVorhanden(0, feld, instanz, zeile);
}
inline bool feldVorhandenAn(const Feldzugriff& lauf, std::string_view feld, int zeile, int instanz = 1) {
    return feldVorhandenAn(lauf.fall, feld, zeile, instanz);
}
namespace feldzugriff_intern {
// A value text read as string2Int64 reads it; 0 for the empty text.
std::int64_t ganzzahlDesTexts(std::string_view text);
// The number in the value of a field the caller has found present.
std::int64_t ganzzahlDesVorhandenen(const Feldzugriff& lauf, std::string_view feld, int zeile, int instanz);
}  // namespace feldzugriff_intern
// Inline: the row loops ask it of every row, and most rows are absent.
inline std::int64_t feldWertGanzzahlAn(const Feldzugriff& lauf, std::string_view feld, int zeile, int instanz = 1) {
    if (!feldVorhandenAn(lauf, feld, zeile, instanz)) return 0;
    return feldzugriff_intern::ganzzahlDesVorhandenen(lauf, feld, zeile, instanz);
}

// Inline: it is by far the most frequent question, and the common one is a single call into the case.
inline bool feldVorhanden(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile = "01",
                          std::string_view instanz = "00001") {
    return feldVorhandenAn(lauf, feld, koordinate(zeile), koordinate(instanz));
}
// The value text; no presence test, so an absent field gives the empty text.
std::string feldWertAn(const Feldzugriff& lauf, std::string_view feld, int zeile, int instanz = 1);
// Inline like feldVorhanden, so that the usual Zeile "01" and Instanz "00001" cost no conversion.
inline std::string feldWert(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile = "01",
                            std::string_view instanz = "00001") {
    return feldWertAn(lauf, feld, koordinate(zeile), koordinate(instanz));
}
// 0 for an absent or empty field.
inline std::int64_t feldWertGanzzahl(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile = "01",
                                     std::string_view instanz = "00001") {
    return feldWertGanzzahlAn(lauf, feld, koordinate(zeile), koordinate(instanz));
}
double feldWertDezimal(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile = "01",
                       std::string_view instanz = "00001");
// Reports the error at every field of the list ("4001107;4000703"); Zeile "??" and Instanz
// "?????" mean any.
bool meldeFehler(const Feldzugriff& lauf, std::string_view liste, std::string_view zeile, std::string_view instanz,
                 int fehler);
inline bool meldeFehler(const Feldzugriff& lauf, std::string_view liste, int fehler) {
    return meldeFehler(lauf, liste, "01", "00001", fehler);
}
// A report about the declaration as a whole.
inline bool meldeGesamtFehler(const Feldzugriff& lauf, int fehler) {
    return meldeFehler(lauf, "???????", "??", "?????", fehler);
}
void setzeFeldWert(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile, std::string_view instanz,
                   const std::string& wert);
inline void setzeFeldWert(const Feldzugriff& lauf, std::string_view feld, const std::string& wert) {
    setzeFeldWert(lauf, feld, "01", "00001", wert);
}

// What some rules ask of the case and tell the collector directly, by other host operations than
// the ones above: hatFeld, getWert at Instanz 1 and Zeile 1, getAngabeB, addFeldFehler and
// addFeldlistenFehler at Instanz 1 and Zeile 1.
bool hatFeldAmFall(const Feldzugriff& lauf, std::string_view feld, int instanz = 1, int zeile = 1);
std::string feldTextAmFall(const Feldzugriff& lauf, std::string_view feld);
std::string angabeBAmFall(const Feldzugriff& lauf);
bool meldeFeldFehlerAmFall(const Feldzugriff& lauf, std::string_view feld, int fehler);
bool meldeFeldlistenFehlerAmFall(const Feldzugriff& lauf, std::string_view feld, int fehler);

}  // namespace pluvik
