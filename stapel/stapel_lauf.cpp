#include "stapel/stapel_lauf.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pluvik::stapel {

namespace {

Erledigt bearbeiteSicher(const Bearbeitung& bearbeite, const Auftrag& auftrag) {
    try {
        return bearbeite(auftrag);
    } catch (const std::exception& e) {
        Erledigt erledigt;
        erledigt.fehler = auftrag.quelle() + ": internal error: " + e.what();
        return erledigt;
    } catch (...) {
        Erledigt erledigt;
        erledigt.fehler = auftrag.quelle() + ": internal error";
        return erledigt;
    }
}

void fuehreNacheinanderAus(AuftragsQuelle& quelle, const Bearbeitung& bearbeite, Abgabe& abgabe) {
    while (true) {
        if (!quelle.hatVorrat()) abgabe.leeren();
        std::optional<Auftrag> auftrag = quelle.naechster();
        if (!auftrag) break;
        abgabe.abgeben(bearbeiteSicher(bearbeite, *auftrag));
    }
    abgabe.leeren();
}

// A ring of slots between the reading thread, the workers and the writing thread (the reading
// one). Job n lives in slot n % size from its reading until its result is handed on. The reading
// thread is one of the `parallel` that check jobs: instead of sleeping on a full ring it takes
// jobs no worker has taken yet, so `-j` = cores never runs more threads than cores (a descheduled
// reading thread would starve all workers).
//
// Taking a job and publishing a result are atomic operations; the mutex only guards going to
// sleep and waking up, so that many workers do not queue on it for every job. Sleeping follows
// one pattern on both sides: the sleeper announces itself (schlafende_, wartet_) and then tests
// its condition under the mutex; the other side changes the state and then looks for a sleeper,
// waking it under the mutex. Both sides use sequentially consistent atomics, so one of them
// always sees the other.
class Ring {
public:
    Ring(std::size_t groesse, unsigned parallel, const Bearbeitung& bearbeite)
        : plaetze_(groesse), schub_(std::max<std::size_t>(1, groesse / 4)), parallel_(parallel), bearbeite_(bearbeite) {}

    ~Ring() {
        {
            std::lock_guard sperre(mutex_);
            ende_ = true;
        }
        arbeit_.notify_all();
        for (std::thread& t : arbeiter_) t.join();
    }

    bool voll() const { return gelesen_.load() - abgegeben_.load() == plaetze_.size(); }
    bool leer() const { return gelesen_.load() == abgegeben_.load(); }

    void stelleEin(Auftrag auftrag) {
        plaetze_[gelesen_.load() % plaetze_.size()].auftrag = std::move(auftrag);
        gelesen_.fetch_add(1);
        if (arbeiter_.size() + 1 < parallel_) arbeiter_.emplace_back([this] { arbeite(); });
        if (schlafende_.load() > 0) {
            std::lock_guard sperre(mutex_);
            arbeit_.notify_one();
        }
    }

    // Hands on the oldest result; without warten only when it is already there. Waiting, the
    // reading thread checks jobs itself, and sleeps only when none is left to take, until a batch
    // of results is ready (or all that are in flight): a full ring costs one wake-up per batch.
    bool gibAb(Abgabe& abgabe, bool warten) {
        if (leer()) return false;
        Platz& platz = plaetze_[abgegeben_.load() % plaetze_.size()];
        if (!platz.fertig.load()) {
            if (!warten) return false;
            while (!genugFertig()) {
                const std::optional<std::size_t> nummer = nimmAuftrag();
                if (!nummer) break;
                erledige(*nummer);
            }
            if (!genugFertig()) {
                abgabe.leeren();
                std::unique_lock sperre(mutex_);
                wartet_.store(true);
                fertig_.wait(sperre, [this] { return genugFertig(); });
                wartet_.store(false);
            }
        }
        Erledigt erledigt = std::move(platz.erledigt);
        platz.fertig.store(false);
        fertige_.fetch_sub(1);
        abgegeben_.fetch_add(1);
        abgabe.abgeben(std::move(erledigt));
        // Its texts were allocated by a worker: freed here, they would contend for that worker's
        // heap; the next worker on this slot frees them instead.
        platz.erledigt = std::move(erledigt);
        return true;
    }

private:
    struct Platz {
        Auftrag auftrag;
        Erledigt erledigt;
        std::atomic<bool> fertig = false;
    };

