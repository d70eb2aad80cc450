/*
 * Finds the catalogue rows behind a report and, from them, the fields whose values explain it. A
 * table built on first use groups the rows by error number; a lookup then keeps those that apply
 * in the year and whose report positions cover the reported fields. geleseneFelder turns these
 * rows into a list without duplicates, and katalogWerte wraps it as a callback. The tables are
 * function-local statics, built once even when threads meet there and not changed afterwards, so
 * pointers into them stay valid.
 */
#include "io/katalog_werte.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "io/anzeige.h"
#include "rules/katalog.h"

namespace pluvik::io {

namespace {

// geleseneFelder cuts this prefix off, so "fall.angabeB" is passed on as "angabeB", the bare form
// that kopfMitglied holds.
constexpr std::string_view kopfVorsilbe = "fall.";

// A row with its description, worked out once per process: reports only ask.
struct BeschriebeneZeile {
    // Points into the catalogue, so the rows there must stay in place as long as the process uses
    // this table.
    const Regel* regel;
    Beschreibung beschreibung;
};

const std::vector<BeschriebeneZeile>& zeilenDer(int fehlernummer) {
    static const std::unordered_map<int, std::vector<BeschriebeneZeile>> alle = [] {
        std::unordered_map<int, std::vector<BeschriebeneZeile>> zeilen;
        for (const Strecke& s : katalog())
            for (const Regel& r : s.regeln) zeilen[r.fehler].push_back({&r, beschreibe(r)});
        return zeilen;
    }();
    // Gives an unknown number something to refer to, since the function returns a reference and
    // the constant map can't grow an entry.
    static const std::vector<BeschriebeneZeile> keine;
    const auto gefunden = alle.find(fehlernummer);
    return gefunden == alle.end() ? keine : gefunden->second;
}

bool jedeStelle(const Feldstelle& s) { return s.zeileVon == 0 && s.zeileBis == 0; }

// A report about the whole declaration and one about a field don't match each other's positions.
// For a field the name must agree and the Zeile lie within both bounds: a range of 1 to 5 takes
// Zeile 5 and refuses 6. The Instanz plays no part.
bool liegtAn(const Meldeort& ort, const quor::data::GemeldetesFeld& feld) {
    if (istErklaerung(feld.feldkennung)) return ort.gesamteErklaerung();
    if (ort.gesamteErklaerung() || ort.stelle.name != feld.feldkennung) return false;
    const Feldstelle& s = ort.stelle;
    return jedeStelle(s) || (feld.zeile >= s.zeileVon && feld.zeile <= s.zeileBis);
}

bool meldetDort(const Beschreibung& b, const quor::data::Meldung& meldung) {
    // Settled first because all_of is true for an empty list, which would otherwise make a report
    // without fields match every row of its number.
    if (meldung.felder.empty()) return b.art == quor::data::MeldungsArt::fall;
    return std::all_of(meldung.felder.begin(), meldung.felder.end(), [&b](const quor::data::GemeldetesFeld& f) {
        return std::any_of(b.meldet.begin(), b.meldet.end(), [&f](const Meldeort& ort) { return liegtAn(ort, f); });
    });
}

std::vector<const BeschriebeneZeile*> zeilenDerMeldung(const quor::data::Meldung& meldung, int jahr) {
    std::vector<const BeschriebeneZeile*> zeilen;
    for (const BeschriebeneZeile& z : zeilenDer(meldung.fehlernummer.nummer))
        if (z.regel->giltIn(jahr) && meldetDort(z.beschreibung, meldung)) zeilen.push_back(&z);
    return zeilen;
}

// Compares the name alone, so a field reported at one Zeile counts as reported for its other
// Zeilen too.
bool gemeldet(const quor::data::Meldung& meldung, std::string_view name) {
    return std::any_of(meldung.felder.begin(), meldung.felder.end(),
                       [name](const quor::data::GemeldetesFeld& f) { return f.feldkennung == name; });
}

// Whether one of the rows reads the field at any Zeile and Instanz.
bool anJederStelleGelesen(const std::vector<const BeschriebeneZeile*>& zeilen, std::string_view name) {
    return std::any_of(zeilen.begin(), zeilen.end(), [name](const BeschriebeneZeile* z) {
        return std::any_of(z->beschreibung.liest.begin(), z->beschreibung.liest.end(),
                           [name](const Feldstelle& s) { return s.name == name && jedeStelle(s); });
    });
}

// Keeps the first mention. Entries are equal only if all five members agree, so the same field at
// 1 to 5 and at 3 to 3 stays twice.
void dazu(std::vector<GelesenesFeld>& felder, const GelesenesFeld& feld) {
    const bool schon = std::any_of(felder.begin(), felder.end(), [&feld](const GelesenesFeld& f) {
        return f.feldkennung == feld.feldkennung && f.zeileVon == feld.zeileVon && f.zeileBis == feld.zeileBis &&
               f.instanz == feld.instanz && f.kopfMitglied == feld.kopfMitglied;
    });
    if (!schon) felder.push_back(feld);
}

}  // namespace

std::vector<const Regel*> regelnDerMeldung(const quor::data::Meldung& meldung, int jahr) {
    std::vector<const Regel*> regeln;
    for (const BeschriebeneZeile* z : zeilenDerMeldung(meldung, jahr)) regeln.push_back(z->regel);
    return regeln;
}

// Applies the same two tests as zeilenDerMeldung but stops at the first hit and builds no list;
// both must change together to keep this equal to the first entry of regelnDerMeldung.
const Regel* ersteRegelDerMeldung(const quor::data::Meldung& meldung, int jahr) {
    for (const BeschriebeneZeile& z : zeilenDer(meldung.fehlernummer.nummer))
        if (z.regel->giltIn(jahr) && meldetDort(z.beschreibung, meldung)) return z.regel;
    return nullptr;
}

// Works in two passes so that the reported fields come first. If a row reads 4002801 over 1 to 5
// and the report names it at Zeile 3, the first pass adds 3 to 3 and the second skips the row's
// range.
std::vector<GelesenesFeld> geleseneFelder(const quor::data::Meldung& meldung, int jahr) {
    std::vector<GelesenesFeld> felder;
    const std::vector<const BeschriebeneZeile*> zeilen = zeilenDerMeldung(meldung, jahr);
    for (const quor::data::GemeldetesFeld& f : meldung.felder) {
        if (istErklaerung(f.feldkennung)) continue;
        if (anJederStelleGelesen(zeilen, f.feldkennung))
            dazu(felder, {f.feldkennung, 0, 0, 1, {}});
        else
            dazu(felder, {f.feldkennung, f.zeile, f.zeile, f.instanz, {}});
    }
    for (const BeschriebeneZeile* z : zeilen) {
        for (const Feldstelle& s : z->beschreibung.liest) {
            if (s.istKopfangabe())
                dazu(felder, {{}, 1, 1, 1, s.name.substr(kopfVorsilbe.size())});
            else if (!gemeldet(meldung, s.name))
                dazu(felder, {s.name, s.zeileVon, s.zeileBis, 1, {}});
        }
    }
    return felder;
}

const std::vector<std::string_view>& zeilenfelder() {
    static const std::vector<std::string_view> felder = [] {
        std::vector<std::string_view> liste;
        for (const Strecke& s : katalog())
            for (const Regel& r : s.regeln)
                for (const Feldstelle& f : beschreibe(r).liest)
                    if (!f.istKopfangabe() && f.zeileVon >= 1 && f.zeileBis > f.zeileVon) liste.push_back(f.name);
        // Sorting has to come first: unique drops only neighbouring duplicates, and istZeilenfeld
        // searches the list by bisection.
        std::sort(liste.begin(), liste.end());
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
        return liste;
    }();
    return felder;
}

bool istZeilenfeld(std::string_view feldkennung) {
    const std::vector<std::string_view>& felder = zeilenfelder();
    return std::binary_search(felder.begin(), felder.end(), feldkennung);
}

const WerteQuelle& katalogWerte() {
    static const WerteQuelle quelle = [](const quor::data::Meldung& meldung,
                                         const quor::data::QuorSteuerFallBase& fall) {
        return geleseneFelder(meldung, fall.getFallkennung().getVeranlagungszeitraum().getJahr());
    };
    return quelle;
}

}  // namespace pluvik::io
