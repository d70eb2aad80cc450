#pragma once

// The field store of a case, private to libquorbasis: the case keeps room for it
// (QuorSteuerFallBase::ablage_), and feld_ablage.cpp, the one source that includes this header,
// defines the store and the case's members that answer from it.
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quor/data/steuerfall.h"

namespace quor::data {

// Hidden, so that the library binds the store's calls to itself.
class [[gnu::visibility("hidden")]] QuorSteuerFallBase::FeldAblage {
public:
    FeldAblage() = default;
    FeldAblage(const FeldAblage&) = delete;
    FeldAblage& operator=(const FeldAblage&) = delete;
    ~FeldAblage();

    // The store in the case's room.
    static FeldAblage& von(QuorSteuerFallBase & fall) {
        return *std::launder(reinterpret_cast<FeldAblage*>(fall.ablage_));
    }
    static const FeldAblage& von(const QuorSteuerFallBase& fall) {
        return *std::launder(reinterpret_cast<const FeldAblage*>(fall.ablage_));
    }

    void reserviere(std::size_t felder);
    void leere();
    // Copies or moves the texts as the caller hands them, the Feldkennung only for a new field. A
    // field that holds the key already gets the value when ueberschreiben is set, else keeps its
    // own; the answer is its position, kein for a new field.
    // Inlined into each caller: a reader stores every field of a case through it.
    template <bool ueberschreiben, typename KennungsText, typename WertText>
    [[gnu::always_inline]] std::uint32_t speichere(KennungsText && feldkennung, int instanz, int zeile,
                                                   WertText&& wert);
    // The position of the field at exactly this key, or kein.
    std::uint32_t genau(std::string_view feldkennung, int instanz, int zeile) const;
    // The first field of the Feldkennung, and the next of the same after a position; kein after the last.
    std::uint32_t erste(std::string_view feldkennung) const;
    std::uint32_t naechsteGleiche(std::size_t position) const { return eintraege_[position].naechsteGleicheKennung; }
    // Shaped like the case's members of the same name, so that the queries that need the
    // general search hand on to it with the case's own arguments.
    static const std::string& wert(const QuorSteuerFallBase& fall, std::string_view feldkennung, int instanz,
                                   int zeile);
    static bool hatFeld(const QuorSteuerFallBase& fall, const char* feldkennung, int instanz, int zeile);
    static bool istFeldVorhanden(const QuorSteuerFallBase& fall, int reserviert, std::string_view feldkennung,
                                 int instanz, int zeile);
    FeldIterator* iterator();

    std::size_t anzahl() const { return eintraege_.size(); }
    const FeldSchluessel& schluesselAn(std::size_t position) const { return eintraege_[position].schluessel; }
    const std::string& wertAn(std::size_t position) const { return eintraege_[position].wert; }
    void schliesseEingabeAb() { eingabeOffen_ = false; }
    Herkunft herkunftAn(std::size_t position) const { return eintraege_[position].herkunft; }
    const std::string& eingabeWertAn(std::size_t position) const;

    static constexpr std::uint32_t kein = UINT32_MAX;

private:
    struct Eintrag {
        FeldSchluessel schluessel;
        std::string wert;
        // The next position holding the same Feldkennung, in insertion order.
        std::uint32_t naechsteGleicheKennung = kein;
        Herkunft herkunft = Herkunft::eingabe;

        // The texts copied or moved as given; the key filled in place, without a text of its own
        // first.
        template <typename KennungsText, typename WertText>
        Eintrag(KennungsText&& feldkennung, int instanz, int zeile, WertText&& w) : wert(std::forward<WertText>(w)) {
            schluessel.feldkennung = std::forward<KennungsText>(feldkennung);
            schluessel.instanz = instanz;
            schluessel.zeile = zeile;
        }
        // FeldSchluessel can only be copied; moving its text keeps a growing case from copying
        // every value again.
        Eintrag(Eintrag&& anderer) noexcept
            : schluessel(std::move(anderer.schluessel.feldkennung), anderer.schluessel.instanz,
                         anderer.schluessel.zeile),
              wert(std::move(anderer.wert)),
              naechsteGleicheKennung(anderer.naechsteGleicheKennung),
              herkunft(anderer.herkunft) {
            schluessel.zusatzNummer = anderer.schluessel.zusatzNummer;
        }
        Eintrag(const Eintrag&) = delete;
        Eintrag& operator=(const Eintrag&) = delete;
    };
    // Positions of one Feldkennung. The coordinates nearly every query asks for (Instanz 1,
    // Zeile 1..99) are answered by index: Zeile 1 here, Zeilen 2..99 in a block of zeilen_.
    struct Kennung {
        std::uint32_t erste = kein;
        std::uint32_t letzte = kein;
        std::uint32_t zeile1 = kein;
        std::uint32_t zeilenblock = kein;
        // A seven-character Feldkennung's slot in kurzeIds_, so that emptying the store clears
        // only the slots it filled.
        std::uint32_t platz = kein;
    };
    struct Koordinaten {
        std::uint32_t kennung;
        int instanz;
        int zeile;
        bool operator==(const Koordinaten&) const = default;
    };
    struct KoordinatenHash {
        std::size_t operator()(const Koordinaten& k) const noexcept;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
    };
    class Iterator;
    // Texts of seven bytes fill 56 bits, so this one is no Feldkennung's: an empty slot never
    // matches a query.
    static constexpr std::uint64_t keinText = UINT64_MAX;
    // Which Zeilen 1..99 at Instanz 1 a Feldkennung has, and in [0] whether it has any field at
    // Instanz 1 (what a query for Zeile 0 asks).
    struct Zeilenblock {
        bool vorhanden[100];
    };
    static const Zeilenblock keineZeilen;
    // The rows of a Feldkennung with a field at Zeile 1 alone, as nearly every one has: shared,
    // until another Zeile at Instanz 1 gives it a block of its own.
    static const Zeilenblock nurZeile1;
    struct alignas(32) KurzeKennung {
        std::uint64_t text = keinText;
        // The Feldkennung's block in zeilenBloecke_ (or a shared one, block kein), so that the
        // presence query nearly every rule makes ends at one bool; an empty slot's are all false.
        const bool* zeilen = keineZeilen.vorhanden;
        std::uint32_t id = kein;
        std::uint32_t block = kein;
    };

