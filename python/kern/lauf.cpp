#include "python/kern/lauf.h"

#include <algorithm>

namespace pluvik::kern {

namespace {

// Cases on their way per checking thread: enough that none runs dry while the calling thread
// builds results, few enough that a case's Python objects are still in the cache when its result
// is built.
constexpr std::size_t faelleJeThread = 16;
constexpr std::size_t faelleHoechstens = 48;
// A sleeping thread is woken once so many cases wait for one: every wake-up costs the calling
// thread a system call.
constexpr std::size_t weckenAb = 4;
// The calling thread, once it has to wait, sleeps until so many more are done: it then builds
// their results in one go instead of waking for each.
constexpr std::size_t wartenAuf = 16;

}  // namespace

Lauf::Lauf(const Pruefer& p, unsigned threads, bool roh)
    : p_(p), roh_(roh), faelle_(std::max(faelleHoechstens, faelleJeThread * threads)), fertig_(faelle_.size()) {
    helfer_.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) helfer_.emplace_back([this] { arbeite(); });
}

void Lauf::bereit(std::size_t i) {
    bereit_.store(i + 1, std::memory_order_seq_cst);
    if (schlafend_.load(std::memory_order_seq_cst) == 0) return;
    if (i + 1 - naechster_.load(std::memory_order_relaxed) < weckenAb) return;
    const std::lock_guard<std::mutex> sperre(sperre_);
    arbeit_.notify_one();
}

void Lauf::weckeAlle() {
    if (schlafend_.load(std::memory_order_seq_cst) == 0) return;
    const std::lock_guard<std::mutex> sperre(sperre_);
    arbeit_.notify_all();
}

void Lauf::warte(std::size_t i) {
    std::atomic<bool>& fertig = fertig_[i % faelle_.size()];
    if (fertig.load(std::memory_order_acquire)) return;
    // Cases handed over while every thread slept wait for a wake-up (bereit wakes in steps).
    if (naechster_.load(std::memory_order_relaxed) < bereit_.load(std::memory_order_relaxed)) weckeAlle();
    const std::size_t ziel = std::min(bereit_.load(std::memory_order_relaxed), i + 1 + wartenAuf);
    Py_BEGIN_ALLOW_THREADS {
        std::unique_lock<std::mutex> sperre(sperre_);
        weckenBei_.store(ziel, std::memory_order_seq_cst);
        erledigt_.wait(sperre, [&] {
            return fertig.load(std::memory_order_acquire) && fertige_.load(std::memory_order_seq_cst) >= ziel;
        });
        weckenBei_.store(static_cast<std::size_t>(-1), std::memory_order_relaxed);
    }
    Py_END_ALLOW_THREADS
}

void Lauf::beende() {
    if (helfer_.empty()) return;
    {
        const std::lock_guard<std::mutex> sperre(sperre_);
        ende_.store(true, std::memory_order_seq_cst);
        arbeit_.notify_all();
    }
    Py_BEGIN_ALLOW_THREADS for (std::thread& t : helfer_) t.join();
    Py_END_ALLOW_THREADS helfer_.clear();
    for (Fall& f : faelle_) f.gibFrei();
}

void Lauf::arbeite() {
    for (;;) {
        std::size_t i = naechster_.load(std::memory_order_relaxed);
        if (i < bereit_.load(std::memory_order_acquire)) {
            if (!naechster_.compare_exchange_weak(i, i + 1, std::memory_order_relaxed)) continue;
            fall(i).pruefe(p_, roh_);
            fertig_[i % faelle_.size()].store(true, std::memory_order_release);
            const std::size_t fertige = fertige_.fetch_add(1, std::memory_order_seq_cst) + 1;
            if (fertige >= weckenBei_.load(std::memory_order_seq_cst)) {
                const std::lock_guard<std::mutex> sperre(sperre_);
                erledigt_.notify_one();
            }
            continue;
        }
        std::unique_lock<std::mutex> sperre(sperre_);
        schlafend_.fetch_add(1, std::memory_order_seq_cst);
        arbeit_.wait(sperre, [&] {
            return ende_.load(std::memory_order_seq_cst) ||
                   naechster_.load(std::memory_order_seq_cst) < bereit_.load(std::memory_order_seq_cst);
        });
        schlafend_.fetch_sub(1, std::memory_order_seq_cst);
        if (naechster_.load(std::memory_order_seq_cst) >= bereit_.load(std::memory_order_seq_cst)) return;
    }
}

}  // namespace pluvik::kern
