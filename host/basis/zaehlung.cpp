#include "quor/data/zaehlung.h"

#include <climits>
#include <set>

namespace quor::data {

namespace {

// The case counts in int; larger numbers name no stored coordinate.
int alsKoordinate(unsigned long n) { return n > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(n); }

bool einerVorhanden(const QuorSteuerFallBase& werte, const FeldSchluesselListe& liste, int instanz, int zeile) {
    for (const FeldSchluessel& s : liste)
        if (werte.istFeldVorhanden(0, s.feldkennung, instanz, zeile)) return true;
    return false;
}

// Rows worth asking in von..bis: all of them for a short range; for a long one only 0 (which asks
// for any row) and the rows the case actually holds, so the walk stays bounded by the case's size.
std::set<int> zuFragendeZeilen(const QuorSteuerFallBase& werte, int von, int bis) {
    constexpr long kurz = 1000;
    std::set<int> zeilen;
    if (static_cast<long>(bis) - von < kurz) {
        for (long z = von; z <= bis; ++z) zeilen.insert(static_cast<int>(z));
        return zeilen;
    }
    if (von == 0) zeilen.insert(0);
    for (std::size_t i = 0; i < werte.anzahlFelder(); ++i) {
        const int z = werte.schluesselAn(i).zeile;
        if (z >= von && z <= bis) zeilen.insert(z);
    }
    return zeilen;
}

}  // namespace

unsigned long getAnzahl(const QuorSteuerFallBase& werte, const FeldSchluesselListe& liste, unsigned long zeile,
                        unsigned long instanz) {
    unsigned long anzahl = 0;
    for (const FeldSchluessel& s : liste)
        if (werte.istFeldVorhanden(0, s.feldkennung, alsKoordinate(instanz), alsKoordinate(zeile))) ++anzahl;
    return anzahl;
}

unsigned long getAlle(const QuorSteuerFallBase&, const FeldSchluesselListe& liste, unsigned long, unsigned long) {
    return liste.size();
}

bool checkSummeNichtAngegeben(const QuorSteuerFallBase& werte, const std::string& summenfeld,
                              const FeldSchluesselListe& liste, unsigned long instanz, unsigned long von,
                              unsigned long bis) {
    const int inst = alsKoordinate(instanz);
    if (werte.istFeldVorhanden(0, summenfeld, inst, 1)) return true;
    if (von > bis || von > static_cast<unsigned long>(INT_MAX)) return true;
    for (int zeile : zuFragendeZeilen(werte, alsKoordinate(von), alsKoordinate(bis)))
        if (einerVorhanden(werte, liste, inst, zeile)) return false;
    return true;
}

}  // namespace quor::data
