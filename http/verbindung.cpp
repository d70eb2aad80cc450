#include "http/verbindung.h"

#include <algorithm>
#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "http/anfrage_bearbeitung.h"
#include "http/antwort_kopf.h"
#include "http/auslastung.h"
#include "http/bericht_richtlinie.h"
#include "http/dienst_kontext.h"
#include "http/grenz_antworten.h"
#include "http/host_kopf.h"
#include "http/medientyp.h"
#include "http/netz_fehler.h"
#include "http/zeilen_zerleger.h"
#include "http/zugriffs_protokoll.h"

#ifndef PLUVIK_VERSION
#define PLUVIK_VERSION "unbekannt"
#endif

namespace pluvik::http {

namespace {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Uhr = std::chrono::steady_clock;
using Wecker = net::steady_timer::rebind_executor<net::io_context::executor_type>::other;

constexpr const char* serverName = "pluvik/" PLUVIK_VERSION;
// How often a batch's piece looks for a free slot.
constexpr auto platzPause = std::chrono::milliseconds(1);
// What one read may bring beyond a header.
constexpr std::size_t lesePuffer = std::size_t{64} * 1024;
// After an answer that leaves a body unread, what arrives is read and dropped for a while before
// the close, so that the client reads the answer instead of a reset.
constexpr std::size_t hoechstensVerwerfen = 1 << 20;
constexpr auto verwerfZeit = std::chrono::seconds(2);
// The room of an answer that a connection keeps for the next one.
constexpr std::size_t behaltenerRaum = std::size_t{16} * 1024;

std::chrono::steady_clock::duration dauer(double sekunden) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(sekunden));
}

constexpr Uhr::time_point keineFrist = Uhr::time_point::max();

std::string endpunktText(const tcp::endpoint& e) {
    const std::string adresse = e.address().to_string();
    return (e.address().is_v6() ? "[" + adresse + "]" : adresse) + ":" + std::to_string(e.port());
}

// The parser's reasons in the service's words.
std::string grundFuer(const beast::error_code& ec) {
    if (ec == bhttp::error::bad_method) return "Methode fehlerhaft";
    if (ec == bhttp::error::bad_target) return "Ziel fehlerhaft";
    if (ec == bhttp::error::bad_version) return "HTTP-Version fehlerhaft";
    if (ec == bhttp::error::bad_field) return "Name eines Kopffelds fehlerhaft";
    if (ec == bhttp::error::bad_value) return "Wert eines Kopffelds fehlerhaft";
    if (ec == bhttp::error::bad_line_ending) return "Zeilenende fehlerhaft (CRLF erwartet)";
    if (ec == bhttp::error::bad_obs_fold) return "gefaltete Kopfzeile";
    if (ec == bhttp::error::bad_content_length) return "Content-Length fehlerhaft oder neben Transfer-Encoding";
    if (ec == bhttp::error::multiple_content_length) return "mehrere verschiedene Content-Length";
    if (ec == bhttp::error::bad_transfer_encoding)
        return "Transfer-Encoding fehlerhaft, doppelt oder neben Content-Length";
    if (ec == bhttp::error::bad_chunk) return "Stück (chunk) fehlerhaft";
    if (ec == bhttp::error::bad_chunk_extension) return "Erweiterung eines Stücks (chunk) fehlerhaft";
    if (ec == bhttp::error::buffer_overflow) return "Kopf eines Stücks (chunk) zu lang";
    return netzFehlerText(ec);
}

// The client went away or was cut off: there is no one to answer.
bool istAbbruch(const beast::error_code& ec) {
    return ec == beast::error::timeout || ec == bhttp::error::partial_message || ec == bhttp::error::end_of_stream ||
           ec == net::error::eof || ec == net::error::connection_reset || ec == net::error::operation_aborted ||
           ec == net::error::broken_pipe;
}

bool istHundertWeiter(std::string_view expect) { return beast::iequals(expect, "100-continue"); }

struct KopfFelder {
    std::size_t hosts = 0;
    std::string_view host;
    std::string_view expect;
};

