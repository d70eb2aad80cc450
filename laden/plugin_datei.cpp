/*
 * Compares the extents an ELF file claims for itself with its real size, reading through a
 * descriptor without mapping anything. pluginDateiFehler opens the file and takes the size, then
 * pruefe goes from header to program header table to segments. An empty result means that no
 * truncation was found, not that the file can be loaded.
 */
#include "laden/plugin_datei.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace pluvik::laden {

namespace {

bool liesAn(int fd, void* ziel, std::size_t laenge, std::uint64_t stelle) {
    auto* zeiger = static_cast<char*>(ziel);
    while (laenge > 0) {
        const ssize_t n = ::pread(fd, zeiger, laenge, static_cast<off_t>(stelle));
        // pread may deliver less than asked, so the loop goes on; end of file (0) counts as
        // failure like an error.
        if (n <= 0) return false;
        zeiger += n;
        laenge -= static_cast<std::size_t>(n);
        stelle += static_cast<std::uint64_t>(n);
    }
    return true;
}

std::string zuKurz(std::uint64_t bisByte, std::uint64_t groesse, const char* was) {
    return "die Datei ist abgeschnitten: " + std::string(was) + " reicht bis Byte " + std::to_string(bisByte) +
           ", die Datei hat " + std::to_string(groesse) + " Bytes";
}

std::optional<std::string> pruefe(int fd, std::uint64_t groesse) {
    Elf64_Ehdr kopf;
    if (groesse < sizeof kopf || !liesAn(fd, &kopf, sizeof kopf, 0)) return std::nullopt;
    if (std::memcmp(kopf.e_ident, ELFMAG, SELFMAG) != 0 || kopf.e_ident[EI_CLASS] != ELFCLASS64) return std::nullopt;
    if (kopf.e_phentsize != sizeof(Elf64_Phdr)) return std::nullopt;
    const std::uint64_t tabellenEnde = kopf.e_phoff + std::uint64_t{kopf.e_phnum} * sizeof(Elf64_Phdr);
    // e_phoff is tested on its own because a huge value could make the sum wrap and look small.
    if (kopf.e_phoff > groesse || tabellenEnde > groesse)
        return zuKurz(tabellenEnde, groesse, "die Programmkopf-Tabelle");
    std::vector<Elf64_Phdr> segmente(kopf.e_phnum);
    if (!segmente.empty() && !liesAn(fd, segmente.data(), segmente.size() * sizeof(Elf64_Phdr), kopf.e_phoff))
        return std::nullopt;
    for (const Elf64_Phdr& segment : segmente) {
        if (segment.p_type != PT_LOAD) continue;
        const std::uint64_t ende = segment.p_offset + segment.p_filesz;
        // A sum that wrapped is smaller than its offset. Offset 4096 plus 8192 bytes ends at
        // 12288, which a file of 10000 bytes does not reach.
        if (ende < segment.p_offset || ende > groesse) return zuKurz(ende, groesse, "ein ladbares Segment");
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> pluginDateiFehler(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> grund;
    // Only a regular file has a size that these extents can be measured against.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) grund = pruefe(fd, static_cast<std::uint64_t>(info.st_size));
    ::close(fd);
    return grund;
}

}  // namespace pluvik::laden
