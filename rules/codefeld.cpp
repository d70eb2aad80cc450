#include "data/feldzugriff.h"
#include "rules/codelisten.h"
#include "rules/regelgruppen.h"

// The fifth stretch: fields allowed, forbidden or required for the code in 4000501. 2003 has one
// rule of its own (40380); the rules from 2004 on leave 2003 out by their years.
namespace pluvik {

namespace {

using quor::data::MeldungsArt;

// 40331: the three fields first until one is present, then the code.
void pruefeCode4004410(RegelKontext& k, Regeln) {
    if (!feldVorhanden(k, "4004410") && !feldVorhanden(k, "4004412") && !feldVorhanden(k, "4004411")) return;
    if (!feldVorhanden(k, codefeld) || !mengeAOhne99.enthaelt(feldWertGanzzahl(k, codefeld))) return;
    k.setzeFehler();
    meldeVorhandene(k, {"4004410", "4004412", "4004411"}, 40331);
}

constexpr CodeAnlass ausserhalb = CodeAnlass::ausserhalb;
constexpr CodeAnlass innerhalb = CodeAnlass::innerhalb;

// The rows are aligned as the catalogue's columns.
// clang-format off
constexpr Regel codefeldRegelnTabelle[] = {
    {40379, ab(2004),          CodeRegel{"4001302", mengeBMit11}},
    {40389, ab(2009),          PflichtpaarBeiMengeC{"4001005", "4001006"}},
    {40380, nur(2003),         CodeRegel{"4001621", mengeAOhne41Bis82}},
    {40381, ab(2004),          CodeRegel{"4001701", mengeBMit11Bis19Und81Und82}},
    {40382, ab(2004),          CodeRegel{"4001702", mengeAOhne81Und82}},
    {40383, ab(2004),          CodeRegel{"4000603", mengeB}},
    {40384, ab(2004),          CodeRegel{"4000604", mengeB}},
    {40385, ab(2004),          CodeRegel{"4000605", mengeB}},
    {40386, ab(2004),          CodeRegel{"4000606", mengeB}},
    {40391, ab(2009),          TextCodeAusserhalbB{"4001005"}},
    {40392, ab(2009),          TextCodeAusserhalbB{"4001006"}},
    {40387, ab(2004),          PflichtpaarBeiMengeC{"4000603", "4000604"}},
    {40388, ab(2004),          PflichtpaarBeiMengeC{"4000605", "4000606"}},
    {40300, alleJahre,         CodeRegel{"4002101", codes32Und99, ausserhalb, CodeMeldung::amFeldUndCodefeld}},
    {40330, ab(2001),          CodeRegel{"4005001", mengeBMit11Bis19, ausserhalb, CodeMeldung::amFeldUndCodefeld}},
    {40331, jahre(2001, 2008), Verfahren{pruefeCode4004410, meldet({wennVorhanden("4004410"), wennVorhanden("4004412"),
                                                                    wennVorhanden("4004411")})
                                                                .liestAuch({"4000501"})
                                                                .mitCode(codeIn(mengeAOhne99, innerhalb))}},
    {40332, jahre(2001, 2008), CodeRegel{"4004901", mengeAOhne99, ausserhalb, CodeMeldung::amFeldWennVorhanden}},
    {40333, ab(2001),          Voraussetzung{"4004301", "4001401"}},
};
// clang-format on

}  // namespace

Regeln codefeldRegeln() { return codefeldRegelnTabelle; }

void pruefeCodefeld(RegelKontext& k) {
    static const Regelplan plan(codefeldRegelnTabelle);
    plan.pruefe(k);
}

}  // namespace pluvik
