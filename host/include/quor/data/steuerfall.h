#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quor/common/quor_date.h"
#include "quor/data/feld_schluessel.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"
#include "quor/export.h"

namespace quor::data {

struct QUOR_API OrdnungsbegriffTeile {
    std::string teil1;  // tax number or Ordnungsbegriff, up to 13 characters
    std::string teil2;
    std::string teil3;
};

// The identity of a case.
class QUOR_API Fallkennung {
public:
    Fallkennung(OrdnungsbegriffTeile teile, Unterfallart unterfallart, Veranlagungszeitraum zeitraum);

    const OrdnungsbegriffTeile& getOrdnungsbegriffTeile() const { return teile_; }
    const Unterfallart& getUnterfallart() const { return unterfallart_; }
    const Veranlagungszeitraum& getVeranlagungszeitraum() const { return zeitraum_; }

private:
    OrdnungsbegriffTeile teile_;
    Unterfallart unterfallart_;
    Veranlagungszeitraum zeitraum_;
};

class QUOR_API VordruckId {
public:
    explicit VordruckId(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    bool operator==(const VordruckId& andere) const { return name_ == andere.name_; }

private:
    std::string name_;
};

// Name and address of whoever delivered the data.
struct QUOR_API DatenLieferant {
    std::string name;
    std::string strasse;
    std::string plz;
    std::string ort;
};

// A cursor over all field values of a case, in insertion order.
class QUOR_API FeldIterator {
public:
    virtual ~FeldIterator();
    virtual bool istGueltig() const = 0;
    virtual void weiter() = 0;
    virtual std::string getKennungText() const = 0;
    virtual FeldSchluessel getSchluessel() const = 0;
    virtual std::string getAktuellenWert() const = 0;
};

// Header data of a case as the host knows it; the case's getters answer from it.
struct QUOR_API FallKopf {
    std::string vorsatzCode;
    int finanzamtsnummer = 0;
    std::string ordnungsbegriffArt;
    std::string angabeA, angabeB, angabeC, angabeD, angabeE;
    int angabeF = 0;
    std::string angabeG, angabeI, angabeJ, angabeK, angabeL, angabeM;
    std::optional<common::QuorDate> ersterZeitpunkt;
    std::optional<common::QuorDate> zweiterZeitpunkt;
    DatenLieferant datenLieferant;
    std::vector<VordruckId> vordrucke;
};

// A tax case: header data, identity and field values keyed by (Feldkennung, Instanz, Zeile).
class QUOR_API QuorSteuerFallBase {
public:
    QuorSteuerFallBase(Fallkennung kennung, FallKopf kopf);
    QuorSteuerFallBase(const QuorSteuerFallBase&) = delete;
    QuorSteuerFallBase& operator=(const QuorSteuerFallBase&) = delete;
    virtual ~QuorSteuerFallBase();

    // Stores the value, creating the field when needed; the flag is not used.
    virtual void setWert(const FeldSchluessel& schluessel, const std::string& wert, bool flag);
    // The value, or an empty text for an absent field. A coordinate of 0 matches any.
    virtual const std::string& getWert(bool* flag, std::string_view feldkennung, int instanz,
                                       int zeile) const;
    // Presence; a coordinate of 0 matches any.
    virtual bool hatFeld(const char* feldkennung, int instanz, int zeile) const;
    virtual bool istFeldVorhanden(int reserviert, std::string_view feldkennung, int instanz,
                                  int zeile) const;
    virtual bool hatVordruck(const VordruckId& vordruck, int reserviert) const;
    // The case's own cursor, positioned on the first field value.
    virtual FeldIterator* getFeldIterator();
    virtual void setFallkennung(const Fallkennung& kennung);
    virtual std::string getVorsatzCode() const;
    virtual DatenLieferant getDatenLieferant() const;
    // A new QuorDate the caller deletes, or false and null.
    virtual bool getZweiterZeitpunkt(common::QuorDate** zeitpunkt) const;
    virtual bool getErsterZeitpunkt(common::QuorDate** zeitpunkt) const;
    virtual std::string getAngabeA() const;
    virtual std::string getAngabeB() const;
    virtual std::string getAngabeC() const;
    virtual Unterfallart getUnterfallart() const;
    virtual std::string getAngabeD() const;
    virtual int getFinanzamtsnummer() const;
    virtual std::string getAngabeE() const;
    virtual void setAngabeH(const std::string& text);
    virtual std::string getOrdnungsbegriffArt() const;
    virtual std::string getAngabeI() const;
    virtual std::string getAngabeJ() const;
    virtual std::string getAngabeK() const;
    virtual std::string getAngabeM() const;

    const Fallkennung& getFallkennung() const { return kennung_; }

    // Host side.
    // Room for this many field values, so that filling a case of known size allocates once.
    void reserviere(std::size_t felder);
    // setWert taking the Feldkennung and the value over instead of copying them.
    void uebernimmWert(std::string&& feldkennung, int instanz, int zeile, std::string&& wert);
    const std::string& getAngabeH() const { return angabeH_; }
    const FallKopf& kopf() const { return kopf_; }
    std::size_t anzahlFelder() const { return eintraege_.size(); }
    const FeldSchluessel& schluesselAn(std::size_t position) const { return eintraege_[position].schluessel; }
    const std::string& wertAn(std::size_t position) const { return eintraege_[position].wert; }

