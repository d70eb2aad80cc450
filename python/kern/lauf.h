#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "python/kern/fall.h"

namespace pluvik::kern {

// Many cases on threads of their own, each in a room of its own that the case fenster() later
// reuses. The calling thread hands over a block of cases at a time; while the threads read the
// block's dicts it keeps the GIL and runs no Python code, so that they read the objects where they
// lie, in parallel, without a copy and without a reference each. Then it builds the results in
// order, letting go of the GIL whenever it waits; the threads meanwhile check the cases read,
// each those it read itself (the case's memory stays with one thread), reading the next block
// first whenever there is one. With one checking thread the calling thread, which then has the
// time, reads the dicts itself, and that thread only checks.
class Lauf {
public:
    Lauf(const Pruefer& p, unsigned threads, bool roh);
    Lauf(const Lauf&) = delete;
    Lauf& operator=(const Lauf&) = delete;
    // With the GIL.
    ~Lauf() { beende(); }

    std::size_t fenster() const { return faelle_.size(); }
    std::size_t block() const { return faelle_.size() / 2; }
    Fall& fall(std::size_t i) { return faelle_[i % faelle_.size()]; }

    // With the GIL, kept throughout: the cases von to bis (their rooms made ready, bereite) are
    // read, those that only the interpreter can read by this thread at the end. False with a
    // Python error set (every read has ended then all the same).
    bool lies(std::size_t von, std::size_t bis);
    bool istFertig(std::size_t i) const { return zustand(i).load(std::memory_order_acquire) == fertig; }
    // With the GIL: waits, without it, until case i is checked, and lets the threads go on with
    // some more before it wakes up.
    void warte(std::size_t i);
    // With the GIL, after case i's result is taken: its room is free.
    void abgeholt(std::size_t i) { zustand(i).store(leer, std::memory_order_relaxed); }
    // With the GIL: the threads check what they have, then end.
    void beende();

private:
    enum Zustand : std::uint8_t { leer, zuLesen, zurueckgestellt, gelesen, fertig };
    // Each on a cache line of its own: the threads change them all the time.
    struct alignas(64) Zaehler {
        std::atomic<std::size_t> wert{0};
    };
    struct alignas(64) Schalter {
        std::atomic<std::uint8_t> wert{leer};
    };

    std::atomic<std::uint8_t>& zustand(std::size_t i) { return zustaende_[i % zustaende_.size()].wert; }
    const std::atomic<std::uint8_t>& zustand(std::size_t i) const { return zustaende_[i % zustaende_.size()].wert; }
    // Claims the next case to read (false: none is left) and reads it without the GIL; a checking
    // thread keeps it in meine, to check it itself.
    bool liesEinen(std::deque<std::size_t>& meine);
    void arbeite();
    bool hatArbeit() const;
    void weckeSchlafende();

    const Pruefer& p_;
    const bool roh_;
    const bool hauptLiest_;  // one checking thread: the calling thread reads the cases itself
    std::vector<Fall> faelle_;
    std::vector<Schalter> zustaende_;
    Zaehler uebergeben_;        // cases handed over (bis of the last block)
    Zaehler naechsterLeser_;    // cases taken for reading
    Zaehler gelesene_;          // of those, read
    Zaehler naechsterPruefer_;  // cases the calling thread read, taken for checking
    Zaehler fertige_;           // cases checked
    // The calling thread sleeps until so many cases are read, or checked.
    Zaehler weckenBeiGelesen_;
    Zaehler weckenBeiFertig_;
    Zaehler schlafend_;
    std::atomic<bool> ende_{false};
    std::mutex sperre_;
    std::condition_variable arbeit_;
    std::condition_variable erledigt_;
    std::vector<std::thread> helfer_;
};

}  // namespace pluvik::kern
