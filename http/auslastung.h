#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

// What the service lets requests hold at once: slots for the checking itself (--max-in-flight) and
// room for the bodies that are still arriving (--max-body-memory). Waiting for a client holds no
// slot, and a body holds only the room it has filled.
namespace pluvik::http {

// What a batch reads of its body at once, and the first room of a longer check's body: a client that
// announces much and sends little holds little.
inline constexpr std::size_t koerperStueck = std::size_t{16} * 1024;

// A check, or a piece of a batch, being checked; past --max-in-flight there is none to take.
class PruefPlatz {
public:
    static std::optional<PruefPlatz> nimm(std::atomic<std::size_t>& belegt, std::size_t grenze);
    PruefPlatz(PruefPlatz&& anderer) noexcept : belegt_(std::exchange(anderer.belegt_, nullptr)) {}
    PruefPlatz& operator=(PruefPlatz&& anderer) noexcept {
        if (this != &anderer) {
            gibFrei();
            belegt_ = std::exchange(anderer.belegt_, nullptr);
        }
        return *this;
    }
    ~PruefPlatz() { gibFrei(); }

private:
    explicit PruefPlatz(std::atomic<std::size_t>& belegt) : belegt_(&belegt) {}
    void gibFrei();
    std::atomic<std::size_t>* belegt_;
};

// The bytes that request bodies hold, across every connection, and their limit. Room is taken
// before it is allocated, so that the total never passes the limit.
class KoerperSpeicher {
public:
    explicit KoerperSpeicher(std::uint64_t grenze) : grenze_(grenze) {}
    KoerperSpeicher(const KoerperSpeicher&) = delete;
    KoerperSpeicher& operator=(const KoerperSpeicher&) = delete;

    // False, taking nothing, when bytes more would pass the limit.
    bool nimm(std::uint64_t bytes);
    void gibZurueck(std::uint64_t bytes);

    std::uint64_t grenze() const { return grenze_; }
    std::uint64_t belegt() const { return belegt_.load(std::memory_order_relaxed); }
    // The most ever held at once.
    std::uint64_t hoechststand() const { return hoechststand_.load(std::memory_order_relaxed); }

private:
    const std::uint64_t grenze_;
    std::atomic<std::uint64_t> belegt_ = 0;
    std::atomic<std::uint64_t> hoechststand_ = 0;
};

// The room one body holds of a KoerperSpeicher (none: a room nobody counts); given back at the end.
class SpeicherAnteil {
public:
    explicit SpeicherAnteil(KoerperSpeicher* speicher = nullptr) : speicher_(speicher) {}
    SpeicherAnteil(const SpeicherAnteil&) = delete;
    SpeicherAnteil& operator=(const SpeicherAnteil&) = delete;
    ~SpeicherAnteil() { halte(0); }

    // From now on holds bytes, more or less than before; false, holding what it held, when the
    // limit leaves no room for more.
    bool halte(std::uint64_t bytes);
    std::uint64_t bytes() const { return bytes_; }

private:
    KoerperSpeicher* speicher_;
    std::uint64_t bytes_ = 0;
};

// A body's bytes, in memory its share took first: it grows only into room the limit allows, at
// least doubling each time, never past the most that was asked for.
class KoerperPuffer {
public:
    explicit KoerperPuffer(KoerperSpeicher* speicher = nullptr) : anteil_(speicher) {}

    std::string_view text() const { return {daten_.get(), groesse_}; }
    std::size_t groesse() const { return groesse_; }
    std::size_t kapazitaet() const { return kapazitaet_; }
    std::size_t frei() const { return kapazitaet_ - groesse_; }

    // Room for at least mindestens bytes in all (mindestens <= hoechstens), not past hoechstens;
    // false, with nothing changed, when the limit has no room for it.
    bool reserviere(std::size_t mindestens, std::size_t hoechstens);
    // Where the next bytes go (frei() of them), and how many were put there.
    char* ende() { return daten_.get() + groesse_; }
    void gewachsen(std::size_t n) { groesse_ += n; }
    // Appends text within hoechstens bytes in all; false, with nothing changed, when the limit has
    // no room for it.
    bool haengeAn(std::string_view text, std::size_t hoechstens);
    // Empty, keeping its room.
    void leere() { groesse_ = 0; }
    // Empty, its room freed and given back.
    void gibFrei();

private:
    SpeicherAnteil anteil_;
    std::unique_ptr<char[]> daten_;
    std::size_t groesse_ = 0;
    std::size_t kapazitaet_ = 0;
};

}  // namespace pluvik::http