// The header fields the answer depends on, in one pass over them instead of a lookup each; of a
// field given twice the first counts, as a lookup finds it. Those of AnfrageKopf go there.
KopfFelder kopfFelder(const bhttp::request_parser<bhttp::empty_body>::value_type& anfrage, AnfrageKopf& kopf) {
    KopfFelder aus;
    bool authorization = false;
    bool contentType = false;
    bool accept = false;
    bool transferEncoding = false;
    bool expect = false;
    const auto nimm = [](bool& gesehen, std::string_view& ziel, std::string_view wert) {
        if (!std::exchange(gesehen, true)) ziel = wert;
    };
    for (const auto& feld : anfrage) {
        const std::string_view wert(feld.value().data(), feld.value().size());
        switch (feld.name()) {
            case bhttp::field::host:
                if (aus.hosts++ == 0) aus.host = wert;
                break;
            case bhttp::field::expect: nimm(expect, aus.expect, wert); break;
            case bhttp::field::authorization: nimm(authorization, kopf.authorization, wert); break;
            case bhttp::field::content_type: nimm(contentType, kopf.contentType, wert); break;
            case bhttp::field::accept: nimm(accept, kopf.accept, wert); break;
            case bhttp::field::transfer_encoding: nimm(transferEncoding, kopf.transferEncoding, wert); break;
            default: break;
        }
    }
    return aus;
}

}  // namespace

class Verbindung : public std::enable_shared_from_this<Verbindung> {
public:
    Verbindung(Anschluss socket, DienstKontext& kontext, VerbindungsListe& liste)
        : socket_(std::move(socket)),
          wecker_(socket_.get_executor()),
          platzWarten_(socket_.get_executor()),
          k_(kontext),
          liste_(liste),
          vorlauf_(weckAbstand(kontext.optionen)),
          puffer_(kontext.optionen.maxKopf + lesePuffer),
          dokument_(&kontext.koerperSpeicher),
          stapelAnteil_(&kontext.koerperSpeicher) {
        beast::error_code ec;
        const tcp::endpoint gegenueber = socket_.remote_endpoint(ec);
        client_ = ec ? "-" : endpunktText(gegenueber);
        // An answer is written at once where the socket takes it; only the rest waits for it.
        socket_.non_blocking(true, ec);
        k_.metriken.verbindungAuf();
        k_.verbindungen.fetch_add(1);
    }

    ~Verbindung() {
        k_.metriken.verbindungZu();
        liste_.trageAus(this, k_.verbindungen.fetch_sub(1) == 1);
    }

    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    void starte() {
        liste_.trageEin(shared_from_this());
        // Entered after the stopping service looked for connections to close: closes itself.
        if (k_.endet.load()) return schliesse();
        // A new connection has --header-timeout for its first request's header.
        leseKopf();
    }

    Anschluss::executor_type ausfuehrer() { return socket_.get_executor(); }

    // A stopping service closes a connection that waits for a request; posted to its thread.
    void beendeWennUntaetig() {
        net::post(socket_.get_executor(), [self = shared_from_this()] {
            beast::error_code ec;
            if (self->untaetig_) self->socket_.close(ec);
        });
    }

private:
    // --- deadlines ---

    // Every read and write has a deadline; when it passes, the operation is cancelled and its
    // handler learns so from endeFrist (a read is then answered 408 where it can be). The timer is
    // not moved with each deadline, which would cost the kernel a timer update per operation: it
    // fires no later than the deadline in force, sees whether it has passed, and if not sleeps on
    // until the deadline or for vorlauf_, whichever is sooner. A deadline set later lies at least
    // vorlauf_ ahead and so needs no new wake-up; only a nearer one moves the timer.
    void setzeFrist(Uhr::time_point ende) {
        fristEnde_ = ende;
        fristAbgelaufen_ = false;
        if (ende < geweckt_) wecke(ende);
    }

    // In an operation's handler: true when its deadline cut it off.
    bool endeFrist() {
        fristEnde_ = keineFrist;
        return std::exchange(fristAbgelaufen_, false);
    }

    void wecke(Uhr::time_point wann) {
        geweckt_ = wann;
        wecker_.expires_at(wann);
        wecker_.async_wait([self = shared_from_this(), nummer = ++weckNummer_](beast::error_code ec) {
            // Moved or stopped in the meantime.
            if (ec || nummer != self->weckNummer_) return;
            self->geweckt_ = keineFrist;
            self->fristPruefen();
        });
    }

    void fristPruefen() {
        if (!socket_.is_open()) return;
        const Uhr::time_point jetzt = Uhr::now();
        if (jetzt >= fristEnde_) {
            fristEnde_ = keineFrist;
            fristAbgelaufen_ = true;
            beast::error_code ec;
            socket_.cancel(ec);
        }
        wecke(std::min(fristEnde_, jetzt + vorlauf_));
    }

