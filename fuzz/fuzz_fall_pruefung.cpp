// A case document as pluvik check reads it, then a whole validation through the plug-in's
// service and both result writers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/eingabe_fehler.h"
#include "cli/ergebnis_schreiber.h"
#include "cli/fall_leser.h"
#include "fuzz/fuzz_eingabe.h"
#include "quor/data/pruef_ergebnis.h"
#include "service/pluvik_validierungs_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view dokument(reinterpret_cast<const char*>(daten), groesse);
    const std::string quelle = "fuzz.json";
    try {
        // Every third input runs under small limits, so that the fuzzer reaches them as well.
        pluvik::cli::Grenzen grenzen;
        if (groesse % 3 == 0) {
            grenzen.maxTiefe = 4;
            grenzen.maxFelder = 16;
            grenzen.maxWert = 64;
        }
        pluvik::cli::GelesenerFall gelesen = pluvik::cli::leseFall(dokument, quelle, grenzen);
        PLUVIK_FUZZ_PRUEFE(gelesen.fall != nullptr);
        // Unregistered case types and years run as well, as with --ignore-registration.
        quor::data::PruefErgebnis pruefErgebnis;
        const int code = pluvik::PluvikValidierungsService::instanz()->validate(
            *gelesen.fall, gelesen.unterfallart, gelesen.zeitraum, pruefErgebnis, 0, nullptr);
        PLUVIK_FUZZ_PRUEFE(code == 0 || code == 1);
        const pluvik::cli::FallErgebnis ergebnis{quelle, code, *gelesen.fall, pruefErgebnis};
        PLUVIK_FUZZ_PRUEFE(!pluvik::cli::ergebnisAlsJson(ergebnis).empty());
        PLUVIK_FUZZ_PRUEFE(!pluvik::cli::ergebnisAlsText(ergebnis).empty());
    } catch (const pluvik::cli::EingabeFehler&) {
        // An unusable document is an answer, not a finding.
    }
    return 0;
}
