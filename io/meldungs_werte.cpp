#include "io/meldungs_werte.h"

#include "io/feld_text.h"

namespace pluvik::io {

namespace {

using quor::data::FallKopf;

struct KopfText {
    const char* name;
    std::string FallKopf::*wert;
};
constexpr KopfText kopfTexte[] = {
    {"vorsatzCode", &FallKopf::vorsatzCode}, {"ordnungsbegriffArt", &FallKopf::ordnungsbegriffArt},
    {"angabeA", &FallKopf::angabeA},         {"angabeB", &FallKopf::angabeB},
    {"angabeC", &FallKopf::angabeC},         {"angabeD", &FallKopf::angabeD},
    {"angabeE", &FallKopf::angabeE},         {"angabeG", &FallKopf::angabeG},
    {"angabeI", &FallKopf::angabeI},         {"angabeJ", &FallKopf::angabeJ},
    {"angabeK", &FallKopf::angabeK},         {"angabeL", &FallKopf::angabeL},
    {"angabeM", &FallKopf::angabeM},
};

// A header member as the case document names it; the run only ever writes angabeH.
MeldungsWert kopfWert(const quor::data::QuorSteuerFallBase& fall, const std::string& mitglied) {
    MeldungsWert wert{"fall." + mitglied, std::nullopt, Herkunft::eingabe};
    const FallKopf& kopf = fall.kopf();
    const quor::data::OrdnungsbegriffTeile& teile = fall.getFallkennung().getOrdnungsbegriffTeile();
    for (const KopfText& k : kopfTexte)
        if (mitglied == k.name) wert.wert = kopf.*k.wert;
    if (mitglied == "finanzamtsnummer") wert.wert = std::to_string(kopf.finanzamtsnummer);
    if (mitglied == "angabeF") wert.wert = std::to_string(kopf.angabeF);
    if (mitglied == "teil1") wert.wert = teile.teil1;
    if (mitglied == "teil2") wert.wert = teile.teil2;
    if (mitglied == "teil3") wert.wert = teile.teil3;
    if (mitglied == "angabeH") {
        wert.wert = fall.getAngabeH();
        wert.herkunft = Herkunft::berechnet;
    }
    if (!wert.wert) wert.herkunft = Herkunft::fehlt;
    return wert;
}

Herkunft herkunft(quor::data::QuorSteuerFallBase::Herkunft h) {
    switch (h) {
        case quor::data::QuorSteuerFallBase::Herkunft::eingabe: return Herkunft::eingabe;
        case quor::data::QuorSteuerFallBase::Herkunft::geaendert: return Herkunft::geaendert;
        case quor::data::QuorSteuerFallBase::Herkunft::berechnet: return Herkunft::berechnet;
    }
    return Herkunft::eingabe;
}

}  // namespace

std::optional<std::size_t> FeldSuche::position(std::string_view feldkennung, int zeile, int instanz) {
    if (!gebaut_) {
        positionen_.reserve(fall_.anzahlFelder());
        for (std::size_t i = 0; i < fall_.anzahlFelder(); ++i) {
            const quor::data::FeldSchluessel& s = fall_.schluesselAn(i);
            positionen_.emplace(feldAdresseText(s.feldkennung, s.zeile, s.instanz), i);
        }
        gebaut_ = true;
    }
    const auto gefunden = positionen_.find(feldAdresseText(feldkennung, zeile, instanz));
    if (gefunden == positionen_.end()) return std::nullopt;
    return gefunden->second;
}

std::vector<MeldungsWert> werteDerFelder(const std::vector<GelesenesFeld>& felder, FeldSuche& suche) {
    std::vector<MeldungsWert> werte;
    const auto dazu = [&](const std::string& feldkennung, int zeile, int instanz, bool auchFehlend) {
        const std::optional<std::size_t> position = suche.position(feldkennung, zeile, instanz);
        if (!position && !auchFehlend) return false;
        MeldungsWert wert{feldAdresseText(feldkennung, zeile, instanz), std::nullopt, Herkunft::fehlt};
        if (position) {
            wert.wert = suche.fall().wertAn(*position);
            wert.herkunft = herkunft(suche.fall().herkunftAn(*position));
        }
        werte.push_back(std::move(wert));
        return true;
    };
    for (const GelesenesFeld& feld : felder) {
        if (!feld.kopfMitglied.empty()) {
            werte.push_back(kopfWert(suche.fall(), feld.kopfMitglied));
        } else if (feld.zeile == 0) {
            bool eine = false;
            for (int zeile = 1; zeile <= 99; ++zeile) eine = dazu(feld.feldkennung, zeile, feld.instanz, false) || eine;
            if (!eine) dazu(feld.feldkennung, 1, feld.instanz, true);
        } else {
            dazu(feld.feldkennung, feld.zeile, feld.instanz, true);
        }
    }
    return werte;
}

std::vector<std::vector<MeldungsWert>> werteDerMeldungen(const quor::data::PruefErgebnis& ergebnis,
                                                         const quor::data::QuorSteuerFallBase& fall,
                                                         const WerteQuelle& quelle) {
    std::vector<std::vector<MeldungsWert>> werte;
    if (!quelle || ergebnis.meldungen().empty()) return werte;
    FeldSuche suche(fall);
    werte.reserve(ergebnis.meldungen().size());
    for (const quor::data::Meldung& m : ergebnis.meldungen()) werte.push_back(werteDerFelder(quelle(m, fall), suche));
    return werte;
}

}  // namespace pluvik::io
