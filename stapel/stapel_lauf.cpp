#include "stapel/stapel_lauf.h"

#include "stapel/arbeitsplatz.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pluvik::stapel {

namespace {

// What one thread writes while others read it lives on a cache line of its own: a line shared by
// counters of different writers moves between cores at every write.
constexpr std::size_t cacheZeile = 64;

// A block ends early once its lines hold this much, so that long lines spread over the threads
// instead of queueing in one block; eight typical lines hold 13 KB.
constexpr std::size_t blockBytes = std::size_t{64} << 10;

void fuehreNacheinanderAus(AuftragsQuelle& quelle, const Bearbeitung& bearbeite, Abgabe& abgabe) {
    Auftrag auftrag;
    Erledigt erledigt;
    while (true) {
        if (quelle.wartetAufEingabe()) abgabe.leeren();
        if (!quelle.naechster(auftrag)) break;
        bearbeiteSicher(bearbeite, auftrag, erledigt);
        abgabe.abgeben(erledigt);
    }
    abgabe.leeren();
}

// A ring of blocks between the reading thread, the workers and the writing thread (the reading
// one). Block n lives in slot n % size from its reading until its results are handed on; each slot
// keeps its jobs from block to block, so that lines are filled in place by the thread that
// allocated them; its results are in the room of the thread that checks it (Arbeitsplatz). The reading
// thread is one of the `parallel` that check blocks: instead of sleeping on a full ring it takes
// a block no worker has taken yet, so `-j` = cores never runs more threads than cores (a
// descheduled reading thread would starve all workers). It checks that block one job at a time,
// handing on and reading in between, so that the workers never wait for it longer than one job.
//
// Taking a block and publishing its results are atomic operations; the mutex only guards going
// to sleep and waking up, so that many workers do not queue on it. Sleeping follows one pattern on
// both sides: the sleeper announces itself (schlafende_, wartet_) and then tests its condition
// under the mutex; the other side changes the state and then looks for a sleeper, waking it under
// the mutex. Both sides use sequentially consistent atomics, so one of them always sees the other.
class Ring {
public:
    struct alignas(cacheZeile) Block {
        std::vector<Auftrag> auftraege;
        Ergebnisse* ergebnisse = nullptr;  // set by the thread that checks the block
        std::size_t anzahl = 0;            // jobs in this block, set by the reading thread
        std::size_t bytes = 0;             // what their lines hold, set by the reading thread
        std::size_t lange = 0;             // what those of them hold that are longer than behaltenerPlatz
        std::atomic<bool> fertig = false;
    };

    Ring(std::size_t bloecke, std::size_t jeBlock, unsigned parallel, const Bearbeitung& bearbeite)
        : bloecke_(bloecke),
          schub_(std::max<std::size_t>(1, bloecke / 4)),
          parallel_(parallel),
          bearbeite_(bearbeite),
          jeBlock_(jeBlock),
          behalten_(bloecke / parallel + 2),
          platz_(jeBlock, behalten_) {
        for (Block& block : bloecke_) block.auftraege.resize(jeBlock);
    }

    ~Ring() {
        {
            std::lock_guard sperre(mutex_);
            ende_ = true;
        }
        arbeit_.notify_all();
        for (std::thread& t : arbeiter_) t.join();
    }

    bool voll() const { return gelesen_.wert.load() - abgegeben_.wert.load() == bloecke_.size(); }
    bool leer() const { return gelesen_.wert.load() == abgegeben_.wert.load(); }

    // Where the next block's jobs go; only while the ring is not full.
    Block& freierBlock() { return bloecke_[gelesen_.wert.load() % bloecke_.size()]; }

    // The bytes of lines read and not yet handed on, and of those among them longer than
    // behaltenerPlatz.
    std::size_t bytesImFlug() const { return bytesImFlug_; }
    std::size_t langeImFlug() const { return langeImFlug_; }

    // Publishes the block of freierBlock() with its anzahl jobs.
    void stelleEin() {
        bytesImFlug_ += freierBlock().bytes;
        langeImFlug_ += freierBlock().lange;
        gelesen_.wert.fetch_add(1);
        if (arbeiter_.size() + 1 < parallel_) arbeiter_.emplace_back([this] { arbeite(); });
        if (schlafende_.wert.load() > 0) {
            std::lock_guard sperre(mutex_);
            arbeit_.notify_one();
        }
    }

