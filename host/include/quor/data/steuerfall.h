#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    virtual const std::string& getWert(bool* flag, std::string_view feldkennung, int instanz, int zeile) const;
    // Presence; a coordinate of 0 matches any.
    virtual bool hatFeld(const char* feldkennung, int instanz, int zeile) const;
    virtual bool istFeldVorhanden(int reserviert, std::string_view feldkennung, int instanz, int zeile) const;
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
    // Empties the case for a reader that fills it anew: no field, no Angabe H, every write input
    // again; the store keeps the room a case of some size took. Header and identity are the
    // reader's to set.
    void leereFuerEingabe();
    // setWert taking the Feldkennung and the value over instead of copying them.
    void uebernimmWert(std::string&& feldkennung, int instanz, int zeile, std::string&& wert);
    // A field of the input, its texts copied, for a reader that fills a new case: stored unless the
    // case holds its key (Feldkennung, Instanz, Zeile) already; then nothing changes and the answer
    // is the position of the field that holds it, else keinFeld.
    static constexpr std::size_t keinFeld = SIZE_MAX;
    std::size_t fuegeEingabeAn(std::string_view feldkennung, int instanz, int zeile, std::string_view wert);
    // The position of the field at exactly this key (a 0 is a coordinate like any other here), or
    // keinFeld.
    std::size_t positionVon(std::string_view feldkennung, int instanz, int zeile) const;
    // The fields of one Feldkennung in insertion order, through the store's index: the first one's
    // position, then the next after each; keinFeld after the last.
    std::size_t erstePositionDer(std::string_view feldkennung) const;
    std::size_t naechstePositionDerselben(std::size_t position) const;
    const std::string& getAngabeH() const { return angabeH_; }
    const FallKopf& kopf() const { return kopf_; }
    // The field values in insertion order.
    std::size_t anzahlFelder() const;
    const FeldSchluessel& schluesselAn(std::size_t position) const;
    const std::string& wertAn(std::size_t position) const;

    // Where a field's value comes from, for hosts that show it. Until schliesseEingabeAb() every
    // write is input; after it a new field is the run's own and an input field whose value the run
    // rewrote is geaendert, its value as given still readable.
    enum class Herkunft : std::uint8_t { eingabe, geaendert, berechnet };
    void schliesseEingabeAb();
    Herkunft herkunftAn(std::size_t position) const;
    // The value as given; for a berechnet field the empty text.
    const std::string& eingabeWertAn(std::size_t position) const;
    // Key, value and origin of the field at a position in one call, for hosts that walk every field.
    struct FeldAnStelle {
        const FeldSchluessel& schluessel;
        const std::string& wert;
        Herkunft herkunft;
    };
    FeldAnStelle feldAn(std::size_t position) const;

protected:
    FallKopf kopf_;

private:
    // The field store, defined in the library (basis/feld_ablage.h). The case keeps room for it
    // instead of a pointer, so that every query finds it at a fixed place in the case.
    class FeldAblage;
    static constexpr std::size_t ablageGroesse = 328;
    static constexpr std::size_t ablageAusrichtung = 8;

    Fallkennung kennung_;
    std::string angabeH_;
    alignas(ablageAusrichtung) unsigned char ablage_[ablageGroesse];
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
