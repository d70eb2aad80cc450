/*
 * Builds benchmark declarations in code and serves them in two forms: fuelle and baue turn a
 * template into a case object, alsJson writes the same template as a JSON document. The case
 * functions take the shared header of kopfMitLieferant, append fields through basisfelder and
 * mostly volleErklaerung, then add or alter what sets their case apart. The field helpers only
 * append, so calling one twice on a list leaves its keys there twice. Texts stay in Latin-1 until
 * alsJson writes them.
 */
#include "bench/bench_faelle.h"

#include <utility>

#include "io/json_text.h"
#include "io/latin1.h"

namespace pluvik::bench {

using quor::data::FallKopf;
using quor::data::FeldSchluessel;

namespace {

std::string zahl(long wert) { return std::to_string(wert); }

FallKopf kopfMitLieferant() {
    FallKopf kopf;
    // assign: g++ 12 misreads the inlined copy of a one-character literal (-Wrestrict).
    kopf.vorsatzCode.assign(1, '1');
    kopf.finanzamtsnummer = 2801;
    kopf.ordnungsbegriffArt.assign(1, 'S');
    kopf.angabeM = "M7";
    kopf.ersterZeitpunkt = quor::common::QuorDate(2009, 5, 4, 10, 20, 30);
    // \xFC is one Latin-1 byte; a UTF-8 literal here would be encoded a second time by jsonText.
    kopf.datenLieferant = {"Steuerb\xFCro Weber", "Lindenallee 4", "70173", "Stuttgart"};
    return kopf;
}

// The fields of the clean declaration.
void basisfelder(std::vector<Feldwert>& f) {
    f.push_back({"4000101", 1, 1, "Holzbau Schneider GmbH"});
    // Split because a hex escape takes every hex digit after it: joined, the e would become part
    // of \xDF.
    f.push_back({"4000201", 1, 1,
                 "Hauptstra\xDF"
                 "e 12"});
    f.push_back({"4000401", 1, 1, "70173"});
    f.push_back({"4000402", 1, 1, "Stuttgart"});
    f.push_back({"4000501", 1, 1, "11"});
    f.push_back({"4004202", 1, 1, "1"});
}

// Row group 4002801..4002806: each of the rows 01..05 gives an amount and exactly one of the five
// alternatives, whose weights are 1, 1.4, 2.5, 4 and 6.
constexpr long zeilenBetraege[5] = {1200, 3500, 800, 2000, 400};
constexpr double zeilenGewichte[5] = {1.0, 1.4, 2.5, 4.0, 6.0};

// Row n + 1 ticks field 4002802 + n, so the ticks run down a diagonal, from 4002802 in row 1 to
// 4002806 in row 5.
void zeilengruppe(std::vector<Feldwert>& f) {
    long gewichtet = 0;
    for (int n = 0; n < 5; ++n) {
        f.push_back({"4002801", n + 1, 1, zahl(zeilenBetraege[n])});
        f.push_back({"400280" + std::to_string(n + 2), n + 1, 1, "1"});
        // The cast drops fractions row by row, but these products are whole: 1200 + 4900 + 2000 +
        // 8000 + 2400 gives 18500 for 4002807.
        gewichtet += static_cast<long>(static_cast<double>(zeilenBetraege[n]) * zeilenGewichte[n]);
    }
    f.push_back({"4002807", 1, 1, zahl(gewichtet)});
}

// The common fields of a full declaration from 2004 on (tax number, payments, the amount tables,
// the fields that need 4002203). 4003702 is left to the first follow-up computation; 4004312 is given.
void volleErklaerung(std::vector<Feldwert>& f, int jahr, int zeilen4003701, int zeilen4004302, long betrag4003701,
                     long betrag4004302) {
    // Adds 52 fields plus one per row of 4003701 and 4004302: 62 for six and four rows, which with
    // the caller's one extra field fits a reserve of 64.
    basisfelder(f);
    f.push_back({"4000302", 1, 1, "08111"});
    f.push_back({"4000601", 1, 1, "Schneider"});
    f.push_back({"4000602", 1, 1, "Johann"});
    f.push_back({"4000701", 1, 1, "1"});
    f.push_back({"4001102", 1, 1, "1"});
    f.push_back({"4001103", 1, 1, "15.03." + std::to_string(jahr)});
    f.push_back({"4001104", 1, 1, "Stuttgart"});
    f.push_back({"4001105", 1, 1, "1"});
    f.push_back({"4001504", 1, 1, "2801012345678"});
    f.push_back({"4001601", 1, 1, "01.02-31.12"});
    f.push_back({"4001701", 1, 1, "1"});
    f.push_back({"4001703", 1, 1, "1"});
    f.push_back({"4002203", 1, 1, "1"});
    f.push_back({"4002204", 1, 1, "1"});
    for (const char* feld : {"4003802", "4003902", "4004002", "4004102", "4004203", "4004303"})
        f.push_back({feld, 1, 1, "1"});
    zeilengruppe(f);
    f.push_back({"4003501", 1, 1, "182000"});
    f.push_back({"4003601", 1, 1, "176500"});
    for (int n = 1; n <= zeilen4003701; ++n) f.push_back({"4003701", n, 1, zahl(betrag4003701 + 100 * n)});
    // Sums the very amounts written to 4004302, so 4004312 agrees for whatever number of rows.
    // Four rows from 26000 give 26010 + 26020 + 26030 + 26040 = 104100.
    long summe4004302 = 0;
    for (int n = 1; n <= zeilen4004302; ++n) {
        f.push_back({"4004302", n, 1, zahl(betrag4004302 + 10 * n)});
        summe4004302 += betrag4004302 + 10 * n;
    }
    f.push_back({"4004311", 1, 1, "1"});
    f.push_back({"4004312", 1, 1, zahl(summe4004302)});
    f.push_back({"4003801", 1, 1, "4100"});
    f.push_back({"4004011", 1, 1, "1500"});
    f.push_back({"4004111", 1, 1, "2200"});
    f.push_back({"4004211", 1, 1, "900"});
    f.push_back({"4004410", 1, 1, "3000"});
    f.push_back({"4004411", 1, 1, "4000"});
    f.push_back({"4004412", 1, 1, "1500"});
    f.push_back({"4005001", 1, 1, "1"});
    f.push_back({"4001401", 1, 1, "1"});
    f.push_back({"4004301", 1, 1, "1"});
    f.push_back({"4004913", 1, 1, "1"});
}

}  // namespace

// Uses the same teil1, unterfallart and jahr that alsJson writes, so object and document identify
// the same case.
quor::data::Fallkennung Fallvorlage::fallkennung() const {
    return quor::data::Fallkennung(quor::data::OrdnungsbegriffTeile{teil1, "", ""}, art(), zeitraum());
}

// With room for its fields, as the command's reader fills a case.
void Fallvorlage::fuelle(quor::data::QuorSteuerFallBase& fall) const {
    fall.reserviere(felder.size());
    // FeldSchluessel takes instanz before zeile, while Feldwert lists zeile first; swapping the
    // two would store row 12 of instance 2 under row 2 of instance 12.
    for (const Feldwert& f : felder) fall.setWert(FeldSchluessel(f.feldkennung, f.instanz, f.zeile), f.wert, true);
}

// Leaves the template unchanged, so it can be called again for each fresh case; the caller owns
// the result.
std::unique_ptr<quor::data::QuorErklSteuerFall> Fallvorlage::baue() const {
    auto fall = std::make_unique<quor::data::QuorErklSteuerFall>(fallkennung(), kopf);
    fuelle(*fall);
    return fall;
}

Fallvorlage minimalerFall() {
    Fallvorlage v{"minimal", 2008, 20, "2801012345678", kopfMitLieferant(), {}};
    basisfelder(v.felder);
    return v;
}

Fallvorlage typischerFall() {
    Fallvorlage v{"typisch", 2008, 20, "2801012345678", kopfMitLieferant(), {}};
    v.felder.reserve(64);
    volleErklaerung(v.felder, 2008, 6, 4, 30000, 26000);
    v.felder.push_back({"4003402", 1, 1, "1"});
    return v;
}

Fallvorlage schwererFall() {
    Fallvorlage v{"schwer", 2008, 20, "2801012345678", kopfMitLieferant(), {}};
    v.kopf.angabeI.reserve(3000);
    while (v.kopf.angabeI.size() < 3000) v.kopf.angabeI += "Erl\xE4uterung zur Gewerbesteuererkl\xE4rung; ";
    // The loop appends whole phrases and can overshoot; this cuts to 3000 bytes, one per character
    // in Latin-1.
    v.kopf.angabeI.resize(3000);
    // Through the 24 places of 0200003 the case has 275 fields. The filler adds 725: eight columns
    // of 90 rows, then 5 rows of 4008109, the last holding 9005. A field added before the filler
    // shortens it and leaves the total at 1000.
    v.felder.reserve(1000);
    volleErklaerung(v.felder, 2008, 99, 99, 30000, 26000);
    v.felder.push_back({"4003402", 1, 1, "1"});
    for (int instanz = 1; instanz <= 2; ++instanz)
        for (int zeile = 1; zeile <= 12; ++zeile)
            v.felder.push_back({"0200003", zeile, instanz, "betriebsst\xE4tte " + std::to_string(zeile)});
    // Rows of detail fields that no rule asks for, as large declarations carry them.
    for (int spalte = 1; v.felder.size() < 1000; ++spalte)
        for (int zeile = 1; zeile <= 90 && v.felder.size() < 1000; ++zeile)
            v.felder.push_back({"40081" + std::string(spalte < 10 ? "0" : "") + std::to_string(spalte), zeile, 1,
                                zahl(1000L * spalte + zeile)});
    return v;
}

Fallvorlage fall2005() {
    Fallvorlage v{"jahr2005", 2005, 20, "2801012345678", kopfMitLieferant(), {}};
    v.felder.reserve(64);
    volleErklaerung(v.felder, 2005, 6, 4, 30000, 26000);
    // Until 2007 the period needs its second field; 4003402 belongs to 2007 and 2008.
    v.felder.push_back({"4001602", 1, 1, "1"});
    // Written with leading zeros, as some programs deliver them; the formal check strips them.
    for (Feldwert& f : v.felder)
        if (f.feldkennung == "4003701" || f.feldkennung == "4003801" || f.feldkennung == "4004011")
            f.wert = "00" + f.wert;
    // By now row 1 of 4003701 has gone from 30100 to 0030100, and 4003801 from 4100 to 004100.
    return v;
}

Fallvorlage vorsatzFehlerFall() {
    Fallvorlage v = typischerFall();
    // messfall keeps its figures per case name, so a copy still named typisch would share those of
    // the typical case.
    v.name = "vorsatzfehler";
    v.kopf.vorsatzCode.assign(1, '2');
    return v;
}

std::vector<Fallvorlage> alleFaelle() {
    return {minimalerFall(), typischerFall(), schwererFall(), fall2005(), vorsatzFehlerFall()};
}

namespace {

void jsonText(std::string& aus, const std::string& latin1) { aus += io::jsonZitat(io::latin1NachUtf8(latin1)); }

// The calls for one object share erstes; an empty value returns before touching it, so a skipped
// member leaves no stray comma.
void jsonEintrag(std::string& aus, bool& erstes, const char* name, const std::string& wert) {
    if (wert.empty()) return;
    if (!erstes) aus += ',';
    erstes = false;
    jsonText(aus, name);
    aus += ':';
    jsonText(aus, wert);
}

std::string zeitpunktText(const quor::common::QuorDate& d) { return d.getFormatted("%Y-%m-%dT%H:%M:%S"); }

}  // namespace

std::string alsJson(const Fallvorlage& v) {
    const FallKopf& k = v.kopf;
    std::string aus = "{\"unterfallart\":" + std::to_string(v.unterfallart) +
                      ",\"zeitraum\":" + std::to_string(v.jahr) + ",\"fall\":{";
    bool erstes = true;
    jsonEintrag(aus, erstes, "vorsatzCode", k.vorsatzCode);
    // The fixed comma relies on vorsatzCode having been written just before, which
    // kopfMitLieferant ensures by setting it.
    aus += ",\"finanzamtsnummer\":" + std::to_string(k.finanzamtsnummer);
    const std::pair<const char*, const std::string*> texte[] = {{"ordnungsbegriffArt", &k.ordnungsbegriffArt},
                                                                {"teil1", &v.teil1},
                                                                {"angabeA", &k.angabeA},
                                                                {"angabeB", &k.angabeB},
                                                                {"angabeC", &k.angabeC},
                                                                {"angabeD", &k.angabeD},
                                                                {"angabeE", &k.angabeE},
                                                                {"angabeG", &k.angabeG},
                                                                {"angabeI", &k.angabeI},
                                                                {"angabeJ", &k.angabeJ},
                                                                {"angabeK", &k.angabeK},
                                                                {"angabeL", &k.angabeL},
                                                                {"angabeM", &k.angabeM}};
    for (const auto& [name, wert] : texte) jsonEintrag(aus, erstes, name, *wert);
    if (k.angabeF != 0) aus += ",\"angabeF\":" + std::to_string(k.angabeF);
    if (k.ersterZeitpunkt) jsonEintrag(aus, erstes, "ersterZeitpunkt", zeitpunktText(*k.ersterZeitpunkt));
    if (k.zweiterZeitpunkt) jsonEintrag(aus, erstes, "zweiterZeitpunkt", zeitpunktText(*k.zweiterZeitpunkt));
    const quor::data::DatenLieferant& d = k.datenLieferant;
    // The array goes by position, so an empty part is still written; dropping it would shift the
    // ones after it.
    aus += ",\"datenLieferant\":[";
    jsonText(aus, d.name);
    for (const std::string* teil : {&d.strasse, &d.plz, &d.ort}) {
        aus += ',';
        jsonText(aus, *teil);
    }
    aus += "]},\"felder\":{";
    bool erstesFeld = true;
    for (const Feldwert& f : v.felder) {
        if (!erstesFeld) aus += ',';
        erstesFeld = false;
        // The key puts zeile before instanz: row 12 of instance 2 becomes 0200003/12/2.
        jsonText(aus, f.feldkennung + "/" + std::to_string(f.zeile) + "/" + std::to_string(f.instanz));
        aus += ':';
        jsonText(aus, f.wert);
    }
    aus += "}}";
    return aus;
}

}  // namespace pluvik::bench