    // Hands on the oldest block's results when they are there.
    bool gibAb(Abgabe& abgabe) {
        if (leer()) return false;
        const std::size_t nummer = abgegeben_.wert.load();
        Block& block = bloecke_[nummer % bloecke_.size()];
        if (!block.fertig.load()) return false;
        // Handed on before the slot is free: should abgabe throw, the batch ends with its jobs
        // still in place.
        for (std::size_t i = 0; i < block.anzahl; ++i) abgabe.abgeben((*block.ergebnisse)[i]);
        // Freed by the thread that allocated the line.
        for (std::size_t i = 0; i < block.anzahl; ++i) freigegeben_ += block.auftraege[i].gibGrossenPlatzFrei();
        // The heaps keep what they were given back, each thread's as much as its cases took at
        // most: with long lines that would be the window once per thread.
        if (freigegeben_ >= heapZurueckAb) {
            ::malloc_trim(0);
            freigegeben_ = 0;
        }
        bytesImFlug_ -= block.bytes;
        langeImFlug_ -= block.lange;
        block.fertig.store(false);
        fertige_.wert.fetch_sub(1);
        abgegeben_.wert.store(nummer + 1);
        return true;
    }

    // While the oldest block is not ready (and the ring not empty): checks one job of a block of
    // its own, taking one no worker has taken yet when it has none; with none left to take, sleeps
    // until a batch of blocks is ready (or all that are in flight), so that a full ring costs one
    // wake-up per batch.
    void hilfOderWarte() {
        if (!eigener_) {
            eigener_ = nimmBlock();
            if (eigener_)
                bloecke_[*eigener_ % bloecke_.size()].ergebnisse = &platz_.fuer(*eigener_, abgegeben_.wert.load());
        }
        if (eigener_) {
            Block& block = bloecke_[*eigener_ % bloecke_.size()];
            platz_.bearbeite(bearbeite_, block.auftraege[eigenerFall_], (*block.ergebnisse)[eigenerFall_]);
            if (++eigenerFall_ == block.anzahl) {
                melde(block);
                eigener_.reset();
                eigenerFall_ = 0;
            }
            return;
        }
        std::unique_lock sperre(mutex_);
        wartet_.wert.store(true);
        fertig_.wait(sperre, [this] { return genugFertig(); });
        wartet_.wert.store(false);
    }

private:
    template <typename T>
    struct alignas(cacheZeile) EigeneZeile {
        std::atomic<T> wert = 0;
    };

    // The oldest block no thread has taken yet, now this thread's.
    std::optional<std::size_t> nimmBlock() {
        std::size_t nummer = vergeben_.wert.load();
        while (nummer < gelesen_.wert.load())
            if (vergeben_.wert.compare_exchange_weak(nummer, nummer + 1)) return nummer;
        return std::nullopt;
    }

    void arbeite() {
        Arbeitsplatz platz(jeBlock_, behalten_);
        while (true) {
            if (const std::optional<std::size_t> nummer = nimmBlock()) {
                Block& block = bloecke_[*nummer % bloecke_.size()];
                Ergebnisse& ergebnisse = platz.fuer(*nummer, abgegeben_.wert.load());
                block.ergebnisse = &ergebnisse;
                for (std::size_t i = 0; i < block.anzahl; ++i)
                    platz.bearbeite(bearbeite_, block.auftraege[i], ergebnisse[i]);
                melde(block);
                continue;
            }
            std::unique_lock sperre(mutex_);
            schlafende_.wert.fetch_add(1);
            arbeit_.wait(sperre, [this] { return vergeben_.wert.load() < gelesen_.wert.load() || ende_; });
            schlafende_.wert.fetch_sub(1);
            if (ende_ && vergeben_.wert.load() == gelesen_.wert.load()) return;
        }
    }

    // The block's results are ready.
    void melde(Block& block) {
        fertige_.wert.fetch_add(1);
        block.fertig.store(true);
        if (wartet_.wert.load() && genugFertig()) {
            std::lock_guard sperre(mutex_);
            fertig_.notify_one();
        }
    }

    // The oldest block is ready, and with it a batch or every block in flight.
    bool genugFertig() const {
        const std::size_t abgegeben = abgegeben_.wert.load();
        const std::size_t fertige = fertige_.wert.load();
        return bloecke_[abgegeben % bloecke_.size()].fertig.load() &&
               (fertige >= schub_ || fertige == gelesen_.wert.load() - abgegeben);
    }

