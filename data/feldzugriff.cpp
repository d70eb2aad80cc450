/*
 * Puts the questions and reports of the rules to the case and the collector behind two
 * thread-local pointers. Coordinates given as text become ints first; the numeric readers then ask
 * for presence before they fetch and convert a value, while the reports go to the collector. Both
 * pointers start as null on every thread and are used without a check, so they must be set on the
 * calling thread before the first call. Mind the order of arguments: the functions with text
 * coordinates take the row before the instance, the case and the collector take the instance
 * first.
 */
#include "data/feldzugriff.h"

#include "quor/common/text.h"
#include "quor/data/feld_schluessel_liste.h"

namespace pluvik {

using quor::common::string2Double;
using quor::common::string2Int64;
using quor::common::string2Long;

// Per thread, so that runs on different threads never see each other's case and collector.
constinit thread_local quor::data::QuorSteuerFallBase* aktuellerSteuerfall = nullptr;
constinit thread_local quor::data::PruefErgebnis* aktuellesPruefErgebnis = nullptr;

// Case coordinates are ints; a text beyond that range must not wrap into a valid coordinate.
int feldzugriff_intern::koordinateAllgemein(std::string_view text) {
    // Nine digits give at most 999999999, which fits an int, so the loop below cannot overflow;
    // "00123" ends as 123. Empty, longer or signed texts and those with other characters go to
    // string2Long.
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
    long wert = string2Long(text);
    if (wert > 2147483647L) return 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    if (wert < -2147483647L - 1) return -2147483647 - 1;
    return static_cast<int>(wert);
}

std::string feldWert(std::string_view feld, std::string_view zeile, std::string_view instanz) {
    bool flag = false;
    return aktuellerSteuerfall->getWert(&flag, feld, koordinate(instanz), koordinate(zeile));
}

namespace {

// The value text of a present field (a presence question, then the value), else empty.
std::string_view wertWennVorhanden(std::string_view feld, int zeile, int instanz) {
    // The result is only a view, so both callers convert it at once and keep nothing of it. The
    // flag that getWert takes is not looked at, as presence has been settled here.
    if (!feldVorhandenAn(feld, zeile, instanz)) return {};
    bool flag = false;
    return aktuellerSteuerfall->getWert(&flag, feld, instanz, zeile);
}

}  // namespace

std::int64_t feldWertGanzzahlAn(std::string_view feld, int zeile, int instanz) {
    const std::string_view text = wertWennVorhanden(feld, zeile, instanz);
    // A stored 0 and an absent field look the same to the caller; a rule that must tell them apart
    // has to ask feldVorhanden as well.
    return text.empty() ? 0 : string2Int64(text);
}

std::int64_t feldWertGanzzahl(std::string_view feld, std::string_view zeile, std::string_view instanz) {
    return feldWertGanzzahlAn(feld, koordinate(zeile), koordinate(instanz));
}

double feldWertDezimal(std::string_view feld, std::string_view zeile, std::string_view instanz) {
    const std::string_view text = wertWennVorhanden(feld, koordinate(zeile), koordinate(instanz));
    return text.empty() ? 0.0 : string2Double(text);
}

bool meldeFehler(std::string_view liste, std::string_view zeile, std::string_view instanz, int fehler) {
    int instanzNr = instanz == "?????" ? -1 : koordinate(instanz);
    int zeileNr = zeile == "??" ? -1 : koordinate(zeile);
    quor::data::FeldSchluesselListe schluessel{std::string(liste)};
    quor::data::Fehlernummer nummer(fehler);
    quor::data::Fehlerart art(1);
    return aktuellesPruefErgebnis->addFeldlistenFehler(art, nummer, schluessel, 0, instanzNr, zeileNr, std::string());
}

void setzeFeldWert(std::string_view feld, std::string_view zeile, std::string_view instanz, const std::string& wert) {
    quor::data::FeldSchluessel schluessel(std::string(feld), koordinate(instanz), koordinate(zeile));
    aktuellerSteuerfall->setWert(schluessel, wert, true);
}

bool hatFeldAmFall(std::string_view feld, int instanz, int zeile) {
    // hatFeld takes a C string and a string_view need not end in NUL, hence the temporary copy,
    // which lives until the call has returned.
    return aktuellerSteuerfall->hatFeld(std::string(feld).c_str(), instanz, zeile);
}

// Asks the same as feldWert with its default coordinates, but passes the two ones directly and
// converts no text.
std::string feldTextAmFall(std::string_view feld) {
    bool flag = false;
    return aktuellerSteuerfall->getWert(&flag, feld, 1, 1);
}

std::string angabeBAmFall() { return aktuellerSteuerfall->getAngabeB(); }

// The same kind as every report of the field access layer, so that all reports look alike.
bool meldeFeldFehlerAmFall(std::string_view feld, int fehler) {
    return aktuellesPruefErgebnis->addFeldFehler(quor::data::Fehlerart(1), quor::data::Fehlernummer(fehler), 0,
                                                 std::string(feld), 1, 1, std::string());
}

bool meldeFeldlistenFehlerAmFall(std::string_view feld, int fehler) {
    return aktuellesPruefErgebnis->addFeldlistenFehler(quor::data::Fehlerart(1), quor::data::Fehlernummer(fehler),
                                                       quor::data::FeldSchluesselListe(std::string(feld)), 0, 1, 1,
                                                       std::string());
}

}  // namespace pluvik
