#include "quor/service/validierungs_service.h"

namespace quor::service {

quor_check_result_t ValidierungsService::checkSammeldatenKonsistenz(const SteuerfallListe& faelle,
                                                                    const data::Unterfallart& art,
                                                                    const data::Veranlagungszeitraum& zeitraum,
                                                                    data::PruefErgebnis& ergebnis) {
    quor_check_result_t gesamt = QUOR_CHECK_OK;
    for (data::QuorSteuerFallBase* fall : faelle) {
        if (fall == nullptr) continue;
        // Every case is checked, also after a failure, so the collector holds all reports.
        if (validate(*fall, art, zeitraum, ergebnis, 0, nullptr) != QUOR_CHECK_OK) gesamt = QUOR_CHECK_NICHT_OK;
    }
    return gesamt;
}

}  // namespace quor::service