    // The oldest job no thread has taken yet, now this thread's.
    std::optional<std::size_t> nimmAuftrag() {
        std::size_t nummer = vergeben_.load();
        while (nummer < gelesen_.load())
            if (vergeben_.compare_exchange_weak(nummer, nummer + 1)) return nummer;
        return std::nullopt;
    }

    void arbeite() {
        while (true) {
            if (const std::optional<std::size_t> nummer = nimmAuftrag()) {
                erledige(*nummer);
                continue;
            }
            std::unique_lock sperre(mutex_);
            schlafende_.fetch_add(1);
            arbeit_.wait(sperre, [this] { return vergeben_.load() < gelesen_.load() || ende_; });
            schlafende_.fetch_sub(1);
            if (ende_ && vergeben_.load() == gelesen_.load()) return;
        }
    }

    void erledige(std::size_t nummer) {
        Platz& platz = plaetze_[nummer % plaetze_.size()];
        // The job's text stays until the reading thread puts the next job here, so that the
        // thread that allocated it frees it.
        platz.erledigt = bearbeiteSicher(bearbeite_, platz.auftrag);
        fertige_.fetch_add(1);
        platz.fertig.store(true);
        if (wartet_.load() && genugFertig()) {
            std::lock_guard sperre(mutex_);
            fertig_.notify_one();
        }
    }

    // The oldest result is ready, and with it a batch or every job in flight.
    bool genugFertig() const {
        const std::size_t abgegeben = abgegeben_.load();
        const std::size_t fertige = fertige_.load();
        return plaetze_[abgegeben % plaetze_.size()].fertig.load() &&
               (fertige >= schub_ || fertige == gelesen_.load() - abgegeben);
    }

    std::vector<Platz> plaetze_;
    std::size_t schub_;
    unsigned parallel_;
    const Bearbeitung& bearbeite_;
    std::vector<std::thread> arbeiter_;
    std::mutex mutex_;
    std::condition_variable arbeit_;
    std::condition_variable fertig_;
    // Jobs read, taken by a thread, handed on; gelesen_ and abgegeben_ change only on the reading
    // thread.
    std::atomic<std::size_t> gelesen_ = 0;
    std::atomic<std::size_t> vergeben_ = 0;
    std::atomic<std::size_t> abgegeben_ = 0;
    // Results ready and not yet handed on.
    std::atomic<std::size_t> fertige_ = 0;
    // Workers asleep for lack of jobs; whether the reading thread sleeps for results.
    std::atomic<unsigned> schlafende_ = 0;
    std::atomic<bool> wartet_ = false;
    bool ende_ = false;  // under mutex_
};

}  // namespace

// Results leave in order, so a worker the machine deschedules holds up the others once the window
// is full; 64 per worker rides that out while a window of typical cases stays a few MB.
std::size_t auftraegeImFlug(unsigned parallel) { return 64 * static_cast<std::size_t>(parallel); }

void fuehreStapelAus(AuftragsQuelle& quelle, unsigned parallel, const Bearbeitung& bearbeite, Abgabe& abgabe) {
    if (parallel <= 1) {
        fuehreNacheinanderAus(quelle, bearbeite, abgabe);
        return;
    }
    Ring ring(auftraegeImFlug(parallel), parallel, bearbeite);
    while (true) {
        while (ring.gibAb(abgabe, false)) {
        }
        while (ring.voll()) ring.gibAb(abgabe, true);
        // A producer that waits for the answers before it sends more would otherwise wait forever.
        if (quelle.wartetAufEingabe())
            while (ring.gibAb(abgabe, true)) {
            }
        if (!quelle.hatVorrat()) abgabe.leeren();
        std::optional<Auftrag> auftrag = quelle.naechster();
        if (!auftrag) break;
        ring.stelleEin(std::move(*auftrag));
    }
    while (ring.gibAb(abgabe, true)) {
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
