#pragma once

#include <string>

namespace pluvik {

// A key of n letters from the consonants of a business name, table words taken out first.
std::string namensKuerzel(const std::string& name, unsigned n);

}  // namespace pluvik
