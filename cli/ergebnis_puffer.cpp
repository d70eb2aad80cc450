#include "cli/ergebnis_puffer.h"

#include <poll.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "io/systemfehler.h"

namespace pluvik::cli {

namespace {

[[noreturn]] void schreibfehler(int fehlernummer) {
    throw AusgabeFehler("die Ergebnisse lassen sich nicht schreiben: " + io::systemFehlerText(fehlernummer));
}

void schreibeAlles(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n > 0) {
            text.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) schreibfehler(EIO);
        if (errno == EINTR) continue;
        // Standard output may have been left non-blocking by whoever opened it.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd bereit{fd, POLLOUT, 0};
            if (::poll(&bereit, 1, -1) < 0 && errno != EINTR) schreibfehler(errno);
            continue;
        }
        schreibfehler(errno);
    }
}

}  // namespace

ErgebnisPuffer::ErgebnisPuffer(int fd, std::ostream& strom, bool zeilenweise)
    : fd_(fd), strom_(strom), zeilenweise_(zeilenweise) {
    // Whatever the stream holds comes first.
    if (fd_ >= 0) strom_.flush();
    if (!zeilenweise_) puffer_.reserve(blockGroesse);
}

void ErgebnisPuffer::schreibe(std::string_view text) {
    assert(text.empty() || text.back() == '\n');
    if (zeilenweise_) {
        gibAus(text);
        return;
    }
    if (puffer_.size() + text.size() > blockGroesse) leere();
    // A text as long as a block goes out as it is, so that the buffer never grows past its size.
    if (text.size() >= blockGroesse) {
        gibAus(text);
        return;
    }
    puffer_.append(text);
}

void ErgebnisPuffer::leere() {
    if (puffer_.empty()) {
        if (fd_ < 0) strom_.flush();
        return;
    }
    gibAus(puffer_);
    puffer_.clear();
}

void ErgebnisPuffer::gibAus(std::string_view text) {
    if (fd_ >= 0) {
        schreibeAlles(fd_, text);
        return;
    }
    strom_.write(text.data(), static_cast<std::streamsize>(text.size()));
    strom_.flush();
    if (!strom_) throw AusgabeFehler("die Ergebnisse lassen sich nicht schreiben");
}

}  // namespace pluvik::cli