    // The shortest of the deadlines a request meets, but at least a second: a timer per
    // connection then wakes about that often while it lives.
    static Uhr::duration weckAbstand(const DienstOptionen& o) {
        return std::max(dauer(std::min({o.kopfZeit, o.koerperZeit, o.leerlaufZeit})),
                        Uhr::duration(std::chrono::seconds(1)));
    }

    Abbruch abbruchNach(bool zeitUm) const { return zeitUm ? Abbruch::zeitlimit : Abbruch::getrennt; }

    // Writes the parts; where the socket takes them at once (an empty send buffer, the usual case)
    // without a round through the event loop. weiter(verbindung, zeitUm, ec) runs when all is
    // written or the write failed.
    template <typename Weiter>
    void schreibe(std::array<net::const_buffer, 2> teile, Weiter weiter) {
        beast::error_code ec;
        const std::size_t gesamt = teile[0].size() + teile[1].size();
        const std::size_t geschrieben = socket_.write_some(teile, ec);
        if (!ec && geschrieben == gesamt) return weiter(*this, false, ec);
        if (ec && ec != net::error::would_block && ec != net::error::try_again) return weiter(*this, false, ec);
        beast::buffers_suffix<std::array<net::const_buffer, 2>> rest(teile);
        rest.consume(ec ? 0 : geschrieben);
        setzeFrist(Uhr::now() + dauer(k_.optionen.koerperZeit));
        net::async_write(socket_, rest, [self = shared_from_this(), weiter](beast::error_code e, std::size_t) {
            const bool zeitUm = self->endeFrist() && e;
            weiter(*self, zeitUm, e);
        });
    }

    // --- waiting for and reading a header ---

