/*
 * Checks the collective check of ValidierungsService through a probe subclass.
 * checkSammeldatenKonsistenz() calls the overridden validate() for the cases of a list; the probe
 * records each call and adds one message to the collector it was given. The test then compares the
 * result, the number of calls and messages, and the arguments of each call with the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "quor/service/validierungs_service.h"

namespace qd = quor::data;
namespace qs = quor::service;

namespace {

// Fails every case that holds 4000101 and reports it, so the collector shows which cases ran.
class ProbeService : public qs::ValidierungsService {
public:
    qs::quor_check_result_t validate(qd::QuorSteuerFallBase& fall, const qd::Unterfallart& art,
                                     const qd::Veranlagungszeitraum& zeitraum, qd::PruefErgebnis& ergebnis,
                                     long aufrufKennung, void* hostDaten) override {
        aufrufe.push_back({&fall, art.getCode(), zeitraum.getJahr(), aufrufKennung, hostDaten});
        // The message number is the count of calls so far, so the messages of one run differ from
        // each other and their number can be compared with the calls.
        ergebnis.addFehler(qd::Fehlerart(0), qd::Fehlernummer(static_cast<int>(aufrufe.size())), "");
        return fall.hatFeld("4000101", 1, 1) ? qs::QUOR_CHECK_NICHT_OK : qs::QUOR_CHECK_OK;
    }
    struct Aufruf {
        // Only the address is kept. The cases are created before the loop that makes the services,
        // so they outlive each record.
        const qd::QuorSteuerFallBase* fall;
        int art;
        int jahr;
        long kennung;
        void* daten;
    };
    std::vector<Aufruf> aufrufe;
};

std::unique_ptr<qd::QuorErklSteuerFall> fall(bool scheitert) {
    auto f = std::make_unique<qd::QuorErklSteuerFall>(
        qd::Fallkennung(qd::OrdnungsbegriffTeile{"2801012345678", "", ""}, qd::Unterfallart(20),
                        qd::Veranlagungszeitraum(2008, "YYYY")),
        qd::FallKopf{});
    // This one field is what makes the probe reject a case.
    if (scheitert) f->setWert(qd::FeldSchluessel("4000101", 1, 1), "x", true);
    return f;
}

TEST(HostSammeldaten, PrueftJedenFallInDenEinenSammlerUndNurAlleGutIstOk) {
    const auto gut1 = fall(false), schlecht = fall(true), gut2 = fall(false);
    // The row with gut1, null, schlecht and gut2 expects three calls and NICHT_OK: the null entry
    // is skipped, and the failure does not stop the walk before gut2. Lists without a case to
    // check are OK.
    const struct {
        qs::SteuerfallListe liste;
        qs::quor_check_result_t erwartet;
        std::size_t aufrufe;
    } faelle[] = {
        {{}, qs::QUOR_CHECK_OK, 0},
        {{gut1.get()}, qs::QUOR_CHECK_OK, 1},
        {{gut1.get(), gut2.get()}, qs::QUOR_CHECK_OK, 2},
        {{schlecht.get(), gut1.get()}, qs::QUOR_CHECK_NICHT_OK, 2},
        {{gut1.get(), nullptr, schlecht.get(), gut2.get()}, qs::QUOR_CHECK_NICHT_OK, 3},
        {{nullptr}, qs::QUOR_CHECK_OK, 0},
    };
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        ProbeService dienst;
        qd::PruefErgebnis ergebnis;
        EXPECT_EQ(dienst.checkSammeldatenKonsistenz(faelle[i].liste, qd::Unterfallart(20),
                                                    qd::Veranlagungszeitraum(2008, "YYYY"), ergebnis),
                  faelle[i].erwartet)
            << i;
        // Has to be an ASSERT, because the loop below indexes aufrufe by position.
        ASSERT_EQ(dienst.aufrufe.size(), faelle[i].aufrufe) << i;
        EXPECT_EQ(ergebnis.meldungen().size(), faelle[i].aufrufe) << i;
        std::size_t n = 0;
        for (const qd::QuorSteuerFallBase* f : faelle[i].liste) {
            if (f == nullptr) continue;
            EXPECT_EQ(dienst.aufrufe[n].fall, f) << i;
            EXPECT_EQ(dienst.aufrufe[n].art, 20) << i;
            EXPECT_EQ(dienst.aufrufe[n].jahr, 2008) << i;
            // The collective check has no call id or host data of its own to hand on, so
            // validate() sees 0 and null.
            EXPECT_EQ(dienst.aufrufe[n].kennung, 0) << i;
            EXPECT_EQ(dienst.aufrufe[n].daten, nullptr) << i;
            ++n;
        }
    }
}

}  // namespace
