#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "stapel/stapel_lauf.h"

namespace pluvik::stapel {
namespace {

// Jobs "0", "1", ... ; counts how many were read.
class Zaehlquelle : public AuftragsQuelle {
public:
    explicit Zaehlquelle(std::size_t anzahl) : anzahl_(anzahl) {}
    bool naechster(Auftrag& auftrag) override {
        if (gelesen_ == anzahl_) return false;
        auftrag.leeren();
        auftrag.datei = "f";
        auftrag.zeile = gelesen_ + 1;
        auftrag.text = std::to_string(gelesen_++);
        return true;
    }
    Umfang umfang() const override { return Umfang{gelesen_, anzahl_}; }
    std::size_t gelesen() const { return gelesen_; }

private:
    std::size_t anzahl_;
    std::size_t gelesen_ = 0;
};

class Sammler : public Abgabe {
public:
    explicit Sammler(const Zaehlquelle& quelle) : quelle_(quelle) {}
    void abgeben(const Erledigt& erledigt) override {
        ergebnisse.push_back(erledigt.aus);
        imFlugHoechstens = std::max(imFlugHoechstens, quelle_.gelesen() - (ergebnisse.size() - 1));
        if (ergebnisse.size() == werfenBei) throw std::runtime_error("voll");
        ++seitLeeren;
    }
    void leeren() override {
        ++geleert;
        seitLeeren = 0;
    }
    std::vector<std::string> ergebnisse;
    std::size_t imFlugHoechstens = 0;
    std::size_t geleert = 0;
    std::size_t seitLeeren = 0;
    std::size_t werfenBei = 0;

private:
    const Zaehlquelle& quelle_;
};

// Uneven work, so that later jobs often finish before earlier ones. Appends, so that a result
// that did not come cleared shows.
void ungleichAufwendig(const Auftrag& auftrag, Erledigt& erledigt) {
    const unsigned long n = std::stoul(auftrag.text);
    volatile unsigned long summe = 0;
    for (unsigned long i = 0; i < (n * 7919) % 5000; ++i) summe = summe + i;
    if (n % 97 == 5) std::this_thread::yield();
    erledigt.ausgang = Erledigt::Ausgang::bestanden;
    erledigt.aus += auftrag.quelle() + "=" + auftrag.text;
}

struct Form {
    unsigned parallel;
    std::size_t jeBlock;
};
constexpr Form formen[] = {{1, 1}, {2, 1}, {2, 8}, {8, 1}, {8, 8}, {8, 32}};

std::string name(const Form& f) {
    return "-j " + std::to_string(f.parallel) + ", " + std::to_string(f.jeBlock) + " je Block";
}

TEST(StapelLauf, ErgebnisseInAuftragsreihenfolgeUndBegrenztImFlug) {
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        Zaehlquelle quelle(3001);
        Sammler sammler(quelle);
        fuehreStapelAus(quelle, f.parallel, f.jeBlock, ungleichAufwendig, sammler);
        ASSERT_EQ(sammler.ergebnisse.size(), 3001u);
        for (std::size_t i = 0; i < 3001; ++i)
            ASSERT_EQ(sammler.ergebnisse[i], "f:" + std::to_string(i + 1) + "=" + std::to_string(i));
        EXPECT_LE(sammler.imFlugHoechstens, f.parallel == 1 ? 1u : auftraegeImFlug(f.parallel));
    }
}

// A source that never waits for input (a file) has its results passed on once, at the end: the
// writer decides on its own when a block is worth a write.
TEST(StapelLauf, LeertNurVorDemWartenAufEingabeUndAmEnde) {
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        Zaehlquelle quelle(500);
        Sammler sammler(quelle);
        fuehreStapelAus(quelle, f.parallel, f.jeBlock, ungleichAufwendig, sammler);
        ASSERT_EQ(sammler.ergebnisse.size(), 500u);
        EXPECT_EQ(sammler.geleert, 1u);
        EXPECT_EQ(sammler.seitLeeren, 0u);
    }
}

