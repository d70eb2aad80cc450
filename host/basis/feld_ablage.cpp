// The field store, and the case's members that live on it: defined in one place, so that the
// store's lookups are inlined into each query.
#include "feld_ablage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace quor::data {

// Walks the insertion order by position, so values appended or changed during a walk never
// invalidate it.
class QuorSteuerFallBase::FeldAblage::Iterator final : public FeldIterator {
public:
    explicit Iterator(const FeldAblage& ablage) : ablage_(ablage) {}
    void anfang() { position_ = 0; }
    // Reads the store's size anew on each call, so a field appended while the iterator stands at
    // the end makes it valid again, on that new field.
    bool istGueltig() const override { return position_ < ablage_.eintraege_.size(); }
    void weiter() override {
        // At the end the position stays put, so surplus calls cannot step over a field that is
        // appended later.
        if (istGueltig()) ++position_;
    }
    std::string getKennungText() const override {
        if (!istGueltig()) return std::string();
        const FeldSchluessel& s = ablage_.eintraege_[position_].schluessel;
        // Zeile comes before Instanz here, the reverse of the parameter order in the queries:
        // Feldkennung 4003701 at Instanz 1, Zeile 3 reads "4003701/3/1".
        return s.feldkennung + "/" + std::to_string(s.zeile) + "/" + std::to_string(s.instanz);
    }
    FeldSchluessel getSchluessel() const override {
        return istGueltig() ? ablage_.eintraege_[position_].schluessel : FeldSchluessel();
    }
    std::string getAktuellenWert() const override {
        // Past the end the answer is the same as for a field with an empty value; istGueltig tells
        // the two apart.
        return istGueltig() ? ablage_.eintraege_[position_].wert : std::string();
    }

private:
    const FeldAblage& ablage_;
    std::size_t position_ = 0;
};

// Packs the three numbers into one word and mixes it. Kennung 3, Instanz 2, Zeile 100 starts as
// 0x0000000300020064. Going through uint32_t keeps a negative Instanz or Zeile from spreading its
// sign over the whole upper half. Values of 65536 and up overlap their neighbour's bits, which
// costs only collisions: operator== still decides.
std::size_t QuorSteuerFallBase::FeldAblage::KoordinatenHash::operator()(const Koordinaten& k) const noexcept {
    std::uint64_t h = (static_cast<std::uint64_t>(k.kennung) << 32) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.instanz)) << 16) ^
                      static_cast<std::uint32_t>(k.zeile);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

// Hashes a view, which together with is_transparent and std::equal_to<> lets textIds_ be searched
// without building a std::string for each query.
std::size_t QuorSteuerFallBase::FeldAblage::TextHash::operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
}

namespace {

constexpr int letzteDirekteZeile = 99;
constexpr std::size_t positionenJeBlock = letzteDirekteZeile - 1;  // Zeilen 2..99

// Instanz 1, Zeile 1..99: the coordinates nearly every query asks for, kept by index and in the
// row blocks.
constexpr bool direkt(int instanz, int zeile) { return instanz == 1 && zeile >= 1 && zeile <= letzteDirekteZeile; }

// The seven bytes of a Feldkennung such as "4003701" as one number: two overlapping four-byte
// reads, so that distinct texts give distinct numbers and nothing past the text is read.
std::uint64_t kurzerText(std::string_view text) {
    // Needs at least seven bytes. On a little-endian machine the first read covers bytes 0 to 3
    // and the second bytes 3 to 6; shifted by 24, byte 3 lands on bits 24 to 31 in both, so the OR
    // leaves it unchanged and the result fills 56 bits.
    std::uint32_t vorne = 0;
    std::uint32_t hinten = 0;
    std::memcpy(&vorne, text.data(), 4);
    std::memcpy(&hinten, text.data() + 3, 4);
    return static_cast<std::uint64_t>(vorne) | (static_cast<std::uint64_t>(hinten) << 24);
}
constexpr std::size_t kurzeLaenge = 7;

// Fibonacci hashing: the top bits of the product pick one of the table's 2^k slots.
std::size_t kurzerPlatz(std::uint64_t text, int verschiebung) {
    return static_cast<std::size_t>((text * 0x9E3779B97F4A7C15ULL) >> verschiebung);
}

}  // namespace

