// A case document as pluvik check reads it, then a whole validation through the plug-in's
// service, the notices, the values behind every report with their origin, and every writer (JSON, text, CSV,
// the HTML report's part).
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_eingabe.h"
#include "io/befund_texte.h"
#include "io/csv_bericht.h"
#include "io/eingabe_fehler.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "io/hinweise.h"
#include "io/html_bericht.h"
#include "io/katalog_werte.h"
#include "io/meldungs_werte.h"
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
        pluvik::io::FallZusatz zusatz;
        zusatz.id = gelesen.id;
        zusatz.streng = groesse % 2 == 0;
        zusatz.hinweise = pluvik::io::findeHinweise(*gelesen.fall, pluvik::io::Feldformate::standard());
        // The values behind each report, as the catalogue's registry names them.
        zusatz.werte = pluvik::io::werteDerMeldungen(pruefErgebnis, *gelesen.fall, pluvik::io::katalogWerte());
        PLUVIK_FUZZ_PRUEFE(zusatz.werte.size() == pruefErgebnis.meldungen().size());
        zusatz.texte = pluvik::io::befundTexte(pruefErgebnis, *gelesen.fall, zusatz.werte);
        PLUVIK_FUZZ_PRUEFE(zusatz.texte.size() == pruefErgebnis.meldungen().size());
        const pluvik::io::FallErgebnis ergebnis{quelle, code, *gelesen.fall, pruefErgebnis, "datei", &zusatz};
        const std::string zeile = pluvik::io::ergebnisAlsJson(ergebnis);
        boost::json::error_code fehler;
        boost::json::parse(zeile, fehler);
        PLUVIK_FUZZ_PRUEFE(!fehler);
        PLUVIK_FUZZ_PRUEFE(!pluvik::io::ergebnisAlsText(ergebnis).empty());
        PLUVIK_FUZZ_PRUEFE(!pluvik::io::csvZeilen(ergebnis).empty());
        PLUVIK_FUZZ_PRUEFE(!pluvik::io::htmlFallTeil(ergebnis).empty());
    } catch (const pluvik::io::EingabeFehler&) {
        // An unusable document is an answer, not a finding.
    }
    return 0;
}
