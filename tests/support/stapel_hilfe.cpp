#include "support/stapel_hilfe.h"

#include <unistd.h>
#include <sys/stat.h>

#include <boost/json.hpp>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace pluvik::test {

namespace json = boost::json;

// The process id keeps tests that run at once (ctest -j, other build folders) apart.
TempDatei::TempDatei(const std::string& name, const std::string& inhalt)
    : pfad_(::testing::TempDir() + "pluvik_" + std::to_string(::getpid()) + "_" + name) {
    // The unnamed stream is closed at the end of this statement, so the bytes are written out
    // before the constructor returns.
    std::ofstream(pfad_, std::ios::binary) << inhalt;
}

TempDatei::~TempDatei() { std::remove(pfad_.c_str()); }

std::string liesDatei(const std::string& pfad) {
    std::ostringstream text;
    text << std::ifstream(pfad, std::ios::binary).rdbuf();
    return text.str();
}

std::size_t dateiGroesse(const std::string& pfad) {
    struct stat info {};
    return ::stat(pfad.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

void schreibeDatei(const std::string& pfad, const std::string& inhalt) {
    std::ofstream(pfad, std::ios::binary) << inhalt;
}

std::string tempPfad(const std::string& name) {
    return ::testing::TempDir() + "pluvik_" + std::to_string(::getpid()) + "_" + name;
}

namespace {

// Draws by plain modulo of the engine's output, which the standard fixes, so that every
// platform generates the same text.
class Wuerfel {
public:
    explicit Wuerfel(std::uint32_t saat) : zufall_(saat) {}
    // Gives 0 to n - 1; n must not be 0. The standard distributions are avoided since their
    // algorithms differ between libraries.
    std::size_t bis(std::size_t n) { return static_cast<std::size_t>(zufall_() % n); }
    // bis(100) gives 0 to 99, so 15 is true for 0 to 14, and 0 is never true.
    bool mitAnteil(unsigned prozent) { return bis(100) < prozent; }
    template <typename T, std::size_t N>
    const T& eines(const T (&auswahl)[N]) {
        return auswahl[bis(N)];
    }

private:
    std::mt19937 zufall_;
};

constexpr const char* zusatzFelder[] = {
    "4001616", "4000902", "4000903", "4000904",   "4000302",    "4000601", "4000905",   "4000906",   "4000701",
    "4000702", "4001106", "4001107", "4001004",   "4001102",    "4001103", "4001201",   "4001302",   "4001504",
    "4001601", "4001602", "4001501", "4001621",   "4001701",    "4001702", "4001801",   "4001802",   "4003802",
    "4002203", "4002202", "4005201", "4005401",   "4004401",    "4009101", "4001001",   "4001002",   "4000603",
    "4000604", "4000605", "4000606", "4005101",   "4002801",    "4002802", "4002803",   "4002801/2", "4002804/2",
    "4002807", "4003501", "4003601", "4003701/3", "4003701/17", "4003702", "4004302/4", "4004311",   "4004312",
    "4003402", "4004411", "4004410", "4001401",   "4004301",    "4002101", "4005001",   "4004901",   "4004913",
    "4006003", "4006005", "4005301", "4006002",   "4005801",    "4009501", "4009603",   "4009201",   "0200003/12/2",
};
// Strings even where they look like numbers. They are paired with fields at random, so a value
// often does not suit its field.
constexpr const char* werte[] = {"0",    "1",  "100", "150",         "1400",          "25564", "30000", "49999",
                                 "2008", "21", "92",  "01.01-31.12", "2801012345678", "-5",    "x1",    ""};
constexpr const char* pflichtFelder[] = {"4000101", "4000201", "4000401", "4000402", "4000501", "4004202"};
// Repeated entries are weights: "11" comes up in 2 of 9 draws, and "1" in 3 of 5 below.
constexpr const char* codes[] = {"11", "11", "21", "25", "31", "41", "92", "99", "17"};
constexpr const char* vorsatzCodes[] = {"1", "1", "1", "4", "3"};
constexpr const char* namen[] = {"Holzbau GmbH", "Schreinerei M\xC3\xBCller", "A", "Bau & Co KG"};

json::object erzeugeFall(Wuerfel& w) {
    json::object felder;
    felder["4000101"] = w.eines(namen);
    // The literal is split because the "e" would otherwise be read as another hex digit of \x9F.
    felder["4000201"] = "Hauptstra\xC3\x9F"
                        "e 1";
    // Digits only: a case identified by an Ordnungsbegriff then draws no random digit.
    felder["4000401"] = "12345";
    felder["4000402"] = "Musterstadt";
    felder["4000501"] = w.eines(codes);
    felder["4004202"] = "1";
    const std::size_t zusaetze = w.bis(7);
    // Zero to six additions. A field drawn twice keeps only its last value, so fewer may remain.
    // Under C++17 the right side is evaluated first, which fixes the order of the two draws.
    for (std::size_t i = 0; i < zusaetze; ++i) felder[w.eines(zusatzFelder)] = w.eines(werte);
    // In about 5 of 100 cases one of the base fields set above is missing.
    if (w.mitAnteil(5)) felder.erase(w.eines(pflichtFelder));

    // Braced lists are evaluated from left to right, so the draws inside them also come in a fixed
    // order.
    json::object fall{{"vorsatzCode", w.eines(vorsatzCodes)},
                      {"finanzamtsnummer", 2801},
                      {"ordnungsbegriffArt", w.mitAnteil(15) ? "O" : "S"},
                      {"teil1", "2801012345678"},
                      {"angabeB", w.mitAnteil(10) ? "200" : ""},
                      {"angabeM", "M7"}};
    return json::object{{"unterfallart", 20},
                        {"zeitraum", 1999 + static_cast<int>(w.bis(12))},
                        {"fall", std::move(fall)},
                        {"felder", std::move(felder)}};
}

}  // namespace

std::string erzeugeFaelle(std::size_t anzahl, std::uint32_t saat) {
    Wuerfel w(saat);
    std::string text;
    for (std::size_t i = 0; i < anzahl; ++i) {
        // One draw of 200 picks the kind of line: 0 blank, 1 the year 2011, 2 an extra member, 3
        // cut off. From 4 on the document stays as generated, so each special kind has a share of
        // 1 in 200. A blank line counts towards anzahl.
        const std::size_t art = w.bis(200);
        if (art == 0) {
            text += "\n";
            continue;
        }
        json::object dokument = erzeugeFall(w);
        if (art == 1) dokument["zeitraum"] = 2011;
        if (art == 2) dokument["fall"].as_object()["angabeX"] = "";
        std::string zeile = json::serialize(dokument);
        // Half of the text lacks the closing braces, so the line is no complete JSON document.
        if (art == 3) zeile.resize(zeile.size() / 2);
        text += zeile + "\n";
    }
    return text;
}

std::string alsZeile(const std::string& fixturePfad) {
    std::ifstream ein(fixturePfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    // Parsing and serializing again drops the line breaks and indentation between tokens. Text
    // that is not valid JSON throws, as does the empty text left when the file cannot be opened.
    return json::serialize(json::parse(inhalt.str()));
}

}  // namespace pluvik::test
