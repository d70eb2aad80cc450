// The name abbreviation and the new Ordnungsbegriff on arbitrary texts. Input lines: the text of
// 4000101, the text of 4000401, angabeM, the tax office number (decimal; the rest of the input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_eingabe.h"
#include "gemeinsam/zeichen.h"
#include "ordnungsbegriff/namens_kuerzel.h"
#include "ordnungsbegriff/ordnungsbegriff.h"
#include "quor/common/text.h"
#include "quor/data/steuerfall.h"

namespace {

// Each of the 26 capital letters once, consonants before vowels; the search below needs only the
// set, not the order.
constexpr std::string_view kuerzelZeichen = "BCDFGHJKLMNPQRSTVWXYZAEIOU";

// An empty text passes, which the length 0 below relies on.
bool nurKuerzelZeichen(std::string_view kuerzel) {
    return kuerzel.find_first_not_of(kuerzelZeichen) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const auto [name, adresse, angabeM, finanzamt] = pluvik::fuzz::zerlegeEingabe<4>(daten, groesse);

    // The abbreviation must fill the requested length exactly, even for an empty name or one
    // without letters.
    for (unsigned laenge : {0u, 1u, 4u, 9u}) {
        const std::string kuerzel = pluvik::namensKuerzel(std::string(name), laenge);
        PLUVIK_FUZZ_PRUEFE(kuerzel.size() == laenge);
        PLUVIK_FUZZ_PRUEFE(nurKuerzelZeichen(kuerzel));
    }

    quor::data::FallKopf kopf;
    kopf.finanzamtsnummer = quor::common::string2Int(finanzamt);
    kopf.angabeM = std::string(angabeM);
    const quor::data::Unterfallart art(20);
    const quor::data::Veranlagungszeitraum zeitraum(2008, "YYYY");
    // Starts with recognisable parts, so the checks can tell the replaced first part from the kept
    // second one.
    quor::data::QuorErklSteuerFall fall(quor::data::Fallkennung({"ALT", "T2", "T3"}, art, zeitraum), kopf);
    fall.setWert(quor::data::FeldSchluessel("4000101", 1, 1), std::string(name), true);
    fall.setWert(quor::data::FeldSchluessel("4000401", 1, 1), std::string(adresse), true);

    // Changes fall in place: it must replace the first part of the Ordnungsbegriff and fill field
    // 4000003, and both are read back below.
    pluvik::QuorOrdnungsBegriffGewst().bildeOrdnungsBegriff(fall, kopf.angabeM, art, zeitraum);

    // Tax office number, four letters of the name, two digits, angabeM.
    const std::string erwarteterAnfang =
        quor::common::int2String(kopf.finanzamtsnummer) + pluvik::namensKuerzel(std::string(name), 4);
    const std::string& begriff = fall.getFallkennung().getOrdnungsbegriffTeile().teil1;
    // With tax office 2801 and angabeM "15" the length is 4 + 4 + 2 + 2 = 12. This must hold
    // before the two digits are indexed, here at positions 8 and 9.
    PLUVIK_FUZZ_PRUEFE(begriff.size() == erwarteterAnfang.size() + 2 + angabeM.size());
    PLUVIK_FUZZ_PRUEFE(begriff.compare(0, erwarteterAnfang.size(), erwarteterAnfang) == 0);
    PLUVIK_FUZZ_PRUEFE(pluvik::gemeinsam::istZiffer(begriff[erwarteterAnfang.size()]) &&
                       pluvik::gemeinsam::istZiffer(begriff[erwarteterAnfang.size() + 1]));
    PLUVIK_FUZZ_PRUEFE(begriff.compare(erwarteterAnfang.size() + 2, std::string::npos, angabeM) == 0);
    PLUVIK_FUZZ_PRUEFE(fall.getFallkennung().getOrdnungsbegriffTeile().teil2 == "T2");
    bool flag = false;
    PLUVIK_FUZZ_PRUEFE(fall.getWert(&flag, "4000003", 1, 1) == "siehe Seite 2 ff.");
    return 0;
}