    std::uint32_t kennungId(std::string_view feldkennung) const;
    std::uint32_t langeKennungId(std::string_view feldkennung) const;
    // For a seven-character Feldkennung, platz becomes its slot.
    std::uint32_t neueKennungId(std::string_view feldkennung, std::size_t & platz);
    // Both keep the table a power of two in size; fuegeKurzEin answers the slot it filled and
    // notes it in the Feldkennung's entry.
    std::size_t fuegeKurzEin(const KurzeKennung& neu);
    void vergroessereKurzeTabelle(std::size_t groesse);
    // The slot of a seven-character Feldkennung: its own, or the empty one where it would go.
    std::size_t kurzerPlatzVon(std::uint64_t text) const;
    // The presence query's answer when the first slot its hash picks holds another text.
    bool vorhandenAbZweitemPlatz(std::size_t erster, std::uint64_t text, int zeile) const;
    // Marks the Zeile of a new field at Instanz 1 in the row bits of the slot, which gets a block
    // of its own in zeilenBloecke_ where the shared ones do not say it; the slots follow the blocks
    // when they move.
    void markiereZeile(std::size_t platz, int zeile);
    // A key's 0 is a coordinate like any other.
    std::uint32_t genau(std::uint32_t id, int instanz, int zeile) const;
    // Position of the field in insertion order, or kein; a coordinate of 0 matches any.
    std::uint32_t suche(std::string_view feldkennung, int instanz, int zeile) const;
    std::uint32_t suche(std::uint32_t id, int instanz, int zeile) const;
    // The coordinates outside Instanz 1, Zeile 1..99, and those with a 0.
    std::uint32_t sucheUebrige(std::uint32_t id, int instanz, int zeile) const;
    // The general search behind the queries, for every one that the case's members do not answer
    // at the first slot.
    static bool vorhandenAllgemein(const QuorSteuerFallBase& fall, int reserviert, std::string_view feldkennung,
                                   int instanz, int zeile);
    static const std::string& wertAllgemein(const QuorSteuerFallBase& fall, std::string_view feldkennung, int instanz,
                                            int zeile);
    template <typename WertText>
    void ueberschreibe(std::uint32_t position, WertText && wert);

    std::vector<Eintrag> eintraege_;
    std::vector<Kennung> kennungen_;
    // Feldkennungen of seven characters by their bytes read as one number (open addressing);
    // any other text by the text.
    std::vector<KurzeKennung> kurzeIds_;
    // The table as the queries read it: two empty slots until the first Feldkennung, so that no
    // query needs to ask whether there is a table, and a slot's number needs no mask.
    static const KurzeKennung keinePlaetze[2];
    const KurzeKennung* kurzePlaetze_ = keinePlaetze;
    std::size_t kurzeMaske_ = 1;
    // 64 - log2 of the table's size: the top bits of the hash pick the slot.
    int kurzeVerschiebung_ = 63;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> textIds_;
    std::vector<Zeilenblock> zeilenBloecke_;
    std::vector<std::uint32_t> zeilen_;
    // Coordinates outside Instanz 1, Zeile 1..99.
    std::unordered_map<Koordinaten, std::uint32_t, KoordinatenHash> uebrige_;
    Iterator* iterator_ = nullptr;
    bool eingabeOffen_ = true;
    // The values as given of the input fields the run rewrote, by position.
    std::unordered_map<std::uint32_t, std::string> eingabeWerte_;
};

}  // namespace quor::data
