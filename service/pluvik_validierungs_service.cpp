/*
 * Offers the validation to the host as a service object and manages its single shared instance.
 * validate passes the case and the result collector to the pipeline and turns its yes or no into
 * the host's result code, with trace messages around it. instanz creates the object on first use,
 * and a static cleanup object destroys it.
 */
#include "service/pluvik_validierungs_service.h"

#include <atomic>
#include <mutex>
#include <new>

#include "data/trace.h"
#include "service/validierungs_pipeline.h"

namespace pluvik {

PluvikValidierungsService::PluvikValidierungsService()
    : logger_(quor::logger::Logger::getInstance("pluvik.PluvikValidierungsService")) {}

PluvikValidierungsService::~PluvikValidierungsService() = default;

quor::service::quor_check_result_t PluvikValidierungsService::validate(quor::data::QuorSteuerFallBase& fall,
                                                                       const quor::data::Unterfallart& art,
                                                                       const quor::data::Veranlagungszeitraum& zeitraum,
                                                                       quor::data::PruefErgebnis& ergebnis, long,
                                                                       void*) {
    traceEintritt(logger_, "QuorCheck.validate");
    // The host's two further arguments carry nothing the run needs.
    if (fuehreValidierungDurch(fall, art, zeitraum, ergebnis)) {
        traceAustritt(logger_, "Pluvik.validate erfolgreich");
        return quor::service::QUOR_CHECK_OK;
    }
    traceAustritt(logger_, "Pluvik.validate nicht erfolgreich");
    return quor::service::QUOR_CHECK_NICHT_OK;
}

namespace {

std::atomic<PluvikValidierungsService*> instanzSlot{nullptr};
std::mutex erzeugung;

// Destroys the instance when the library is unloaded.
struct Aufraeumen {
    // The exchange empties the slot before the object dies. If none was created, delete gets null
    // and does nothing.
    ~Aufraeumen() { delete instanzSlot.exchange(nullptr); }
} aufraeumen;

}  // namespace

PluvikValidierungsService* PluvikValidierungsService::instanz() {
    // The usual path takes no lock. Acquire pairs with the release store below, so a thread that
    // sees the pointer also sees the finished object.
    if (PluvikValidierungsService* vorhanden = instanzSlot.load(std::memory_order_acquire)) return vorhanden;
    // Two threads asking at once must not create two instances.
    std::lock_guard<std::mutex> sperre(erzeugung);
    // Asked again because another thread may have created the instance while this one waited.
    // Relaxed is enough, as the mutex orders the creators.
    PluvikValidierungsService* dienst = instanzSlot.load(std::memory_order_relaxed);
    if (dienst == nullptr) {
        // When memory runs out, null is stored and returned, and the next call tries again.
        // Callers must expect null.
        dienst = new (std::nothrow) PluvikValidierungsService();
        instanzSlot.store(dienst, std::memory_order_release);
    }
    return dienst;
}

}  // namespace pluvik
