#include "cli/stapel_lauf.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace pluvik::cli {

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
// one). Job n lives in slot n % size from its reading until its result is handed on.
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

    bool voll() const { return gelesen_ - abgegeben_ == plaetze_.size(); }
    bool leer() const { return gelesen_ == abgegeben_; }

    void stelleEin(Auftrag auftrag) {
        plaetze_[gelesen_ % plaetze_.size()].auftrag = std::move(auftrag);
        {
            std::lock_guard sperre(mutex_);
            ++gelesen_;
        }
        if (arbeiter_.size() < parallel_) arbeiter_.emplace_back([this] { arbeite(); });
        arbeit_.notify_one();
    }

    // Hands on the oldest result; without warten only when it is already there. Waiting, the
    // reading thread sleeps until a batch of results is ready (or all that are in flight), so
    // that a full ring costs one wake-up per batch rather than one per job.
    bool gibAb(Abgabe& abgabe, bool warten) {
        if (leer()) return false;
        Platz& platz = plaetze_[abgegeben_ % plaetze_.size()];
        std::unique_lock sperre(mutex_);
        if (!platz.fertig) {
            if (!warten) return false;
            sperre.unlock();
            abgabe.leeren();
            sperre.lock();
            fertig_.wait(sperre, [this] { return genugFertig(); });
        }
        Erledigt erledigt = std::move(platz.erledigt);
        platz.fertig = false;
        --fertige_;
        ++abgegeben_;
        sperre.unlock();
        abgabe.abgeben(std::move(erledigt));
        return true;
    }

private:
    struct Platz {
        Auftrag auftrag;
        Erledigt erledigt;
        bool fertig = false;
    };

    void arbeite() {
        while (true) {
            std::size_t nummer;
            {
                std::unique_lock sperre(mutex_);
                arbeit_.wait(sperre, [this] { return vergeben_ < gelesen_ || ende_; });
                if (vergeben_ == gelesen_) return;
                nummer = vergeben_++;
            }
            Platz& platz = plaetze_[nummer % plaetze_.size()];
            Erledigt erledigt = bearbeiteSicher(bearbeite_, platz.auftrag);
            platz.auftrag = Auftrag();
            bool wecken;
            {
                std::lock_guard sperre(mutex_);
                platz.erledigt = std::move(erledigt);
                platz.fertig = true;
                ++fertige_;
                wecken = genugFertig();
            }
            if (wecken) fertig_.notify_one();
        }
    }

    // Under mutex_: the oldest result is ready, and with it a batch or every job in flight.
    bool genugFertig() const {
        return plaetze_[abgegeben_ % plaetze_.size()].fertig &&
               (fertige_ >= schub_ || fertige_ == gelesen_ - abgegeben_);
    }

    std::vector<Platz> plaetze_;
    std::size_t schub_;
    unsigned parallel_;
    const Bearbeitung& bearbeite_;
    std::vector<std::thread> arbeiter_;
    std::mutex mutex_;
    std::condition_variable arbeit_;
    std::condition_variable fertig_;
    // Jobs read, taken by a worker, handed on; written under mutex_, and gelesen_ and abgegeben_
    // only by the reading thread.
    std::size_t gelesen_ = 0;
    std::size_t vergeben_ = 0;
    std::size_t abgegeben_ = 0;
    // Results ready and not yet handed on.
    std::size_t fertige_ = 0;
    bool ende_ = false;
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

}  // namespace pluvik::cli