const QuorSteuerFallBase::FeldAblage::Zeilenblock QuorSteuerFallBase::FeldAblage::keineZeilen{};
const QuorSteuerFallBase::FeldAblage::Zeilenblock QuorSteuerFallBase::FeldAblage::nurZeile1{{true, true}};
const QuorSteuerFallBase::FeldAblage::KurzeKennung QuorSteuerFallBase::FeldAblage::keinePlaetze[2]{};

namespace {
// What a query finds for an absent field. At namespace scope, so that no query asks whether it
// has been built yet; nothing in this library queries a case before its statics are built.
const std::string leer;
}  // namespace

// Has to stand where Iterator is a complete type, as the header only declares it. Pointers handed
// out by iterator() end here.
QuorSteuerFallBase::FeldAblage::~FeldAblage() { delete iterator_; }

inline std::size_t QuorSteuerFallBase::FeldAblage::kurzerPlatzVon(std::uint64_t text) const {
    std::size_t platz = kurzerPlatz(text, kurzeVerschiebung_);
    while (kurzePlaetze_[platz].id != kein && kurzePlaetze_[platz].text != text) platz = (platz + 1) & kurzeMaske_;
    return platz;
}

[[gnu::noinline]] bool QuorSteuerFallBase::FeldAblage::vorhandenAbZweitemPlatz(std::size_t erster, std::uint64_t text,
                                                                               int zeile) const {
    std::size_t platz = erster;
    while (kurzePlaetze_[platz].id != kein && kurzePlaetze_[platz].text != text) platz = (platz + 1) & kurzeMaske_;
    return kurzePlaetze_[platz].zeilen[zeile];
}

void QuorSteuerFallBase::FeldAblage::markiereZeile(std::size_t platz, int zeile) {
    KurzeKennung& slot = kurzeIds_[platz];
    const bool direkteZeile = direkt(1, zeile);
    if (slot.block == kein) {
        // Still on a shared block: Zeile 1 first keeps it shared; a Zeile 0 or beyond 99 only
        // marks [0], which nurZeile1 has as well once Zeile 1 is there.
        if (slot.zeilen == nurZeile1.vorhanden && (zeile == 1 || !direkteZeile)) return;
        if (slot.zeilen == keineZeilen.vorhanden && zeile == 1) {
            slot.zeilen = nurZeile1.vorhanden;
            return;
        }
        const auto block = static_cast<std::uint32_t>(zeilenBloecke_.size());
        const Zeilenblock* vorher = zeilenBloecke_.data();
        zeilenBloecke_.push_back(slot.zeilen == nurZeile1.vorhanden ? nurZeile1 : keineZeilen);
        if (zeilenBloecke_.data() != vorher)
            for (KurzeKennung& k : kurzeIds_)
                if (k.block != kein) k.zeilen = zeilenBloecke_[k.block].vorhanden;
        slot.block = block;
        slot.zeilen = zeilenBloecke_[block].vorhanden;
    }
    bool* zeilen = zeilenBloecke_[slot.block].vorhanden;
    zeilen[0] = true;
    if (direkteZeile) zeilen[zeile] = true;
}

inline std::uint32_t QuorSteuerFallBase::FeldAblage::kennungId(std::string_view feldkennung) const {
    // The length alone picks the table, so shorter texts and the empty one also go to
    // langeKennungId, and one text can never have an id in both.
    if (feldkennung.size() != kurzeLaenge) return langeKennungId(feldkennung);
    return kurzePlaetze_[kurzerPlatzVon(kurzerText(feldkennung))].id;
}

[[gnu::noinline]] std::uint32_t QuorSteuerFallBase::FeldAblage::langeKennungId(std::string_view feldkennung) const {
    auto it = textIds_.find(feldkennung);
    return it == textIds_.end() ? kein : it->second;
}

