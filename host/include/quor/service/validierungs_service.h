#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"
#include "quor/export.h"

namespace quor::service {

enum quor_check_result_t { QUOR_CHECK_OK = 0, QUOR_CHECK_NICHT_OK = 1 };

using SteuerfallListe = std::vector<data::QuorSteuerFallBase*>;

class QUOR_API Service {
public:
    Service() : art_(1) {}
    Service(const Service&) = default;
    Service& operator=(const Service&) = default;
    virtual ~Service() {}

private:
    [[maybe_unused]] int art_;
};

// A service that checks cases. The host passes two further arguments with every call: an
// identifier of the calling context and host data; services need not read them.
class QUOR_API ValidierungsService : public Service {
public:
    ValidierungsService();
    ValidierungsService(const ValidierungsService& anderer);
    ValidierungsService& operator=(const ValidierungsService& anderer);
    ~ValidierungsService() override;

    virtual quor_check_result_t validate(data::QuorSteuerFallBase& fall, const data::Unterfallart& art,
                                         const data::Veranlagungszeitraum& zeitraum, data::PruefErgebnis& ergebnis,
                                         long aufrufKennung, void* hostDaten) = 0;
    // Checks every case of the list into the one collector; OK only when all pass.
    virtual quor_check_result_t checkSammeldatenKonsistenz(const SteuerfallListe& faelle, const data::Unterfallart& art,
                                                           const data::Veranlagungszeitraum& zeitraum,
                                                           data::PruefErgebnis& ergebnis);

private:
    std::set<std::int64_t> bezuege_;
    std::set<std::int32_t> kennungen_;
};

}  // namespace quor::service
