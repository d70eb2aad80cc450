// The period's constructor from a number and a format text. Input: the number in decimal, a
// newline, the format text.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_eingabe.h"
#include "quor/data/veranlagungszeitraum.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const auto [zahlText, format] = pluvik::fuzz::zerlegeEingabe<2>(daten, groesse);
    long nummer = 0;
    const auto [ende, fehler] = std::from_chars(zahlText.data(), zahlText.data() + zahlText.size(), nummer);
    // Only a line that is a number from end to end goes on: an empty line, "12a" or a value too
    // large for long ends the run here.
    if (fehler != std::errc() || ende != zahlText.data() + zahlText.size()) return 0;

    const quor::data::Veranlagungszeitraum zeitraum(nummer, std::string(format));
    // The text must follow from the number, not from its spelling in the input, so "007" has to
    // give "7".
    PLUVIK_FUZZ_PRUEFE(zeitraum.getText() == std::to_string(nummer));
    PLUVIK_FUZZ_PRUEFE(zeitraum.getArt() >= quor::data::Veranlagungszeitraum::ungeparst &&
                       zeitraum.getArt() <= quor::data::Veranlagungszeitraum::zeitraumCode);
    // After a format error year, month and day are not checked; without one the kind must be
    // settled and none of the three may be negative.
    if (!zeitraum.hatFormatFehler()) {
        PLUVIK_FUZZ_PRUEFE(zeitraum.getArt() != quor::data::Veranlagungszeitraum::ungeparst);
        PLUVIK_FUZZ_PRUEFE(zeitraum.getJahr() >= 0 && zeitraum.getMonat() >= 0 && zeitraum.getTag() >= 0);
    }

    const quor::data::Veranlagungszeitraum kopie(zeitraum);
    // Starts with a parsed period of its own, so a member the assignment left out would keep the
    // value for 2008 and show in the comparison.
    quor::data::Veranlagungszeitraum zugewiesen(2008, "YYYY");
    zugewiesen = kopie;
    PLUVIK_FUZZ_PRUEFE(zugewiesen.getJahr() == zeitraum.getJahr() && zugewiesen.getArt() == zeitraum.getArt() &&
                       zugewiesen.getMonat() == zeitraum.getMonat() && zugewiesen.getTag() == zeitraum.getTag() &&
                       zugewiesen.getZeitraumCode() == zeitraum.getZeitraumCode() &&
                       zugewiesen.getText() == zeitraum.getText() &&
                       zugewiesen.hatFormatFehler() == zeitraum.hatFormatFehler());
    return 0;
}