std::uint32_t QuorSteuerFallBase::FeldAblage::neueKennungId(std::string_view feldkennung, std::size_t& platz) {
    const auto id = static_cast<std::uint32_t>(kennungen_.size());
    kennungen_.emplace_back();
    if (feldkennung.size() != kurzeLaenge) {
        textIds_.emplace(std::string(feldkennung), id);
        return id;
    }
    // At most a quarter full, so that nearly every query decides at its first slot.
    if (kennungen_.size() * 4 > kurzeIds_.size())
        vergroessereKurzeTabelle(std::max<std::size_t>(128, kurzeIds_.size() * 2));
    platz = fuegeKurzEin(KurzeKennung{kurzerText(feldkennung), keineZeilen.vorhanden, id, kein});
    return id;
}

std::size_t QuorSteuerFallBase::FeldAblage::fuegeKurzEin(const KurzeKennung& neu) {
    std::size_t platz = kurzerPlatz(neu.text, kurzeVerschiebung_);
    while (kurzeIds_[platz].id != kein) platz = (platz + 1) & kurzeMaske_;
    kurzeIds_[platz] = neu;
    kennungen_[neu.id].platz = static_cast<std::uint32_t>(platz);
    return platz;
}

void QuorSteuerFallBase::FeldAblage::vergroessereKurzeTabelle(std::size_t groesse) {
    std::vector<KurzeKennung> alt(groesse);
    alt.swap(kurzeIds_);
    // Shift, pointer and mask must all describe the new table before the old entries go back in,
    // because fuegeKurzEin computes slots from them. For 128 slots countl_zero gives 56, so the
    // shift is 57; for 256 it is 56. The size must be a power of two for the mask to work.
    kurzeVerschiebung_ = std::countl_zero(static_cast<std::uint64_t>(kurzeIds_.size())) + 1;
    kurzePlaetze_ = kurzeIds_.data();
    kurzeMaske_ = kurzeIds_.size() - 1;
    for (const KurzeKennung& k : alt)
        if (k.id != kein) fuegeKurzEin(k);
}

// The id indexes kennungen_ unchecked, so kein must be filtered out beforehand, as the overload
// taking a text does.
inline std::uint32_t QuorSteuerFallBase::FeldAblage::suche(std::uint32_t id, int instanz, int zeile) const {
    if (direkt(instanz, zeile)) {
        const Kennung& k = kennungen_[id];
        if (zeile == 1) return k.zeile1;
        // Zeile 2 is the block's slot 0 and Zeile 99 its slot 97. A Feldkennung without a field in
        // these rows has no block, and that must be asked before kein is used as an offset.
        return k.zeilenblock == kein ? kein : zeilen_[k.zeilenblock + static_cast<std::size_t>(zeile - 2)];
    }
    return sucheUebrige(id, instanz, zeile);
}

inline std::uint32_t QuorSteuerFallBase::FeldAblage::suche(std::string_view feldkennung, int instanz, int zeile) const {
    const std::uint32_t id = kennungId(feldkennung);
    return id == kein ? kein : suche(id, instanz, zeile);
}

[[gnu::noinline]] std::uint32_t QuorSteuerFallBase::FeldAblage::sucheUebrige(std::uint32_t id, int instanz,
                                                                             int zeile) const {
    if (instanz != 0 && zeile != 0) {
        auto it = uebrige_.find(Koordinaten{id, instanz, zeile});
        return it == uebrige_.end() ? kein : it->second;
    }
    // With a 0 in the query there is no single key to look up, so this follows the Feldkennung's
    // chain from its oldest field. The first match wins: with fields at Instanz 2 and then Instanz
    // 1, both in Zeile 1, a query for Instanz 0, Zeile 1 finds Instanz 2.
    for (std::uint32_t position = kennungen_[id].erste; position != kein;
         position = eintraege_[position].naechsteGleicheKennung) {
        const FeldSchluessel& s = eintraege_[position].schluessel;
        if ((instanz == 0 || s.instanz == instanz) && (zeile == 0 || s.zeile == zeile)) return position;
    }
    return kein;
}

