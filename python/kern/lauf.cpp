#include "python/kern/lauf.h"

#include <algorithm>

namespace pluvik::kern {

namespace {

// Cases of a block per checking thread: enough that none runs dry while the calling thread builds
// results, few enough that the GIL is kept only briefly while they read.
constexpr std::size_t blockJeThread = 16;
constexpr std::size_t blockMindestens = 32;
constexpr std::size_t blockHoechstens = 1024;
// The calling thread, once it has to wait, sleeps until so many more are done: it then builds
// their results in one go instead of waking for each.
constexpr std::size_t wartenAuf = 16;

constexpr std::size_t nie = static_cast<std::size_t>(-1);

}  // namespace

Lauf::Lauf(const Pruefer& p, unsigned threads, bool roh)
    : p_(p),
      roh_(roh),
      hauptLiest_(threads == 1),
      faelle_(2 * std::clamp(blockJeThread * threads, blockMindestens, blockHoechstens)),
      zustaende_(faelle_.size()) {
    weckenBeiGelesen_.wert = nie;
    weckenBeiFertig_.wert = nie;
    helfer_.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) helfer_.emplace_back([this] { arbeite(); });
}

bool Lauf::hatArbeit() const {
    const std::size_t bis = uebergeben_.wert.load(std::memory_order_seq_cst);
    if (!hauptLiest_) return naechsterLeser_.wert.load(std::memory_order_seq_cst) < bis;
    const std::size_t j = naechsterPruefer_.wert.load(std::memory_order_seq_cst);
    return j < bis && zustand(j).load(std::memory_order_seq_cst) == gelesen;
}

void Lauf::weckeSchlafende() {
    if (schlafend_.wert.load(std::memory_order_seq_cst) == 0) return;
    const std::lock_guard<std::mutex> sperre(sperre_);
    arbeit_.notify_all();
}

bool Lauf::liesEinen(std::deque<std::size_t>& meine) {
    std::size_t i = naechsterLeser_.wert.load(std::memory_order_relaxed);
    do {
        if (i >= uebergeben_.wert.load(std::memory_order_acquire)) return false;
    } while (!naechsterLeser_.wert.compare_exchange_weak(i, i + 1, std::memory_order_acq_rel));
    Fall& f = fall(i);
    const bool zurueck = f.istDict() && f.lies(p_, false) == Fall::Gelesen::zurueckgestellt;
    zustand(i).store(zurueck ? zurueckgestellt : gelesen, std::memory_order_seq_cst);
    meine.push_back(i);
    // The reads end before the calling thread lets go of the GIL: it waits for each.
    if (gelesene_.wert.fetch_add(1, std::memory_order_seq_cst) + 1 >=
        weckenBeiGelesen_.wert.load(std::memory_order_seq_cst)) {
        const std::lock_guard<std::mutex> sperre(sperre_);
        erledigt_.notify_all();
    }
    return true;
}

bool Lauf::lies(std::size_t von, std::size_t bis) {
    for (std::size_t i = von; i < bis; ++i) zustand(i).store(zuLesen, std::memory_order_relaxed);
    uebergeben_.wert.store(bis, std::memory_order_seq_cst);
    if (hauptLiest_) {
        // One checking thread: this one has the time to read, and the other checks meanwhile.
        for (std::size_t i = von; i < bis; ++i) {
            if (fall(i).istDict() && fall(i).lies(p_, true) == Fall::Gelesen::pythonFehler) return false;
            zustand(i).store(gelesen, std::memory_order_seq_cst);
            weckeSchlafende();
        }
        return true;
    }
    // All at once: waking one after the other would add up their latencies while this thread waits.
    weckeSchlafende();
    // This thread builds the results: it leaves the reading to the threads and only waits.
    if (gelesene_.wert.load(std::memory_order_seq_cst) < bis) {
        std::unique_lock<std::mutex> sperre(sperre_);
        weckenBeiGelesen_.wert.store(bis, std::memory_order_seq_cst);
        erledigt_.wait(sperre, [&] { return gelesene_.wert.load(std::memory_order_seq_cst) >= bis; });
        weckenBeiGelesen_.wert.store(nie, std::memory_order_relaxed);
    }
    // No other thread reads now: the cases left to the interpreter.
    for (std::size_t i = von; i < bis; ++i) {
        if (zustand(i).load(std::memory_order_relaxed) != zurueckgestellt) continue;
        if (fall(i).lies(p_, true) == Fall::Gelesen::pythonFehler) return false;
        zustand(i).store(gelesen, std::memory_order_seq_cst);
        weckeSchlafende();
    }
    return true;
}

void Lauf::warte(std::size_t i) {
    if (istFertig(i)) return;
    if (hatArbeit()) weckeSchlafende();
    const std::size_t ziel = std::min(uebergeben_.wert.load(std::memory_order_relaxed), i + 1 + wartenAuf);
    Py_BEGIN_ALLOW_THREADS {
        std::unique_lock<std::mutex> sperre(sperre_);
        weckenBeiFertig_.wert.store(ziel, std::memory_order_seq_cst);
        erledigt_.wait(sperre, [&] { return istFertig(i) && fertige_.wert.load(std::memory_order_seq_cst) >= ziel; });
        weckenBeiFertig_.wert.store(nie, std::memory_order_relaxed);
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
    std::deque<std::size_t> meine;
    for (;;) {
        // Reading first: the calling thread waits for it.
        if (!hauptLiest_ && liesEinen(meine)) continue;
        if (hauptLiest_) {
            std::size_t j = naechsterPruefer_.wert.load(std::memory_order_relaxed);
            if (j < uebergeben_.wert.load(std::memory_order_acquire) &&
                zustand(j).load(std::memory_order_seq_cst) == gelesen) {
                naechsterPruefer_.wert.store(j + 1, std::memory_order_relaxed);
                meine.push_back(j);
            }
        }
        if (!meine.empty()) {
            const std::size_t j = meine.front();
            if (zustand(j).load(std::memory_order_seq_cst) == gelesen) {
                meine.pop_front();
                fall(j).pruefe(p_, roh_);
                zustand(j).store(fertig, std::memory_order_release);
                if (fertige_.wert.fetch_add(1, std::memory_order_seq_cst) + 1 >=
                    weckenBeiFertig_.wert.load(std::memory_order_seq_cst)) {
                    const std::lock_guard<std::mutex> sperre(sperre_);
                    erledigt_.notify_all();
                }
                continue;
            }
        }
        // Nothing to read, and nothing read but a case the calling thread still reads.
        std::unique_lock<std::mutex> sperre(sperre_);
        schlafend_.wert.fetch_add(1, std::memory_order_seq_cst);
        const auto weiter = [&] {
            return ende_.load(std::memory_order_seq_cst) || hatArbeit() ||
                   (!meine.empty() && zustand(meine.front()).load(std::memory_order_seq_cst) == gelesen);
        };
        arbeit_.wait(sperre, weiter);
        schlafend_.wert.fetch_sub(1, std::memory_order_seq_cst);
        if (ende_.load(std::memory_order_seq_cst) && !hatArbeit() &&
            (meine.empty() || zustand(meine.front()).load(std::memory_order_seq_cst) != gelesen))
            return;
    }
}

}  // namespace pluvik::kern
