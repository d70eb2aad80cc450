#pragma once

#include <string>
#include <vector>

#include "quor/data/feld_schluessel_liste.h"
#include "quor/export.h"

namespace quor::data {

// The kind of a report: 0 for header errors, 1 for field errors.
struct QUOR_API Fehlerart {
    Fehlerart() = default;
    explicit Fehlerart(int code);
    int code = 0;
    std::string text;
};

struct QUOR_API Fehlernummer {
    explicit Fehlernummer(int nummer);
    std::string text;
    int nummer;
};

// Where a report came from: addFehler, addFeldFehler or addFeldlistenFehler.
enum class MeldungsArt { fall, feld, feldliste };

struct QUOR_API GemeldetesFeld {
    std::string feldkennung;
    int zeile;
    int instanz;
};

struct QUOR_API Meldung {
    MeldungsArt art;
    Fehlerart fehlerart;
    Fehlernummer fehlernummer;
    std::vector<GemeldetesFeld> felder;
    std::string text;
};

// Collects every report of a run in call order.
class QUOR_API PruefErgebnis {
public:
    PruefErgebnis();
    PruefErgebnis(const PruefErgebnis&) = delete;
    PruefErgebnis& operator=(const PruefErgebnis&) = delete;
    virtual ~PruefErgebnis();

    virtual void addFehler(const Fehlerart& art, const Fehlernummer& nummer, const std::string& text);
    virtual bool addFeldFehler(const Fehlerart& art, const Fehlernummer& nummer, int reserviert,
                               const std::string& feldkennung, int instanz, int zeile, const std::string& text);
    // Instanz and Zeile of -1 mean any.
    virtual bool addFeldlistenFehler(const Fehlerart& art, const Fehlernummer& nummer, const FeldSchluesselListe& liste,
                                     int reserviert, int instanz, int zeile, const std::string& text);

    const std::vector<Meldung>& meldungen() const { return meldungen_; }
    void leeren() { meldungen_.clear(); }

private:
    std::vector<Meldung> meldungen_;
};

}  // namespace quor::data
