/*
 * Rewrites field values of a case in place into the spelling their format calls for. 0200003 is
 * upper-cased first, whatever the year. Then, for period numbers below 2008, one pass over the
 * field iterator looks up each field's format letter, maps it to a normal form and writes changed
 * values back through the case. Nothing goes to the collector.
 */
#include "formal/formale_plausi.h"

#include <memory>
#include <string>
#include <string_view>

#include "data/trace.h"
#include "quor/common/text.h"
#include "quor/data/daten_service.h"
#include "quor/logger/logger.h"

namespace pluvik {

using quor::common::formatFloat;
using quor::common::formatNumeric;
using quor::common::trimLeadingZero;

namespace {

const std::string formalLogger = "alpru42.CheckFormalePlausi";

enum class Normalform { keine, numerisch, dezimal };

// A letter outside both groups gives keine, and the caller then leaves the value alone, leading
// zeros included.
Normalform normalformFuer(char buchstabe) {
    switch (buchstabe) {
        case 'G':
        case 'M':
        case 'N':
        case 'O':
        case 'U': return Normalform::numerisch;
        case '%':
        case 'F':
        case 'P':
        case 'R':
        case 'S':
        case 'V': return Normalform::dezimal;
        default: return Normalform::keine;
    }
}

// Upper-cases 0200003 at Instanz 1-2, Zeile 1-12, also where it is upper case already.
void grossschreibung0200003(quor::data::QuorSteuerFallBase& fall) {
    for (int instanz = 1; instanz <= 2; ++instanz)
        for (int zeile = 1; zeile <= 12; ++zeile)
            if (fall.hatFeld("0200003", instanz, zeile)) {
                bool flag = true;
                std::string text = quor::common::toupper(fall.getWert(&flag, "0200003", instanz, zeile));
                fall.setWert(quor::data::FeldSchluessel("0200003", instanz, zeile), text, true);
            }
}

}  // namespace

bool formalePlausipruefung(const Validierungslauf& lauf) {
    constexpr std::string_view name = "formalePlausipruefung(..)";
    quor::logger::Logger* logger = quor::logger::Logger::getInstance(formalLogger);
    traceEintritt(logger, name);
    quor::data::QuorSteuerFallBase& fall = lauf.fall;
    grossschreibung0200003(fall);

    // A period text of more than five characters is a number beyond both year switches below, as
    // its first five characters, which the trace shows, are.
    const int jahr = lauf.jahrDesTexts;
    quor::data::FeldIterator* feld = fall.getFeldIterator();
    // From 2008 on nothing is rewritten, so no data service is asked for.
    std::unique_ptr<quor::data::QuorUfaVzDatenService> dienst(
        jahr < 2008 ? quor::data::getUfaVzDatenService(lauf.art, lauf.zeitraum) : nullptr);
    // Null for a year from 2008 on, or when no service came back; either way the values stay as
    // the upper-casing left them.
    if (dienst != nullptr) {
        for (; feld->istGueltig(); feld->weiter()) {
            if (logger != nullptr && logger->isTraceEnabled())
                logger->traceDetail("Zeitraum:" + lauf.zeitraum.getText().substr(0, 5) +
                                    " Feldkennung: " + feld->getKennungText());
            quor::data::KennzahlMetaInformation info;
            if (!dienst->getKennzahlMetaInformation(feld->getSchluessel(), info)) continue;
            Normalform form = normalformFuer(info.getFeldFormat().get());
            if (form == Normalform::keine) continue;
            std::string wert = feld->getAktuellenWert();
            std::string normal = form == Normalform::numerisch ? formatNumeric(wert) : formatFloat(wert);
            if (normal != wert) fall.setWert(feld->getSchluessel(), normal, true);
            // Period text "2005" gets both steps, "2002" only the formatting. The number is that
            // of the text: "5" counts as 5, below 2003, so its zeros stay although the period's
            // year is 2005.
            if (jahr >= 2003 && !info.behaeltFuehrendeNullen()) {
                // Read again because the write before may have replaced it; trimming the old copy
                // would undo the formatting.
                wert = feld->getAktuellenWert();
                std::string ohneNullen = trimLeadingZero(wert);
                if (ohneNullen != wert) fall.setWert(feld->getSchluessel(), ohneNullen, true);
            }
        }
    }
    traceAustritt(logger, name);
    return false;
}

}  // namespace pluvik
