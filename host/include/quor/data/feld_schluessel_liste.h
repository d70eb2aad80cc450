#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quor/data/feld_schluessel.h"
#include "quor/export.h"

namespace quor::data {

// Field keys read from a text of Feldkennungen separated by ";".
class QUOR_API FeldSchluesselListe {
public:
    FeldSchluesselListe() = default;
    explicit FeldSchluesselListe(const std::string& text);
    explicit FeldSchluesselListe(const char* text);

    const std::vector<FeldSchluessel>& elemente() const { return elemente_; }
    std::size_t size() const { return elemente_.size(); }
    auto begin() const { return elemente_.begin(); }
    auto end() const { return elemente_.end(); }

private:
    friend QUOR_API int parseFeldSchluesselListe(std::string_view text, FeldSchluesselListe& liste);
    std::vector<FeldSchluessel> elemente_;
};

// Splits on ";", ignores blanks and "," around an element, drops empty elements; keeps "???????".
// Appends to the list and answers the number of elements appended.
QUOR_API int parseFeldSchluesselListe(std::string_view text, FeldSchluesselListe& liste);

}  // namespace quor::data
