#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace pluvik::http {

struct DienstKontext;
class Verbindung;

// A connection's socket, bound to the event loop of the thread that serves it.
using Anschluss = boost::asio::ip::tcp::socket::rebind_executor<boost::asio::io_context::executor_type>::other;

// The open connections, so that a stopping service can close those that wait for a request.
class VerbindungsListe {
public:
    // leerGeworden runs (on the thread that closed the last one) whenever the last one closes.
    explicit VerbindungsListe(std::function<void()> leerGeworden) : leerGeworden_(std::move(leerGeworden)) {}

    void trageEin(const std::shared_ptr<Verbindung>& verbindung);
    // letzte: it was the last open one.
    void trageAus(const Verbindung* verbindung, bool letzte);
    // Each connection that waits for a request closes; the others finish the one they serve first.
    void beendeUntaetige();
    // From now on leerGeworden no longer runs (the service's loop has ended).
    void stilllegen() { aktiv_.store(false); }

private:
    std::mutex mutex_;
    std::unordered_map<const Verbindung*, std::weak_ptr<Verbindung>> offen_;
    std::function<void()> leerGeworden_;
    std::atomic<bool> aktiv_ = true;
};

// Serves one accepted connection on the thread that runs its socket's context: requests one after
// another (pipelined ones in order) until the client closes, a limit or timeout cuts it off, or the
// service stops.
void bediene(Anschluss socket, DienstKontext& kontext, VerbindungsListe& liste);

}  // namespace pluvik::http
