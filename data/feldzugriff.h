#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

namespace pluvik {

// The case and the collector of the run on this thread; the pipeline fills them first thing.
extern thread_local constinit quor::data::QuorSteuerFallBase* aktuellerSteuerfall;
extern thread_local constinit quor::data::PruefErgebnis* aktuellesPruefErgebnis;

// Every operation takes the run's Ordnungsbegriff key and year text first; neither is read.
// Zeile ("01".."99") and Instanz ("00001") travel as texts.

namespace feldzugriff_intern {
// A row "01".."99" or the instance "00001", read as string2Long would; false for any other text.
inline bool gelaeufigeKoordinate(std::string_view text, int& wert) {
    if (text.size() == 2) {
        const auto zehner = static_cast<unsigned>(static_cast<unsigned char>(text[0]) - '0');
        const auto einer = static_cast<unsigned>(static_cast<unsigned char>(text[1]) - '0');
        wert = static_cast<int>(zehner * 10 + einer);
        return zehner <= 9 && einer <= 9;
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
inline bool feldVorhandenAn(std::string_view feld, int zeile, int instanz) {
    return aktuellerSteuerfall->istFeldVorhanden(0, feld, instanz, zeile);
}
std::int64_t feldWertGanzzahlAn(std::string_view feld, int zeile, int instanz);

// Inline: it is by far the most frequent question, and the common one is a single call into the case.
inline bool feldVorhanden(const char*, const std::string&, std::string_view feld, std::string_view zeile,
                          std::string_view instanz) {
    return feldVorhandenAn(feld, koordinate(zeile), koordinate(instanz));
}
// The value text; no presence test, so an absent field gives the empty text.
std::string feldWert(const char* schluessel, const std::string& jahr, std::string_view feld,
                     std::string_view zeile, std::string_view instanz);
// 0 for an absent or empty field.
std::int64_t feldWertGanzzahl(const char* schluessel, const std::string& jahr, std::string_view feld,
                              std::string_view zeile, std::string_view instanz);
double feldWertDezimal(const char* schluessel, const std::string& jahr, std::string_view feld,
                       std::string_view zeile, std::string_view instanz);
// Reports the error at every field of the list ("4001107;4000703"); Zeile "??" and Instanz
// "?????" mean any.
bool meldeFehler(const char* schluessel, const std::string& jahr, std::string_view liste,
                 std::string_view zeile, std::string_view instanz, int fehler);
// The form name and kind texts are carried for the host's records only.
void setzeFeldWert(const char* schluessel, const std::string& jahr, std::string_view feld,
                   std::string_view zeile, std::string_view instanz, std::string_view vordruck,
                   std::string_view art, const std::string& wert);

// The two leading arguments bundled, for code that asks many questions of one run.
struct Zugriff {
    const char* schluessel;
    const std::string& jahr;

    bool vorhanden(std::string_view feld, std::string_view zeile = "01",
                   std::string_view instanz = "00001") const {
        return feldVorhanden(schluessel, jahr, feld, zeile, instanz);
    }
    std::string text(std::string_view feld, std::string_view zeile = "01",
                     std::string_view instanz = "00001") const {
        return feldWert(schluessel, jahr, feld, zeile, instanz);
    }
    std::int64_t zahl(std::string_view feld, std::string_view zeile = "01",
                      std::string_view instanz = "00001") const {
        return feldWertGanzzahl(schluessel, jahr, feld, zeile, instanz);
    }
    // Row n (1..99) and Instanz number, for loops over rows; the same questions as with zeilenText(n).
    bool vorhandenInZeile(std::string_view feld, int zeile, int instanz = 1) const {
        return feldVorhandenAn(feld, zeile, instanz);
    }
    std::int64_t zahlInZeile(std::string_view feld, int zeile, int instanz = 1) const {
        return feldWertGanzzahlAn(feld, zeile, instanz);
    }
    double dezimal(std::string_view feld, std::string_view zeile = "01",
                   std::string_view instanz = "00001") const {
        return feldWertDezimal(schluessel, jahr, feld, zeile, instanz);
    }
    bool melde(std::string_view liste, int fehler, std::string_view zeile = "01",
               std::string_view instanz = "00001") const {
        return meldeFehler(schluessel, jahr, liste, zeile, instanz, fehler);
    }
    // A report about the declaration as a whole.
    bool meldeGesamt(int fehler) const { return meldeFehler(schluessel, jahr, "???????", "??", "?????", fehler); }
};

}  // namespace pluvik
