#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/validierungslauf.h"
#include "quor/data/pruef_ergebnis.h"
#include "quor/data/steuerfall.h"

// Building cases and reading reports in tests.
namespace pluvik::test {

// "Feldkennung[/Zeile[/Instanz]]" and its value; Zeile and Instanz default to 1.
using Felder = std::vector<std::pair<std::string, std::string>>;

// The clean declaration: passes every rule in every year 1999 to 2010.
Felder basisFelder();
// The base fields with changes: a value replaces the base's, an entry "4000101" with the value
// ohne removes it, other entries are appended in order.
inline const std::string ohne = "\x01(ohne)";
Felder basisMit(const Felder& aenderungen);

// Header data of the clean declaration: Vorsatz code "1", office 2801, kind "S".
quor::data::FallKopf basisKopf();

std::unique_ptr<quor::data::QuorErklSteuerFall> baueFall(int jahr, const Felder& felder,
                                                         quor::data::FallKopf kopf = basisKopf(), int unterfallart = 20,
                                                         const std::string& teil1 = "2801012345678");

// Reports as "40083 4001601/1/1" (a whole-declaration report reads "40090 ???????/-1/-1",
// a whole-case error just "10070").
std::vector<std::string> meldungen(const quor::data::PruefErgebnis& ergebnis);

// The run object of one validation of the case, as the pipeline has it after the header check.
struct TestLauf {
    TestLauf(quor::data::QuorSteuerFallBase& fall, int jahr, int unterfallart = 20,
             const std::string& zeitraumFormat = "YYYY");
    TestLauf(const TestLauf&) = delete;
    TestLauf& operator=(const TestLauf&) = delete;

    quor::data::Unterfallart art;
    quor::data::Veranlagungszeitraum zeitraum;
    quor::data::PruefErgebnis ergebnis;
    Validierungslauf lauf;
};

// Runs the rule catalogue alone on the case.
struct RegelLauf {
    std::vector<std::string> meldungen;
    int flag;
};
RegelLauf pruefeRegeln(quor::data::QuorSteuerFallBase& fall, int jahr);

// The value of a field ("Kennung/Zeile/Instanz"), or nullptr when absent.
const std::string* wertVon(const quor::data::QuorSteuerFallBase& fall, const std::string& kennung, int zeile = 1,
                           int instanz = 1);

}  // namespace pluvik::test
