#pragma once

#include <string>
#include <vector>

#include "support/prozess.h"

namespace pluvik::test {

// The built command with these arguments, standard input from the file eingabe.
inline Lauf pluvik(const std::vector<std::string>& argumente, const std::string& eingabe = "/dev/null") {
    return fuehreAus(PLUVIK_BIN, argumente, eingabe);
}

}  // namespace pluvik::test
