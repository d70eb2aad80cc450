/*
 * Answers the questions about a case's header: the getters read kopf_, except that the
 * Unterfallart comes from kennung_, which setFallkennung replaces as a whole. Most answers are
 * copies; the two time points are handed out as new objects, and two getters of QuorErklSteuerFall
 * return references into the case.
 */
#include "quor/data/steuerfall.h"

#include <utility>

namespace quor::data {

// The period by value: the constructor's signature is part of libquorbasis.so.1.
Fallkennung::Fallkennung(OrdnungsbegriffTeile teile, Unterfallart unterfallart,
                         Veranlagungszeitraum zeitraum)  // NOLINT(performance-unnecessary-value-param)
    : teile_(std::move(teile)), unterfallart_(std::move(unterfallart)), zeitraum_(zeitraum) {}

FeldIterator::~FeldIterator() = default;

bool QuorSteuerFallBase::hatVordruck(const VordruckId& vordruck, int) const {
    for (const VordruckId& v : kopf_.vordrucke)
        if (v == vordruck) return true;
    return false;
}

void QuorSteuerFallBase::setFallkennung(const Fallkennung& kennung) { kennung_ = kennung; }

std::string QuorSteuerFallBase::getVorsatzCode() const { return kopf_.vorsatzCode; }
DatenLieferant QuorSteuerFallBase::getDatenLieferant() const { return kopf_.datenLieferant; }

namespace {
// Hands out a heap copy that the caller must delete, since nothing here keeps the pointer. Without
// a value *ziel becomes null and the answer is false; a null ziel also gives false, with nothing
// allocated. Whatever *ziel pointed to before is overwritten, not deleted.
bool neuerZeitpunkt(const std::optional<common::QuorDate>& quelle, common::QuorDate** ziel) {
    if (ziel == nullptr) return false;
    *ziel = quelle ? new common::QuorDate(*quelle) : nullptr;
    return quelle.has_value();
}
}  // namespace

bool QuorSteuerFallBase::getZweiterZeitpunkt(common::QuorDate** zeitpunkt) const {
    return neuerZeitpunkt(kopf_.zweiterZeitpunkt, zeitpunkt);
}
bool QuorSteuerFallBase::getErsterZeitpunkt(common::QuorDate** zeitpunkt) const {
    return neuerZeitpunkt(kopf_.ersterZeitpunkt, zeitpunkt);
}

std::string QuorSteuerFallBase::getAngabeA() const { return kopf_.angabeA; }
std::string QuorSteuerFallBase::getAngabeB() const { return kopf_.angabeB; }
std::string QuorSteuerFallBase::getAngabeC() const { return kopf_.angabeC; }
// Read from kennung_, not kopf_, so the answer follows the latest setFallkennung.
Unterfallart QuorSteuerFallBase::getUnterfallart() const { return kennung_.getUnterfallart(); }
std::string QuorSteuerFallBase::getAngabeD() const { return kopf_.angabeD; }
int QuorSteuerFallBase::getFinanzamtsnummer() const { return kopf_.finanzamtsnummer; }
std::string QuorSteuerFallBase::getAngabeE() const { return kopf_.angabeE; }
void QuorSteuerFallBase::setAngabeH(const std::string& text) { angabeH_ = text; }
std::string QuorSteuerFallBase::getOrdnungsbegriffArt() const { return kopf_.ordnungsbegriffArt; }
std::string QuorSteuerFallBase::getAngabeI() const { return kopf_.angabeI; }
std::string QuorSteuerFallBase::getAngabeJ() const { return kopf_.angabeJ; }
std::string QuorSteuerFallBase::getAngabeK() const { return kopf_.angabeK; }
std::string QuorSteuerFallBase::getAngabeM() const { return kopf_.angabeM; }

QuorErklSteuerFall::~QuorErklSteuerFall() = default;
int QuorErklSteuerFall::getAngabeF() const { return kopf_.angabeF; }
// Returns a reference into kopf_, unlike the copying getters above: it must not outlive the case.
const std::string& QuorErklSteuerFall::getAngabeG() const { return kopf_.angabeG; }
const std::string& QuorErklSteuerFall::getAngabeL() const { return kopf_.angabeL; }

}  // namespace quor::data
