/*
 * Counts what requests hold and refuses at once, without waiting, what would pass a limit. Slots
 * and bytes are taken by compare-exchange loops, so threads share the counters without a lock. A
 * growing KoerperPuffer asks its SpeicherAnteil, which takes only the difference from the shared
 * KoerperSpeicher; a refusal comes back as false before new memory is allocated.
 */
#include "http/auslastung.h"

#include <algorithm>
#include <cstring>

namespace pluvik::http {

std::optional<PruefPlatz> PruefPlatz::nimm(std::atomic<std::size_t>& belegt, std::size_t grenze) {
    std::size_t jetzt = belegt.load();
    do {
        if (jetzt >= grenze) return std::nullopt;
    } while (!belegt.compare_exchange_weak(jetzt, jetzt + 1));
    return PruefPlatz(belegt);
}

void PruefPlatz::gibFrei() {
    if (belegt_) belegt_->fetch_sub(1);
    belegt_ = nullptr;
}

bool KoerperSpeicher::nimm(std::uint64_t bytes) {
    std::uint64_t jetzt = belegt_.load(std::memory_order_relaxed);
    do {
        // Subtracting keeps a huge request from overflowing the sum; jetzt never exceeds grenze_,
        // so the difference cannot wrap.
        if (bytes > grenze_ - jetzt) return false;
    } while (!belegt_.compare_exchange_weak(jetzt, jetzt + bytes, std::memory_order_relaxed));
    const std::uint64_t neu = jetzt + bytes;
    std::uint64_t hoch = hoechststand_.load(std::memory_order_relaxed);
    while (neu > hoch && !hoechststand_.compare_exchange_weak(hoch, neu, std::memory_order_relaxed)) {}
    return true;
}

void KoerperSpeicher::gibZurueck(std::uint64_t bytes) { belegt_.fetch_sub(bytes, std::memory_order_relaxed); }

bool SpeicherAnteil::halte(std::uint64_t bytes) {
    if (speicher_ && bytes > bytes_ && !speicher_->nimm(bytes - bytes_)) return false;
    if (speicher_ && bytes < bytes_) speicher_->gibZurueck(bytes_ - bytes);
    bytes_ = bytes;
    return true;
}

bool KoerperPuffer::reserviere(std::size_t mindestens, std::size_t hoechstens) {
    if (mindestens <= kapazitaet_) return true;
    // Holding 16384 with mindestens 20000 and hoechstens 30000, doubling gives 32768, which is cut
    // to 30000.
    const std::size_t neu = std::min(std::max(mindestens, 2 * kapazitaet_), std::max(hoechstens, mindestens));
    if (!anteil_.halte(neu)) return false;
    std::unique_ptr<char[]> daten(new char[neu]);
    if (groesse_ > 0) std::memcpy(daten.get(), daten_.get(), groesse_);
    daten_ = std::move(daten);
    kapazitaet_ = neu;
    return true;
}

bool KoerperPuffer::haengeAn(std::string_view text, std::size_t hoechstens) {
    if (!reserviere(groesse_ + text.size(), hoechstens)) return false;
    if (!text.empty()) std::memcpy(ende(), text.data(), text.size());
    groesse_ += text.size();
    return true;
}

void KoerperPuffer::gibFrei() {
    // Memory goes before its room is given back, so the count doesn't fall while the bytes are
    // still held.
    daten_.reset();
    groesse_ = 0;
    kapazitaet_ = 0;
    anteil_.halte(0);
}

}  // namespace pluvik::http