    std::vector<Block> bloecke_;
    std::size_t schub_;
    unsigned parallel_;
    const Bearbeitung& bearbeite_;
    std::vector<std::thread> arbeiter_;
    std::mutex mutex_;
    std::condition_variable arbeit_;
    std::condition_variable fertig_;
    // Blocks read, taken by a thread, handed on; gelesen_ and abgegeben_ change only on the
    // reading thread.
    EigeneZeile<std::size_t> gelesen_;
    EigeneZeile<std::size_t> vergeben_;
    EigeneZeile<std::size_t> abgegeben_;
    // Blocks ready and not yet handed on.
    EigeneZeile<std::size_t> fertige_;
    // Workers asleep for lack of blocks; whether the reading thread sleeps for results.
    EigeneZeile<unsigned> schlafende_;
    EigeneZeile<bool> wartet_;
    bool ende_ = false;            // under mutex_
    std::size_t bytesImFlug_ = 0;  // on the reading thread only
    std::size_t langeImFlug_ = 0;  // on the reading thread only
    std::size_t freigegeben_ = 0;  // lines' rooms given back since the heaps last were, on the reading thread
    // The block the reading thread checks, and its next job.
    std::optional<std::size_t> eigener_;
    std::size_t eigenerFall_ = 0;
    std::size_t jeBlock_;
    std::size_t behalten_;  // blocks' results a thread keeps when they are not in use
    Arbeitsplatz platz_;    // the reading thread's
};

// Room left in the window: bytes of all lines, and of long ones.
struct Frei {
    std::size_t bytes;
    std::size_t lange;
};

// Fills the ring's next block from the source: up to its size, or less when its lines reach
// blockBytes or what is free, or when the source would wait for input with jobs already read.
// False when the source has ended.
bool fuelleBlock(AuftragsQuelle& quelle, Ring::Block& block, Frei frei) {
    block.anzahl = 0;
    block.bytes = 0;
    block.lange = 0;
    while (block.anzahl < block.auftraege.size()) {
        if (block.anzahl > 0 &&
            (block.bytes >= std::min(blockBytes, frei.bytes) || block.lange >= frei.lange || quelle.wartetAufEingabe()))
            return true;
        if (!quelle.naechster(block.auftraege[block.anzahl])) return false;
        const std::size_t laenge = block.auftraege[block.anzahl].text.size();
        block.bytes += laenge;
        if (laenge > behaltenerPlatz) block.lange += laenge;
        ++block.anzahl;
    }
    return true;
}

}  // namespace

// Results leave in order, so a worker the machine deschedules holds up the others once the window
// is full; 64 per worker rides that out while a window of typical cases stays a few MB.
std::size_t auftraegeImFlug(unsigned parallel) { return 64 * static_cast<std::size_t>(parallel); }

std::size_t zeilenBytesImFlug(unsigned parallel) { return static_cast<std::size_t>(parallel) << 21; }

void fuehreStapelAus(AuftragsQuelle& quelle, unsigned parallel, std::size_t jeBlock, const Bearbeitung& bearbeite,
                     Abgabe& abgabe) {
    if (parallel <= 1) {
        fuehreNacheinanderAus(quelle, bearbeite, abgabe);
        return;
    }
    jeBlock = std::clamp<std::size_t>(jeBlock, 1, 32);
    Ring ring(auftraegeImFlug(parallel) / jeBlock, jeBlock, parallel, bearbeite);
    const std::size_t bytesGrenze = zeilenBytesImFlug(parallel);
    const auto frei = [&ring, bytesGrenze] {
        return Frei{bytesGrenze - std::min(bytesGrenze, ring.bytesImFlug()),
                    langeZeilenImFlug - std::min(langeZeilenImFlug, ring.langeImFlug())};
    };
    bool offen = true;
    while (true) {
        while (ring.gibAb(abgabe)) {}
        if (offen && !ring.voll() && (ring.leer() || (frei().bytes > 0 && frei().lange > 0))) {
            // A producer that waits for the answers before it sends more would otherwise wait
            // forever.
            if (quelle.wartetAufEingabe()) {
                while (!ring.leer())
                    if (!ring.gibAb(abgabe)) ring.hilfOderWarte();
                abgabe.leeren();
            }
            Ring::Block& block = ring.freierBlock();
            offen = fuelleBlock(quelle, block, frei());
            if (block.anzahl > 0) ring.stelleEin();
            continue;
        }
        if (ring.leer()) break;
        ring.hilfOderWarte();
    }
    abgabe.leeren();
}

unsigned verfuegbareKerne() {
    cpu_set_t menge;
    CPU_ZERO(&menge);
    if (sched_getaffinity(0, sizeof menge, &menge) == 0) {
        const int anzahl = CPU_COUNT(&menge);
        if (anzahl > 0) return static_cast<unsigned>(anzahl);
    }
    const unsigned kerne = std::thread::hardware_concurrency();
    return kerne > 0 ? kerne : 1;
}

}  // namespace pluvik::stapel
