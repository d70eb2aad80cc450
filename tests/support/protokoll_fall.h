#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quor/data/steuerfall.h"
#include "support/test_fall.h"

// A declaration case that writes down what the plug-in asks of it.
namespace pluvik::test {

struct Frage {
    // A Feldkennung, or the header member asked: "fall.angabeB", "fall.vorsatzCode", "fall.vordrucke".
    std::string name;
    int zeile = 0;
    int instanz = 0;
};

class ProtokollFall : public quor::data::QuorErklSteuerFall {
public:
    ProtokollFall(int jahr, const Felder& felder, quor::data::FallKopf kopf = basisKopf(), int unterfallart = 20);

    bool istFeldVorhanden(int reserviert, std::string_view feld, int instanz, int zeile) const override;
    const std::string& getWert(bool* flag, std::string_view feld, int instanz, int zeile) const override;
    bool hatFeld(const char* feld, int instanz, int zeile) const override;
    std::string getAngabeB() const override;
    std::string getVorsatzCode() const override;
    bool hatVordruck(const quor::data::VordruckId& vordruck, int reserviert) const override;

    mutable std::vector<Frage> fragen;
};

}  // namespace pluvik::test