void QuorSteuerFallBase::FeldAblage::reserviere(std::size_t felder) {
    // A run adds its own fields (internal values, totals, tax numbers): room for them too, so that
    // its first write does not move every field of the case.
    constexpr std::size_t felderDesLaufs = 16;
    eintraege_.reserve(felder + felderDesLaufs);
    kennungen_.reserve(felder + felderDesLaufs);
    // A declaration of some size has a few dozen Feldkennungen and a few of them in rows: room
    // for that much up front spares the table its first growths, without sizing it by a heavy
    // case's thousands of rows.
    constexpr std::size_t vieleFelder = 32;
    if (felder < vieleFelder) return;
    constexpr std::size_t ueblicheKennungen = 64;
    constexpr std::size_t ueblicheZeilenbloecke = 8;
    if (kurzeIds_.size() < 4 * ueblicheKennungen) vergroessereKurzeTabelle(4 * ueblicheKennungen);
    zeilen_.reserve(ueblicheZeilenbloecke * positionenJeBlock);
    zeilenBloecke_.reserve(ueblicheZeilenbloecke);
}

inline std::uint32_t QuorSteuerFallBase::FeldAblage::genau(std::uint32_t id, int instanz, int zeile) const {
    // A query's coordinate of 0 matches any field; a key's 0 is a coordinate like any other.
    if (instanz != 0 && zeile != 0) return suche(id, instanz, zeile);
    const auto it = uebrige_.find(Koordinaten{id, instanz, zeile});
    return it == uebrige_.end() ? kein : it->second;
}

std::uint32_t QuorSteuerFallBase::FeldAblage::genau(std::string_view feldkennung, int instanz, int zeile) const {
    const std::uint32_t id = kennungId(feldkennung);
    return id == kein ? kein : genau(id, instanz, zeile);
}

void QuorSteuerFallBase::FeldAblage::leere() {
    // A case far larger than a declaration gives its room back instead of keeping it for the next.
    constexpr std::size_t behalteneFelder = 4096;
    constexpr std::size_t behaltenePlaetze = 1024;
    if (eintraege_.capacity() > behalteneFelder || kurzeIds_.size() > behaltenePlaetze) {
        FeldAblage& ablage = *this;
        ablage.~FeldAblage();
        new (&ablage) FeldAblage();
        return;
    }
    for (const Kennung& k : kennungen_)
        if (k.platz != kein) kurzeIds_[k.platz] = KurzeKennung{};
    eintraege_.clear();
    kennungen_.clear();
    textIds_.clear();
    zeilenBloecke_.clear();
    zeilen_.clear();
    uebrige_.clear();
    eingabeWerte_.clear();
    eingabeOffen_ = true;
}

std::uint32_t QuorSteuerFallBase::FeldAblage::erste(std::string_view feldkennung) const {
    const std::uint32_t id = kennungId(feldkennung);
    return id == kein ? kein : kennungen_[id].erste;
}

