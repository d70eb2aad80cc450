#pragma once

#include <string>
#include <vector>

// The dynamic symbol table of a shared library, read from the file itself.
namespace pluvik::test {

struct DynamischeSymbole {
    std::vector<std::string> definiert;    // sorted names the library exports
    std::vector<std::string> undefiniert;  // sorted names it takes from others
};

// A 64-bit little-endian ELF file; throws std::runtime_error naming the file and what is wrong.
DynamischeSymbole leseDynamischeSymbole(const std::string& pfad);

}  // namespace pluvik::test
