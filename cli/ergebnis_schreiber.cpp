#include "cli/ergebnis_schreiber.h"

#include <boost/json.hpp>

#include "cli/fehlertexte.h"
#include "cli/feld_text.h"
#include "cli/latin1.h"

namespace pluvik::cli {

namespace {

namespace json = boost::json;
using quor::data::MeldungsArt;

const char* artText(MeldungsArt art) {
    switch (art) {
        case MeldungsArt::fall: return "fall";
        case MeldungsArt::feld: return "feld";
        case MeldungsArt::feldliste: return "feldliste";
    }
    return "";
}

json::string utf8(const std::string& latin1) { return json::string(latin1NachUtf8(latin1)); }

json::array meldungenAlsJson(const quor::data::PruefErgebnis& pruefErgebnis) {
    json::array meldungen;
    for (const quor::data::Meldung& m : pruefErgebnis.meldungen()) {
        json::array felder;
        for (const quor::data::GemeldetesFeld& f : m.felder)
            felder.push_back(json::object{{"feldkennung", utf8(f.feldkennung)}, {"zeile", f.zeile},
                                          {"instanz", f.instanz}});
        const std::string_view text = fehlerText(m.fehlernummer.nummer);
        meldungen.push_back(json::object{{"art", artText(m.art)},
                                         {"fehlerart", m.fehlerart.code},
                                         {"fehlernummer", m.fehlernummer.nummer},
                                         {"text", json::string_view(text.data(), text.size())},
                                         {"felder", std::move(felder)}});
    }
    return meldungen;
}

json::object felderAlsJson(const quor::data::QuorSteuerFallBase& fall) {
    json::object felder;
    felder.reserve(fall.anzahlFelder());
    for (std::size_t i = 0; i < fall.anzahlFelder(); ++i) {
        const quor::data::FeldSchluessel& s = fall.schluesselAn(i);
        felder.emplace(latin1NachUtf8(feldAdresseText(s.feldkennung, s.zeile, s.instanz)),
                       utf8(fall.wertAn(i)));
    }
    return felder;
}

}  // namespace

std::string ergebnisAlsJson(const FallErgebnis& e) {
    const quor::data::OrdnungsbegriffTeile& teile = e.fall.getFallkennung().getOrdnungsbegriffTeile();
    const json::object objekt{
        {e.schluessel, gueltigesUtf8(e.datei)},
        {"ergebnis", e.ergebnis},
        {"meldungen", meldungenAlsJson(e.pruefErgebnis)},
        {"felder", felderAlsJson(e.fall)},
        {"fall", json::object{{"teil1", utf8(teile.teil1)},
                              {"teil2", utf8(teile.teil2)},
                              {"teil3", utf8(teile.teil3)},
                              {"angabeH", utf8(e.fall.getAngabeH())}}},
    };
    return json::serialize(objekt);
}

std::string eingabeFehlerAlsJson(const std::string& quelle, const std::string& fehler) {
    return json::serialize(json::object{{"quelle", gueltigesUtf8(quelle)}, {"fehler", gueltigesUtf8(fehler)}});
}

std::string ergebnisAlsText(const FallErgebnis& e) {
    const auto& meldungen = e.pruefErgebnis.meldungen();
    std::string text = e.datei + ": " + (e.ergebnis == 0 ? "bestanden" : "nicht bestanden");
    if (!meldungen.empty())
        text += " (" + std::to_string(meldungen.size()) + (meldungen.size() == 1 ? " Meldung)" : " Meldungen)");
    text += '\n';
    for (const quor::data::Meldung& m : meldungen) {
        text += "  " + std::to_string(m.fehlernummer.nummer);
        for (const quor::data::GemeldetesFeld& f : m.felder)
            text += ' ' + latin1NachUtf8(feldAdresseText(f.feldkennung, f.zeile, f.instanz));
        const std::string_view beschreibung = fehlerText(m.fehlernummer.nummer);
        if (!beschreibung.empty()) {
            text += ": ";
            text += beschreibung;
        }
        text += '\n';
    }
    return text;
}

}  // namespace pluvik::cli
