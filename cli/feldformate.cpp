/*
 * Reads a field-format file and installs its table for the data service, turning format errors
 * into input errors.
 */
#include "cli/feldformate.h"

#include <memory>

#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "quor/data/daten_service.h"

namespace pluvik::cli {

void setzeFeldformate(const std::string& pfad, std::size_t maxGroesse) {
    const std::string text = io::leseEingabeDatei(pfad, maxGroesse);
    try {
        // The table is parsed before the setter runs, so a malformed file leaves the table in
        // force untouched.
        quor::data::setzeFeldformatTabelle(
            std::make_shared<const quor::data::FeldformatTabelle>(quor::data::FeldformatTabelle::leseText(text, pfad)));
    } catch (const quor::data::FeldformatFehler& e) {
        throw io::EingabeFehler(e.what());
    }
}

}  // namespace pluvik::cli
