#include "cli/feldformate_laden.h"

#include <memory>
#include <regex>

#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "quor/data/daten_service.h"

namespace pluvik::cli {

std::string feldformatFehlerText(const std::string& text) {
    struct Uebersetzung {
        std::regex muster;
        const char* ersatz;
    };
    static const Uebersetzung uebersetzungen[] = {
        {std::regex(R"(: expected 3 tab-separated columns$)"), ": erwartet 3 durch Tabulatoren getrennte Spalten"},
        {std::regex(R"(: Feldkennung (".*") is not a digit string$)"), ": Feldkennung $1 besteht nicht nur aus Ziffern"},
        {std::regex(R"(: format letter (".*") is not exactly one character$)"),
         ": Formatbuchstabe $1 ist nicht genau ein Zeichen"},
        {std::regex(R"(: keeps-leading-zeros (".*") is neither 0 nor 1$)"), ": führende Nullen $1 ist weder 0 noch 1"},
        {std::regex(R"(: duplicate Feldkennung (\S+) \(first on line (\d+)\)$)"), ": Feldkennung $1 doppelt (zuerst in Zeile $2)"},
        {std::regex(R"(: cannot be read$)"), ": nicht lesbar"},
    };
    for (const Uebersetzung& u : uebersetzungen)
        if (std::regex_search(text, u.muster)) return std::regex_replace(text, u.muster, u.ersatz);
    return text;
}

std::optional<io::Feldformate> setzeFeldformate(const std::string& pfad, std::size_t maxGroesse) {
    if (pfad.empty()) return std::nullopt;
    std::string text = io::leseEingabeDatei(pfad, maxGroesse);
    // A table saved by an editor that marks UTF-8 reads like one that does not.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    try {
        auto tabelle =
            std::make_shared<const quor::data::FeldformatTabelle>(quor::data::FeldformatTabelle::leseText(text, pfad));
        quor::data::setzeFeldformatTabelle(tabelle);
        return io::Feldformate(std::move(tabelle));
    } catch (const quor::data::FeldformatFehler& e) {
        throw io::EingabeFehler(feldformatFehlerText(e.what()) + " (Feldformat-Tabelle)");
    }
}

}  // namespace pluvik::cli