    // Where a field's value comes from, for hosts that show it. Until schliesseEingabeAb() every
    // write is input; after it a new field is the run's own and an input field whose value the run
    // rewrote is geaendert, its value as given still readable.
    enum class Herkunft : std::uint8_t { eingabe, geaendert, berechnet };
    void schliesseEingabeAb() { eingabeOffen_ = false; }
    Herkunft herkunftAn(std::size_t position) const { return eintraege_[position].herkunft; }
    // The value as given; for a berechnet field the empty text.
    const std::string& eingabeWertAn(std::size_t position) const;

protected:
    FallKopf kopf_;

private:
    static constexpr std::uint32_t kein = UINT32_MAX;
    struct Eintrag {
        FeldSchluessel schluessel;
        std::string wert;
        // The next position holding the same Feldkennung, in insertion order.
        std::uint32_t naechsteGleicheKennung = kein;
        Herkunft herkunft = Herkunft::eingabe;

        // The texts copied or moved as given.
        template <typename KennungsText, typename WertText>
        Eintrag(KennungsText&& feldkennung, int instanz, int zeile, WertText&& w)
            : schluessel(std::string(std::forward<KennungsText>(feldkennung)), instanz, zeile),
              wert(std::forward<WertText>(w)) {}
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
    struct KurzeKennung {
        std::uint64_t text = 0;
        std::uint32_t id = kein;
        // Which of Zeilen 1..99 at Instanz 1 the Feldkennung has (bit Zeile - 1), so that the
        // presence query nearly every rule makes ends at its slot.
        std::uint64_t zeilen[2] = {0, 0};
    };

    // Hidden, so that the library binds the lookup to itself and can inline it into every query.
#define QUOR_STEUERFALL_INTERN __attribute__((visibility("hidden")))
    QUOR_STEUERFALL_INTERN std::uint32_t kennungId(std::string_view feldkennung) const;
    QUOR_STEUERFALL_INTERN std::uint32_t langeKennungId(std::string_view feldkennung) const;
    // For a seven-character Feldkennung, platz becomes its slot.
    QUOR_STEUERFALL_INTERN std::uint32_t neueKennungId(std::string_view feldkennung, std::size_t& platz);
    // Both keep the table a power of two in size; fuegeKurzEin answers the slot it filled.
    QUOR_STEUERFALL_INTERN std::size_t fuegeKurzEin(KurzeKennung neu);
    QUOR_STEUERFALL_INTERN void vergroessereKurzeTabelle(std::size_t groesse);
    // The slot of a seven-character Feldkennung: its own, or the empty one where it would go.
    QUOR_STEUERFALL_INTERN std::size_t kurzerPlatzVon(std::uint64_t text) const;
    // Position of the field in insertion order, or kein; a coordinate of 0 matches any.
    QUOR_STEUERFALL_INTERN std::uint32_t suche(std::string_view feldkennung, int instanz, int zeile) const;
    QUOR_STEUERFALL_INTERN std::uint32_t suche(std::uint32_t id, int instanz, int zeile) const;
    // The coordinates outside Instanz 1, Zeile 1..99, and those with a 0.
    QUOR_STEUERFALL_INTERN std::uint32_t sucheUebrige(std::uint32_t id, int instanz, int zeile) const;
    QUOR_STEUERFALL_INTERN bool sucheDirekt(std::string_view feldkennung, int instanz, int zeile,
                                            std::uint32_t& position) const;
    template <typename KennungsText, typename WertText>
    QUOR_STEUERFALL_INTERN void speichere(KennungsText&& feldkennung, int instanz, int zeile, WertText&& wert);
    // Shaped like istFeldVorhanden, so that the query hands on to it without moving its arguments.
    QUOR_STEUERFALL_INTERN bool vorhandenAllgemein(int reserviert, std::string_view feldkennung, int instanz,
                                                   int zeile) const;
    template <typename WertText>
    QUOR_STEUERFALL_INTERN void ueberschreibe(std::uint32_t position, WertText&& wert);
#undef QUOR_STEUERFALL_INTERN

    Fallkennung kennung_;
    std::string angabeH_;
    std::vector<Eintrag> eintraege_;
    std::vector<Kennung> kennungen_;
    // Feldkennungen of seven characters by their bytes read as one number (open addressing);
    // any other text by the text.
    std::vector<KurzeKennung> kurzeIds_;
    // The table as the queries read it: a single empty slot until the first Feldkennung, so that
    // no query needs to ask whether there is a table.
    static const KurzeKennung keinePlaetze;
    const KurzeKennung* kurzePlaetze_ = &keinePlaetze;
    std::size_t kurzeMaske_ = 0;
    // 64 - log2 of the table's size: the top bits of the hash pick the slot.
    int kurzeVerschiebung_ = 63;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> textIds_;
    std::vector<std::uint32_t> zeilen_;
    // Coordinates outside Instanz 1, Zeile 1..99.
    std::unordered_map<Koordinaten, std::uint32_t, KoordinatenHash> uebrige_;
    Iterator* iterator_ = nullptr;
    bool eingabeOffen_ = true;
    // The values as given of the input fields the run rewrote, by position.
    std::unordered_map<std::uint32_t, std::string> eingabeWerte_;
};

// The declaration case: adds the data only declarations carry.
class QUOR_API QuorErklSteuerFall : public QuorSteuerFallBase {
public:
    using QuorSteuerFallBase::QuorSteuerFallBase;
    ~QuorErklSteuerFall() override;

    virtual int getAngabeF() const;
    virtual const std::string& getAngabeG() const;
    virtual const std::string& getAngabeL() const;
};

}  // namespace quor::data
