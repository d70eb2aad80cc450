#include "quor/data/bundesland.h"

#include <utility>

namespace quor::data {

Bundesland::Bundesland(int kennung, std::string kuerzel, std::string name)
    : kennung_(kennung), kuerzel_(std::move(kuerzel)), name_(std::move(name)) {}

namespace {

// Indexed by the official key minus 1; built on first use, so no other static depends on it.
const Bundesland& land(int kennung) {
    static const Bundesland laender[16] = {
        {1, "SH", "Schleswig-Holstein"},
        {2, "HH", "Hamburg"},
        {3, "NI", "Niedersachsen"},
        {4, "HB", "Bremen"},
        {5, "NW", "Nordrhein-Westfalen"},
        {6, "HE", "Hessen"},
        {7, "RP", "Rheinland-Pfalz"},
        {8, "BW", "Baden-W\xFCrttemberg"},
        {9, "BY", "Bayern"},
        {10, "SL", "Saarland"},
        {11, "BE", "Berlin"},
        {12, "BB", "Brandenburg"},
        {13, "MV", "Mecklenburg-Vorpommern"},
        {14, "SN", "Sachsen"},
        {15, "ST", "Sachsen-Anhalt"},
        {16, "TH", "Th\xFCringen"},
    };
    return laender[kennung - 1];
}

// The official key of the Land whose tax office numbers begin with the two digits, or 0.
int kennungZuLandesNr(int landesNr) {
    if (landesNr >= 50 && landesNr <= 59) return 5;
    if (landesNr >= 90 && landesNr <= 99) return 9;
    switch (landesNr) {
        case 21: return 1;
        case 22: return 2;
        case 23: return 3;
        case 24: return 4;
        case 26: return 6;
        case 27: return 7;
        case 28: return 8;
        case 10: return 10;
        case 11: return 11;
        case 30: return 12;
        case 40: return 13;
        case 32: return 14;
        case 31: return 15;
        case 41: return 16;
        default: return 0;
    }
}

}  // namespace

const Bundesland* Bundesland::getByLandesNr(int landesNr) {
    const int kennung = kennungZuLandesNr(landesNr);
    return kennung == 0 ? nullptr : &land(kennung);
}

}  // namespace quor::data