template <bool ueberschreiben, typename KennungsText, typename WertText>
inline std::uint32_t QuorSteuerFallBase::FeldAblage::speichere(KennungsText&& feldkennung, int instanz, int zeile,
                                                               WertText&& wert) {
    // The slot of a seven-character Feldkennung, for its row bits.
    std::size_t platz = 0;
    const bool kurz = std::string_view(feldkennung).size() == kurzeLaenge;
    std::uint32_t id = kein;
    if (kurz) {
        platz = kurzerPlatzVon(kurzerText(feldkennung));
        id = kurzePlaetze_[platz].id;
    } else {
        id = langeKennungId(feldkennung);
    }
    if (id == kein) id = neueKennungId(feldkennung, platz);
    if (const std::uint32_t vorhanden = genau(id, instanz, zeile); vorhanden != kein) {
        if constexpr (ueberschreiben) ueberschreibe(vorhanden, std::forward<WertText>(wert));
        return vorhanden;
    }
    const auto position = static_cast<std::uint32_t>(eintraege_.size());
    eintraege_.emplace_back(std::forward<KennungsText>(feldkennung), instanz, zeile, std::forward<WertText>(wert));
    if (!eingabeOffen_) eintraege_.back().herkunft = Herkunft::berechnet;
    Kennung& k = kennungen_[id];
    if (k.letzte == kein)
        k.erste = position;
    else
        eintraege_[k.letzte].naechsteGleicheKennung = position;
    k.letzte = position;
    if (kurz && instanz == 1) {
        // Zeile 1 of a Feldkennung on a shared block, as nearly every field is: the shared block
        // of Zeile 1 says it.
        KurzeKennung& slot = kurzeIds_[platz];
        if (zeile == 1 && slot.block == kein)
            slot.zeilen = nurZeile1.vorhanden;
        else
            markiereZeile(platz, zeile);
    }
    if (!direkt(instanz, zeile)) {
        uebrige_.emplace(Koordinaten{id, instanz, zeile}, position);
        return kein;
    }
    if (zeile == 1) {
        k.zeile1 = position;
    } else {
        if (k.zeilenblock == kein) {
            k.zeilenblock = static_cast<std::uint32_t>(zeilen_.size());
            zeilen_.resize(zeilen_.size() + positionenJeBlock, kein);
        }
        zeilen_[k.zeilenblock + static_cast<std::size_t>(zeile - 2)] = position;
    }
    return kein;
}

template <typename WertText>
void QuorSteuerFallBase::FeldAblage::ueberschreibe(std::uint32_t position, WertText&& wert) {
    Eintrag& eintrag = eintraege_[position];
    // Once the input is closed, the first differing write sets the given value aside and later
    // ones leave it there. Given "100", writing "120" and then "130" keeps "100"; writing "100"
    // again turns the field back into eingabe. While the input is open, and for computed fields, a
    // write simply replaces the value.
    if (!eingabeOffen_ && eintrag.herkunft != Herkunft::berechnet) {
        if (eintrag.herkunft == Herkunft::eingabe) {
            if (eintrag.wert != std::string_view(wert)) {
                eingabeWerte_.emplace(position, std::move(eintrag.wert));
                eintrag.herkunft = Herkunft::geaendert;
            }
        } else if (const auto gegeben = eingabeWerte_.find(position); gegeben->second == std::string_view(wert)) {
            eingabeWerte_.erase(gegeben);
            eintrag.herkunft = Herkunft::eingabe;
        }
    }
    eintrag.wert = std::forward<WertText>(wert);
}

const std::string& QuorSteuerFallBase::FeldAblage::eingabeWertAn(std::size_t position) const {
    // A position is in eingabeWerte_ exactly while its field is geaendert, so at() finds it. An
    // unchanged input field still holds its given value itself, and a computed one never had any.
    switch (eintraege_[position].herkunft) {
        case Herkunft::eingabe: return eintraege_[position].wert;
        case Herkunft::geaendert: return eingabeWerte_.at(static_cast<std::uint32_t>(position));
        case Herkunft::berechnet: return leer;
    }
    return leer;
}

[[gnu::noinline]] bool QuorSteuerFallBase::FeldAblage::vorhandenAllgemein(const QuorSteuerFallBase& fall, int,
                                                                          std::string_view feldkennung, int instanz,
                                                                          int zeile) {
    return von(fall).suche(feldkennung, instanz, zeile) != kein;
}

[[gnu::noinline]] const std::string& QuorSteuerFallBase::FeldAblage::wertAllgemein(const QuorSteuerFallBase& fall,
                                                                                   std::string_view feldkennung,
                                                                                   int instanz, int zeile) {
    const FeldAblage& ablage = von(fall);
    const std::uint32_t position = ablage.suche(feldkennung, instanz, zeile);
    // An absent field and one with an empty value give equal texts; hatFeld distinguishes them.
    // The reference points into the store, and a later new field may move the entries and end it.
    return position == kein ? leer : ablage.eintraege_[position].wert;
}

