#include "cli/zeilen_ausgabe.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace pluvik::cli {

namespace {

// The writer takes no signals: SIGTERM and SIGINT are the service's, and once it has ended they
// are blocked in the threads that are left, so that a late one cannot kill the process while it
// winds down. A thread is born with its creator's mask.
std::thread ohneSignale(std::function<void()> arbeit) {
    sigset_t alle;
    sigset_t vorher;
    sigfillset(&alle);
    pthread_sigmask(SIG_BLOCK, &alle, &vorher);
    try {
        std::thread t(std::move(arbeit));
        pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
        return t;
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
        throw;
    }
}

}  // namespace

ZeilenAusgabe::ZeilenAusgabe(int fd, std::chrono::milliseconds frist, std::size_t grenze)
    : fd_(fd), frist_(frist), grenze_(grenze), schreiber_(ohneSignale([this] { laufe(); })) {}

ZeilenAusgabe::~ZeilenAusgabe() {
    {
        std::lock_guard sperre(mutex_);
        ende_ = true;
    }
    arbeit_.notify_one();
    schreiber_.join();
}

void ZeilenAusgabe::haengeAn(std::string_view zeile, bool sofort) {
    std::unique_lock sperre(mutex_);
    platz_.wait(sperre, [&] { return puffer_.size() < grenze_; });
    const bool wecken = sofort || (ruht_ && puffer_.empty());
    puffer_.append(zeile);
    puffer_.push_back('\n');
    sofort_ = sofort_ || sofort;
    const bool voll = puffer_.size() >= grenze_ / 4;
    sperre.unlock();
    if (wecken || voll) arbeit_.notify_one();
}

void ZeilenAusgabe::laufe() {
    std::string block;
    std::unique_lock sperre(mutex_);
    for (;;) {
        // Idle: sleep until a first line; then gather for at most frist_.
        ruht_ = true;
        arbeit_.wait(sperre, [&] { return !puffer_.empty() || ende_; });
        ruht_ = false;
        arbeit_.wait_for(sperre, frist_, [&] { return sofort_ || ende_ || puffer_.size() >= grenze_ / 4; });
        if (puffer_.empty() && ende_) return;
        block.swap(puffer_);
        sofort_ = false;
        sperre.unlock();
        platz_.notify_all();
        schreibe(block);
        block.clear();
        sperre.lock();
    }
}

void ZeilenAusgabe::schreibe(const std::string& block) const {
    std::size_t geschrieben = 0;
    while (geschrieben < block.size()) {
        const ssize_t n = ::write(fd_, block.data() + geschrieben, block.size() - geschrieben);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the block is lost; the next one tries again
        geschrieben += static_cast<std::size_t>(n);
    }
}

}  // namespace pluvik::cli
