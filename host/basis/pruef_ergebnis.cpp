/*
 * Collects the findings of a check: each add call appends one Meldung in call order, duplicates
 * included, marked as concerning the case, a field or a field list.
 */
#include "quor/data/pruef_ergebnis.h"

namespace quor::data {

Fehlerart::Fehlerart(int c) : code(c), text(std::to_string(c)) {}

Fehlernummer::Fehlernummer(int n) : text(std::to_string(n)), nummer(n) {}

PruefErgebnis::PruefErgebnis() = default;
PruefErgebnis::~PruefErgebnis() = default;

void PruefErgebnis::addFehler(const Fehlerart& art, const Fehlernummer& nummer, const std::string& text) {
    meldungen_.push_back(Meldung{MeldungsArt::fall, art, nummer, {}, text});
}

bool PruefErgebnis::addFeldFehler(const Fehlerart& art, const Fehlernummer& nummer, int, const std::string& feldkennung,
                                  int instanz, int zeile, const std::string& text) {
    // GemeldetesFeld takes Zeile before Instanz, the reverse of the parameters here; both are
    // numbers, so a swap would go unnoticed.
    meldungen_.push_back(Meldung{MeldungsArt::feld, art, nummer, {GemeldetesFeld{feldkennung, zeile, instanz}}, text});
    return true;
}

bool PruefErgebnis::addFeldlistenFehler(const Fehlerart& art, const Fehlernummer& nummer,
                                        const FeldSchluesselListe& liste, int, int instanz, int zeile,
                                        const std::string& text) {
    Meldung meldung{MeldungsArt::feldliste, art, nummer, {}, text};
    meldung.felder.reserve(liste.size());
    // Each field is reported at the call's Instanz and Zeile, not at those in its key. An empty
    // list still yields a Meldung, without fields.
    for (const FeldSchluessel& s : liste) meldung.felder.push_back(GemeldetesFeld{s.feldkennung, zeile, instanz});
    meldungen_.push_back(std::move(meldung));
    return true;
}

}  // namespace quor::data
