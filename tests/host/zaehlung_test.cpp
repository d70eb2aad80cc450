/*
 * Checks the counting of set fields in a tax case and the test for a missing sum. Each test builds
 * a case from a short list of fields, then asks about it with a key list, a line and an instance.
 * The tables reach up to ULONG_MAX, because the functions take unsigned long while the stored
 * coordinates are int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "quor/data/zaehlung.h"

namespace qd = quor::data;

namespace {

struct Feld {
    const char* kennung;
    int zeile;
    int instanz;
};

// Every case has the same identity and every field the value "1", so only key, line and instance
// matter. Feld names the line first, but FeldSchluessel takes the instance before the line.
std::unique_ptr<qd::QuorErklSteuerFall> fallMit(const std::vector<Feld>& felder) {
    auto fall = std::make_unique<qd::QuorErklSteuerFall>(
        qd::Fallkennung(qd::OrdnungsbegriffTeile{"2801012345678", "", ""}, qd::Unterfallart(20),
                        qd::Veranlagungszeitraum(2010, "YYYY")),
        qd::FallKopf{});
    for (const Feld& f : felder) fall->setWert(qd::FeldSchluessel(f.kennung, f.instanz, f.zeile), "1", true);
    return fall;
}

const qd::FeldSchluesselListe vier("4001107;4000703;4001108;4001109");

TEST(HostZaehlung, GetAnzahlZaehltVorhandeneAnZeileUndInstanz) {
    const auto fall =
        fallMit({{"4001107", 1, 1}, {"4001108", 1, 1}, {"4000703", 2, 1}, {"4001109", 1, 2}, {"4009999", 1, 1}});
    const struct {
        unsigned long zeile, instanz, erwartet;
    } faelle[] = {
        {1, 1, 2}, {2, 1, 1},         {1, 2, 1},         {3, 1, 0},
        {1, 3, 0}, {0, 1, 3},  // a coordinate of 0 asks for any
        {0, 0, 4}, {ULONG_MAX, 1, 0}, {1, ULONG_MAX, 0}, {ULONG_MAX, ULONG_MAX, 0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(qd::getAnzahl(*fall, vier, f.zeile, f.instanz), f.erwartet) << f.zeile << "/" << f.instanz;
}

TEST(HostZaehlung, GetAlleIstDieLaengeDerListe) {
    const auto leer = fallMit({});
    const auto voll = fallMit({{"4001107", 1, 1}, {"4000703", 1, 1}, {"4001108", 1, 1}, {"4001109", 1, 1}});
    EXPECT_EQ(qd::getAlle(*leer, vier, 1, 1), 4u);
    EXPECT_EQ(qd::getAlle(*voll, vier, 7, 9), 4u);
    EXPECT_EQ(qd::getAnzahl(*voll, vier, 1, 1), 4u);
    EXPECT_EQ(qd::getAlle(*leer, qd::FeldSchluesselListe(""), 1, 1), 0u);
    EXPECT_EQ(qd::getAnzahl(*voll, qd::FeldSchluesselListe("???????"), 1, 1), 0u);
}

const qd::FeldSchluesselListe zeilengruppe("4002801;4002802;4002803;4002804;4002805;4002806,");

TEST(HostZaehlung, CheckSummeNichtAngegeben) {
    const struct {
        const char* name;
        std::vector<Feld> felder;
        unsigned long instanz, von, bis;
        bool erwartet;
    } faelle[] = {
        {"leer", {}, 1, 1, 5, true},
        {"Summe da", {{"4002807", 1, 1}, {"4002801", 3, 1}}, 1, 1, 5, true},
        {"Summe fehlt, Zeile 3 da", {{"4002801", 3, 1}}, 1, 1, 5, false},
        {"Summe fehlt, letztes Element in Zeile 5", {{"4002806", 5, 1}}, 1, 1, 5, false},
        {"Summe fehlt, Zeile 1 da", {{"4002802", 1, 1}}, 1, 1, 5, false},
        {"nur Zeile 6", {{"4002801", 6, 1}}, 1, 1, 5, true},
        {"nur andere Instanz", {{"4002801", 3, 2}}, 1, 1, 5, true},
        {"andere Instanz gefragt", {{"4002801", 3, 2}}, 2, 1, 5, false},
        {"Summe nur in Zeile 2", {{"4002807", 2, 1}, {"4002801", 1, 1}}, 1, 1, 5, false},
        {"Summe in anderer Instanz", {{"4002807", 1, 2}, {"4002801", 1, 1}}, 1, 1, 5, false},
        {"nicht gelistetes Feld", {{"4002808", 2, 1}}, 1, 1, 5, true},
        {"von nach bis", {{"4002801", 3, 1}}, 1, 5, 1, true},
        {"ganzer Bereich", {{"4002801", 500000, 1}}, 1, 1, ULONG_MAX, false},
        {"ganzer Bereich ab 0", {{"4002801", 7, 1}}, 1, 0, ULONG_MAX, false},
        {"weiter Bereich, Feld darunter", {{"4002801", 3, 1}}, 1, 10, ULONG_MAX, true},
        {"Zeile jenseits von int", {{"4002801", INT_MAX, 1}}, 1, ULONG_MAX, ULONG_MAX, true},
        {"Instanz jenseits von int", {{"4002801", 3, 1}}, ULONG_MAX, 1, 5, true},
    };
    for (const auto& f : faelle) {
        const auto fall = fallMit(f.felder);
        EXPECT_EQ(qd::checkSummeNichtAngegeben(*fall, "4002807", zeilengruppe, f.instanz, f.von, f.bis), f.erwartet)
            << f.name;
    }
}

}  // namespace
