#pragma once

#include <string>
#include <vector>

// Case documents the command cannot use, each with the reason it must give.
namespace pluvik::test {

struct UnbrauchbarerFall {
    const char* name;
    std::string inhalt;
    // The stderr line after "pluvik: FILE": ":1:COLUMN: ..." for a fault of the JSON text,
    // ": ..." for one of the case (a member path, a number, a key).
    std::string grund;
};

// Bad encodings, raw NUL and control bytes, truncated texts, years, case types and header
// numbers out of range, kein gültiger Feldschlüssels; every document but "nur_leerraum" is one line.
const std::vector<UnbrauchbarerFall>& unbrauchbareFaelle();

}  // namespace pluvik::test
