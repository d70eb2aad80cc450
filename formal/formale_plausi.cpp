#include "formal/formale_plausi.h"

#include <memory>
#include <string>
#include <string_view>

#include "quor/common/text.h"
#include "quor/data/daten_service.h"
#include "quor/logger/logger.h"
#include "data/trace.h"

namespace pluvik {

using quor::common::formatFloat;
using quor::common::formatNumeric;
using quor::common::trimLeadingZero;

namespace {

const std::string formalLogger = "alpru42.CheckFormalePlausi";

enum class Normalform { keine, numerisch, dezimal };

Normalform normalformFuer(char buchstabe) {
    switch (buchstabe) {
        case 'G': case 'M': case 'N': case 'O': case 'U': return Normalform::numerisch;
        case '%': case 'F': case 'P': case 'R': case 'S': case 'V': return Normalform::dezimal;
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

bool formalePlausipruefung(quor::data::QuorSteuerFallBase& fall, const quor::data::Unterfallart& art,
                           const quor::data::Veranlagungszeitraum& zeitraum, const char*,
                           const char* jahrText, const char*) {
    constexpr std::string_view name = "formalePlausipruefung(..)";
    quor::logger::Logger* logger = quor::logger::Logger::getInstance(formalLogger);
    traceEintritt(logger, name);
    grossschreibung0200003(fall);

    const int jahr = quor::common::string2Int(jahrText);
    quor::data::FeldIterator* feld = fall.getFeldIterator();
    std::unique_ptr<quor::data::QuorUfaVzDatenService> dienst(quor::data::getUfaVzDatenService(art, zeitraum));
    if (jahr < 2008 && dienst != nullptr) {
        for (; feld->istGueltig(); feld->weiter()) {
            if (logger != nullptr && logger->isTraceEnabled())
                logger->traceDetail(std::string("Zeitraum:") + jahrText + " Feldkennung: " + feld->getKennungText());
            quor::data::KennzahlMetaInformation info;
            if (!dienst->getKennzahlMetaInformation(feld->getSchluessel(), info)) continue;
            Normalform form = normalformFuer(info.getFeldFormat().get());
            if (form == Normalform::keine) continue;
            std::string wert = feld->getAktuellenWert();
            std::string normal = form == Normalform::numerisch ? formatNumeric(wert) : formatFloat(wert);
            if (normal != wert) fall.setWert(feld->getSchluessel(), normal, true);
            if (jahr >= 2003 && !info.behaeltFuehrendeNullen()) {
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
