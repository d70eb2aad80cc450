#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "stapel/auftrag.h"

namespace pluvik::cli {

// The totals of a batch, shown at its end.
class Zusammenfassung {
public:
    void zaehle(const stapel::Erledigt& erledigt);
    // A case of a resumed batch whose result the output already held: counted, not checked.
    void zaehleUebernommen(const stapel::Erledigt& erledigt);
    // The batch goes on after an earlier run: the summary says how many cases it took over.
    void fortgesetzt() { fortgesetzt_ = true; }

    // "Zusammenfassung: 5 Fälle, 2 bestanden, 2 nicht bestanden, 1 Eingabefehler" (and ", 1 mit
    // Hinweisen" when cases had notices), for a resumed batch "Fortgesetzt: 3 Fälle übernommen, 2
    // geprüft", the most frequent error numbers (by the cases that have them; equal counts by
    // number) with their texts, and the time with the cases checked per second.
    std::vector<std::string> zeilen(double sekunden, std::size_t haeufigste = 5) const;

    std::size_t faelle() const { return bestanden_ + nichtBestanden_ + eingabeFehler_; }
    std::size_t bestanden() const { return bestanden_; }
    std::size_t nichtBestanden() const { return nichtBestanden_; }
    std::size_t eingabeFehler() const { return eingabeFehler_; }
    std::size_t mitHinweisen() const { return mitHinweisen_; }
    std::size_t uebernommen() const { return uebernommen_; }
    // Cases per error number, by number.
    const std::map<int, std::size_t>& faelleJeNummer() const { return faelleJeNummer_; }

private:
    std::size_t bestanden_ = 0;
    std::size_t nichtBestanden_ = 0;
    std::size_t eingabeFehler_ = 0;
    std::size_t mitHinweisen_ = 0;
    std::size_t uebernommen_ = 0;
    bool fortgesetzt_ = false;
    std::map<int, std::size_t> faelleJeNummer_;
    std::vector<int> nummernDesFalls_;
};

}  // namespace pluvik::cli