    void warteAufAnfrage() {
        untaetig_ = true;
        if (k_.endet.load()) return schliesse();
        // A request sent behind the last one (pipelined) is read on the next round of the event
        // loop, so that a long row of them does not nest.
        if (puffer_.size() > 0)
            return net::post(socket_.get_executor(), [self = shared_from_this()] { self->leseKopf(); });
        setzeFrist(Uhr::now() + dauer(k_.optionen.leerlaufZeit));
        socket_.async_read_some(puffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->endeFrist();
                                    self->puffer_.commit(n);
                                    if (ec) return self->schliesse();
                                    self->leseKopf();
                                });
    }

    void leseKopf() {
        kopfLeser_.emplace();
        kopfLeser_->header_limit(static_cast<std::uint32_t>(k_.optionen.maxKopf));
        // Each endpoint sets its own body limit once it is known.
        kopfLeser_->body_limit(boost::none);
        setzeFrist(Uhr::now() + dauer(k_.optionen.kopfZeit));
        // A header already in the buffer is parsed here; a read waits only for what is missing.
        if (puffer_.size() > 0) {
            beast::error_code ec;
            puffer_.consume(kopfLeser_->put(puffer_.data(), ec));
            if (ec ? ec != bhttp::error::need_more : kopfLeser_->is_header_done()) return nachKopf(ec);
        }
        bhttp::async_read_header(
            socket_, puffer_, *kopfLeser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->nachKopf(ec); });
    }

    void nachKopf(beast::error_code ec) {
        const bool zeitUm = endeFrist() && ec;
        // Not a byte of a request (a probe of the port, a client that went away, the service
        // stopping): no request, no access line.
        if (ec && (zeitUm || istAbbruch(ec)) && puffer_.size() == 0) return schliesse();
        beginneAnfrage();
        if (ec) {
            if (zeitUm) return antworte(zeitUeberschritten(LeseStelle::kopf, k_.optionen));
            if (istAbbruch(ec)) return abgebrochen(400, k_.endet.load() ? Abbruch::dienstEnde : Abbruch::getrennt);
            if (ec == bhttp::error::header_limit)
                return antworte(unlesbareAnfrage(
                    431, "Kopf länger als " + std::to_string(k_.optionen.maxKopf) + " Bytes (--max-header)"));
            return antworte(unlesbareAnfrage(400, grundFuer(ec)));
        }
        untaetig_ = false;
        const auto& anfrage = kopfLeser_->get();
        methode_.assign(anfrage.method_string());
        ziel_.assign(anfrage.target());
        version_ = anfrage.version();
        keepAlive_ = anfrage.keep_alive();
        AnfrageKopf kopf;
        const KopfFelder felder = kopfFelder(anfrage, kopf);
        hundertWeiter_ = istHundertWeiter(felder.expect);
        if (version_ == 10 || version_ == 11) {
            if (const std::optional<std::string> grund = hostFehler(version_, felder.hosts, felder.host))
                return antworte(unlesbareAnfrage(400, *grund));
        }

        kopf.methode = methode_;
        kopf.ziel = ziel_;
        kopf.version = version_;
        if (const boost::optional<std::uint64_t> laenge = kopfLeser_->content_length()) kopf.laenge = *laenge;
        kopf.chunked = kopfLeser_->chunked();

        Entscheidung e = entscheide(kopf, k_);
        endpunkt_ = e.endpunkt;
        name_ = std::move(e.name);
        html_ = e.html;
        felder_ = e.felder;
        switch (e.art) {
            case Entscheidung::Art::antwort: return antworte(std::move(e.antwort));
            case Entscheidung::Art::dokument:
                if (!nimmDokumentRaum(kopf.laenge)) return antworte(ohneKoerperSpeicher(k_.optionen));
                return nachHundertWeiter([](Verbindung& v) { v.leseDokument(); });
            case Entscheidung::Art::stapel:
                if (!stapelAnteil_.halte(koerperStueck)) return antworte(ohneKoerperSpeicher(k_.optionen));
                return nachHundertWeiter([](Verbindung& v) { v.starteStapel(); });
        }
    }

    void beginneAnfrage() {
        anfang_ = Uhr::now();
        methode_ = "-";
        ziel_ = "-";
        endpunkt_ = Endpunkt::sonstige;
        gesendet_ = 0;
        abbruch_ = Abbruch::keiner;
        if (!inArbeit_) {
            inArbeit_ = true;
            k_.metriken.anfrageBeginnt();
        }
    }

    // A client that sent "Expect: 100-continue" waits for this before it sends the body.
    template <typename Weiter>
    void nachHundertWeiter(Weiter weiter) {
        if (!hundertWeiter_) return weiter(*this);
        kopf_.clear();
        schreibeStatusOhneFelder(kopf_, version_, 100);
        schreibe({net::buffer(kopf_), net::const_buffer()}, [weiter](Verbindung& v, bool zeitUm, beast::error_code ec) {
            if (ec) return v.abgebrochen(400, v.abbruchNach(zeitUm));
            weiter(v);
        });
    }

    // --- POST /v1/check ---

    // The body's first room, taken before a byte of it is read: all of a short one, a piece of a
    // long one, which grows as its bytes come, so that a client that announces much and sends
    // little holds little.
    bool nimmDokumentRaum(std::optional<std::uint64_t> laenge) {
        dokumentGrenze_ = static_cast<std::size_t>(
            std::min<std::uint64_t>(laenge.value_or(k_.optionen.grenzen.maxEingabe), k_.optionen.grenzen.maxEingabe));
        return dokument_.reserviere(std::min(dokumentGrenze_, koerperStueck), dokumentGrenze_);
    }

    void leseDokument() {
        dokumentLeser_.emplace(std::move(*kopfLeser_));
        kopfLeser_.reset();
        // A chunked body has no length up front; one with Content-Length was measured already.
        dokumentLeser_->body_limit(k_.optionen.grenzen.maxEingabe);
        // The whole body has --body-timeout, however it comes.
        koerperEnde_ = Uhr::now() + dauer(k_.optionen.koerperZeit);
        leseDokumentStueck();
    }

    void leseDokumentStueck() {
        // What the buffer holds (often the whole body, which came with the header) is parsed here,
        // one element after another; a read waits only for what is missing.
        while (true) {
            if (dokumentLeser_->is_done()) return pruefeDokument();
            if (dokument_.frei() == 0 && dokument_.groesse() < dokumentGrenze_ &&
                !dokument_.reserviere(dokument_.groesse() + 1, dokumentGrenze_))
                return antworte(ohneKoerperSpeicher(k_.optionen));
            auto& koerper = dokumentLeser_->get().body();
            koerper.data = dokument_.ende();
            koerper.size = dokument_.frei();
            raumVorher_ = koerper.size;
            if (puffer_.size() == 0) break;
            beast::error_code ec;
            puffer_.consume(dokumentLeser_->put(puffer_.data(), ec));
            if (ec == bhttp::error::need_more) break;
            if (!nimmDokumentStueck(ec, false)) return;
        }
        setzeFrist(koerperEnde_);
        bhttp::async_read_some(socket_, puffer_, *dokumentLeser_,
                               [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                   const bool zeitUm = self->endeFrist() && ec;
                                   if (self->nimmDokumentStueck(ec, zeitUm)) self->leseDokumentStueck();
                               });
    }

    // What a piece of the body brought; false when it ended the request (its answer is on the way).
    bool nimmDokumentStueck(beast::error_code ec, bool zeitUm) {
        auto& koerper = dokumentLeser_->get().body();
        dokument_.gewachsen(raumVorher_ - koerper.size);
        koerper.data = nullptr;
        koerper.size = 0;
        // Full at its limit, a body asks for more only when it is longer.
        if (ec == bhttp::error::need_buffer && dokument_.groesse() < dokumentGrenze_) ec = {};
        // zeitUm also holds for a read that filled the room just as its deadline passed (ec then
        // cleared above): it is answered too, and the reader that the answer gave back is not read on.
        if (ec == bhttp::error::need_buffer || ec == bhttp::error::body_limit)
            antworte(zuGrosseAntwort(Endpunkt::check, name_, k_));
        else if (zeitUm)
            antworte(zeitUeberschritten(LeseStelle::dokument, k_.optionen));
        else if (istAbbruch(ec))
            abgebrochen(400, Abbruch::getrennt);
        else if (ec)
            antworte(unlesbareAnfrage(400, grundFuer(ec)));
        else
            return true;
        return false;
    }

    // The body is complete: now, and only for the check itself, the request takes a slot.
    void pruefeDokument() {
        std::optional<PruefPlatz> platz = PruefPlatz::nimm(k_.pruefungen, k_.optionen.maxImFlug);
        if (!platz) return antworte(ohnePruefPlatz(k_.optionen));
        Antwort antwort = beantworteDokument(dokument_.text(), name_, html_, felder_, k_, std::move(ergebnisRaum_));
        platz.reset();
        antworte(std::move(antwort));
    }

    // --- POST /v1/batch: lines in, result lines out as they are ready ---

    void starteStapel() {
        stapelLeser_.emplace(std::move(*kopfLeser_));
        kopfLeser_.reset();
        stapelLeser_->body_limit(k_.optionen.maxStapel);
        zerleger_.emplace(k_.optionen.maxZeile, &k_.koerperSpeicher);
        eingang_.resize(koerperStueck);
        aus_.clear();
        gesendet_ = 0;
        stapelKopfGesendet_ = false;
        gewartet_ = {};
        fensterBytes_ = 0;
        leseStapelStueck();
    }

    void leseStapelStueck() {
        stueck_ = {};
        platzGesuchtSeit_ = Uhr::now();
        // An empty body is done with its header.
        if (stapelLeser_->is_done()) return pruefeStapelStueck();
        const Uhr::duration rest = dauer(k_.optionen.koerperZeit) - gewartet_;
        if (rest <= Uhr::duration::zero()) {
            stueck_.zeitUm = true;
            return pruefeStapelStueck();
        }
        auto& koerper = stapelLeser_->get().body();
        koerper.data = eingang_.data();
        koerper.size = eingang_.size();
        leseAnfang_ = Uhr::now();
        setzeFrist(leseAnfang_ + rest);
        bhttp::async_read_some(
            socket_, puffer_, *stapelLeser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->nachStapelStueck(ec); });
    }

    void nachStapelStueck(beast::error_code ec) {
        stueck_.zeitUm = endeFrist() && ec;
        if (ec == bhttp::error::need_buffer) ec = {};
        auto& koerper = stapelLeser_->get().body();
        stueck_.gelesen = koerper.data ? eingang_.size() - koerper.size : 0;
        stueck_.ec = ec;
        koerper.data = nullptr;
        koerper.size = 0;
        // --min-body-rate: each stretch of --body-timeout spent waiting for the body must bring that
        // many bytes a second; checking and answering in between do not count.
        gewartet_ += Uhr::now() - leseAnfang_;
        fensterBytes_ += stueck_.gelesen;
        if (static_cast<double>(fensterBytes_) >=
            static_cast<double>(k_.optionen.minKoerperRate) * k_.optionen.koerperZeit) {
            gewartet_ = {};
            fensterBytes_ = 0;
        }
        platzGesuchtSeit_ = Uhr::now();
        pruefeStapelStueck();
    }

    // Checks the lines the piece completes, holding a slot while it does.
    void pruefeStapelStueck() {
        const bool ende = stapelLeser_->is_done() && !stueck_.ec;
        std::optional<PruefPlatz> platz;
        if (stueck_.gelesen > 0 || ende) {
            platz = PruefPlatz::nimm(k_.pruefungen, k_.optionen.maxImFlug);
            if (!platz) return warteAufPruefPlatz();
        }
        const auto pruefe = [this](const ZeilenZerleger::Zeile& z) {
            aus_ += stapelZeile(z.text, z.zuLang, name_, z.nummer, felder_, k_);
        };
        zerleger_->fuettere(std::string_view(eingang_.data(), stueck_.gelesen), pruefe);
        if (ende) zerleger_->beende(pruefe);
        platz.reset();

        const beast::error_code ec = stueck_.ec;
        // Nothing answered yet, nothing to answer: the limit's own status.
        const bool nochNichts = !stapelKopfGesendet_ && aus_.empty();
        if (zerleger_->ohneSpeicher()) {
            if (nochNichts) return antworte(ohneKoerperSpeicher(k_.optionen));
            return brichStapelAb(stapelOhneSpeicherZeile(name_, zerleger_->zeilen(), k_.optionen), Abbruch::grenze);
        }
        if (ec == bhttp::error::body_limit && !stapelKopfGesendet_)
            return antworte(zuGrosseAntwort(Endpunkt::batch, name_, k_));
        if (stueck_.zeitUm) {
            if (nochNichts) return antworte(zeitUeberschritten(LeseStelle::stapel, k_.optionen));
            return brichStapelAb(stapelZuLangsamZeile(name_, zerleger_->zeilen(), k_.optionen), Abbruch::zeitlimit);
        }
        if (ec && !istAbbruch(ec) && !stapelKopfGesendet_) return antworte(unlesbareAnfrage(400, grundFuer(ec)));
        if (ec) {
            // The answer has begun: what was read has its lines, a last line says why no more
            // come, and the close without the last chunk tells the client that the batch did not end.
            if (ec == bhttp::error::body_limit) return brichStapelAb(stapelAbbruchZeile(name_, k_), Abbruch::grenze);
            return abgebrochen(stapelKopfGesendet_ ? 200 : 400, istAbbruch(ec) ? Abbruch::getrennt : Abbruch::unlesbar);
        }
        if (ende) return schreibeStapel(true, false);
        if (aus_.empty()) return leseStapelStueck();
        schreibeStapel(false, false);
    }

    // Only where --max-in-flight is below the threads: another thread's check ends within moments.
    void warteAufPruefPlatz() {
        if (!stapelKopfGesendet_ && aus_.empty()) {
            Antwort antwort = ohnePruefPlatz(k_.optionen);
            antwort.schliessen = true;  // the body is left unread
            return antworte(std::move(antwort));
        }
        if (Uhr::now() - platzGesuchtSeit_ >= dauer(k_.optionen.koerperZeit))
            return brichStapelAb(stapelOhnePruefPlatzZeile(name_, zerleger_->zeilen(), k_.optionen), Abbruch::grenze);
        platzWarten_.expires_after(platzPause);
        platzWarten_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->pruefeStapelStueck();
        });
    }

    // The results so far, then the line that says why the batch ends, then the close.
    void brichStapelAb(const std::string& zeile, Abbruch abbruch) {
        aus_ += zeile;
        abbruch_ = abbruch;
        schreibeStapel(false, true);
    }

    // Writes the result lines gathered so far (after the header, the first time); with letztes
    // also the last chunk, which ends the answer.
    void schreibeStapel(bool letztes, bool abbrechen) {
        if (!stapelKopfGesendet_) {
            stapelKopfGesendet_ = true;
            stapelKopf_.emplace(bhttp::status::ok, version_);
            stapelKopf_->set(bhttp::field::server, serverName);
            stapelKopf_->set(bhttp::field::content_type, "application/x-ndjson");
            stapelKopf_->set(bhttp::field::cache_control, "no-store");
            stapelKopf_->keep_alive(keepAlive_ && !k_.endet.load());
            stapelKopf_->chunked(true);
            stapelSchreiber_.emplace(*stapelKopf_);
            setzeFrist(Uhr::now() + dauer(k_.optionen.koerperZeit));
            bhttp::async_write_header(
                socket_, *stapelSchreiber_,
                [self = shared_from_this(), letztes, abbrechen](beast::error_code ec, std::size_t) {
                    const bool zeitUm = self->endeFrist() && ec;
                    if (ec) return self->abgebrochen(200, self->abbruchNach(zeitUm));
                    self->schreibeStapel(letztes, abbrechen);
                });
            return;
        }
        const auto fertig = [self = shared_from_this(), letztes, abbrechen](beast::error_code ec, std::size_t) {
            const bool zeitUm = self->endeFrist() && ec;
            self->gesendet_ += self->aus_.size();
            self->aus_.clear();
            if (ec) return self->abgebrochen(200, self->abbruchNach(zeitUm));
            if (abbrechen) return self->abgebrochen(200, self->abbruch_);
            if (!letztes) return self->leseStapelStueck();
            self->endeAnfrage(!self->stapelKopf_->keep_alive() || self->k_.endet.load());
        };
        setzeFrist(Uhr::now() + dauer(k_.optionen.koerperZeit));
        if (letztes) protokolliere(200, gesendet_ + aus_.size());
        if (!letztes)
            net::async_write(socket_, bhttp::make_chunk(net::buffer(aus_)), fertig);
        else if (aus_.empty())
            net::async_write(socket_, bhttp::make_chunk_last(), fertig);
        else
            net::async_write(
                socket_, beast::buffers_cat(bhttp::make_chunk(net::buffer(aus_)), bhttp::make_chunk_last()), fertig);
    }

    // --- answers ---

    // Status line and header fields formatted into one buffer, the body beside it in another:
    // both go out in one gather write.
    void antworte(Antwort a) {
        // What the body held is no longer needed once the answer stands.
        gibKoerperFrei();
        const bool schliessen = a.schliessen || !keepAlive_ || k_.endet.load();
        const std::size_t bytes = a.koerper.size();
        kopf_.clear();
        // Every HTML answer carries a policy: the page its own, any other the report's.
        schreibeAntwortKopf(kopf_, a, version_ == 10 ? 10 : 11, schliessen, bytes);
        antwortKoerper_ = std::move(a.koerper);
        if (methode_ == "HEAD") antwortKoerper_.clear();
        protokolliere(a.status, bytes);
        schreibe({net::buffer(kopf_), net::buffer(antwortKoerper_)},
                 [schliessen](Verbindung& v, bool, beast::error_code ec) {
                     // The room of a usual answer stays for the next result; a large one is given back.
                     if (v.antwortKoerper_.capacity() <= behaltenerRaum) v.ergebnisRaum_ = std::move(v.antwortKoerper_);
                     v.antwortKoerper_ = std::string();
                     v.endeAnfrage(schliessen || ec);
                 });
    }

    // The answer is out: the next request or the close.
    void endeAnfrage(bool schliessen) {
        gibKoerperFrei();
        if (schliessen) return schliesseSanft();
        warteAufAnfrage();
    }

    // Cut off while reading or writing: the access line says so; the connection closes at once.
    void abgebrochen(unsigned status, Abbruch abbruch) {
        protokolliere(status, gesendet_, abbruch);
        gibKoerperFrei();
        schliesse();
    }

    // Gives the room of the request's body back.
    void gibKoerperFrei() {
        dokumentLeser_.reset();
        dokument_.gibFrei();
        stapelLeser_.reset();
        zerleger_.reset();
        eingang_ = {};
        stapelAnteil_.halte(0);
    }

    // The access line and the figures, once the answer's last bytes are handed to the socket (or the
    // request is cut off), so that a client that has its answer finds it counted.
    void protokolliere(unsigned status, std::uint64_t bytes, Abbruch abbruch = Abbruch::keiner) {
        if (!inArbeit_) return;
        inArbeit_ = false;
        k_.metriken.anfrageEndet();
        const double sekunden = std::chrono::duration<double>(Uhr::now() - anfang_).count();
        k_.metriken.anfrage(endpunkt_, status, sekunden);
        if (k_.optionen.protokoll == ProtokollForm::aus) return;
        const Zugriff zugriff{
            std::chrono::system_clock::now(), client_, methode_, ziel_, status, bytes, sekunden, abbruch};
        k_.ausgabe.zugriff(zugriffsZeile(zugriff, k_.optionen.protokoll));
    }

    // --- closing ---

    void schliesseSanft() {
        beast::error_code ec;
        socket_.shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return schliesse();
        verworfen_ = 0;
        verwirf();
    }

    void verwirf() {
        setzeFrist(Uhr::now() + verwerfZeit);
        socket_.async_read_some(net::buffer(wegwurf_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->endeFrist();
                                    self->verworfen_ += n;
                                    if (ec || self->verworfen_ > hoechstensVerwerfen) return self->schliesse();
                                    self->verwirf();
                                });
    }

    void schliesse() {
        untaetig_ = false;
        if (inArbeit_) protokolliere(400, 0, Abbruch::getrennt);
        ++weckNummer_;
        wecker_.cancel();
        platzWarten_.cancel();
        beast::error_code ec;
        socket_.close(ec);
    }

    Anschluss socket_;
    Wecker wecker_;       // wakes for the deadline in force (setzeFrist)
    Wecker platzWarten_;  // a batch's piece waiting for a slot
    DienstKontext& k_;
    VerbindungsListe& liste_;
    const Uhr::duration vorlauf_;
    std::string client_;
    // Bodies go into their own buffers; this one holds a header, a chunk's header and what a
    // read brings beyond, so that an endless line cannot take memory.
    beast::flat_buffer puffer_;
    bool untaetig_ = true;                    // waiting for a request or reading its header
    Uhr::time_point fristEnde_ = keineFrist;  // by when the operation in progress must be done
    Uhr::time_point geweckt_ = keineFrist;    // when the timer fires; none: it sleeps
    std::uint64_t weckNummer_ = 0;
    bool fristAbgelaufen_ = false;

    // The request being served.
    bool inArbeit_ = false;
    Uhr::time_point anfang_;
    std::string methode_ = "-";
    std::string ziel_ = "-";
    unsigned version_ = 11;
    bool keepAlive_ = false;
    bool hundertWeiter_ = false;
    Endpunkt endpunkt_ = Endpunkt::sonstige;
    std::string name_;
    bool html_ = false;  // the answer to a check is its HTML report
    io::FelderAuswahl felder_ = io::FelderAuswahl::alle;
    Abbruch abbruch_ = Abbruch::keiner;  // why a batch ends with brichStapelAb
    std::optional<bhttp::request_parser<bhttp::empty_body>> kopfLeser_;
    std::string kopf_;            // the answer's status line and header fields
    std::string antwortKoerper_;  // its body, until it is written
    std::string ergebnisRaum_;    // the room of the last answer, for the next check's result

    // A check's body.
    std::optional<bhttp::request_parser<bhttp::buffer_body>> dokumentLeser_;
    KoerperPuffer dokument_;
    std::size_t dokumentGrenze_ = 0;  // its Content-Length, or --max-input
    std::size_t raumVorher_ = 0;      // the room handed to the read in progress
    Uhr::time_point koerperEnde_;

    // A batch.
    std::optional<bhttp::request_parser<bhttp::buffer_body>> stapelLeser_;
    SpeicherAnteil stapelAnteil_;  // eingang_'s room
    std::optional<ZeilenZerleger> zerleger_;
    std::vector<char> eingang_;
    struct Stueck {
        std::size_t gelesen = 0;
        beast::error_code ec;
        bool zeitUm = false;
    };
    Stueck stueck_;  // the piece last read, until its lines are checked
    Uhr::time_point leseAnfang_;
    Uhr::duration gewartet_{};        // waiting for the body in the current stretch of --body-timeout
    std::uint64_t fensterBytes_ = 0;  // the bytes that stretch brought
    Uhr::time_point platzGesuchtSeit_;
    std::string aus_;
    std::uint64_t gesendet_ = 0;
    bool stapelKopfGesendet_ = false;
    std::optional<bhttp::response<bhttp::empty_body>> stapelKopf_;
    std::optional<bhttp::response_serializer<bhttp::empty_body>> stapelSchreiber_;

    std::array<char, 16384> wegwurf_{};
    std::size_t verworfen_ = 0;
};

