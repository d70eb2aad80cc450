#include "http/dienst.h"

#include <signal.h>
#include <sys/resource.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <exception>
#include <thread>

#include "http/dienst_kontext.h"
#include "http/fehler_antwort.h"
#include "http/grenz_antworten.h"
#include "http/netz_fehler.h"
#include "http/verbindung.h"
#include "stapel/stapel_lauf.h"

#ifndef PLUVIK_VERSION
#define PLUVIK_VERSION "unbekannt"
#endif

namespace pluvik::http {

namespace {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// After a failed accept (no descriptors left, say) the next one waits a moment, so that the
// loop does not spin.
constexpr auto annahmePause = std::chrono::milliseconds(100);

std::chrono::steady_clock::duration dauer(double sekunden) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(sekunden));
}

// Idle connections each hold a descriptor: the soft limit goes up to the hard one.
void hebeDateiGrenze() {
    rlimit grenze{};
    if (getrlimit(RLIMIT_NOFILE, &grenze) != 0 || grenze.rlim_cur >= grenze.rlim_max) return;
    grenze.rlim_cur = grenze.rlim_max;
    setrlimit(RLIMIT_NOFILE, &grenze);
}

std::size_t dateiGrenze() {
    rlimit grenze{};
    if (getrlimit(RLIMIT_NOFILE, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<std::size_t>(grenze.rlim_cur);
}

// The largest body a request may have must fit into --max-body-memory, or it would be refused for
// ever with 503 and a Retry-After that never helps.
void pruefeKoerperSpeicher(const DienstOptionen& o) {
    const auto zuKlein = [&o](const std::string& option, std::uint64_t bytes) {
        return DienstFehler("--max-body-memory " + std::to_string(o.maxKoerperSpeicher) + " ist kleiner als " + option +
                            " (" + std::to_string(bytes) + " Bytes); --max-body-memory muss mindestens so groß sein");
    };
    if (o.maxKoerperSpeicher < o.grenzen.maxEingabe) throw zuKlein("--max-input", o.grenzen.maxEingabe);
    if (o.maxKoerperSpeicher < o.maxZeile + koerperStueck)
        throw zuKlein("--max-line und ein Stück des Stapels", o.maxZeile + koerperStueck);
}

using Ausfuehrer = net::io_context::executor_type;

struct Lauscher {
    Lauscher(const Ausfuehrer& haupt, LauschAdresse a) : acceptor(haupt), pause(haupt), adresse(std::move(a)) {}
    tcp::acceptor acceptor;
    net::steady_timer pause;
    LauschAdresse adresse;
};

}  // namespace

// One io_context per thread, each run by its own thread alone: a connection stays on the thread it
// was given, so that serving it takes no locks and wakes no other thread (one context shared by
// all threads cost several times the validation per request). The first context also holds the
// listeners, the signals and the drain timer.
struct Dienst::Innen {
    Innen(const DienstOptionen& o, const laden::GeladenesPlugin& plugin, std::optional<Zugang> zugang,
          DienstAusgabe ausgabe)
        : kontext(o, plugin, std::move(zugang), std::move(ausgabe)),
          liste([this] { net::post(haupt(), [this] { wennLeer(); }); }),
          threads(o.threads > 0 ? o.threads : stapel::verfuegbareKerne()),
          kontexte(erzeugeKontexte(threads)),
          abschluss(haupt()),
          signale(haupt()) {
        for (const auto& k : kontexte) waechter.emplace_back(net::make_work_guard(*k));
    }

    static std::vector<std::unique_ptr<net::io_context>> erzeugeKontexte(unsigned anzahl) {
        std::vector<std::unique_ptr<net::io_context>> aus;
        for (unsigned i = 0; i < anzahl; ++i) aus.push_back(std::make_unique<net::io_context>(1));
        return aus;
    }

    Ausfuehrer haupt() const { return kontexte.front()->get_executor(); }

    void stoppeAlle() {
        for (const auto& k : kontexte) k->stop();
    }

    void binde(const LauschAdresse& adresse) {
        auto l = std::make_unique<Lauscher>(haupt(), adresse);
        const auto fehler = [&](const beast::error_code& ec) {
            return DienstFehler("--listen " + adresse.text() + ": kann dort nicht lauschen: " + netzFehlerText(ec));
        };
        beast::error_code ec;
        const tcp::endpoint endpunkt(net::ip::make_address(adresse.adresse, ec), adresse.port);
        if (ec) throw fehler(ec);
        l->acceptor.open(endpunkt.protocol(), ec);
        if (ec) throw fehler(ec);
        l->acceptor.set_option(net::socket_base::reuse_address(true), ec);
        // [::] means IPv6 only, so that 0.0.0.0 can be bound beside it.
        if (adresse.ipv6) l->acceptor.set_option(net::ip::v6_only(true), ec);
        l->acceptor.bind(endpunkt, ec);
        if (ec) throw fehler(ec);
        l->acceptor.listen(net::socket_base::max_listen_connections, ec);
        if (ec) throw fehler(ec);
        l->adresse.port = l->acceptor.local_endpoint(ec).port();
        lauscher.push_back(std::move(l));
    }

    void nimmAn(Lauscher& l) {
        // Round the threads in turn.
        net::io_context& ziel = *kontexte[naechsterKontext++ % kontexte.size()];
        l.acceptor.async_accept(ziel, [this, &l](beast::error_code ec, Anschluss socket) {
            if (ec == net::error::operation_aborted || kontext.endet.load() || !l.acceptor.is_open()) return;
            if (ec) {
                meldeAnnahmeFehler(ec);
                l.pause.expires_after(annahmePause);
                l.pause.async_wait([this, &l](beast::error_code e) {
                    if (!e && !kontext.endet.load()) nimmAn(l);
                });
                return;
            }
            if (kontext.verbindungen.load() >= kontext.optionen.maxVerbindungen)
                weiseAb(std::move(socket));
            else
                bediene(std::move(socket), kontext, liste);
            nimmAn(l);
        });
    }

    void meldeAnnahmeFehler(const beast::error_code& ec) {
        // One line per second at most: a full descriptor table fails every accept.
        const auto jetzt = std::chrono::steady_clock::now();
        if (jetzt - letzteAnnahmeMeldung < std::chrono::seconds(1)) return;
        letzteAnnahmeMeldung = jetzt;
        kontext.ausgabe.hinweis("pluvik serve: Verbindung nicht angenommen: " + netzFehlerText(ec));
    }

    // Past --max-connections: a short 503 without waiting for the client, then the close.
    void weiseAb(Anschluss socket) {
        kontext.metriken.verbindungAbgewiesen();
        beast::error_code ec;
        socket.non_blocking(true, ec);
        bhttp::response<bhttp::string_body> antwort{bhttp::status::service_unavailable, 11};
        antwort.set(bhttp::field::server, "pluvik/" PLUVIK_VERSION);
        antwort.set(bhttp::field::content_type, "application/json");
        antwort.set(bhttp::field::retry_after, "1");
        antwort.keep_alive(false);
        antwort.body() =
            fehlerKoerper("Zu viele offene Verbindungen (--max-connections " +
                              std::to_string(kontext.optionen.maxVerbindungen) + "); bitte später noch einmal",
                          "ausgelastet");
        antwort.prepare_payload();
        bhttp::write(socket, antwort, ec);
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
    }

    // On the strand.
    void beginneEnde() {
        if (kontext.endet.exchange(true)) return;
        beast::error_code ec;
        // A second signal does not wait for the requests in flight.
        signale.async_wait([this](beast::error_code e, int) {
            if (e) return;
            kontext.ausgabe.hinweis("pluvik serve: zweites Signal; laufende Anfragen werden abgebrochen");
            stoppeAlle();
        });
        for (const auto& l : lauscher) {
            l->acceptor.close(ec);
            l->pause.cancel();
        }
        const std::size_t offen = kontext.verbindungen.load();
        kontext.ausgabe.hinweis("pluvik serve: endet; nimmt nichts mehr an, " + std::to_string(offen) +
                                " Verbindungen offen (höchstens " + sekundenText(kontext.optionen.abschlussZeit) +
                                " s für laufende Anfragen)");
        liste.beendeUntaetige();
        abschluss.expires_after(dauer(kontext.optionen.abschlussZeit));
        abschluss.async_wait([this](beast::error_code e) {
            if (e) return;
            kontext.ausgabe.hinweis("pluvik serve: --drain-timeout abgelaufen; " +
                                    std::to_string(kontext.verbindungen.load()) + " Verbindungen werden geschlossen");
            stoppeAlle();
        });
        if (offen == 0) allesErledigt();
    }

    // On the strand: the last connection has closed.
    void wennLeer() {
        if (kontext.endet.load() && kontext.verbindungen.load() == 0) allesErledigt();
    }

    // Nothing is left to wait for: each thread ends once no handler of its own is pending.
    void allesErledigt() {
        beast::error_code ec;
        abschluss.cancel();
        signale.cancel(ec);
        for (auto& w : waechter) w.reset();
    }

    void laufeSicher(net::io_context& ioc) {
        while (true) {
            try {
                ioc.run();
                return;
            } catch (const std::exception& e) {
                // What threw has unwound with its handler; the service goes on.
                kontext.ausgabe.hinweis(std::string("pluvik serve: interner Fehler: ") + e.what());
            }
        }
    }

    DienstKontext kontext;
    VerbindungsListe liste;
    unsigned threads;
    std::chrono::steady_clock::time_point letzteAnnahmeMeldung{};
    std::size_t naechsterKontext = 0;
    // Destroyed before kontext and liste: their handlers hold connections that use both.
    std::vector<std::unique_ptr<net::io_context>> kontexte;
    std::vector<net::executor_work_guard<Ausfuehrer>> waechter;
    net::steady_timer abschluss;
    net::signal_set signale;
    std::vector<std::unique_ptr<Lauscher>> lauscher;
};

Dienst::Dienst(const DienstOptionen& optionen, const laden::GeladenesPlugin& plugin, std::optional<Zugang> zugang,
               DienstAusgabe ausgabe)
    : innen_(std::make_unique<Innen>(optionen, plugin, std::move(zugang), std::move(ausgabe))) {
    pruefeKoerperSpeicher(optionen);
    hebeDateiGrenze();
    std::vector<LauschAdresse> adressen;
    if (optionen.lauschen.empty()) adressen.push_back(leseLauschAdresse("127.0.0.1:8080"));
    for (const std::string& text : optionen.lauschen) {
        try {
            adressen.push_back(leseLauschAdresse(text));
        } catch (const AdressFehler& e) {
            throw DienstFehler(std::string("--listen ") + e.what());
        }
    }
    for (const LauschAdresse& a : adressen) innen_->binde(a);
    // Two for each listener and a few for the process itself.
    const std::size_t reserve = 2 * adressen.size() + 32;
    const std::size_t grenze = dateiGrenze();
    if (grenze != SIZE_MAX && optionen.maxVerbindungen + reserve > grenze)
        innen_->kontext.ausgabe.hinweis("pluvik serve: Warnung: --max-connections " +
                                        std::to_string(optionen.maxVerbindungen) +
                                        " liegt über dem, was die Grenze für "
                                        "offene Dateien (" +
                                        std::to_string(grenze) + ") erlaubt");
}

Dienst::~Dienst() = default;

std::vector<LauschAdresse> Dienst::adressen() const {
    std::vector<LauschAdresse> aus;
    for (const auto& l : innen_->lauscher) aus.push_back(l->adresse);
    return aus;
}

unsigned Dienst::threads() const { return innen_->threads; }

void Dienst::laufe(bool signale) {
    // A client gone away is an error code of its write, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    Innen& i = *innen_;
    if (signale) {
        i.signale.add(SIGINT);
        i.signale.add(SIGTERM);
        i.signale.async_wait([&i](beast::error_code ec, int) {
            if (!ec) i.beginneEnde();
        });
    }
    net::post(i.haupt(), [&i] {
        if (i.kontext.endet.load()) return;
        for (const auto& l : i.lauscher) i.nimmAn(*l);
    });
    std::vector<std::thread> helfer;
    for (unsigned n = 1; n < i.threads; ++n) helfer.emplace_back([&i, n] { i.laufeSicher(*i.kontexte[n]); });
    i.laufeSicher(*i.kontexte.front());
    for (std::thread& t : helfer) t.join();
    i.liste.stilllegen();
    if (signale) {
        // Once the service has ended, a late signal must not turn the exit into a death by signal
        // while the process winds down (and the signal set gives the default handling back).
        sigset_t menge;
        sigemptyset(&menge);
        sigaddset(&menge, SIGINT);
        sigaddset(&menge, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &menge, nullptr);
    }
}

void Dienst::beende() {
    Innen& i = *innen_;
    net::post(i.haupt(), [&i] { i.beginneEnde(); });
}

}  // namespace pluvik::http