// A seven-character Feldkennung at Instanz 1 and Zeile 1..99 in the first slot its hash picks, as
// nearly every value the rules read is, is answered without a call.
inline const std::string& QuorSteuerFallBase::FeldAblage::wert(const QuorSteuerFallBase& fall,
                                                               std::string_view feldkennung, int instanz, int zeile) {
    if (feldkennung.size() != kurzeLaenge || !direkt(instanz, zeile))
        return wertAllgemein(fall, feldkennung, instanz, zeile);
    const FeldAblage& ablage = von(fall);
    const std::uint64_t text = kurzerText(feldkennung);
    const KurzeKennung& k = ablage.kurzePlaetze_[kurzerPlatz(text, ablage.kurzeVerschiebung_)];
    if (k.text != text) [[unlikely]]
        return wertAllgemein(fall, feldkennung, instanz, zeile);
    const Kennung& kennung = ablage.kennungen_[k.id];
    std::uint32_t position = kennung.zeile1;
    if (zeile != 1)
        position = kennung.zeilenblock == kein
                       ? kein
                       : ablage.zeilen_[kennung.zeilenblock + static_cast<std::size_t>(zeile - 2)];
    return position == kein ? leer : ablage.eintraege_[position].wert;
}

// The same question as istFeldVorhanden, up to the text's NUL.
inline bool QuorSteuerFallBase::FeldAblage::hatFeld(const QuorSteuerFallBase& fall, const char* feldkennung,
                                                    int instanz, int zeile) {
    if (feldkennung == nullptr) return false;
    return istFeldVorhanden(fall, 0, feldkennung, instanz, zeile);
}

// A seven-character Feldkennung at Instanz 1 and Zeile 0..99 ends at its slot's row bits, nearly
// always the first slot its hash picks; an absent one ends at an empty slot, whose row block is
// all false.
inline bool QuorSteuerFallBase::FeldAblage::istFeldVorhanden(const QuorSteuerFallBase& fall, int reserviert,
                                                             std::string_view feldkennung, int instanz, int zeile) {
    if (feldkennung.size() != kurzeLaenge || instanz != 1 || static_cast<unsigned>(zeile) > letzteDirekteZeile)
        return vorhandenAllgemein(fall, reserviert, feldkennung, instanz, zeile);
    const FeldAblage& ablage = von(fall);
    const std::uint64_t text = kurzerText(feldkennung);
    const std::size_t erster = kurzerPlatz(text, ablage.kurzeVerschiebung_);
    const KurzeKennung& k = ablage.kurzePlaetze_[erster];
    // An empty slot's row block is all false.
    if (k.text == text || k.id == kein) [[likely]]
        return k.zeilen[zeile];
    return ablage.vorhandenAbZweitemPlatz(erster, text, zeile);
}

FeldIterator* QuorSteuerFallBase::FeldAblage::iterator() {
    // One iterator per store, built on first use and owned by it. Each call rewinds that same
    // object, so two walks cannot run at once and the caller must not delete it.
    if (iterator_ == nullptr) iterator_ = new Iterator(*this);
    iterator_->anfang();
    return iterator_;
}

// The case's members that live on its store.

QuorSteuerFallBase::QuorSteuerFallBase(Fallkennung kennung, FallKopf kopf)
    : kopf_(std::move(kopf)), kennung_(std::move(kennung)) {
    static_assert(sizeof(FeldAblage) <= ablageGroesse && alignof(FeldAblage) <= ablageAusrichtung,
                  "the room the case keeps for its field store");
    // Builds the store inside the case's own room; until this has run, FeldAblage::von must not be
    // used on the case.
    new (ablage_) FeldAblage();
}

// The store was built by placement new, so its destructor has to be called by hand, or its memory
// and its iterator would leak.
QuorSteuerFallBase::~QuorSteuerFallBase() { FeldAblage::von(*this).~FeldAblage(); }

