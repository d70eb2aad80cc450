#include "cli/zeilen_ausgabe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pluvik::cli {
namespace {

using namespace std::chrono_literals;

struct Rohr {
    Rohr() { EXPECT_EQ(::pipe(fd), 0); }
    ~Rohr() {
        schliesseSchreibende();
        ::close(fd[0]);
    }
    void schliesseSchreibende() {
        if (fd[1] >= 0) ::close(fd[1]);
        fd[1] = -1;
    }
    // What arrives until `erwartet` bytes are there or 5 s have passed.
    std::string lies(std::size_t erwartet) const {
        std::string aus;
        const auto ende = std::chrono::steady_clock::now() + 5s;
        while (aus.size() < erwartet && std::chrono::steady_clock::now() < ende) {
            pollfd p{fd[0], POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char puffer[4096];
            const ssize_t n = ::read(fd[0], puffer, sizeof puffer);
            if (n <= 0) break;
            aus.append(puffer, static_cast<std::size_t>(n));
        }
        return aus;
    }
    int fd[2] = {-1, -1};
};

TEST(ZeilenAusgabe, AchtThreadsJedeZeileGanzInIhrerReihenfolge) {
    Rohr rohr;
    std::string gelesen;
    std::thread leser([&] {
        char puffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(rohr.fd[0], puffer, sizeof puffer);
            if (n <= 0) return;
            gelesen.append(puffer, static_cast<std::size_t>(n));
        }
    });
    constexpr int threads = 8;
    constexpr int zeilen = 4000;
    {
        // A small buffer, so that the threads are held back again and again.
        ZeilenAusgabe ausgabe(rohr.fd[1], 5ms, 2048);
        std::vector<std::thread> schreiber;
        for (int t = 0; t < threads; ++t)
            schreiber.emplace_back([&ausgabe, t] {
                for (int n = 0; n < zeilen; ++n) {
                    const std::string zeile =
                        std::to_string(t) + " " + std::to_string(n) + " " + std::string(n % 97, 'x');
                    if (n % 500 == 0)
                        ausgabe.hinweis(zeile);
                    else
                        ausgabe.zugriff(zeile);
                }
            });
        for (std::thread& s : schreiber) s.join();
    }
    rohr.schliesseSchreibende();
    leser.join();

    std::vector<int> naechste(threads, 0);
    std::istringstream ein(gelesen);
    std::string zeile;
    int anzahl = 0;
    while (std::getline(ein, zeile)) {
        std::istringstream teile(zeile);
        int t = -1, n = -1;
        std::string x;
        teile >> t >> n;
        ASSERT_TRUE(t >= 0 && t < threads) << zeile;
        ASSERT_EQ(n, naechste[t]) << zeile;
        teile >> x;
        ASSERT_EQ(x, std::string(n % 97, 'x')) << zeile;
        ++naechste[t];
        ++anzahl;
    }
    EXPECT_EQ(anzahl, threads * zeilen);
    EXPECT_EQ(gelesen.back(), '\n');
}

TEST(ZeilenAusgabe, EinHinweisNimmtDieZugriffeVorIhmGleichMit) {
    Rohr rohr;
    ZeilenAusgabe ausgabe(rohr.fd[1], std::chrono::hours(1));
    ausgabe.zugriff("GET /v1/health 200");
    ausgabe.hinweis("pluvik serve: endet");
    EXPECT_EQ(rohr.lies(40), "GET /v1/health 200\npluvik serve: endet\n");
}

TEST(ZeilenAusgabe, ZugriffeSpaetestensNachDerFrist) {
    Rohr rohr;
    ZeilenAusgabe ausgabe(rohr.fd[1], 20ms);
    for (int i = 0; i < 3; ++i) {
        ausgabe.zugriff("POST /v1/check " + std::to_string(i));
        EXPECT_EQ(rohr.lies(18), "POST /v1/check " + std::to_string(i) + "\n");
    }
}

TEST(ZeilenAusgabe, DerRestBeimEnde) {
    Rohr rohr;
    {
        ZeilenAusgabe ausgabe(rohr.fd[1], std::chrono::hours(1));
        ausgabe.zugriff("a");
        ausgabe.zugriff("b");
    }
    EXPECT_EQ(rohr.lies(4), "a\nb\n");
}

TEST(ZeilenAusgabe, DerSchreiberNimmtKeineSignale) {
    // The service blocks SIGTERM in its own threads once it has ended; a writer that took it would
    // die of it and the process with it. Blocked in this thread too, a signal for the process has
    // nowhere to go and waits.
    Rohr rohr;
    ZeilenAusgabe ausgabe(rohr.fd[1]);
    ausgabe.hinweis("da");  // the writer is running, with the mask it keeps
    ASSERT_EQ(rohr.lies(3), "da\n");
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigset_t vorher;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &vorher), 0);
    ASSERT_EQ(::kill(::getpid(), SIGUSR1), 0);
    const timespec frist{5, 0};
    EXPECT_EQ(sigtimedwait(&usr1, nullptr, &frist), SIGUSR1);
    pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
}

TEST(ZeilenAusgabe, OhneZielGehtEsWeiter) {
    // /dev/full refuses every write (ENOSPC): the lines are lost, nothing hangs or crashes.
    const int voll = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(voll, 0);
    {
        ZeilenAusgabe ausgabe(voll, 1ms, 256);
        for (int i = 0; i < 2000; ++i) ausgabe.zugriff("Zeile " + std::to_string(i));
        ausgabe.hinweis("Hinweis");
    }
    ::close(voll);
}

}  // namespace
}  // namespace pluvik::cli
