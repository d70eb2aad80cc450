#include "formal/vorsatz.h"

#include <string>
#include <string_view>

#include "quor/common/text.h"
#include "quor/logger/logger.h"
#include "data/trace.h"

namespace pluvik {

namespace {

constexpr int keinFehler = 0;
constexpr int formularPruefen = -1;

// The decision table: the first row that applies decides. Answers an error number, keinFehler,
// or formularPruefen for the test whether the case holds the form "ESt1A".
int entscheide(int u, int j, int c) {
    if (j == 2002 && u == 10) return c >= 1 && c <= 8 ? formularPruefen : 10065;
    if (j >= 2003 && u == 10) return c == 1 || c == 4 ? formularPruefen : 10066;
    if (u == 20 || u == 21) return c == 1 || c == 4 ? keinFehler : 10070;
    if (u == 50) return c == 1 ? keinFehler : 10071;
    if (u == 77) return c == 1 ? keinFehler : 10072;
    if (u == 10) return formularPruefen;
    return keinFehler;
}

const std::string vorsatzLogger = "check.Vorsatz";

void trace(std::string_view zeile) { traceZeile(vorsatzLogger, "Plausi Jahressteuern", zeile); }

}  // namespace

bool pruefeVorsatz(const Validierungslauf& lauf) {
    trace("Begin checkVorsatz");
    int fehler = entscheide(lauf.art.getCode(), lauf.jahr, quor::common::string2Int(lauf.fall.getVorsatzCode()));
    if (fehler == formularPruefen) fehler = lauf.fall.hatVordruck(quor::data::VordruckId("ESt1A"), 0) ? keinFehler : 4;
    if (fehler != keinFehler)
        lauf.ergebnis.addFehler(quor::data::Fehlerart(0), quor::data::Fehlernummer(fehler), std::string());
    trace("Ende checkVorsatz");
    if (fehler == keinFehler) return true;
    trace("Fehler im Vorsatz");
    return false;
}

}  // namespace pluvik
