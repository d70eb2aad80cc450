// Writes the benchmark cases as JSON for the command:
//   pluvik_bench_faelle dateien DIR          one file DIR/<case>.json per case
//   pluvik_bench_faelle zeilen N [CASE]      N case documents of CASE (default typisch), one per line
//   pluvik_bench_faelle abfragen CASE        the queries one validation of CASE makes, by field
//   pluvik_bench_faelle validiere CASE N     N validations of CASE, for a profiler (callgrind, perf)
//   pluvik_bench_faelle untergrenze CASE N   its queries replayed N times on the case store, the same
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <iostream>
#include <string>

#include "bench/bench_faelle.h"
#include "bench/messfall.h"

namespace {

int benutzung() {
    std::cerr << "usage: pluvik_bench_faelle dateien DIR | zeilen N [CASE] | abfragen CASE | validiere CASE N | untergrenze CASE N\n";
    return 2;
}

const pluvik::bench::Fallvorlage* finde(const std::vector<pluvik::bench::Fallvorlage>& faelle, const std::string& name) {
    for (const auto& f : faelle)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return benutzung();
    const std::string befehl = argv[1];
    const auto faelle = pluvik::bench::alleFaelle();
    if (befehl == "dateien") {
        for (const auto& f : faelle) {
            const std::string pfad = std::string(argv[2]) + "/" + f.name + ".json";
            std::ofstream aus(pfad, std::ios::binary);
            aus << pluvik::bench::alsJson(f) << '\n';
            if (!aus) {
                std::cerr << "pluvik_bench_faelle: cannot write " << pfad << '\n';
                return 1;
            }
        }
        return 0;
    }
    if (befehl == "abfragen") {
        const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argv[2]);
        if (vorlage == nullptr) return benutzung();
        const pluvik::bench::Messfall& m = pluvik::bench::messfall(*vorlage);
        static const char* const arten[] = {"istFeldVorhanden", "hatFeld", "getWert"};
        std::map<std::pair<std::string, int>, long> jeFeld;
        for (const auto& a : m.abfragen) ++jeFeld[{a.feldkennung, static_cast<int>(a.art)}];
        std::cout << m.abfragen.size() << " queries, result " << m.ergebnis << ", " << m.meldungen
                  << " reports, floor " << m.untergrenzeNs << " ns\n";
        for (const auto& [schluessel, anzahl] : jeFeld)
            std::cout << schluessel.first << ' ' << arten[schluessel.second] << ' ' << anzahl << '\n';
        return 0;
    }
    if (befehl == "validiere" && argc > 3) {
        const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argv[2]);
        if (vorlage == nullptr) return benutzung();
        const long anzahl = std::strtol(argv[3], nullptr, 10);
        int ergebnis = 0;
        for (long i = 0; i < anzahl; ++i) {
            auto fall = vorlage->baue();
            ergebnis |= pluvik::bench::validiere(*fall, *vorlage);
        }
        return ergebnis;
    }
    if (befehl == "untergrenze" && argc > 3) {
        const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argv[2]);
        if (vorlage == nullptr) return benutzung();
        const long anzahl = std::strtol(argv[3], nullptr, 10);
        const std::vector<pluvik::bench::Abfrage> abfragen = pluvik::bench::zaehleAbfragen(*vorlage);
        auto fall = vorlage->baue();
        pluvik::bench::validiere(*fall, *vorlage);
        for (long i = 0; i < anzahl; ++i) pluvik::bench::stelleAbfragen(*fall, abfragen);
        return 0;
    }
    if (befehl != "zeilen") return benutzung();
    char* ende = nullptr;
    const long anzahl = std::strtol(argv[2], &ende, 10);
    if (*ende != '\0' || anzahl < 0) return benutzung();
    const pluvik::bench::Fallvorlage* vorlage = finde(faelle, argc > 3 ? argv[3] : "typisch");
    if (vorlage == nullptr) return benutzung();
    // The company name differs from line to line, as in a real batch; everything else is equal.
    pluvik::bench::Fallvorlage f = *vorlage;
    std::string& name = f.felder.front().wert;
    const std::string grundname = name;
    std::ios::sync_with_stdio(false);
    for (long i = 0; i < anzahl; ++i) {
        name = grundname + " " + std::to_string(i + 1);
        std::cout << pluvik::bench::alsJson(f) << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