void VerbindungsListe::trageEin(const std::shared_ptr<Verbindung>& verbindung) {
    std::lock_guard sperre(mutex_);
    offen_.emplace(verbindung.get(), verbindung);
}

void VerbindungsListe::trageAus(const Verbindung* verbindung, bool letzte) {
    {
        std::lock_guard sperre(mutex_);
        offen_.erase(verbindung);
    }
    if (letzte && aktiv_.load()) leerGeworden_();
}

void VerbindungsListe::beendeUntaetige() {
    std::vector<std::shared_ptr<Verbindung>> alle;
    {
        std::lock_guard sperre(mutex_);
        for (const auto& [_, schwach] : offen_)
            if (std::shared_ptr<Verbindung> v = schwach.lock()) alle.push_back(std::move(v));
    }
    for (const std::shared_ptr<Verbindung>& v : alle) v->beendeWennUntaetig();
}

void bediene(Anschluss socket, DienstKontext& kontext, VerbindungsListe& liste) {
    beast::error_code ec;
    socket.set_option(tcp::no_delay(true), ec);
    auto verbindung = std::make_shared<Verbindung>(std::move(socket), kontext, liste);
    // It starts on the thread that serves it.
    net::post(verbindung->ausfuehrer(), [verbindung] { verbindung->starte(); });
}

}  // namespace pluvik::http
