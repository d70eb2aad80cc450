/*
 * Answers the questions the rules share: whether a code lies in a set, which fields are present,
 * and whether sums and groups are complete. The text checks first turn the text into an int and
 * then ask a set. Map and constant table go through the same two templates, which walk the entries
 * in table order and the rows from 1 upwards. Nothing is kept between calls; results leave through
 * the return value, an out parameter or the collector handed in.
 */
#include "rules/primitive.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "data/zeilen.h"
#include "quor/data/zaehlung.h"
#include "rules/codelisten.h"

namespace pluvik {

namespace {

// Reads a leading decimal int as stream extraction would; false when no number begins the text
// or it does not fit an int.
bool leseGanzzahl(std::string_view text, int& wert) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negativ = false;
    // Takes at most one sign, and a digit must follow at once: "-5" is read, "- 5" is refused
    // below.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
    if (i == text.size() || !istZiffer(text[i])) return false;
    long long betrag = 0;
    for (; i < text.size() && istZiffer(text[i]); ++i) {
        betrag = betrag * 10 + (text[i] - '0');
        // The limit is one above the largest int so that -2147483648 still gets through. Testing
        // after every digit keeps betrag small enough that the next multiplication by 10 cannot
        // overflow a long long.
        if (betrag > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    long long ergebnis = negativ ? -betrag : betrag;
    // Only +2147483648 is caught here; the same amount with a minus sign is the smallest int.
    if (ergebnis > std::numeric_limits<int>::max()) return false;
    // Written on success only. Text after the digits is ignored, so "12a" gives 12.
    wert = static_cast<int>(ergebnis);
    return true;
}

}  // namespace

bool codeInMengeA(std::int64_t wert) { return mengeA.enthaelt(wert); }
bool codeInMengeB(std::int64_t wert) { return mengeB.enthaelt(wert); }

// A text that does not begin with a number counts as a number outside every set.
bool textCodeInMengeC(std::string_view text) {
    int wert = 0;
    return leseGanzzahl(text, wert) && mengeC.enthaelt(wert);
}

// Not the mere opposite of a set test: a text without a readable number gives true here, whereas
// textCodeInMengeC gives false for it.
bool textCodeNichtInMengeB(std::string_view text) {
    int wert = 0;
    return !leseGanzzahl(text, wert) || !mengeB.enthaelt(wert);
}

bool ungefaehrGleich(double a, double b) {
    constexpr double toleranz = 0.001;
    // With b = 10, the value 10.0005 counts as equal and 10.002 does not. A NaN on either side
    // gives false.
    return a > b - toleranz && a < b + toleranz;
}

bool meldeWennVorhanden(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile,
                        std::string_view instanz, int fehler) {
    // The result false therefore has two sources: an absent field, or a false from meldeFehler
    // itself.
    if (!feldVorhanden(lauf, feld, zeile, instanz)) return false;
    return meldeFehler(lauf, feld, zeile, instanz, fehler);
}

void feldWertLesen(const Feldzugriff& lauf, std::string_view feld, std::string_view zeile, std::string_view instanz,
                   std::string& ziel) {
    ziel = feldWert(lauf, feld, zeile, instanz);
}

namespace {

// Rows are two-digit texts, so a table never reaches past row 99.
int zeilenBis(int zeilen) { return std::min(zeilen, 99); }

// The loops hold the run and the table's entry by value, so that they stay at hand from one question
// to the next.
template <typename Tabelle>
bool keinesDerTabelle(const Feldzugriff lauf, const Tabelle& tabelle, std::string_view instanz) {
    // Converted once, since the instance stays the same for the whole table.
    const int instanzNr = koordinate(instanz);
    bool eines = false;
    for (const auto& [name, zeilen] : tabelle) {
        // The name is a std::string in the map and a string_view in the constant table; the view
        // serves both.
        const std::string_view feld = name;
        const int bis = zeilenBis(zeilen);
        // The |= evaluates its right side even when eines is already true, which keeps every pair
        // asked. A short-circuiting || would end that.
        for (int n = 1; n <= bis; ++n) eines |= feldVorhandenAn(lauf, feld, n, instanzNr);
    }
    // An empty table, or one whose row counts are all 0, gives true.
    return !eines;
}

template <typename Tabelle>
void meldeAnVorhandenen(const Feldzugriff lauf, const Tabelle& tabelle, std::string_view instanz, int fehler) {
    const int instanzNr = koordinate(instanz);
    for (const auto& [name, zeilen] : tabelle) {
        const std::string_view feld = name;
        const int bis = zeilenBis(zeilen);
        // Presence is asked by number, but the report wants the row as text, so the text is made
        // for hits only.
        for (int n = 1; n <= bis; ++n)
            if (feldVorhandenAn(lauf, feld, n, instanzNr)) meldeFehler(lauf, feld, zeilenText(n), instanz, fehler);
    }
}

}  // namespace

bool keinFeldVorhanden(const Feldzugriff& lauf, const FeldZeilenTabelle& tabelle, std::string_view instanz) {
    return keinesDerTabelle(lauf, tabelle, instanz);
}
bool keinFeldVorhanden(const Feldzugriff& lauf, FeldTabelle tabelle, std::string_view instanz) {
    return keinesDerTabelle(lauf, tabelle, instanz);
}

bool einFeldVorhanden(const Feldzugriff& lauf, const FeldZeilenTabelle& tabelle, std::string_view instanz) {
    return !keinFeldVorhanden(lauf, tabelle, instanz);
}
bool einFeldVorhanden(const Feldzugriff& lauf, FeldTabelle tabelle, std::string_view instanz) {
    return !keinFeldVorhanden(lauf, tabelle, instanz);
}

// Raises no flag: a rule that reports through this must call setzeFehler itself.
void meldeAnVorhandenenZeilen(const Feldzugriff& lauf, const FeldZeilenTabelle& tabelle, std::string_view instanz,
                              int fehler) {
    meldeAnVorhandenen(lauf, tabelle, instanz, fehler);
}
void meldeAnVorhandenenZeilen(const Feldzugriff& lauf, FeldTabelle tabelle, std::string_view instanz, int fehler) {
    meldeAnVorhandenen(lauf, tabelle, instanz, fehler);
}

bool teilweiseVorhanden(const quor::data::QuorSteuerFallBase& werte, const quor::data::FeldSchluesselListe& liste,
                        unsigned zeile, unsigned instanz) {
    unsigned long anzahl = quor::data::getAnzahl(werte, liste, zeile, instanz);
    // If getAlle gives 4, counts of 1 to 3 are partial, while 0 and 4 are not.
    if (anzahl == 0) return false;
    return anzahl < quor::data::getAlle(werte, liste, zeile, instanz);
}

bool pruefeSummeAngegeben(const quor::data::QuorSteuerFallBase& werte, quor::data::PruefErgebnis& ergebnis, int fehler,
                          int& flag, const std::string& summenfeld, const quor::data::FeldSchluesselListe& liste,
                          unsigned instanz, unsigned von, unsigned bis) {
    // A true from the host's check ends the matter without a report, and flag keeps its value.
    if (quor::data::checkSummeNichtAngegeben(werte, summenfeld, liste, instanz, von, bis)) return true;
    // The same kind as every other rule report, so that all reports look alike.
    ergebnis.addFeldFehler(quor::data::Fehlerart(1), quor::data::Fehlernummer(fehler), 0, summenfeld,
                           static_cast<int>(instanz), 1, std::string());
    // Set but never cleared here, so one flag can be handed through several checks.
    flag = 1;
    return false;
}

bool meldeFehlerListe(quor::data::PruefErgebnis& ergebnis, const quor::data::Fehlerart& art,
                      const quor::data::Fehlernummer& nummer, const quor::data::FeldSchluesselListe& liste, int instanz,
                      int zeile, const std::string& text) {
    return ergebnis.addFeldlistenFehler(art, nummer, liste, 0, instanz, zeile, text);
}

}  // namespace pluvik
