#include "stapel/anhalten.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace pluvik::stapel {

namespace {

// Lock-free, so that a signal handler may touch them.
std::atomic<int> signal_{0};
std::atomic<int> leseEnde_{-1};
std::atomic<int> schreibEnde_{-1};

}  // namespace

void bereiteAnhaltenVor() {
    if (leseEnde_.load() >= 0) return;
    int enden[2];
    if (::pipe2(enden, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    schreibEnde_.store(enden[1]);
    leseEnde_.store(enden[0]);
}

void anhalten(int signal) noexcept {
    const int fehlernummer = errno;
    int keins = 0;
    signal_.compare_exchange_strong(keins, signal);
    const int fd = schreibEnde_.load();
    // The byte stays in the pipe until the reset; a full pipe is awake already.
    if (fd >= 0 && ::write(fd, "x", 1) < 0) {}
    errno = fehlernummer;
}

int angehalten() noexcept { return signal_.load(); }

int anhaltenFd() noexcept { return leseEnde_.load(); }

void anhaltenZuruecksetzen() noexcept {
    const int fd = leseEnde_.load();
    char puffer[64];
    if (fd >= 0)
        while (::read(fd, puffer, sizeof puffer) > 0) {}
    signal_.store(0);
}

}  // namespace pluvik::stapel
