#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "python/kern/fall.h"

namespace pluvik::kern {

// Many cases on threads of their own. The calling thread (with the GIL) hands over case after case
// and takes the results in order; between them at most fenster cases are on their way, each in a
// room of its own that the next but fenster case reuses. The checking threads take the cases in
// order, so the oldest is always among the first to be done.
class Lauf {
public:
    Lauf(const Pruefer& p, unsigned threads, bool roh);
    Lauf(const Lauf&) = delete;
    Lauf& operator=(const Lauf&) = delete;
    // With the GIL.
    ~Lauf() { beende(); }

    std::size_t fenster() const { return faelle_.size(); }
    Fall& fall(std::size_t i) { return faelle_[i % faelle_.size()]; }

    // With the GIL: case i (the one after the last) is ready.
    void bereit(std::size_t i);
    // With the GIL: waits, without it, until case i is checked, and lets the threads go on with
    // some more before it wakes up.
    void warte(std::size_t i);
    // With the GIL, after case i's result is taken: its room is free.
    void abgeholt(std::size_t i) { fertig_[i % faelle_.size()].store(false, std::memory_order_relaxed); }
    // With the GIL: the threads check what they have, then end.
    void beende();

private:
    void arbeite();
    void weckeAlle();

    const Pruefer& p_;
    const bool roh_;
    std::vector<Fall> faelle_;
    std::vector<std::atomic<bool>> fertig_;
    std::atomic<std::size_t> bereit_{0};     // cases handed over
    std::atomic<std::size_t> naechster_{0};  // cases taken by a thread
    std::atomic<std::size_t> fertige_{0};    // cases checked
    // The calling thread sleeps until so many cases are checked.
    std::atomic<std::size_t> weckenBei_{static_cast<std::size_t>(-1)};
    std::atomic<unsigned> schlafend_{0};
    std::atomic<bool> ende_{false};
    std::mutex sperre_;
    std::condition_variable arbeit_;
    std::condition_variable erledigt_;
    std::vector<std::thread> helfer_;
};

}  // namespace pluvik::kern
