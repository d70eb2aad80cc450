#include "cli/feldformate_laden.h"

#include <memory>

#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "quor/data/daten_service.h"

namespace pluvik::cli {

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
        throw io::EingabeFehler(std::string(e.what()) + " (Feldformat-Tabelle)");
    }
}

}  // namespace pluvik::cli
