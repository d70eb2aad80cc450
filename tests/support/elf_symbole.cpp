/*
 * Loads a whole library into memory, walks its section headers to the first dynamic symbol table
 * and sorts the names found there into exported and needed ones. Every structure is fetched
 * through lies with a bounds check, so a damaged or foreign file ends in a std::runtime_error
 * instead of a read past the buffer.
 */
#include "support/elf_symbole.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pluvik::test {

namespace {

template <typename T>
T lies(const std::string& bytes, std::size_t stelle, const std::string& pfad) {
    // The size test has to come first, because the unsigned subtraction would wrap for a stelle
    // past the end.
    if (stelle > bytes.size() || bytes.size() - stelle < sizeof(T))
        throw std::runtime_error(pfad + ": ELF structure past the end of the file at " + std::to_string(stelle));
    T wert;
    // Copied rather than cast, since stelle need not be aligned for T.
    std::memcpy(&wert, bytes.data() + stelle, sizeof(T));
    return wert;
}

}  // namespace

DynamischeSymbole leseDynamischeSymbole(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) throw std::runtime_error(pfad + ": cannot open");
    const std::string bytes((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    const auto kopf = lies<Elf64_Ehdr>(bytes, 0, pfad);
    if (std::memcmp(kopf.e_ident, ELFMAG, SELFMAG) != 0 || kopf.e_ident[EI_CLASS] != ELFCLASS64 ||
        kopf.e_ident[EI_DATA] != ELFDATA2LSB)
        throw std::runtime_error(pfad + ": not a 64-bit little-endian ELF file");
    // abschnitt steps by sizeof(Elf64_Shdr), so another entry size would make it read headers at
    // wrong offsets.
    if (kopf.e_shentsize != sizeof(Elf64_Shdr)) throw std::runtime_error(pfad + ": unexpected section header size");
    auto abschnitt = [&](std::size_t nummer) {
        if (nummer >= kopf.e_shnum) throw std::runtime_error(pfad + ": no section " + std::to_string(nummer));
        return lies<Elf64_Shdr>(bytes, kopf.e_shoff + nummer * sizeof(Elf64_Shdr), pfad);
    };
    for (std::size_t i = 0; i < kopf.e_shnum; ++i) {
        const Elf64_Shdr symbole = abschnitt(i);
        if (symbole.sh_type != SHT_DYNSYM) continue;
        // The sh_link of a symbol table is the index of its string table; st_name is a byte offset
        // into that table.
        const Elf64_Shdr namen = abschnitt(symbole.sh_link);
        DynamischeSymbole ergebnis;
        // Entry 0 is the null symbol.
        for (std::size_t n = 1; n < symbole.sh_size / sizeof(Elf64_Sym); ++n) {
            const auto s = lies<Elf64_Sym>(bytes, symbole.sh_offset + n * sizeof(Elf64_Sym), pfad);
            if (s.st_name >= namen.sh_size) throw std::runtime_error(pfad + ": symbol name outside the string table");
            const std::size_t anfang = namen.sh_offset + s.st_name;
            const std::size_t ende = bytes.find('\0', anfang);
            // A NUL found behind the string table does not count, as the name would then run into
            // foreign bytes.
            if (ende == std::string::npos || ende >= namen.sh_offset + namen.sh_size)
                throw std::runtime_error(pfad + ": unterminated symbol name");
            auto& ziel = s.st_shndx == SHN_UNDEF ? ergebnis.undefiniert : ergebnis.definiert;
            ziel.push_back(bytes.substr(anfang, ende - anfang));
        }
        std::sort(ergebnis.definiert.begin(), ergebnis.definiert.end());
        std::sort(ergebnis.undefiniert.begin(), ergebnis.undefiniert.end());
        return ergebnis;
    }
    throw std::runtime_error(pfad + ": no dynamic symbol table");
}

}  // namespace pluvik::test
