/*
 * Answers what format a field key has, from a table that can be swapped while the process runs.
 * Each service keeps the table that was current when it was made, so a later
 * setzeFeldformatTabelle affects new services only.
 */
#include <mutex>
#include <utility>

#include "quor/data/daten_service.h"

namespace quor::data {

namespace {

std::mutex tabellenSperre;
std::shared_ptr<const FeldformatTabelle> gesetzteTabelle;

// The bundled table lives as long as the process; the pointer must not delete it.
std::shared_ptr<const FeldformatTabelle> gebuendelteTabelle() {
    return std::shared_ptr<const FeldformatTabelle>(&FeldformatTabelle::standard(), [](const FeldformatTabelle*) {});
}

std::shared_ptr<const FeldformatTabelle> aktuelleTabelle() {
    {
        const std::lock_guard<std::mutex> sperre(tabellenSperre);
        // The pointer is copied under the lock, so the caller's share keeps the table alive after
        // a swap.
        if (gesetzteTabelle) return gesetzteTabelle;
    }
    return gebuendelteTabelle();
}

}  // namespace

void setzeFeldformatTabelle(std::shared_ptr<const FeldformatTabelle> tabelle) {
    // Declared before the lock guard and therefore destroyed after it; setting a null table brings
    // the bundled one back.
    std::shared_ptr<const FeldformatTabelle> alte;
    const std::lock_guard<std::mutex> sperre(tabellenSperre);
    // The old table is released after the lock, outside the critical section.
    alte = std::exchange(gesetzteTabelle, std::move(tabelle));
}

QuorUfaVzDatenService::QuorUfaVzDatenService(std::shared_ptr<const FeldformatTabelle> tabelle)
    : tabelle_(std::move(tabelle)) {}

QuorUfaVzDatenService::~QuorUfaVzDatenService() = default;

bool QuorUfaVzDatenService::getKennzahlMetaInformation(const FeldSchluessel& schluessel,
                                                       KennzahlMetaInformation& info) const {
    if (!tabelle_) return false;
    const FeldformatTabelle::Eintrag* eintrag = tabelle_->finde(schluessel.feldkennung);
    if (eintrag == nullptr) return false;
    info.setze(FeldFormat(eintrag->buchstabe), eintrag->behaeltFuehrendeNullen);
    return true;
}

// The caller owns the result and must delete it.
QuorUfaVzDatenService* getUfaVzDatenService(const Unterfallart&, const Veranlagungszeitraum&) {
    return new QuorUfaVzDatenService(aktuelleTabelle());
}

}  // namespace quor::data