// Before the batch waits for input that has not arrived, every result of the jobs read so far is
// handed on and passed on, also from a block not yet full: a producer that waits for the answers
// before it writes more must not wait forever.
TEST(StapelLauf, GibtAllesAbBevorEsAufEingabeWartet) {
    class MitPausen : public Zaehlquelle {
    public:
        using Zaehlquelle::Zaehlquelle;
        // After every seventh job.
        bool wartetAufEingabe() override { return gelesen() % 7 == 0 && gelesen() > 0; }
        bool naechster(Auftrag& auftrag) override {
            if (wartetAufEingabe()) {
                ++pausen;
                if (sammler->ergebnisse.size() != gelesen() || sammler->seitLeeren != 0) ++zuFrueh;
            }
            return Zaehlquelle::naechster(auftrag);
        }
        const Sammler* sammler = nullptr;
        std::size_t pausen = 0;
        std::size_t zuFrueh = 0;
    };
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        MitPausen quelle(500);
        Sammler sammler(quelle);
        quelle.sammler = &sammler;
        fuehreStapelAus(quelle, f.parallel, f.jeBlock, ungleichAufwendig, sammler);
        ASSERT_EQ(sammler.ergebnisse.size(), 500u);
        EXPECT_EQ(quelle.pausen, 500u / 7);
        EXPECT_EQ(quelle.zuFrueh, 0u);
        // Once before every wait, once at the end.
        EXPECT_EQ(sammler.geleert, 500u / 7 + 1);
    }
}

// A job is checked in its thread's own copy of the line: one room per thread whatever the jobs.
// Which rooms the results take depends on which thread gets which block (tests/stapel/
// arbeitsplatz_test.cpp has what a thread does with them); with one thread it is always the same.
TEST(StapelLauf, AuftraegeUndErgebnisseBehaltenIhrenPlatz) {
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        class Merker : public Abgabe {
        public:
            void abgeben(const Erledigt& e) override { ergebnisPlaetze.insert(e.aus.data()); }
            void leeren() override {}
            std::set<const char*> ergebnisPlaetze;
        } merker;
        std::mutex mutex;
        std::set<const char*> auftragsPlaetze;
        Zaehlquelle quelle(4000);
        fuehreStapelAus(
            quelle, f.parallel, f.jeBlock,
            [&](const Auftrag& a, Erledigt& e) {
                {
                    std::lock_guard sperre(mutex);
                    auftragsPlaetze.insert(a.text.data());
                }
                // Longer than any short-string buffer, the same length for every job.
                e.aus.assign(100, 'x');
            },
            merker);
        if (f.parallel == 1) {
            EXPECT_EQ(merker.ergebnisPlaetze.size(), 1u);
            EXPECT_EQ(auftragsPlaetze.size(), 1u);
            continue;
        }
        EXPECT_LE(auftragsPlaetze.size(), f.parallel);
    }
}

// Every member of a result is handed on as its job left it, whatever the room it is handed on in
// held before: jobs that fill all of them mix with jobs that leave them as new.
TEST(StapelLauf, ErgebnisseTragenJedesGliedIhresAuftrags) {
    const auto fuelle = [](const Auftrag& a, Erledigt& e) {
        const std::size_t n = a.zeile;
        if (n % 3 == 0) return;
        e.ausgang = n % 2 == 0 ? Erledigt::Ausgang::bestanden : Erledigt::Ausgang::nichtBestanden;
        e.aus = a.text + "\n";
        e.fehler = "Fehler " + a.text;
        e.fehlerImErgebnis = n % 2 == 0;
        e.fehlernummern.assign(n % 7 + 1, static_cast<int>(n));
        e.hinweise = n;
        e.eingabefehler = io::EingabeFehler("Eingabe " + a.text);
        e.html = "<p>" + a.text + std::string(n % 5 * 20, '.');
        e.csv = a.text + ";";
    };
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        class Pruefer : public Abgabe {
        public:
            explicit Pruefer(decltype(fuelle)& erwartet) : erwartet_(erwartet) {}
            void abgeben(const Erledigt& e) override {
                Auftrag a;
                a.datei = "f";
                a.zeile = ++anzahl;
                a.text = std::to_string(anzahl - 1);
                Erledigt soll;
                erwartet_(a, soll);
                const bool gleich =
                    e.ausgang == soll.ausgang && e.aus.text() == soll.aus.text() && e.fehler == soll.fehler &&
                    e.fehlerImErgebnis == soll.fehlerImErgebnis && e.fehlernummern == soll.fehlernummern &&
                    e.hinweise == soll.hinweise && e.eingabefehler.has_value() == soll.eingabefehler.has_value() &&
                    (!e.eingabefehler || std::string(e.eingabefehler->what()) == soll.eingabefehler->what()) &&
                    e.html == soll.html && e.csv == soll.csv;
                if (!gleich) ++abweichend;
            }
            void leeren() override {}
            std::size_t anzahl = 0;
            std::size_t abweichend = 0;

        private:
            decltype(fuelle)& erwartet_;
        } pruefer(fuelle);
        Zaehlquelle quelle(3000);
        fuehreStapelAus(quelle, f.parallel, f.jeBlock, fuelle, pruefer);
        EXPECT_EQ(pruefer.anzahl, 3000u);
        EXPECT_EQ(pruefer.abweichend, 0u);
    }
}

