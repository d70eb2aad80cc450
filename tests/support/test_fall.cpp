#include "support/test_fall.h"

#include <algorithm>
#include <stdexcept>

#include "quor/common/text.h"
#include "rules/logische_plausipruefung.h"

namespace pluvik::test {

using namespace quor::data;

namespace {

// Splits at each slash: "0200003/12/2" gives Zeile 12 and Instanz 2, while "4000101" gives 1 for
// both. More than three parts throw, and so does a second or third part that stoi cannot read as a
// number.
quor::data::FeldSchluessel schluesselAus(const std::string& text) {
    std::vector<std::string> teile;
    std::size_t start = 0;
    for (;;) {
        std::size_t ende = text.find('/', start);
        teile.push_back(text.substr(start, ende == std::string::npos ? std::string::npos : ende - start));
        if (ende == std::string::npos) break;
        start = ende + 1;
    }
    if (teile.empty() || teile.size() > 3) throw std::invalid_argument("bad field key " + text);
    int zeile = teile.size() > 1 ? std::stoi(teile[1]) : 1;
    int instanz = teile.size() > 2 ? std::stoi(teile[2]) : 1;
    // The constructor takes the Instanz before the Zeile, the reverse of the order in the text.
    return FeldSchluessel(teile[0], instanz, zeile);
}

}  // namespace

Felder basisFelder() {
    // The sharp s is the single Latin-1 byte DF here, whereas the JSON documents carry it as
    // UTF-8. The split literal keeps the "e" out of the hex escape.
    return {{"4000101", "Holzbau GmbH"},
            {"4000201", "Hauptstra\xDF"
                        "e 1"},
            {"4000401", "12345"},
            {"4000402", "Musterstadt"},
            {"4000501", "11"},
            {"4004202", "1"}};
}

Felder basisMit(const Felder& aenderungen) {
    Felder felder = basisFelder();
    for (const auto& aenderung : aenderungen) {
        const std::string& kennung = aenderung.first;
        const std::string& wert = aenderung.second;
        // Keys are compared as text, so "4000101/1" does not match the base's "4000101" and is
        // appended as a further entry.
        auto it = std::find_if(felder.begin(), felder.end(), [&](const auto& f) { return f.first == kennung; });
        if (it == felder.end()) {
            // Removing a field that is not there has no effect; the marker itself never becomes a
            // value.
            if (wert != ohne) felder.emplace_back(kennung, wert);
        } else if (wert == ohne) {
            felder.erase(it);
        } else {
            it->second = wert;
        }
    }
    return felder;
}

FallKopf basisKopf() {
    FallKopf kopf;
    kopf.vorsatzCode = "1";
    kopf.finanzamtsnummer = 2801;
    kopf.ordnungsbegriffArt = "S";
    return kopf;
}

std::unique_ptr<QuorErklSteuerFall> baueFall(int jahr, const Felder& felder, FallKopf kopf, int unterfallart,
                                             const std::string& teil1) {
    Fallkennung kennung(OrdnungsbegriffTeile{teil1, "", ""}, Unterfallart(unterfallart),
                        Veranlagungszeitraum(jahr, "YYYY"));
    auto fall = std::make_unique<QuorErklSteuerFall>(std::move(kennung), std::move(kopf));
    for (const auto& [schluessel, wert] : felder) fall->setWert(schluesselAus(schluessel), wert, true);
    return fall;
}

std::vector<std::string> meldungen(const PruefErgebnis& ergebnis) {
    std::vector<std::string> texte;
    for (const Meldung& m : ergebnis.meldungen()) {
        std::string text = std::to_string(m.fehlernummer.nummer);
        // A report without fields yields the bare number.
        for (const GemeldetesFeld& f : m.felder)
            text += " " + f.feldkennung + "/" + std::to_string(f.zeile) + "/" + std::to_string(f.instanz);
        texte.push_back(text);
    }
    return texte;
}

TestLauf::TestLauf(QuorSteuerFallBase& fall, int jahr, int unterfallart, const std::string& zeitraumFormat)
    : art(unterfallart), zeitraum(jahr, zeitraumFormat), lauf(fall, ergebnis, art, zeitraum) {
    lauf.schluessel = bildeOrdnungsbegriffSchluessel(fall);
}

RegelLauf pruefeRegeln(QuorSteuerFallBase& fall, int jahr) {
    TestLauf t(fall, jahr);
    const bool gefeuert = logischePlausipruefung(t.lauf);
    // The reports are turned into strings of their own here, because t and its collector end with
    // this function.
    return {meldungen(t.ergebnis), gefeuert ? 1 : 0};
}

const std::string* wertVon(const QuorSteuerFallBase& fall, const std::string& kennung, int zeile, int instanz) {
    // Searches by index and compares all three parts of the key, so an absent field gives nullptr
    // while a field present with an empty value gives a pointer to an empty string.
    for (std::size_t i = 0; i < fall.anzahlFelder(); ++i) {
        const FeldSchluessel& s = fall.schluesselAn(i);
        if (s.feldkennung == kennung && s.zeile == zeile && s.instanz == instanz) return &fall.wertAn(i);
    }
    return nullptr;
}

}  // namespace pluvik::test
