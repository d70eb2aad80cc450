/*
 * Cuts one input into lines through a single buffer whose unread bytes lie between anfang_ and
 * ende_. fuelle overwrites the buffer from its start, so it may run only once that range is empty;
 * naechste and wartetAufEingabe both check this first, and naechste gathers a line that spans
 * several fills in the caller's string. Whoever takes bytes moves anfang_ and verbraucht_
 * together, which keeps the count against maxBytes_ exact. The end, a stop and the byte limit are
 * lasting states: later calls of naechste return false.
 */
#include "stapel/zeilen_leser.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "io/eingabe_fehler.h"
#include "io/systemfehler.h"
#include "stapel/anhalten.h"

namespace pluvik::stapel {

namespace {

constexpr std::size_t pufferGroesse = 1 << 16;

[[noreturn]] void nichtLesbar(const std::string& pfad, const std::string& grund) {
    throw io::EingabeFehler(io::EingabeFehler::Art::unlesbar, pfad + ": nicht lesbar: " + grund,
                            "nicht lesbar: " + grund);
}

}  // namespace

bool istLeerzeile(std::string_view zeile) { return zeile.find_first_not_of(" \t\r") == std::string_view::npos; }

ZeilenLeser::ZeilenLeser(const std::string& pfad, std::size_t maxLaenge, std::uint64_t maxBytes)
    : pfad_(pfad), maxLaenge_(maxLaenge), maxBytes_(maxBytes), puffer_(pufferGroesse, '\0') {
    if (pfad == "-") {
        fd_ = STDIN_FILENO;
    } else {
        fd_ = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) nichtLesbar(pfad, io::systemFehlerText(errno));
        eigenerFd_ = true;
    }
    struct stat info {};
    // When fstat fails, groesse_ stays empty and the input is treated like a pipe, polled before
    // it is read.
    if (::fstat(fd_, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            // The destructor does not run for a constructor that throws, so an opened descriptor
            // has to be closed here.
            if (eigenerFd_) ::close(fd_);
            nichtLesbar(pfad, "ist ein Verzeichnis");
        }
        if (S_ISREG(info.st_mode)) groesse_ = static_cast<std::uint64_t>(info.st_size);
    }
}

bool ZeilenLeser::wartetAufEingabe() {
    if (amEnde_ || std::memchr(puffer_.data() + anfang_, '\n', ende_ - anfang_)) return false;
    if (!groesse_) {
        pollfd bereit{fd_, POLLIN, 0};
        // Only 0 means that nothing has arrived. An error or a hangup also falls through, and the
        // read then reports it.
        if (::poll(&bereit, 1, 0) == 0) return true;
    }
    // Readable now, or a file: a read returns at once. A part of a line stays where it is.
    if (anfang_ == ende_) fuelle();
    return false;
}

std::size_t ZeilenLeser::ueberspringeLeerzeilen() {
    std::size_t anzahl = 0;
    while (anfang_ < ende_) {
        const char* von = puffer_.data() + anfang_;
        const auto* neueZeile = static_cast<const char*>(std::memchr(von, '\n', ende_ - anfang_));
        if (!neueZeile) break;
        const auto laenge = static_cast<std::size_t>(neueZeile - von);
        // The 1 is the "\n". A line that is too long or crosses maxBytes_ stays in the buffer, so
        // that naechste reports it with its flags.
        if (laenge > maxLaenge_ || verbraucht_ + laenge + 1 > maxBytes_ || !istLeerzeile(std::string_view(von, laenge)))
            break;
        anfang_ += laenge + 1;
        verbraucht_ += laenge + 1;
        ++anzahl;
    }
    return anzahl;
}

ZeilenLeser::~ZeilenLeser() {
    if (eigenerFd_) ::close(fd_);
}

bool ZeilenLeser::warteAufLesbar() {
    const int weckFd = anhaltenFd();
    if (weckFd < 0) return true;
    pollfd bereit[2] = {{fd_, POLLIN, 0}, {weckFd, POLLIN, 0}};
    while (::poll(bereit, 2, -1) < 0)
        if (errno != EINTR) return true;  // the read will tell
    // When input and stop are ready together, the stop wins.
    return bereit[1].revents == 0;
}

bool ZeilenLeser::fuelle() {
    if (amEnde_ || angehalten_) return false;
    while (true) {
        // A file is never waited for; a pipe or terminal may be quiet for as long as its writer likes.
        if (stapel::angehalten() != 0 || (!groesse_ && !warteAufLesbar())) {
            angehalten_ = true;
            return false;
        }
        const ssize_t n = ::read(fd_, puffer_.data(), puffer_.size());
        if (n > 0) {
            anfang_ = 0;
            ende_ = static_cast<std::size_t>(n);
            return true;
        }
        if (n == 0) {
            amEnde_ = true;
            return false;
        }
        // After EINTR the loop starts over and asks for a stop before it reads again.
        if (errno != EINTR) nichtLesbar(pfad_, io::systemFehlerText(errno));
    }
}

bool ZeilenLeser::naechste(std::string& text, bool& zuLang) {
    text.clear();
    zuLang = false;
    mitZeilenende_ = false;
    bool etwasGelesen = false;
    while (true) {
        if (ueberGrenze_) return false;
        if (anfang_ == ende_ && !fuelle()) {
            // At the end of input the bytes gathered so far are the last line; after a stop they
            // are only part of one and are dropped.
            if (!angehalten_) return etwasGelesen;
            text.clear();
            zuLang = false;
            return false;
        }
        etwasGelesen = true;
        const char* von = puffer_.data() + anfang_;
        const auto* neueZeile = static_cast<const char*>(std::memchr(von, '\n', ende_ - anfang_));
        const std::size_t stueck = neueZeile ? static_cast<std::size_t>(neueZeile - von) : ende_ - anfang_;
        // With maxBytes_ 5, a last line "abcde" without "\n" still fits (0 + 5 + 0), while
        // "abcde\n" needs 6 and ends the reading.
        if (verbraucht_ + stueck + (neueZeile ? 1 : 0) > maxBytes_) {
            ueberGrenze_ = true;
            text.clear();
            zuLang = false;
            return false;
        }
        // With maxLaenge_ 5, pieces of 3 and 3 bytes make 6 and give the line up. clear alone
        // would keep the capacity. From then on text is empty, so zuLang and not its size must
        // block further pieces.
        if (!zuLang && text.size() + stueck > maxLaenge_) {
            zuLang = true;
            text.clear();
            text.shrink_to_fit();
        }
        if (!zuLang) text.append(von, stueck);
        const std::size_t genommen = stueck + (neueZeile ? 1 : 0);
        anfang_ += genommen;
        // The skipped bytes of an overlong line count as consumed too.
        verbraucht_ += genommen;
        if (neueZeile) {
            mitZeilenende_ = true;
            return true;
        }
    }
}

}  // namespace pluvik::stapel