// An unusually long result gives its room back: the slot's next results do not keep it.
TEST(StapelLauf, LangesErgebnisBehaeltSeinenPlatzNicht) {
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        class Merker : public Abgabe {
        public:
            void abgeben(const Erledigt& e) override {
                if (++anzahl > 2000) groessterPlatz = std::max(groessterPlatz, e.aus.capacity());
            }
            void leeren() override {}
            std::size_t anzahl = 0;
            std::size_t groessterPlatz = 0;
        } merker;
        Zaehlquelle quelle(3000);
        fuehreStapelAus(
            quelle, f.parallel, f.jeBlock,
            [](const Auftrag& a, Erledigt& e) { e.aus.assign(a.text == "3" ? 5 * behaltenerPlatz : 100, 'x'); },
            merker);
        EXPECT_EQ(merker.anzahl, 3000u);
        EXPECT_LE(merker.groessterPlatz, behaltenerPlatz);
    }
}

// Lines far longer than real declarations: what they hold, read and not yet handed on, stays below
// the bound for long lines whenever the next line is read, however many jobs the window would take
// and however many threads check them.
TEST(StapelLauf, LangeZeilenBegrenztNachBytesImFlug) {
    class LangeZeilen : public AuftragsQuelle {
    public:
        bool naechster(Auftrag& auftrag) override {
            hoechstens = std::max(hoechstens, gelesenLang - abgegebenLang);
            if (gelesen == 300) return false;
            auftrag.leeren();
            auftrag.datei = "f";
            auftrag.zeile = ++gelesen;
            // Every fifth line short, so that blocks mix them.
            auftrag.text.assign(gelesen % 5 == 0 ? 100 : std::size_t{300} << 10, 'x');
            gelesenBytes += auftrag.text.size();
            if (auftrag.text.size() > behaltenerPlatz) gelesenLang += auftrag.text.size();
            return true;
        }
        Umfang umfang() const override { return {}; }
        std::size_t gelesen = 0;
        std::size_t gelesenBytes = 0;
        std::size_t abgegebenBytes = 0;
        std::size_t gelesenLang = 0;
        std::size_t abgegebenLang = 0;
        std::size_t hoechstens = 0;
    };
    class Rechner : public Abgabe {
    public:
        explicit Rechner(LangeZeilen& quelle) : quelle_(quelle) {}
        void abgeben(const Erledigt& e) override {
            const std::size_t laenge = std::stoul(e.aus);
            quelle_.abgegebenBytes += laenge;
            if (laenge > behaltenerPlatz) quelle_.abgegebenLang += laenge;
            ++anzahl;
        }
        void leeren() override {}
        std::size_t anzahl = 0;

    private:
        LangeZeilen& quelle_;
    };
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        LangeZeilen quelle;
        Rechner rechner(quelle);
        fuehreStapelAus(
            quelle, f.parallel, f.jeBlock,
            [](const Auftrag& a, Erledigt& e) {
                // Slower than reading a line, so that the window would fill.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                e.aus = std::to_string(a.text.size());
            },
            rechner);
        EXPECT_EQ(rechner.anzahl, 300u);
        EXPECT_EQ(quelle.abgegebenBytes, quelle.gelesenBytes);
        EXPECT_LT(quelle.hoechstens, f.parallel == 1 ? 1 : langeZeilenImFlug);
    }
}

