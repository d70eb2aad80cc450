#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace pluvik::stapel {
struct Erledigt;
}

namespace pluvik::http {

class KoerperSpeicher;

enum class Endpunkt { check, batch, explain, health, metrics, seite, sonstige };
inline constexpr std::size_t endpunktAnzahl = 7;
// The endpoint's name in the metrics, from the route table (http/anfrage_bearbeitung.cpp).
const char* endpunktName(Endpunkt endpunkt);

// The counters behind GET /metrics. Every thread counts into a shard of its own, so that counting
// costs no contention; a scrape adds the shards up.
class Metriken {
public:
    Metriken();

    void anfrage(Endpunkt endpunkt, unsigned status, double sekunden);
    void fall(const stapel::Erledigt& erledigt);

    void verbindungAuf() {
        verbindungenOffen_.fetch_add(1, std::memory_order_relaxed);
        ++verbindungenGesamt_;
    }
    void verbindungZu() { verbindungenOffen_.fetch_sub(1, std::memory_order_relaxed); }
    void anfrageBeginnt() { imFlug_.fetch_add(1, std::memory_order_relaxed); }
    void anfrageEndet() { imFlug_.fetch_sub(1, std::memory_order_relaxed); }
    void verbindungAbgewiesen() { ++verbindungenAbgewiesen_; }
    // The room for bodies that the text shows (none: not shown); it must outlive this object.
    void beobachte(const KoerperSpeicher& speicher) { speicher_ = &speicher; }

    // The Prometheus text format (version 0.0.4).
    std::string alsText(double laufzeitSekunden) const;

    // Upper bounds of the duration histogram's buckets, in seconds.
    static constexpr std::array<double, 14> grenzen{0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                    0.025,  0.05,    0.1,    0.25,  0.5,    1,     5};

private:
    struct Dauern {
        std::array<std::uint64_t, grenzen.size() + 1> faecher{};  // the last one: above every bound
        double summe = 0;
        std::uint64_t anzahl = 0;
    };
    struct Scherbe {
        mutable std::mutex mutex;
        std::map<std::pair<Endpunkt, unsigned>, std::uint64_t> anfragen;
        std::array<Dauern, endpunktAnzahl> dauern{};
        std::uint64_t bestanden = 0;
        std::uint64_t nichtBestanden = 0;
        std::uint64_t eingabeFehler = 0;
        std::map<int, std::uint64_t> meldungen;
    };
    Scherbe& meineScherbe();

    std::vector<Scherbe> scherben_;
    std::atomic<unsigned> naechsteScherbe_ = 0;
    std::atomic<std::int64_t> verbindungenOffen_ = 0;
    std::atomic<std::uint64_t> verbindungenGesamt_ = 0;
    std::atomic<std::uint64_t> verbindungenAbgewiesen_ = 0;
    std::atomic<std::int64_t> imFlug_ = 0;
    const KoerperSpeicher* speicher_ = nullptr;
};

}  // namespace pluvik::http
