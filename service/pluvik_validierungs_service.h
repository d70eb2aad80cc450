#pragma once

#include "quor/logger/logger.h"
#include "quor/service/validierungs_service.h"

namespace pluvik {

// The one service through which the host checks trade-tax declarations.
class PluvikValidierungsService : public quor::service::ValidierungsService {
public:
    PluvikValidierungsService();
    ~PluvikValidierungsService() override;

    quor::service::quor_check_result_t validate(quor::data::QuorSteuerFallBase& fall,
                                                const quor::data::Unterfallart& art,
                                                const quor::data::Veranlagungszeitraum& zeitraum,
                                                quor::data::PruefErgebnis& ergebnis, long aufrufKennung,
                                                void* hostDaten) override;

    // The process-wide instance, created on first use; null only when it cannot be allocated.
    static PluvikValidierungsService* instanz();

private:
    quor::logger::Logger* logger_;
};

}  // namespace pluvik
