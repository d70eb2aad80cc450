#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    std::optional<Auftrag> naechster() override {
        if (gelesen_ == anzahl_) return std::nullopt;
        Auftrag auftrag;
        auftrag.datei = "f";
        auftrag.zeile = gelesen_ + 1;
        auftrag.text = std::to_string(gelesen_++);
        return auftrag;
    }
    // Every fourth job only after waiting for input.
    bool hatVorrat() const override { return gelesen_ % 4 != 0; }
    Umfang umfang() const override { return Umfang{gelesen_, anzahl_}; }
    std::size_t gelesen() const { return gelesen_; }

private:
    std::size_t anzahl_;
    std::size_t gelesen_ = 0;
};

class Sammler : public Abgabe {
public:
    explicit Sammler(const Zaehlquelle& quelle) : quelle_(quelle) {}
    void abgeben(Erledigt&& erledigt) override {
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

// Uneven work, so that later jobs often finish before earlier ones.
Erledigt ungleichAufwendig(const Auftrag& auftrag) {
    const unsigned long n = std::stoul(auftrag.text);
    volatile unsigned long summe = 0;
    for (unsigned long i = 0; i < (n * 7919) % 5000; ++i) summe = summe + i;
    if (n % 97 == 5) std::this_thread::yield();
    Erledigt erledigt;
    erledigt.ausgang = Erledigt::Ausgang::bestanden;
    erledigt.aus = auftrag.quelle() + "=" + auftrag.text;
    return erledigt;
}

TEST(StapelLauf, ErgebnisseInAuftragsreihenfolgeUndBegrenztImFlug) {
    for (const unsigned parallel : {1u, 2u, 8u}) {
        SCOPED_TRACE(parallel);
        Zaehlquelle quelle(3000);
        Sammler sammler(quelle);
        fuehreStapelAus(quelle, parallel, ungleichAufwendig, sammler);
        ASSERT_EQ(sammler.ergebnisse.size(), 3000u);
        for (std::size_t i = 0; i < 3000; ++i)
            ASSERT_EQ(sammler.ergebnisse[i], "f:" + std::to_string(i + 1) + "=" + std::to_string(i));
        EXPECT_LE(sammler.imFlugHoechstens, parallel == 1 ? 1u : auftraegeImFlug(parallel));
        // Everything handed on is passed on at the end.
        EXPECT_EQ(sammler.seitLeeren, 0u);
        EXPECT_GT(sammler.geleert, 0u);
    }
}

// -j N checks at most N jobs at once, the calling thread among them, so that N = cores never
// runs more threads than cores.
TEST(StapelLauf, DerAufrufendeThreadPrueftMitHoechstensParallelZugleich) {
    for (const unsigned parallel : {2u, 4u}) {
        SCOPED_TRACE(parallel);
        std::atomic<unsigned> zugleich = 0;
        std::atomic<unsigned> hoechstens = 0;
        std::atomic<bool> aufrufenderPrueft = false;
        const std::thread::id aufrufender = std::this_thread::get_id();
        // Jobs far slower than reading one, so that the ring fills and the calling thread waits.
        constexpr std::size_t anzahl = 800;
        Zaehlquelle quelle(anzahl);
        Sammler sammler(quelle);
        fuehreStapelAus(
            quelle, parallel,
            [&](const Auftrag& a) {
                const unsigned jetzt = ++zugleich;
                unsigned bisher = hoechstens.load();
                while (jetzt > bisher && !hoechstens.compare_exchange_weak(bisher, jetzt)) {
                }
                if (std::this_thread::get_id() == aufrufender) aufrufenderPrueft = true;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                Erledigt erledigt = ungleichAufwendig(a);
                --zugleich;
                return erledigt;
            },
            sammler);
        ASSERT_EQ(sammler.ergebnisse.size(), anzahl);
        EXPECT_LE(hoechstens.load(), parallel);
        EXPECT_TRUE(aufrufenderPrueft.load());
    }
}

// Before the batch waits for input that has not arrived, every result it holds is passed on: a
// producer that waits for the answers before it writes more must not wait forever.
TEST(StapelLauf, GibtAllesAbBevorEsAufEingabeWartet) {
    class MitPausen : public Zaehlquelle {
    public:
        using Zaehlquelle::Zaehlquelle;
        bool wartetAufEingabe() const override { return gelesen() % 10 == 0 && gelesen() > 0; }
        std::optional<Auftrag> naechster() override {
            if (wartetAufEingabe() && abgegeben) ausstehendBeiPause = std::max(ausstehendBeiPause, gelesen() - *abgegeben);
            return Zaehlquelle::naechster();
        }
        const std::size_t* abgegeben = nullptr;
        std::size_t ausstehendBeiPause = 0;
    };
    for (const unsigned parallel : {1u, 2u, 8u}) {
        SCOPED_TRACE(parallel);
        MitPausen quelle(500);
        Sammler sammler(quelle);
        std::size_t abgegeben = 0;
        quelle.abgegeben = &abgegeben;
        struct Zaehlend : Abgabe {
            Sammler& ziel;
            std::size_t& zahl;
            Zaehlend(Sammler& s, std::size_t& z) : ziel(s), zahl(z) {}
            void abgeben(Erledigt&& e) override {
                ziel.abgeben(std::move(e));
                ++zahl;
            }
            void leeren() override { ziel.leeren(); }
        } zaehlend(sammler, abgegeben);
        fuehreStapelAus(quelle, parallel, ungleichAufwendig, zaehlend);
        ASSERT_EQ(sammler.ergebnisse.size(), 500u);
        EXPECT_EQ(quelle.ausstehendBeiPause, 0u);
    }
}

TEST(StapelLauf, LeertVorDemWartenAufEingabe) {
    Zaehlquelle quelle(12);
    Sammler sammler(quelle);
    fuehreStapelAus(quelle, 1, ungleichAufwendig, sammler);
    // Before reading jobs 0, 4 and 8 and the end, where the source had nothing at hand, and once
    // at the end.
    EXPECT_EQ(sammler.geleert, 5u);
}

TEST(StapelLauf, AusnahmeWirdEingabefehlerDesAuftrags) {
    for (const unsigned parallel : {1u, 4u}) {
        Zaehlquelle quelle(20);
        Sammler sammler(quelle);
        fuehreStapelAus(
            quelle, parallel,
            [](const Auftrag& a) -> Erledigt {
                if (a.text == "7") throw std::runtime_error("kaputt");
                if (a.text == "9") throw 42;
                return ungleichAufwendig(a);
            },
            sammler);
        ASSERT_EQ(sammler.ergebnisse.size(), 20u);
        EXPECT_EQ(sammler.ergebnisse[7], "");
        EXPECT_EQ(sammler.ergebnisse[8], "f:9=8");
    }
    class Pruefer : public Abgabe {
    public:
        void abgeben(Erledigt&& e) override {
            fehler.push_back(e.fehler);
            ausgaenge.push_back(e.ausgang);
        }
        void leeren() override {}
        std::vector<std::string> fehler;
        std::vector<Erledigt::Ausgang> ausgaenge;
    } pruefer;
    Zaehlquelle quelle(3);
    fuehreStapelAus(
        quelle, 2, [](const Auftrag& a) -> Erledigt { throw std::runtime_error("kaputt " + a.text); }, pruefer);
    EXPECT_EQ(pruefer.fehler, (std::vector<std::string>{"f:1: internal error: kaputt 0", "f:2: internal error: kaputt 1",
                                                        "f:3: internal error: kaputt 2"}));
    for (const auto ausgang : pruefer.ausgaenge) EXPECT_EQ(ausgang, Erledigt::Ausgang::eingabeFehler);
}

// A failing writer ends the batch; the workers are joined, nothing hangs.
TEST(StapelLauf, AusnahmeDerAbgabeBeendetDenStapel) {
    for (const unsigned parallel : {1u, 8u}) {
        Zaehlquelle quelle(1000);
        Sammler sammler(quelle);
        sammler.werfenBei = 10;
        EXPECT_THROW(fuehreStapelAus(quelle, parallel, ungleichAufwendig, sammler), std::runtime_error);
        EXPECT_EQ(sammler.ergebnisse.size(), 10u);
    }
}

TEST(StapelLauf, LeereQuelle) {
    Zaehlquelle quelle(0);
    Sammler sammler(quelle);
    fuehreStapelAus(quelle, 8, ungleichAufwendig, sammler);
    EXPECT_TRUE(sammler.ergebnisse.empty());
    EXPECT_GE(verfuegbareKerne(), 1u);
}

}  // namespace
}  // namespace pluvik::stapel
