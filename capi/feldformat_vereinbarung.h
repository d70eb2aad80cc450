#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "io/hinweise.h"

// The host answers every validation of the process from one field-format table, so the checkers
// open at the same time must agree on it: the first one sets it, a later one with another table
// is refused instead of silently checking with the wrong formats. When the last one closes, the
// bundled table is back.
namespace pluvik::capi {

class FeldformatAnteil {
public:
    // pfad: the table to use, none for the bundled one; read with at most maxGroesse bytes.
    // Throws std::runtime_error naming the file (and line) or the conflict.
    FeldformatAnteil(const std::optional<std::string>& pfad, std::size_t maxGroesse);
    ~FeldformatAnteil();
    FeldformatAnteil(const FeldformatAnteil&) = delete;
    FeldformatAnteil& operator=(const FeldformatAnteil&) = delete;

    // The table as the notices read it: the one named, or none for the bundled one.
    const io::Feldformate* formate() const { return formate_ ? &*formate_ : nullptr; }

private:
    std::optional<io::Feldformate> formate_;
};

}  // namespace pluvik::capi
