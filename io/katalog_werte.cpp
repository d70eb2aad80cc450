#include "io/katalog_werte.h"

#include <algorithm>
#include <string>

#include "io/anzeige.h"
#include "rules/katalog.h"

namespace pluvik::io {

namespace {

constexpr std::string_view kopfVorsilbe = "fall.";

bool liegtAn(const Meldeort& ort, const quor::data::GemeldetesFeld& feld) {
    if (istErklaerung(feld.feldkennung)) return ort.gesamteErklaerung();
    if (ort.gesamteErklaerung() || ort.stelle.name != feld.feldkennung) return false;
    const Feldstelle& s = ort.stelle;
    return (s.zeileVon == 0 && s.zeileBis == 0) || (feld.zeile >= s.zeileVon && feld.zeile <= s.zeileBis);
}

bool meldetDort(const Beschreibung& b, const quor::data::Meldung& meldung) {
    if (meldung.felder.empty()) return b.art == quor::data::MeldungsArt::fall;
    return std::all_of(meldung.felder.begin(), meldung.felder.end(), [&b](const quor::data::GemeldetesFeld& f) {
        return std::any_of(b.meldet.begin(), b.meldet.end(), [&f](const Meldeort& ort) { return liegtAn(ort, f); });
    });
}

const quor::data::GemeldetesFeld* gemeldetesFeld(const quor::data::Meldung& meldung, std::string_view name) {
    for (const quor::data::GemeldetesFeld& f : meldung.felder)
        if (f.feldkennung == name) return &f;
    return nullptr;
}

void dazu(std::vector<GelesenesFeld>& felder, GelesenesFeld feld) {
    const bool schon = std::any_of(felder.begin(), felder.end(), [&feld](const GelesenesFeld& f) {
        return f.feldkennung == feld.feldkennung && f.zeileVon == feld.zeileVon && f.zeileBis == feld.zeileBis &&
               f.instanz == feld.instanz && f.kopfMitglied == feld.kopfMitglied;
    });
    if (!schon) felder.push_back(std::move(feld));
}

bool jedeStelle(const Feldstelle& s) { return s.zeileVon == 0 && s.zeileBis == 0; }

// Whether one of the rows reads the field at any Zeile and Instanz.
bool anJederStelleGelesen(const std::vector<const Regel*>& regeln, std::string_view name) {
    return std::any_of(regeln.begin(), regeln.end(), [name](const Regel* r) {
        const Beschreibung b = beschreibe(*r);
        return std::any_of(b.liest.begin(), b.liest.end(),
                           [name](const Feldstelle& s) { return s.name == name && jedeStelle(s); });
    });
}

}  // namespace

std::vector<const Regel*> regelnDerMeldung(const quor::data::Meldung& meldung, int jahr) {
    std::vector<const Regel*> regeln;
    for (const Regel& r : findeRegeln(meldung.fehlernummer.nummer))
        if (r.giltIn(jahr) && meldetDort(beschreibe(r), meldung)) regeln.push_back(&r);
    return regeln;
}

std::vector<GelesenesFeld> geleseneFelder(const quor::data::Meldung& meldung, int jahr) {
    std::vector<GelesenesFeld> felder;
    const std::vector<const Regel*> regeln = regelnDerMeldung(meldung, jahr);
    for (const quor::data::GemeldetesFeld& f : meldung.felder) {
        if (istErklaerung(f.feldkennung)) continue;
        if (anJederStelleGelesen(regeln, f.feldkennung))
            dazu(felder, {f.feldkennung, 0, 0, 1, ""});
        else
            dazu(felder, {f.feldkennung, f.zeile, f.zeile, f.instanz, ""});
    }
    for (const Regel* r : regeln) {
        for (const Feldstelle& s : beschreibe(*r).liest) {
            if (s.istKopfangabe())
                dazu(felder, {"", 1, 1, 1, std::string(s.name.substr(kopfVorsilbe.size()))});
            else if (gemeldetesFeld(meldung, s.name) == nullptr)
                dazu(felder, {std::string(s.name), s.zeileVon, s.zeileBis, 1, ""});
        }
    }
    return felder;
}

const WerteQuelle& katalogWerte() {
    static const WerteQuelle quelle = [](const quor::data::Meldung& meldung, const quor::data::QuorSteuerFallBase& fall) {
        return geleseneFelder(meldung, fall.getFallkennung().getVeranlagungszeitraum().getJahr());
    };
    return quelle;
}

}  // namespace pluvik::io
