#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quor/data/steuerfall.h"

// A case that counts and records every presence and value query before answering it.
namespace pluvik::bench {

enum class Abfrageart { istFeldVorhanden, hatFeld, getWert };

struct Abfrage {
    Abfrageart art;
    std::string feldkennung;
    int instanz;
    int zeile;
};

class ZaehlenderFall : public quor::data::QuorErklSteuerFall {
public:
    using QuorErklSteuerFall::QuorErklSteuerFall;

    const std::string& getWert(bool* flag, std::string_view feldkennung, int instanz, int zeile) const override;
    bool hatFeld(const char* feldkennung, int instanz, int zeile) const override;
    bool istFeldVorhanden(int reserviert, std::string_view feldkennung, int instanz, int zeile) const override;

    const std::vector<Abfrage>& abfragen() const { return abfragen_; }
    std::size_t anzahl(Abfrageart art) const;

private:
    mutable std::vector<Abfrage> abfragen_;
};

// The queries, asked again in the same order of a plain case; the answers are discarded.
void stelleAbfragen(const quor::data::QuorSteuerFallBase& fall, const std::vector<Abfrage>& abfragen);

}  // namespace pluvik::bench
