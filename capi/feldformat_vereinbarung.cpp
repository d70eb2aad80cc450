/*
 * Keeps one process-wide field-format table in step with the objects that rely on it. Constructor
 * and destructor share one Stand and count themselves in and out under its mutex; only the first
 * and the last of them touch the host's table.
 */
#include "capi/feldformat_vereinbarung.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "io/eingabe_datei.h"
#include "quor/data/daten_service.h"

namespace pluvik::capi {

namespace {

struct Stand {
    std::mutex sperre;
    std::size_t offen = 0;
    std::optional<std::string> inhalt;  // the table's text; none: the bundled table
};

Stand& stand() {
    static Stand s;
    return s;
}

}  // namespace

FeldformatAnteil::FeldformatAnteil(const std::optional<std::string>& pfad, std::size_t maxGroesse) {
    std::optional<std::string> inhalt;
    std::shared_ptr<const quor::data::FeldformatTabelle> tabelle;
    if (pfad) {
        // Reading and parsing come before the lock, so a bad file throws with the shared state
        // untouched.
        inhalt = io::leseEingabeDatei(*pfad, maxGroesse);
        try {
            tabelle = std::make_shared<const quor::data::FeldformatTabelle>(
                quor::data::FeldformatTabelle::leseText(*inhalt, *pfad));
        } catch (const quor::data::FeldformatFehler& e) {
            throw std::runtime_error(e.what());
        }
    }
    Stand& s = stand();
    const std::lock_guard<std::mutex> sperre(s.sperre);
    // Compared by content, not by path: two files with the same bytes agree.
    if (s.offen > 0 && s.inhalt != inhalt)
        throw std::runtime_error("feldformate: ein anderer offener Prüfer dieses Prozesses arbeitet mit einer anderen "
                                 "Feldformat-Tabelle; die Tabelle gilt für den ganzen Prozess");
    // Must run before the move below empties tabelle.
    if (tabelle) formate_.emplace(tabelle);
    if (s.offen == 0) {
        quor::data::setzeFeldformatTabelle(std::move(tabelle));
        s.inhalt = std::move(inhalt);
    }
    // Counted last: a constructor that throws gets no destructor call to count it out again.
    ++s.offen;
}

FeldformatAnteil::~FeldformatAnteil() {
    Stand& s = stand();
    const std::lock_guard<std::mutex> sperre(s.sperre);
    if (--s.offen == 0 && s.inhalt) {
        quor::data::setzeFeldformatTabelle(nullptr);
        s.inhalt.reset();
    }
}

}  // namespace pluvik::capi
