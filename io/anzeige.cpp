#include "io/anzeige.h"

#include <cstdint>
#include <cstdio>

#include "gemeinsam/zeichen.h"
#include "io/feld_text.h"
#include "io/hinweise.h"
#include "io/latin1.h"
#include "quor/common/text.h"

namespace pluvik::io {

namespace {

std::string zitiert(std::string_view text) {
    std::string aus;
    aus.reserve(text.size() + 2);
    aus += '"';
    aus += text;
    aus += '"';
    return aus;
}

// A number as read, German: "1.234" for a whole one, else with a decimal comma ("1,234").
std::string deutscheDezimalzahl(double wert) {
    if (wert == static_cast<double>(static_cast<long long>(wert)) && wert > -1e15 && wert < 1e15)
        return *deutscheGanzzahl(std::to_string(static_cast<long long>(wert)));
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.15g", wert);
    std::string text = puffer;
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

// The label of a value: "4003601", "4003701 Zeile 3", "Zeile 3" for a row of the report's own
// Feldkennung, "Angabe B" for a header member.
std::string wertName(const std::string& feld, std::string_view eigeneKennung) {
    constexpr std::string_view kopf = "fall.";
    if (feld.compare(0, kopf.size(), kopf) == 0) return kopfName(std::string_view(feld).substr(kopf.size()));
    const std::optional<FeldAdresse> adresse = leseFeldAdresse(feld);
    if (!adresse) return latin1NachUtf8(feld);
    const bool eigene = adresse->feldkennung == eigeneKennung && adresse->zeile != 1;
    std::string name = eigene ? std::string() : std::string(adresse->feldkennung);
    if (adresse->zeile != 1) name += (name.empty() ? "Zeile " : " Zeile ") + std::to_string(adresse->zeile);
    if (adresse->instanz != 1) name += " Instanz " + std::to_string(adresse->instanz);
    return name;
}

constexpr std::string_view ganzzahlRegel = "nur Ziffern, ohne Punkt, Komma und Leerzeichen";
constexpr std::string_view dezimalRegel = "Ziffern mit höchstens einem Komma oder Punkt";

}  // namespace

std::optional<std::string> deutscheGanzzahl(std::string_view text) {
    const bool negativ = !text.empty() && text[0] == '-';
    const std::string_view ziffern = negativ ? text.substr(1) : text;
    if (ziffern.empty() || (ziffern[0] == '0' && (ziffern.size() > 1 || negativ))) return std::nullopt;
    for (const char c : ziffern)
        if (!gemeinsam::istZiffer(c)) return std::nullopt;
    std::string aus = negativ ? "-" : "";
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0) aus += '.';
        aus += ziffern[i];
    }
    return aus;
}

std::string kopfName(std::string_view mitglied) {
    if (mitglied == "vorsatzCode") return "Vorsatzkennung";
    if (mitglied == "vordrucke") return "Vordrucke";
    if (mitglied.size() == 7 && mitglied.substr(0, 6) == "angabe") return "Angabe " + std::string(mitglied.substr(6));
    return std::string(mitglied);
}

bool istErklaerung(std::string_view feldkennung) { return feldkennung == "???????"; }

std::string feldAnzeige(const quor::data::GemeldetesFeld& feld) {
    if (istErklaerung(feld.feldkennung)) return "(Erklärung)";
    return latin1NachUtf8(feldAdresseText(feld.feldkennung, feld.zeile, feld.instanz));
}

std::string wertAnzeige(std::string_view latin1, char format) {
    if (std::optional<std::string> zahl = deutscheGanzzahl(latin1)) {
        if (formatart(format) != Formatart::text) return *zahl;
        return std::string(latin1);
    }
    return zitiert(latin1NachUtf8(latin1));
}

std::string_view herkunftText(Herkunft herkunft) {
    switch (herkunft) {
        case Herkunft::eingabe: return "eingegeben";
        case Herkunft::geaendert: return "geändert";
        case Herkunft::berechnet: return "berechnet";
        case Herkunft::fehlt: return "fehlt";
    }
    return "";
}

std::string werteKlammer(const std::vector<MeldungsWert>& werte, std::string_view eigeneKennung) {
    if (werte.empty()) return {};
    std::vector<std::string> teile;
    // Consecutive absent fields are named together: "4002802, 4002803 und 4002804 fehlen".
    std::vector<std::string> fehlende;
    const auto fehlendeDazu = [&]() {
        if (fehlende.empty()) return;
        std::string teil = fehlende.front();
        for (std::size_t i = 1; i < fehlende.size(); ++i)
            teil += (i + 1 == fehlende.size() ? " und " : ", ") + fehlende[i];
        teile.push_back(teil + (fehlende.size() == 1 ? " fehlt" : " fehlen"));
        fehlende.clear();
    };
    for (const MeldungsWert& w : werte) {
        if (!w.wert) {
            fehlende.push_back(wertName(w.feld, eigeneKennung));
            continue;
        }
        fehlendeDazu();
        std::string teil = wertName(w.feld, eigeneKennung) + ": " + wertAnzeige(*w.wert, w.format);
        if (w.herkunft == Herkunft::berechnet || w.herkunft == Herkunft::geaendert)
            teil += " (" + std::string(herkunftText(w.herkunft)) + ")";
        teile.push_back(std::move(teil));
    }
    fehlendeDazu();
    std::string text = "(";
    for (std::size_t i = 0; i < teile.size(); ++i) text += (i > 0 ? ", " : "") + teile[i];
    return text + ")";
}

bool werteNurImText(const std::vector<MeldungsWert>& werte, std::string_view text) {
    if (werte.empty() || text.find("fehlt") == std::string_view::npos) return false;
    for (const MeldungsWert& w : werte) {
        if (w.wert) return false;
        const std::string_view kennung = std::string_view(w.feld).substr(0, w.feld.find('/'));
        if (text.find(kennung) == std::string_view::npos) return false;
    }
    return true;
}

std::string hinweisText(const Hinweis& hinweis) {
    const std::string wert = zitiert(latin1NachUtf8(hinweis.wert));
    const std::string format(1, hinweis.format);
    if (formatart(hinweis.format) == Formatart::dezimal)
        return wert + " ist keine Zahl (Format " + latin1NachUtf8(format) + ": " + std::string(dezimalRegel) +
               "); gelesen als " + deutscheDezimalzahl(quor::common::string2Double(hinweis.wert));
    return wert + " ist keine ganze Zahl (Format " + latin1NachUtf8(format) + ": " + std::string(ganzzahlRegel) +
           "); gelesen als " + *deutscheGanzzahl(std::to_string(quor::common::string2Int64(hinweis.wert)));
}

std::string formatInWorten(char buchstabe) {
    switch (formatart(buchstabe)) {
        case Formatart::ganzzahl: return "ganze Zahl: " + std::string(ganzzahlRegel);
        case Formatart::dezimal: return "Zahl: " + std::string(dezimalRegel);
        case Formatart::text: break;
    }
    return "Text";
}

}  // namespace pluvik::io
