// A case document as pluvik check reads it, then a whole validation through the plug-in's
// service and both result writers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/eingabe_fehler.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "fuzz/fuzz_eingabe.h"
#include "quor/data/pruef_ergebnis.h"
#include "service/pluvik_validierungs_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view dokument(reinterpret_cast<const char*>(daten), groesse);
    const std::string quelle = "fuzz.json";
    try {
        // Every third input runs under small limits, so that the fuzzer reaches them as well.
        pluvik::io::Grenzen grenzen;
        if (groesse % 3 == 0) {
            grenzen.maxTiefe = 4;
            grenzen.maxFelder = 16;
            grenzen.maxWert = 64;
        }
        pluvik::io::GelesenerFall gelesen = pluvik::io::leseFall(dokument, quelle, grenzen);
        PLUVIK_FUZZ_PRUEFE(gelesen.fall != nullptr);
        // Unregistered case types and years run as well, as with --ignore-registration.
        quor::data::PruefErgebnis pruefErgebnis;
        const int code = pluvik::PluvikValidierungsService::instanz()->validate(
            *gelesen.fall, gelesen.unterfallart, gelesen.zeitraum, pruefErgebnis, 0, nullptr);
        PLUVIK_FUZZ_PRUEFE(code == 0 || code == 1);
        const pluvik::io::FallErgebnis ergebnis{quelle, code, *gelesen.fall, pruefErgebnis};
        PLUVIK_FUZZ_PRUEFE(!pluvik::io::ergebnisAlsJson(ergebnis).empty());
        PLUVIK_FUZZ_PRUEFE(!pluvik::io::ergebnisAlsText(ergebnis).empty());
    } catch (const pluvik::io::EingabeFehler&) {
        // An unusable document is an answer, not a finding.
    }
    return 0;
}
