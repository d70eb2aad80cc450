#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "quor/data/daten_service.h"

namespace quor::data {

namespace {

// Every table once set stays until the process ends, so that a data service answers from it without
// holding it, and getting a service takes no lock and touches no shared count: a batch asks for one
// per case on every thread. A table of the same content as one kept is not kept again, so a process
// that sets the same table over and over keeps it once. Only setting takes the lock.
struct GesetzteTabellen {
    std::mutex sperre;
    std::vector<std::shared_ptr<const FeldformatTabelle>> behalten;
};

// Never destroyed, so that a service still answering while the process ends finds its table.
GesetzteTabellen& gesetzteTabellen() {
    static GesetzteTabellen* const tabellen = new GesetzteTabellen;
    return *tabellen;
}

// The table the services answer from; null: the bundled one.
constinit std::atomic<const FeldformatTabelle*> aktuelleTabelle{nullptr};

}  // namespace

void setzeFeldformatTabelle(std::shared_ptr<const FeldformatTabelle> tabelle) {
    GesetzteTabellen& g = gesetzteTabellen();
    const std::lock_guard<std::mutex> sperre(g.sperre);
    const FeldformatTabelle* neue = nullptr;
    if (tabelle) {
        for (const auto& behaltene : g.behalten)
            if (behaltene == tabelle || *behaltene == *tabelle) {
                neue = behaltene.get();
                break;
            }
        if (neue == nullptr) {
            neue = tabelle.get();
            g.behalten.push_back(std::move(tabelle));
        }
    }
    aktuelleTabelle.store(neue, std::memory_order_release);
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

QuorUfaVzDatenService* getUfaVzDatenService(const Unterfallart&, const Veranlagungszeitraum&) {
    const FeldformatTabelle* tabelle = aktuelleTabelle.load(std::memory_order_acquire);
    if (tabelle == nullptr) tabelle = &FeldformatTabelle::standard();
    // Without an owner: the table outlives the service (see above).
    return new QuorUfaVzDatenService(std::shared_ptr<const FeldformatTabelle>(std::shared_ptr<void>(), tabelle));
}

}  // namespace quor::data
