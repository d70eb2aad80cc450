/*
 * Puts counts, value origins and headings into the German words that reports show, as plain text
 * or as one JSON object. The JSON grows out of the object that anzeigeWoerterJson returns, so a
 * key set here replaces one of the same name from there.
 */
#include "io/bericht_woerter.h"

#include <boost/json.hpp>

namespace pluvik::io {

std::string anzahlText(std::size_t meldungen, std::size_t hinweise) {
    std::string text;
    if (meldungen > 0)
        text = std::to_string(meldungen) + ' ' + std::string(meldungen == 1 ? wort::meldung : wort::meldungen);
    // The comma depends on the text so far: counts of 0 and 1 give "1 Hinweis" with nothing in
    // front.
    if (hinweise > 0)
        text += (text.empty() ? "" : ", ") + std::to_string(hinweise) + ' ' +
                std::string(hinweise == 1 ? wort::hinweis : wort::hinweise);
    return text;
}

std::string_view herkunftBedeutung(Herkunft herkunft) {
    switch (herkunft) {
        case Herkunft::eingabe: return "wie in der Erklärung angegeben";
        case Herkunft::geaendert: return "angegeben und bei der Prüfung umgeschrieben";
        case Herkunft::berechnet: return "nicht angegeben, bei der Prüfung berechnet";
        case Herkunft::fehlt: return "in der Erklärung nicht angegeben";
        case Herkunft::erwartet: return "womit die Regel den Wert verglichen hat";
    }
    return "";
}

std::string berichtWoerterJson() {
    namespace json = boost::json;
    // Both parse and as_object throw, so a base text that is not a JSON object ends the call
    // without a partial result.
    json::object woerter = json::parse(anzeigeWoerterJson()).as_object();
    woerter["mitHinweisen"] = mitHinweisenText;
    json::object bedeutung;
    // An origin gets its meaning into the JSON only through alleHerkuenfte; the switch above alone
    // does not put it there.
    for (const Herkunft h : alleHerkuenfte) bedeutung[herkunftName(h)] = herkunftBedeutung(h);
    woerter["bedeutung"] = std::move(bedeutung);
    woerter["quelle"] = berichtsWort::quelle;
    woerter["bezug"] = berichtsWort::bezug;
    woerter["meldungenTitel"] = berichtsWort::meldungen;
    woerter["meldungsSpalten"] = json::value_from(berichtsWort::meldungsSpalten);
    woerter["hinweiseTitel"] = berichtsWort::hinweise;
    woerter["hinweisSpalten"] = json::value_from(berichtsWort::hinweisSpalten);
    woerter["keineMeldungen"] = berichtsWort::keineMeldungen;
    woerter["legende"] = berichtsWort::legende;
    return json::serialize(woerter);
}

}  // namespace pluvik::io
