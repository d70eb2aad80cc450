// Bytes a client sends to pluvik serve, through the whole service: a service on a loopback port
// of its own (one thread, small limits, a token), each input on a new connection, sent whole and
// then the write side shut. The service must answer well-formed HTTP, never 500, and close the
// connection without waiting for a timeout.
#include <poll.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <boost/beast/http.hpp>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "fuzz/fuzz_eingabe.h"
#include "http/dienst.h"
#include "laden/plugin_lader.h"

namespace {

namespace bhttp = boost::beast::http;

struct Umgebung {
    pluvik::http::DienstOptionen optionen;
    pluvik::laden::GeladenesPlugin plugin;
    std::unique_ptr<pluvik::http::Dienst> dienst;
    std::thread lauf;
    std::uint16_t port = 0;
};

Umgebung* umgebung = nullptr;

int verbinde() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    PLUVIK_FUZZ_PRUEFE(fd >= 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(umgebung->port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
        // Interrupted by libFuzzer's timer, the connection goes on being made: wait for it.
        PLUVIK_FUZZ_PRUEFE(errno == EINTR);
        pollfd bereit{fd, POLLOUT, 0};
        while (::poll(&bereit, 1, 10000) < 0) PLUVIK_FUZZ_PRUEFE(errno == EINTR);
        int fehler = 0;
        socklen_t laenge = sizeof fehler;
        PLUVIK_FUZZ_PRUEFE(::getsockopt(fd, SOL_SOCKET, SO_ERROR, &fehler, &laenge) == 0 && fehler == 0);
    }
    // Closed with a reset once the answer is read: thousands of inputs a minute would otherwise
    // use up the local ports in TIME_WAIT.
    const linger sofort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &sofort, sizeof sofort);
    return fd;
}

// Writes while reading, so that an answer that comes before the request ends cannot block both
// sides; then reads until the service closes. False when it does not close within the time.
// libFuzzer's timer interrupts system calls now and then (SIGALRM): they are simply repeated.
bool tausche(int fd, const char* daten, std::size_t groesse, std::string& antwort) {
    using Uhr = std::chrono::steady_clock;
    const Uhr::time_point frist = Uhr::now() + std::chrono::seconds(10);
    std::size_t gesendet = 0;
    bool geschlossen = false;
    while (true) {
        if (gesendet == groesse && !geschlossen) {
            ::shutdown(fd, SHUT_WR);
            geschlossen = true;
        }
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(frist - Uhr::now()).count();
        if (rest <= 0) return false;
        pollfd bereit{fd, static_cast<short>(POLLIN | (geschlossen ? 0 : POLLOUT)), 0};
        const int n = ::poll(&bereit, 1, static_cast<int>(rest));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (bereit.revents & (POLLIN | POLLHUP | POLLERR)) {
            char puffer[65536];
            const ssize_t gelesen = ::recv(fd, puffer, sizeof puffer, 0);
            if (gelesen < 0 && errno == EINTR) continue;
            if (gelesen <= 0) return true;
            antwort.append(puffer, static_cast<std::size_t>(gelesen));
        }
        if (!geschlossen && (bereit.revents & POLLOUT)) {
            const ssize_t geschrieben = ::send(fd, daten + gesendet, groesse - gesendet, MSG_NOSIGNAL);
            if (geschrieben < 0 && errno == EINTR) continue;
            if (geschrieben < 0) {
                // The service closed first (a 400, say): nothing more to send.
                gesendet = groesse;
                continue;
            }
            gesendet += static_cast<std::size_t>(geschrieben);
        }
    }
}

// The status of the first answer that is not "100 Continue"; 0 when there is none. Aborts when
// the bytes do not begin with a well-formed header.
unsigned ersterStatus(const std::string& antwort) {
    std::size_t anfang = 0;
    while (anfang < antwort.size()) {
        bhttp::response_parser<bhttp::empty_body> leser;
        leser.skip(true);
        boost::beast::error_code ec;
        const std::size_t n = leser.put(boost::asio::buffer(antwort.data() + anfang, antwort.size() - anfang), ec);
        PLUVIK_FUZZ_PRUEFE(!ec || ec == bhttp::error::need_more);
        // An answer is always written whole.
        PLUVIK_FUZZ_PRUEFE(leser.is_header_done());
        const unsigned status = leser.get().result_int();
        if (status != 100) return status;
        anfang += n;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umgebung = new Umgebung;
    pluvik::http::DienstOptionen& o = umgebung->optionen;
    o.lauschen = {"127.0.0.1:0"};
    o.threads = 1;
    o.grenzen.maxEingabe = 64 << 10;
    o.grenzen.maxFelder = 256;
    o.grenzen.maxWert = 1024;
    o.maxZeile = 8 << 10;
    o.maxStapel = 256 << 10;
    o.maxKopf = 4096;
    o.kopfZeit = 2;
    o.koerperZeit = 2;
    o.leerlaufZeit = 2;
    o.maxImFlug = 4;
    o.protokoll = pluvik::http::ProtokollForm::aus;
    umgebung->plugin = pluvik::laden::ladePlugin(PLUVIK_PLUGIN);
    umgebung->dienst = std::make_unique<pluvik::http::Dienst>(
        o, umgebung->plugin, pluvik::http::Zugang::leseText("fuzz-token-0123456789", "fuzz"),
        // What the service says besides access lines (an internal error, say) goes with the finding.
        pluvik::http::DienstAusgabe{[](std::string_view zeile) {
                                        std::fprintf(stderr, "%.*s\n", static_cast<int>(zeile.size()), zeile.data());
                                    },
                                    [](std::string_view) {}});
    umgebung->port = umgebung->dienst->adressen().front().port;
    umgebung->lauf = std::thread([] { umgebung->dienst->laufe(false); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const int fd = verbinde();
    std::string antwort;
    const bool zu = tausche(fd, reinterpret_cast<const char*>(daten), groesse, antwort);
    ::close(fd);
    if (!zu)
        std::fprintf(stderr, "no close within 10 s; the answer so far (%zu bytes): %.300s\n", antwort.size(),
                     antwort.c_str());
    PLUVIK_FUZZ_PRUEFE(zu);
    const unsigned status = ersterStatus(antwort);
    // 500 would be a validation that threw.
    PLUVIK_FUZZ_PRUEFE(status != 500);
    PLUVIK_FUZZ_PRUEFE(status == 0 || (status >= 200 && status < 600));
    return 0;
}
