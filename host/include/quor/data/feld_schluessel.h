#pragma once

#include <string>

namespace quor::data {

// The key of one field value: Feldkennung, row (Zeile) and occurrence (Instanz).
class FeldSchluessel {
public:
    FeldSchluessel() = default;
    // Instanz comes before Zeile here, unlike the member order.
    FeldSchluessel(std::string feldkennung, int instanz, int zeile);
    virtual ~FeldSchluessel();
    // Equal coordinates and Feldkennung; a zusatzNummer of -1 counts as 0.
    virtual bool gleich(const FeldSchluessel& anderer) const;

    int zusatzNummer = 0;
    std::string feldkennung;
    int zeile = 0;
    int instanz = 0;
};

}  // namespace quor::data
