#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "io/abhilfe.h"

namespace pluvik::io {

// An input the command cannot use: what() is the complete line for stderr (names the source and
// what is wrong, and the remedy in the command's terms); the parts are there for front ends that
// answer in their own form (an HTTP status, a JSON object) and name the remedy in theirs. Leads to
// exit status 2.
class EingabeFehler : public std::runtime_error {
public:
    enum class Art {
        unlesbar,          // the input cannot be read at all
        zuGross,           // longer than the input limit
        grenze,            // past another limit of one document (depth, fields, values)
        json,              // not JSON
        inhalt,            // JSON, but not a usable case document
        nichtRegistriert,  // a case type or year the plug-in did not register
        validierung,       // the validation itself failed
    };

    explicit EingabeFehler(const std::string& text, Art art = Art::inhalt)
        : std::runtime_error(text), art_(art), grund_(text), kern_(text) {}
    // text is the whole line without the remedy; grund what is wrong without source, position and
    // remedy; mitglied the path of the member concerned ("fall.angabeF", "felder.\"40x1\""); zeile
    // and spalte count from 1, 0 when unknown. The remedy goes behind the text in brackets.
    EingabeFehler(Art art, const std::string& text, std::string grund, std::string mitglied = {}, std::size_t zeile = 0,
                  std::size_t spalte = 0, Abhilfe abhilfe = Abhilfe::keine)
        : std::runtime_error(mitAbhilfe(text, abhilfe, Tuer::befehl)),
          art_(art),
          grund_(std::move(grund)),
          mitglied_(std::move(mitglied)),
          zeile_(zeile),
          spalte_(spalte),
          abhilfe_(abhilfe),
          kern_(text) {}

    Art art() const { return art_; }
    const std::string& grund() const { return grund_; }
    const std::string& mitglied() const { return mitglied_; }
    std::size_t zeile() const { return zeile_; }
    std::size_t spalte() const { return spalte_; }
    Abhilfe abhilfe() const { return abhilfe_; }
    // The file or name of the input, without a line number; empty until a front end knows it.
    const std::string& datei() const { return datei_; }

    // The whole line with the remedy in the terms of that door.
    std::string text(Tuer tuer) const { return mitAbhilfe(kern_, abhilfe_, tuer); }

    // What the reader could not know: the input's name and, for a line of JSON Lines, its number.
    void ergaenzeOrt(const std::string& datei, std::size_t zeile) {
        if (datei_.empty()) datei_ = datei;
        if (zeile_ == 0) zeile_ = zeile;
    }

    static std::string mitAbhilfe(const std::string& text, Abhilfe abhilfe, Tuer tuer) {
        if (abhilfe == Abhilfe::keine) return text;
        return text + " (" + std::string(abhilfeText(abhilfe, tuer)) + ")";
    }

private:
    Art art_;
    std::string grund_;
    std::string mitglied_;
    std::size_t zeile_ = 0;
    std::size_t spalte_ = 0;
    Abhilfe abhilfe_ = Abhilfe::keine;
    std::string kern_;
    std::string datei_;
};

// The kind's name in the error objects of the front ends ("json", "grenze", ...).
constexpr const char* artName(EingabeFehler::Art art) {
    using Art = EingabeFehler::Art;
    switch (art) {
        case Art::unlesbar: return "unlesbar";
        case Art::zuGross: return "zuGross";
        case Art::grenze: return "grenze";
        case Art::json: return "json";
        case Art::inhalt: return "inhalt";
        case Art::nichtRegistriert: return "nichtRegistriert";
        case Art::validierung: return "validierung";
    }
    return "inhalt";
}

}  // namespace pluvik::io
