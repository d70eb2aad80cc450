#include "quor/data/steuerfall.h"

#include <utility>

namespace quor::data {

Fallkennung::Fallkennung(OrdnungsbegriffTeile teile, Unterfallart unterfallart, Veranlagungszeitraum zeitraum)
    : teile_(std::move(teile)), unterfallart_(std::move(unterfallart)), zeitraum_(std::move(zeitraum)) {}

FeldIterator::~FeldIterator() = default;

// Walks the insertion order by position, so values appended or changed during a walk never
// invalidate it.
class QuorSteuerFallBase::Iterator final : public FeldIterator {
public:
    explicit Iterator(const QuorSteuerFallBase& fall) : fall_(fall) {}
    void anfang() { position_ = 0; }
    bool istGueltig() const override { return position_ < fall_.eintraege_.size(); }
    void weiter() override {
        if (istGueltig()) ++position_;
    }
    std::string getKennungText() const override {
        if (!istGueltig()) return std::string();
        const FeldSchluessel& s = fall_.eintraege_[position_].schluessel;
        return s.feldkennung + "/" + std::to_string(s.zeile) + "/" + std::to_string(s.instanz);
    }
    FeldSchluessel getSchluessel() const override {
        return istGueltig() ? fall_.eintraege_[position_].schluessel : FeldSchluessel();
    }
    std::string getAktuellenWert() const override {
        return istGueltig() ? fall_.eintraege_[position_].wert : std::string();
    }

private:
    const QuorSteuerFallBase& fall_;
    std::size_t position_ = 0;
};

std::size_t QuorSteuerFallBase::KoordinatenHash::operator()(const Koordinaten& k) const noexcept {
    std::uint64_t h = (static_cast<std::uint64_t>(k.kennung) << 32) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.instanz)) << 16) ^
                      static_cast<std::uint32_t>(k.zeile);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

std::size_t QuorSteuerFallBase::TextHash::operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
}

QuorSteuerFallBase::QuorSteuerFallBase(Fallkennung kennung, FallKopf kopf)
    : kopf_(std::move(kopf)), kennung_(std::move(kennung)) {}

QuorSteuerFallBase::~QuorSteuerFallBase() { delete iterator_; }

std::uint32_t QuorSteuerFallBase::kennungId(std::string_view feldkennung) const {
    auto it = kennungIds_.find(feldkennung);
    return it == kennungIds_.end() ? unbekannt : it->second;
}

std::ptrdiff_t QuorSteuerFallBase::suche(std::string_view feldkennung, int instanz, int zeile) const {
    std::uint32_t id = kennungId(feldkennung);
    if (id == unbekannt) return -1;
    if (instanz != 0 && zeile != 0) {
        auto it = exakt_.find(Koordinaten{id, instanz, zeile});
        return it == exakt_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    for (std::uint32_t position : positionenJeKennung_[id]) {
        const FeldSchluessel& s = eintraege_[position].schluessel;
        if ((instanz == 0 || s.instanz == instanz) && (zeile == 0 || s.zeile == zeile))
            return static_cast<std::ptrdiff_t>(position);
    }
    return -1;
}

void QuorSteuerFallBase::setWert(const FeldSchluessel& schluessel, const std::string& wert, bool) {
    auto [it, neu] = kennungIds_.try_emplace(schluessel.feldkennung, static_cast<std::uint32_t>(kennungIds_.size()));
    std::uint32_t id = it->second;
    if (neu) positionenJeKennung_.emplace_back();
    Koordinaten k{id, schluessel.instanz, schluessel.zeile};
    auto vorhanden = exakt_.find(k);
    if (vorhanden != exakt_.end()) {
        eintraege_[vorhanden->second].wert = wert;
        return;
    }
    auto position = static_cast<std::uint32_t>(eintraege_.size());
    eintraege_.push_back(Eintrag{FeldSchluessel(schluessel.feldkennung, schluessel.instanz, schluessel.zeile), wert});
    exakt_.emplace(k, position);
    positionenJeKennung_[id].push_back(position);
}

const std::string& QuorSteuerFallBase::getWert(bool*, std::string_view feldkennung, int instanz, int zeile) const {
    static const std::string leer;
    std::ptrdiff_t position = suche(feldkennung, instanz, zeile);
    return position < 0 ? leer : eintraege_[static_cast<std::size_t>(position)].wert;
}

bool QuorSteuerFallBase::hatFeld(const char* feldkennung, int instanz, int zeile) const {
    return feldkennung != nullptr && suche(feldkennung, instanz, zeile) >= 0;
}

bool QuorSteuerFallBase::istFeldVorhanden(int, std::string_view feldkennung, int instanz, int zeile) const {
    return suche(feldkennung, instanz, zeile) >= 0;
}

bool QuorSteuerFallBase::hatVordruck(const VordruckId& vordruck, int) const {
    for (const VordruckId& v : kopf_.vordrucke)
        if (v == vordruck) return true;
    return false;
}

FeldIterator* QuorSteuerFallBase::getFeldIterator() {
    if (iterator_ == nullptr) iterator_ = new Iterator(*this);
    iterator_->anfang();
    return iterator_;
}

void QuorSteuerFallBase::setFallkennung(const Fallkennung& kennung) { kennung_ = kennung; }

std::string QuorSteuerFallBase::getVorsatzCode() const { return kopf_.vorsatzCode; }
DatenLieferant QuorSteuerFallBase::getDatenLieferant() const { return kopf_.datenLieferant; }

namespace {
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
const std::string& QuorErklSteuerFall::getAngabeG() const { return kopf_.angabeG; }
const std::string& QuorErklSteuerFall::getAngabeL() const { return kopf_.angabeL; }

}  // namespace quor::data
