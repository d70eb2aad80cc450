#pragma once

#include <cstddef>
#include <string_view>

#include "quor/data/steuerfall.h"

namespace pluvik {

// The DBEndsV header record: fixed-width NUL-terminated text fields at fixed offsets.
struct DBEndsV {
    static constexpr std::size_t groesse = 3601;
    char daten[groesse];

    struct Feld {
        std::size_t offset;
        std::size_t breite;
    };
    static constexpr Feld satzKennung{0, 5}, finanzamt{5, 5}, ordnungsbegriffArt{10, 2}, teil1{12, 14}, teil2{26, 12},
        teil3{38, 12}, zeitraum{50, 5}, unterfallart{55, 3}, vorsatzCode{58, 3}, datum1{61, 9}, zeit1{70, 7},
        datum2{77, 9}, zeit2{86, 7}, angabeB{93, 6}, lieferant1{99, 46}, lieferant2{145, 31}, lieferant3{176, 6},
        lieferant4{182, 30}, angabeC{212, 51}, angabeA{263, 10}, angabeM{273, 9}, angabeE{282, 5}, angabeD{287, 11},
        angabeJ{298, 11}, angabeK{309, 291}, angabeI{600, 3001};

    char* an(Feld f) { return daten + f.offset; }
    const char* an(Feld f) const { return daten + f.offset; }
    // The field's text, read no further than its width, whatever the transform left there.
    std::string_view text(Feld f) const;
};

// Fills the caller's record from the case's header data.
void transformiereInDBEndsV(const quor::data::QuorSteuerFallBase& fall, DBEndsV& satz);

}  // namespace pluvik
