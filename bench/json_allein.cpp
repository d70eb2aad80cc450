// Boost.JSON alone over the lines of a JSON Lines file: each line parsed and serialised again,
// written to standard output; what the JSON part of a batch costs at the least, for comparing the
// whole check against it (bench/vergleichen.py).
//   pluvik_bench_json FILE
#include <boost/json.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Aufruf: pluvik_bench_json DATEI\n";
        return 2;
    }
    std::ifstream ein(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    if (!ein.eof() && !ein) {
        std::cerr << "pluvik_bench_json: " << argv[1] << " ist nicht lesbar\n";
        return 2;
    }
    std::string ausgabe;
    boost::json::parser leser;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t ende = rest.find('\n');
        const std::string_view zeile = rest.substr(0, ende);
        rest.remove_prefix(ende == std::string_view::npos ? rest.size() : ende + 1);
        if (zeile.empty()) continue;
        leser.reset();
        boost::system::error_code fehler;
        leser.write(zeile.data(), zeile.size(), fehler);
        if (fehler) {
            std::cerr << "pluvik_bench_json: " << fehler.message() << '\n';
            return 1;
        }
        ausgabe += boost::json::serialize(leser.release());
        ausgabe += '\n';
        // Written in blocks, as the command writes its results.
        if (ausgabe.size() >= (std::size_t{1} << 20)) {
            std::fwrite(ausgabe.data(), 1, ausgabe.size(), stdout);
            ausgabe.clear();
        }
    }
    std::fwrite(ausgabe.data(), 1, ausgabe.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
