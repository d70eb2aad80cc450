#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

// The declaration cases the benchmarks run, generated in code.
namespace pluvik::bench {

struct Feldwert {
    std::string feldkennung;
    int zeile;
    int instanz;
    std::string wert;
};

// Everything a fresh case is built from; a validation changes its case, so every run needs a new one.
struct Fallvorlage {
    std::string name;
    int jahr;
    int unterfallart = 20;
    std::string teil1 = "2801012345678";
    quor::data::FallKopf kopf;
    std::vector<Feldwert> felder;

    std::unique_ptr<quor::data::QuorErklSteuerFall> baue() const;
    // Fills a case of another class (the counting one) the same way.
    void fuelle(quor::data::QuorSteuerFallBase& fall) const;
    quor::data::Fallkennung fallkennung() const;
    quor::data::Unterfallart art() const { return quor::data::Unterfallart(unterfallart); }
    quor::data::Veranlagungszeitraum zeitraum() const { return quor::data::Veranlagungszeitraum(jahr, "YYYY"); }
};

// The six fields every declaration needs, 2008.
Fallvorlage minimalerFall();
// A full 2008 declaration of about 60 fields: base data, tax number and period, the row group
// 4002801..4002806 in rows 01..05 with its weighted total, the amount tables.
Fallvorlage typischerFall();
// 2008, about 1000 fields: 4003701 and 4004302 in all 99 rows, 0200003 in all 24 places, a
// 3000-character getAngabeI, and many rows of fields no rule asks for.
Fallvorlage schwererFall();
// The typical declaration as of 2005: the formal check walks and normalises every field, the first
// follow-up computation runs before the rules and again after them.
Fallvorlage fall2005();
// Header code 2 for case type 20: the header check fails and the run ends there.
Fallvorlage vorsatzFehlerFall();

std::vector<Fallvorlage> alleFaelle();

// The case as a JSON document the command reads (UTF-8, one line).
std::string alsJson(const Fallvorlage& vorlage);

}  // namespace pluvik::bench