// -j N checks at most N jobs at once, the calling thread among them, so that N = cores never
// runs more threads than cores.
TEST(StapelLauf, DerAufrufendeThreadPrueftMitHoechstensParallelZugleich) {
    for (const Form& f : {Form{2, 1}, Form{4, 1}, Form{4, 8}}) {
        SCOPED_TRACE(name(f));
        std::atomic<unsigned> zugleich = 0;
        std::atomic<unsigned> hoechstens = 0;
        std::atomic<bool> aufrufenderPrueft = false;
        const std::thread::id aufrufender = std::this_thread::get_id();
        // Jobs far slower than reading one, so that the ring fills and the calling thread waits.
        constexpr std::size_t anzahl = 800;
        Zaehlquelle quelle(anzahl);
        Sammler sammler(quelle);
        fuehreStapelAus(
            quelle, f.parallel, f.jeBlock,
            [&](const Auftrag& a, Erledigt& e) {
                const unsigned jetzt = ++zugleich;
                unsigned bisher = hoechstens.load();
                while (jetzt > bisher && !hoechstens.compare_exchange_weak(bisher, jetzt)) {}
                if (std::this_thread::get_id() == aufrufender) aufrufenderPrueft = true;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                ungleichAufwendig(a, e);
                --zugleich;
            },
            sammler);
        ASSERT_EQ(sammler.ergebnisse.size(), anzahl);
        EXPECT_LE(hoechstens.load(), f.parallel);
        EXPECT_TRUE(aufrufenderPrueft.load());
    }
}

// An exception of one job is that job's input error; the other jobs of its block are checked.
TEST(StapelLauf, AusnahmeWirdEingabefehlerDesAuftrags) {
    class Pruefer : public Abgabe {
    public:
        void abgeben(const Erledigt& e) override {
            aus.push_back(e.aus);
            fehler.push_back(e.fehler);
            ausgaenge.push_back(e.ausgang);
        }
        void leeren() override {}
        std::vector<std::string> aus;
        std::vector<std::string> fehler;
        std::vector<Erledigt::Ausgang> ausgaenge;
    };
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        Zaehlquelle quelle(20);
        Pruefer pruefer;
        fuehreStapelAus(
            quelle, f.parallel, f.jeBlock,
            [](const Auftrag& a, Erledigt& e) {
                // Half a result first: the error line replaces it.
                e.aus = "halb";
                if (a.text == "7") throw std::runtime_error("kaputt");
                if (a.text == "9") throw 42;
                e.aus.clear();
                ungleichAufwendig(a, e);
            },
            pruefer);
        ASSERT_EQ(pruefer.aus.size(), 20u);
        EXPECT_EQ(pruefer.aus[6], "f:7=6");
        EXPECT_EQ(pruefer.aus[7], "");
        EXPECT_EQ(pruefer.fehler[7], "f:8: interner Fehler: kaputt");
        EXPECT_EQ(pruefer.ausgaenge[7], Erledigt::Ausgang::eingabeFehler);
        EXPECT_EQ(pruefer.aus[8], "f:9=8");
        EXPECT_EQ(pruefer.fehler[8], "");
        EXPECT_EQ(pruefer.ausgaenge[8], Erledigt::Ausgang::bestanden);
        EXPECT_EQ(pruefer.fehler[9], "f:10: interner Fehler");
        EXPECT_EQ(pruefer.ausgaenge[9], Erledigt::Ausgang::eingabeFehler);
        EXPECT_EQ(pruefer.aus[10], "f:11=10");
    }
}

// A failing writer ends the batch; the workers are joined, nothing hangs.
TEST(StapelLauf, AusnahmeDerAbgabeBeendetDenStapel) {
    for (const Form& f : formen) {
        SCOPED_TRACE(name(f));
        Zaehlquelle quelle(1000);
        Sammler sammler(quelle);
        sammler.werfenBei = 10;
        EXPECT_THROW(fuehreStapelAus(quelle, f.parallel, f.jeBlock, ungleichAufwendig, sammler), std::runtime_error);
        EXPECT_EQ(sammler.ergebnisse.size(), 10u);
    }
}

TEST(StapelLauf, LeereQuelle) {
    for (const Form& f : formen) {
        Zaehlquelle quelle(0);
        Sammler sammler(quelle);
        fuehreStapelAus(quelle, f.parallel, f.jeBlock, ungleichAufwendig, sammler);
        EXPECT_TRUE(sammler.ergebnisse.empty());
        EXPECT_EQ(sammler.geleert, 1u);
    }
    EXPECT_GE(verfuegbareKerne(), 1u);
}

}  // namespace
}  // namespace pluvik::stapel