void QuorSteuerFallBase::setWert(const FeldSchluessel& schluessel, const std::string& wert, bool) {
    FeldAblage::von(*this).speichere<true>(schluessel.feldkennung, schluessel.instanz, schluessel.zeile, wert);
}

void QuorSteuerFallBase::uebernimmWert(std::string&& feldkennung, int instanz, int zeile, std::string&& wert) {
    FeldAblage::von(*this).speichere<true>(std::move(feldkennung), instanz, zeile, std::move(wert));
}

std::size_t QuorSteuerFallBase::fuegeEingabeAn(std::string_view feldkennung, int instanz, int zeile,
                                               std::string_view wert) {
    const std::uint32_t position = FeldAblage::von(*this).speichere<false>(feldkennung, instanz, zeile, wert);
    return position == FeldAblage::kein ? keinFeld : position;
}

std::size_t QuorSteuerFallBase::positionVon(std::string_view feldkennung, int instanz, int zeile) const {
    const std::uint32_t position = FeldAblage::von(*this).genau(feldkennung, instanz, zeile);
    return position == FeldAblage::kein ? keinFeld : position;
}

std::size_t QuorSteuerFallBase::erstePositionDer(std::string_view feldkennung) const {
    const std::uint32_t position = FeldAblage::von(*this).erste(feldkennung);
    return position == FeldAblage::kein ? keinFeld : position;
}

std::size_t QuorSteuerFallBase::naechstePositionDerselben(std::size_t position) const {
    const std::uint32_t naechste = FeldAblage::von(*this).naechsteGleiche(position);
    return naechste == FeldAblage::kein ? keinFeld : naechste;
}

void QuorSteuerFallBase::reserviere(std::size_t felder) { FeldAblage::von(*this).reserviere(felder); }

void QuorSteuerFallBase::leereFuerEingabe() {
    FeldAblage::von(*this).leere();
    angabeH_.clear();
}

const std::string& QuorSteuerFallBase::getWert(bool*, std::string_view feldkennung, int instanz, int zeile) const {
    return FeldAblage::wert(*this, feldkennung, instanz, zeile);
}

bool QuorSteuerFallBase::hatFeld(const char* feldkennung, int instanz, int zeile) const {
    return FeldAblage::hatFeld(*this, feldkennung, instanz, zeile);
}

bool QuorSteuerFallBase::istFeldVorhanden(int reserviert, std::string_view feldkennung, int instanz, int zeile) const {
    return FeldAblage::istFeldVorhanden(*this, reserviert, feldkennung, instanz, zeile);
}

FeldIterator* QuorSteuerFallBase::getFeldIterator() { return FeldAblage::von(*this).iterator(); }

std::size_t QuorSteuerFallBase::anzahlFelder() const { return FeldAblage::von(*this).anzahl(); }
const FeldSchluessel& QuorSteuerFallBase::schluesselAn(std::size_t position) const {
    return FeldAblage::von(*this).schluesselAn(position);
}
const std::string& QuorSteuerFallBase::wertAn(std::size_t position) const {
    return FeldAblage::von(*this).wertAn(position);
}
void QuorSteuerFallBase::schliesseEingabeAb() { FeldAblage::von(*this).schliesseEingabeAb(); }
QuorSteuerFallBase::Herkunft QuorSteuerFallBase::herkunftAn(std::size_t position) const {
    return FeldAblage::von(*this).herkunftAn(position);
}
const std::string& QuorSteuerFallBase::eingabeWertAn(std::size_t position) const {
    return FeldAblage::von(*this).eingabeWertAn(position);
}
QuorSteuerFallBase::FeldAnStelle QuorSteuerFallBase::feldAn(std::size_t position) const {
    const FeldAblage& ablage = FeldAblage::von(*this);
    return FeldAnStelle{ablage.schluesselAn(position), ablage.wertAn(position), ablage.herkunftAn(position)};
}

}  // namespace quor::data
