#pragma once

#include <cstddef>
#include <string>

#include "cli/fehler_kanal.h"
#include "stapel/auftrag.h"

namespace pluvik::cli {

// The progress line of a batch on a terminal: cases done, cases per second and, when the input's
// size is known, the share done and the time left.
class Fortschritt {
public:
    // Redraws after the first case and then at most every `abstand` seconds.
    explicit Fortschritt(FehlerKanal& kanal, double abstand = 0.25) : kanal_(kanal), abstand_(abstand) {}

    // One more case handed on, `sekunden` after the start.
    void fall(double sekunden, const stapel::Umfang& umfang);
    void ende() { kanal_.fortschrittLoeschen(); }

    // "1200 Fälle, 800 Fälle/s" with ", 40%, noch 0:03" when the size is known.
    static std::string text(std::size_t faelle, double sekunden, const stapel::Umfang& umfang);

private:
    FehlerKanal& kanal_;
    double abstand_;
    std::size_t faelle_ = 0;
    double letzte_ = -1.0;
};

}  // namespace pluvik::cli
