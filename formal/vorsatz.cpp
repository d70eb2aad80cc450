/*
 * Checks the header code of a case against the rule table and records at most one error.
 * entscheide picks the outcome from case type, year and code; when it answers formularPruefen,
 * pruefeVorsatz settles the matter by looking whether the case holds the form named in the table's
 * form test. The result is true only when no error was recorded.
 */
#include "formal/vorsatz.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/trace.h"
#include "quor/common/text.h"
#include "quor/logger/logger.h"
#include "rules/regelgruppen.h"

namespace pluvik {

namespace {

constexpr int keinFehler = 0;
// Shares the int with the table's error numbers, so no rule may use 0 or -1 as its fehler: 0 would
// pass as correct and -1 would start the form test.
constexpr int formularPruefen = -1;

// The decision table of rules/vorsatzregeln: the first step that fits the case type and year
// decides. Answers an error number, keinFehler, or formularPruefen.
int entscheide(int unterfallart, int jahr, std::int64_t code, const Formulartest& formulartest) {
    for (const Regel& regel : vorsatzRegeln()) {
        const Vorsatzschritt* schritt = std::get_if<Vorsatzschritt>(&regel.form);
        if (schritt == nullptr || !schritt->gilt(unterfallart) || !regel.giltIn(jahr)) continue;
        // A code outside the allowed set ends the search with this rule's error; later steps are
        // not tried, so the table's order matters.
        if (!schritt->erlaubteCodes.enthaelt(code)) return regel.fehler;
        return schritt->danach == Vorsatzschritt::Danach::formulartest ? formularPruefen : keinFehler;
    }
    return formulartest.gilt(unterfallart) ? formularPruefen : keinFehler;
}

const Regel& formulartestRegel() {
    for (const Regel& regel : vorsatzRegeln())
        if (std::holds_alternative<Formulartest>(regel.form)) return regel;
    throw std::logic_error("the header table has no form test");
}

const std::string vorsatzLogger = "check.Vorsatz";

void trace(std::string_view zeile) { traceZeile(vorsatzLogger, "Plausi Jahressteuern", zeile); }

}  // namespace

bool pruefeVorsatz(const Validierungslauf& lauf) {
    trace("Begin checkVorsatz");
    // Looked up once and kept by reference, so the table's rules must stay in place afterwards.
    static const Regel& formularRegel = formulartestRegel();
    const Formulartest& formulartest = std::get<Formulartest>(formularRegel.form);
    const int code = quor::common::string2Int(lauf.fall.getVorsatzCode());
    int fehler = entscheide(lauf.art.getCode(), lauf.jahr, code, formulartest);
    if (fehler == formularPruefen)
        fehler = lauf.fall.hatVordruck(quor::data::VordruckId(std::string(formulartest.vordruck)), 0)
                     ? keinFehler
                     : formularRegel.fehler;
    if (fehler != keinFehler)
        lauf.ergebnis.addFehler(quor::data::Fehlerart(0), quor::data::Fehlernummer(fehler), std::string());
    trace("Ende checkVorsatz");
    if (fehler == keinFehler) return true;
    trace("Fehler im Vorsatz");
    return false;
}

}  // namespace pluvik
