// The reader's cost by itself, for callgrind (instructions are the exact figures on a shared
// machine): each step reads every line of a JSON Lines file N times.
//   pluvik_leser_messen lesen DATEI N        io::leseFallZeile, the case with its store
//   pluvik_leser_messen boost DATEI N        Boost.JSON's own parse and serialise of the same lines
// e.g. valgrind --tool=callgrind --toggle-collect='*messeLesen*' build-bench/bin/pluvik_leser_messen lesen f.jsonl 1
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "io/eingabe_fehler.h"
#include "io/fall_leser.h"

namespace {

std::vector<std::string> zeilenVon(const char* pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    std::vector<std::string> zeilen;
    for (std::string zeile; std::getline(ein, zeile);)
        if (!zeile.empty()) zeilen.push_back(zeile);
    return zeilen;
}

[[gnu::noinline]] std::size_t messeLesen(const std::vector<std::string>& zeilen, int runden) {
    std::size_t felder = 0;
    const std::string datei = "f.jsonl";
    for (int r = 0; r < runden; ++r) {
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            try {
                felder += pluvik::io::leseFallZeile(zeilen[i], datei, i + 1).fall->anzahlFelder();
            } catch (const pluvik::io::EingabeFehler&) {}
        }
    }
    return felder;
}

[[gnu::noinline]] std::size_t messeBoost(const std::vector<std::string>& zeilen, int runden) {
    std::size_t bytes = 0;
    for (int r = 0; r < runden; ++r)
        for (const std::string& zeile : zeilen) bytes += boost::json::serialize(boost::json::parse(zeile)).size();
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pluvik_leser_messen lesen|boost DATEI N\n";
        return 2;
    }
    const std::string_view was = argv[1];
    const std::vector<std::string> zeilen = zeilenVon(argv[2]);
    const int runden = std::stoi(argv[3]);
    if (was == "lesen") {
        std::printf("%zu Felder\n", messeLesen(zeilen, runden));
    } else if (was == "boost") {
        std::printf("%zu Bytes\n", messeBoost(zeilen, runden));
    } else {
        std::cerr << "usage: pluvik_leser_messen lesen|boost DATEI N\n";
        return 2;
    }
    return 0;
}
