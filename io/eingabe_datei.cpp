#include "io/eingabe_datei.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

#include "io/eingabe_fehler.h"
#include "io/systemfehler.h"

namespace pluvik::io {

namespace {

[[noreturn]] void nichtLesbar(const std::string& pfad, const std::string& grund) {
    throw EingabeFehler(EingabeFehler::Art::unlesbar, pfad + ": nicht lesbar: " + grund, "nicht lesbar: " + grund);
}

// Reads no more than one buffer past the limit, so an endless input ends too.
std::string leseAlles(int fd, const std::string& pfad, std::size_t maxGroesse) {
    struct stat info {};
    // Refuses a regular file by its size before reading a byte; pipes and devices have to be
    // measured in the loop.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > maxGroesse)
        zuGross(pfad, maxGroesse);
    std::string inhalt;
    char puffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n == 0) return inhalt;
        if (n < 0) {
            // A signal cut the call short before any byte came, so it is repeated.
            if (errno == EINTR) continue;
            nichtLesbar(pfad, systemFehlerText(errno));
        }
        inhalt.append(puffer, static_cast<std::size_t>(n));
        if (inhalt.size() > maxGroesse) zuGross(pfad, maxGroesse);
    }
}

}  // namespace

void zuGross(const std::string& pfad, std::size_t maxGroesse) {
    const std::string grund = "Eingabe länger als " + std::to_string(maxGroesse) + " Bytes";
    throw EingabeFehler(EingabeFehler::Art::zuGross, pfad + ": " + grund, grund, {}, 0, 0, Abhilfe::maxEingabe);
}

std::string leseEingabeDatei(const std::string& pfad, std::size_t maxGroesse) {
    if (pfad == "-") return leseAlles(STDIN_FILENO, pfad, maxGroesse);
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) nichtLesbar(pfad, systemFehlerText(errno));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        nichtLesbar(pfad, "ist ein Verzeichnis");
    }
    // The descriptor has no owner that closes it on unwinding, and leseAlles throws on a read
    // error or past the limit.
    try {
        std::string inhalt = leseAlles(fd, pfad, maxGroesse);
        ::close(fd);
        return inhalt;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

}  // namespace pluvik::io
