/*
 * Acts as an ordinary declaration case that also logs the questions put to it. The constructor
 * fills it from a case made by baueFall; after that each overridden query appends a Frage and
 * passes the call on to the base class, so the answers are the base class's own and fragen keeps
 * the order of the calls.
 */
#include "support/protokoll_fall.h"

namespace pluvik::test {

ProtokollFall::ProtokollFall(int jahr, const Felder& felder, quor::data::FallKopf kopf, int unterfallart)
    : QuorErklSteuerFall(quor::data::Fallkennung({"2801012345678", "", ""}, quor::data::Unterfallart(unterfallart),
                                                 quor::data::Veranlagungszeitraum(jahr, "YYYY")),
                         kopf) {
    auto vorlage = baueFall(jahr, felder, kopf, unterfallart);
    for (std::size_t i = 0; i < vorlage->anzahlFelder(); ++i)
        QuorErklSteuerFall::setWert(vorlage->schluesselAn(i), vorlage->wertAn(i), true);
}

bool ProtokollFall::istFeldVorhanden(int reserviert, std::string_view feld, int instanz, int zeile) const {
    // The query takes instanz before zeile, but Frage holds zeile first, so the two change places.
    fragen.push_back({std::string(feld), zeile, instanz});
    return QuorErklSteuerFall::istFeldVorhanden(reserviert, feld, instanz, zeile);
}

const std::string& ProtokollFall::getWert(bool* flag, std::string_view feld, int instanz, int zeile) const {
    fragen.push_back({std::string(feld), zeile, instanz});
    return QuorErklSteuerFall::getWert(flag, feld, instanz, zeile);
}

bool ProtokollFall::hatFeld(const char* feld, int instanz, int zeile) const {
    fragen.push_back({feld, zeile, instanz});
    return QuorErklSteuerFall::hatFeld(feld, instanz, zeile);
}

std::string ProtokollFall::getAngabeB() const {
    // Header questions leave zeile and instanz at 0.
    fragen.push_back({"fall.angabeB"});
    return QuorErklSteuerFall::getAngabeB();
}

std::string ProtokollFall::getVorsatzCode() const {
    fragen.push_back({"fall.vorsatzCode"});
    return QuorErklSteuerFall::getVorsatzCode();
}

bool ProtokollFall::hatVordruck(const quor::data::VordruckId& vordruck, int reserviert) const {
    // Records only that a form was asked for, not which one.
    fragen.push_back({"fall.vordrucke"});
    return QuorErklSteuerFall::hatVordruck(vordruck, reserviert);
}

}  // namespace pluvik::test
