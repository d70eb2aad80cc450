#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/feldzugriff.h"
#include "formal/vorsatz.h"
#include "rules/katalog.h"
#include "rules/logische_plausipruefung.h"
#include "support/ausloeser.h"
#include "support/protokoll_fall.h"
#include "support/regel_lauf.h"

// The rule catalogue as a whole and its registry: every error number it can report, in its
// stretch and order, each shown firing; and what each row says of itself (years, report
// positions, fields read, code lists) held against what the rules do.
namespace pluvik {
namespace {

using test::Ausloeser;
using test::Felder;

// Every row of the catalogue, by stretch in the order they run, with the years it applies in:
// the columns Error and Periods of the catalogue, written down here on their own rather than taken
// from the registry.
struct Zeile {
    int fehler;
    std::string jahre;
};
const std::map<std::string, std::vector<Zeile>> zeilenJeStrecke{
    {"vorsatz", {{10065, "2002"}, {10066, "ab 2003"}, {10070, "alle"}, {10071, "alle"}, {10072, "alle"}, {4, "alle"}}},
    {"grunddaten",
     {{190030, "2004-2008"}, {190030, "2004-2008"}, {190031, "2005-2007"}, {190032, "ab 2005"}, {190033, "2005-2007"},
      {40000, "alle"},       {40090, "alle"},       {40100, "alle"},       {40108, "alle"},     {40109, "alle"},
      {40110, "alle"},       {40120, "alle"},       {40070, "alle"},       {40080, "alle"},     {40081, "alle"},
      {40092, "ab 2009"},    {40093, "ab 2009"},    {40086, "2001-2008"},  {40094, "ab 2009"},  {40095, "ab 2009"}}},
    {"feldpaare",
     {{40087, "ab 2001"},   {40082, "alle"},      {40085, "alle"},   {40088, "ab 2001"},   {40091, "2004-2008"},
      {40091, "2004-2008"}, {40091, "2004-2008"}, {40083, "alle"},   {40084, "1999-2007"}, {40089, "2003"},
      {40161, "alle"},      {40162, "alle"},      {40162, "alle"},   {40163, "2001-2003"}, {40164, "2001-2003"},
      {40169, "ab 2008"},   {40031, "alle"},      {40032, "alle"},   {40035, "ab 2009"},   {40130, "alle"},
      {40140, "alle"},      {40150, "alle"},      {40160, "alle"},   {40165, "ab 2004"},   {40166, "ab 2004"},
      {40171, "ab 2009"},   {40167, "ab 2004"},   {40168, "ab 2008"}}},
    {"zeilengruppe",
     {{40001, "alle"},
      {40002, "alle"},
      {40003, "alle"},
      {40004, "alle"},
      {40005, "alle"},
      {40006, "1999-2001"},
      {40007, "1999-2001"},
      {40008, "1999-2001"},
      {40009, "1999-2001"},
      {40010, "1999-2001"},
      {40011, "alle"},
      {40012, "alle"},
      {40013, "alle"},
      {40014, "alle"},
      {40015, "alle"}}},
    {"betraege",
     {{40020, "1999-2001"}, {40020, "ab 2002"},   {40025, "1999-2008"}, {40026, "1999-2008"}, {40170, "1999-2008"},
      {40027, "1999-2008"}, {40175, "1999-2001"}, {40176, "2002-2008"}, {40180, "1999-2001"}, {40181, "2002-2008"},
      {40190, "1999-2001"}, {40191, "2002-2008"}, {40200, "1999-2001"}, {40201, "2002-2008"}, {40210, "2000-2001"},
      {40212, "2002-2008"}, {40211, "2002-2008"}, {40213, "2002-2008"}, {40214, "2002-2008"}, {40215, "2002-2008"},
      {40216, "2007"},      {400231, "2008"},     {40217, "2007"},      {40219, "2008"},      {40218, "2007-2008"},
      {40220, "2000"},      {40221, "2001-2008"}, {40030, "alle"}}},
    {"codefeld",
     {{40379, "ab 2004"},
      {40389, "ab 2009"},
      {40380, "2003"},
      {40381, "ab 2004"},
      {40382, "ab 2004"},
      {40383, "ab 2004"},
      {40384, "ab 2004"},
      {40385, "ab 2004"},
      {40386, "ab 2004"},
      {40391, "ab 2009"},
      {40392, "ab 2009"},
      {40387, "ab 2004"},
      {40388, "ab 2004"},
      {40300, "alle"},
      {40330, "ab 2001"},
      {40331, "2001-2008"},
      {40332, "2001-2008"},
      {40333, "ab 2001"}}},
    {"abhaengige-felder",
     {{40390, "2003"},    {40400, "ab 2003"}, {40410, "ab 2003"},   {40430, "ab 2003"},   {40435, "ab 2004"},
      {40334, "2001"},    {40335, "2001"},    {40340, "alle"},      {40350, "alle"},      {40360, "alle"},
      {40370, "alle"},    {40375, "ab 2003"}, {40371, "2001-2004"}, {40372, "2001-2004"}, {40373, "2001-2004"},
      {40451, "2008"},    {40452, "ab 2008"}, {40454, "2008"},      {40455, "2008"},      {40457, "ab 2009"},
      {40456, "ab 2008"}, {40461, "ab 2010"}, {40172, "ab 2010"},   {40019, "ab 2010"}}},
};

// A row's years in the words of the table above.
std::string alsText(const Jahre& j) {
    std::string text;
    if (j.von == Jahre::offenUnten && j.bis == Jahre::offenOben)
        text = "alle";
    else if (j.von == Jahre::offenUnten)
        text = "bis " + std::to_string(j.bis);
    else if (j.bis == Jahre::offenOben)
        text = "ab " + std::to_string(j.von);
    else if (j.von == j.bis)
        text = std::to_string(j.von);
    else
        text = std::to_string(j.von) + "-" + std::to_string(j.bis);
    for (std::size_t i = 0; i < j.anzahlAusnahmen; ++i) text += " ohne " + std::to_string(j.ausnahmen[i]);
    return text;
}

const std::vector<std::string> streckenReihenfolge{"vorsatz",  "grunddaten", "feldpaare",        "zeilengruppe",
                                                   "betraege", "codefeld",   "abhaengige-felder"};

// The numbers of a stretch's rows, each once, in row order.
std::vector<int> nummernDer(const Strecke& strecke) {
    std::vector<int> nummern;
    for (const Regel& r : strecke.regeln)
        if (nummern.empty() || nummern.back() != r.fehler) nummern.push_back(r.fehler);
    return nummern;
}

const Strecke& streckeDer(int fehler) {
    for (const Strecke& s : katalog())
        for (const Regel& r : s.regeln)
            if (r.fehler == fehler) return s;
    throw std::invalid_argument("no stretch reports " + std::to_string(fehler));
}

TEST(RegelKatalog, StreckenZeilenUndJahreInDerReihenfolgeDerPruefung) {
    std::vector<std::string> namen;
    std::set<int> alle;
    std::size_t zeilen = 0;
    for (const Strecke& s : katalog()) {
        namen.emplace_back(s.name);
        std::vector<Zeile> registriert;
        for (const Regel& r : s.regeln) registriert.push_back({r.fehler, alsText(r.jahre)});
        const std::vector<Zeile>& erwartet = zeilenJeStrecke.at(std::string(s.name));
        ASSERT_EQ(registriert.size(), erwartet.size()) << s.name;
        for (std::size_t i = 0; i < erwartet.size(); ++i) {
            EXPECT_EQ(registriert[i].fehler, erwartet[i].fehler) << s.name << " row " << i;
            EXPECT_EQ(registriert[i].jahre, erwartet[i].jahre) << s.name << " row " << i << ": " << erwartet[i].fehler;
        }
        for (const Regel& r : s.regeln) alle.insert(r.fehler);
        zeilen += s.regeln.size();
        EXPECT_EQ(s.pruefe == nullptr, s.name == "vorsatz") << s.name;
    }
    EXPECT_EQ(namen, streckenReihenfolge);
    EXPECT_EQ(alle.size(), 134u);
    // 190030, 40091, 40162 and 40020 have a row for each outcome.
    EXPECT_EQ(zeilen, 134u + 1 + 2 + 1 + 1);
}

TEST(RegelKatalog, ZeilenEinerNummerStehenBeieinanderUndWerdenGefunden) {
    for (const Strecke& s : katalog()) {
        for (const int fehler : nummernDer(s)) {
            SCOPED_TRACE(fehler);
            const Regeln gefunden = findeRegeln(fehler);
            ASSERT_FALSE(gefunden.empty());
            EXPECT_EQ(&streckeDer(fehler), &s);
            std::size_t anzahl = 0;
            for (const Strecke& andere : katalog())
                anzahl += std::count_if(andere.regeln.begin(), andere.regeln.end(),
                                        [&](const Regel& r) { return r.fehler == fehler; });
            EXPECT_EQ(gefunden.size(), anzahl);
            for (const Regel& r : gefunden) EXPECT_EQ(r.fehler, fehler);
        }
    }
    EXPECT_TRUE(findeRegeln(40099).empty());
    EXPECT_TRUE(findeRegeln(0).empty());
    EXPECT_EQ(findeRegeln(40091).size(), 3u);
    EXPECT_EQ(findeRegeln(40162).size(), 2u);
}

TEST(RegelKatalog, JedeZeileGiltInEinemDerJahre) {
    for (const Strecke& s : katalog()) {
        for (const Regel& r : s.regeln) {
            SCOPED_TRACE(r.fehler);
            EXPECT_LE(r.jahre.von, r.jahre.bis);
            bool irgendwann = false;
            for (int jahr = 1999; jahr <= 2010; ++jahr) irgendwann = irgendwann || r.giltIn(jahr);
            EXPECT_TRUE(irgendwann);
            // Every report has a position, unless it is one about the whole case.
            const Beschreibung b = beschreibe(r);
            EXPECT_EQ(b.meldet.empty(), b.art == quor::data::MeldungsArt::fall);
            EXPECT_FALSE(b.liest.empty());
        }
    }
}

// The reports of the number a declaration aims at, when the catalogue runs on it in the year.
std::vector<quor::data::Meldung> meldungenInJahr(const Ausloeser& a, int jahr) {
    quor::data::FallKopf kopf = test::basisKopf();
    kopf.angabeB = a.angabeB;
    auto fall = test::baueFall(jahr, test::basisMit(a.aenderungen), kopf);
    test::TestLauf t(*fall, jahr);
    logischePlausipruefung(t.lauf);
    std::vector<quor::data::Meldung> meldungen;
    for (const quor::data::Meldung& m : t.ergebnis.meldungen())
        if (m.fehlernummer.nummer == a.fehler) meldungen.push_back(m);
    return meldungen;
}

std::vector<const Ausloeser*> alleAusloeser() {
    std::vector<const Ausloeser*> alle;
    for (const auto* liste : {&test::ausloeserErsteHaelfte(), &test::ausloeserZweiteHaelfte()})
        for (const Ausloeser& a : *liste) alle.push_back(&a);
    return alle;
}

void pruefeAusloeser(const std::vector<Ausloeser>& ausloeser) {
    for (const Ausloeser& a : ausloeser) {
        SCOPED_TRACE(std::to_string(a.fehler) + " in " + std::to_string(a.jahr));
        quor::data::FallKopf kopf = test::basisKopf();
        kopf.angabeB = a.angabeB;
        auto fall = test::baueFall(a.jahr, test::basisMit(a.aenderungen), kopf);
        const test::RegelLauf lauf = test::pruefeRegeln(*fall, a.jahr);
        EXPECT_EQ(test::nurNummern(lauf.meldungen, {a.fehler}), a.erwartet);
        EXPECT_EQ(lauf.flag, 1);
    }
}

TEST(RegelKatalog, JedeNummerDerErstenHaelfteFeuert) { pruefeAusloeser(test::ausloeserErsteHaelfte()); }

TEST(RegelKatalog, JedeNummerDerZweitenHaelfteFeuert) { pruefeAusloeser(test::ausloeserZweiteHaelfte()); }

TEST(RegelKatalog, JedeZeileHatEinenAusloeser) {
    std::set<std::pair<int, std::size_t>> mitFall;
    for (const Ausloeser* a : alleAusloeser()) mitFall.insert({a->fehler, a->zeile});
    std::set<std::pair<int, std::size_t>> zeilen;
    for (const Strecke& s : katalog()) {
        if (s.pruefe == nullptr) continue;
        for (const int fehler : nummernDer(s))
            for (std::size_t i = 0; i < findeRegeln(fehler).size(); ++i) zeilen.insert({fehler, i});
    }
    // 40091's rows are one check, 40020's and 190030's and 40162's each their own.
    EXPECT_EQ(mitFall, zeilen);
}

bool eineZeileGilt(int fehler, int jahr) {
    const Regeln zeilen = findeRegeln(fehler);
    return std::any_of(zeilen.begin(), zeilen.end(), [jahr](const Regel& r) { return r.giltIn(jahr); });
}

// Within the years of the row a declaration aims at it fires; outside every row of its number it
// never does. One year before and after the served ones is asked too.
TEST(RegelKatalog, JahreDerZeilenWieDieRegelnSieBefolgen) {
    for (const Ausloeser* a : alleAusloeser()) {
        const Regel& ziel = findeRegeln(a->fehler)[a->zeile];
        for (int jahr = 1998; jahr <= 2011; ++jahr) {
            SCOPED_TRACE(std::to_string(a->fehler) + "/" + std::to_string(a->zeile) + " in " + std::to_string(jahr));
            const bool gefeuert = !meldungenInJahr(*a, jahr).empty();
            if (ziel.giltIn(jahr)) {
                EXPECT_TRUE(gefeuert);
            }
            if (!eineZeileGilt(a->fehler, jahr)) {
                EXPECT_FALSE(gefeuert);
            }
        }
    }
    for (const test::VorsatzAusloeser& v : test::vorsatzAusloeser()) {
        const Regel& ziel = findeRegeln(v.fehler).front();
        for (int jahr = 1998; jahr <= 2011; ++jahr) {
            SCOPED_TRACE(std::to_string(v.fehler) + " in " + std::to_string(jahr));
            quor::data::FallKopf kopf = test::basisKopf();
            kopf.vorsatzCode = v.vorsatzCode;
            if (v.mitFormular) kopf.vordrucke.emplace_back("ESt1A");
            auto fall = test::baueFall(jahr, {}, kopf, v.unterfallart);
            test::TestLauf t(*fall, jahr, v.unterfallart);
            pruefeVorsatz(t.lauf);
            const bool gefeuert = test::meldungen(t.ergebnis) == std::vector<std::string>{std::to_string(v.fehler)};
            EXPECT_EQ(gefeuert, ziel.giltIn(jahr));
        }
    }
}

// A report position as the collector has it: "4001601/1/1", or "???????/-1/-1".
std::string stelle(const quor::data::GemeldetesFeld& f) {
    return f.feldkennung + "/" + std::to_string(f.zeile) + "/" + std::to_string(f.instanz);
}

// The positions a number's rows declare, rows expanded, in declaration order; those reported
// unconditionally when the row fires marked.
struct Position {
    std::string text;
    bool immer;
};
std::vector<Position> positionenDer(const Regel& r) {
    std::vector<Position> positionen;
    for (const Meldeort& ort : beschreibe(r).meldet) {
        if (ort.gesamteErklaerung()) {
            positionen.push_back({"???????/-1/-1", true});
            continue;
        }
        for (int z = ort.stelle.zeileVon; z <= ort.stelle.zeileBis; ++z)
            positionen.push_back(
                {std::string(ort.stelle.name) + "/" + std::to_string(z) + "/1", !ort.nurWennVorhanden});
    }
    return positionen;
}

TEST(RegelKatalog, MeldungenAnDenStellenDerZeilen) {
    for (const Ausloeser* a : alleAusloeser()) {
        const Regeln zeilen = findeRegeln(a->fehler);
        for (int jahr = 1998; jahr <= 2011; ++jahr) {
            SCOPED_TRACE(std::to_string(a->fehler) + "/" + std::to_string(a->zeile) + " in " + std::to_string(jahr));
            const std::vector<quor::data::Meldung> meldungen = meldungenInJahr(*a, jahr);
            if (meldungen.empty()) continue;
            std::vector<Position> erlaubt;
            std::vector<const Regel*> geltend;
            for (const Regel& r : zeilen) {
                if (!r.giltIn(jahr)) continue;
                geltend.push_back(&r);
                for (const Position& p : positionenDer(r))
                    if (std::none_of(erlaubt.begin(), erlaubt.end(),
                                     [&](const Position& q) { return q.text == p.text; }))
                        erlaubt.push_back(p);
            }
            // In declaration order, each position at most once.
            std::size_t naechste = 0;
            std::set<std::string> gemeldet;
            for (const quor::data::Meldung& m : meldungen) {
                ASSERT_FALSE(geltend.empty());
                EXPECT_EQ(m.art, beschreibe(*geltend.front()).art);
                for (const quor::data::GemeldetesFeld& f : m.felder) {
                    const std::string s = stelle(f);
                    gemeldet.insert(s);
                    while (naechste < erlaubt.size() && erlaubt[naechste].text != s) ++naechste;
                    EXPECT_LT(naechste, erlaubt.size()) << s << " is no position of the rows, or out of order";
                    ++naechste;
                }
            }
            if (geltend.size() != 1) continue;
            for (const Position& p : positionenDer(*geltend.front())) {
                if (p.immer) {
                    EXPECT_EQ(gemeldet.count(p.text), 1u) << p.text;
                }
            }
        }
    }
}

// Whether a question is one of the fields the rows say they read.
bool gehoertZu(const test::Frage& frage, const Beschreibung& b) {
    return std::any_of(b.liest.begin(), b.liest.end(), [&](const Feldstelle& s) {
        if (s.name != frage.name) return false;
        if (s.istKopfangabe()) return true;
        if (s.zeileVon == 0 && s.zeileBis == 0) return frage.zeile == 0 && frage.instanz == 0;
        return frage.instanz == 1 && frage.zeile >= s.zeileVon && frage.zeile <= s.zeileBis;
    });
}

// Every question a step of the catalogue puts to the case is about a field its rows name as read,
// and every field they name is asked about in some case.
TEST(RegelKatalog, GeleseneFelderWieDieRegelnSieFragen) {
    std::vector<Felder> faelle{{}};
    std::vector<std::string> angabenB{""};
    for (const Ausloeser* a : alleAusloeser()) {
        faelle.push_back(a->aenderungen);
        angabenB.push_back(a->angabeB);
    }
    faelle.push_back({{"4001601", "01.01-30.06"},
                      {"4001602", "1"},
                      {"4003402", "1"},
                      {"4002801", "1000"},
                      {"4002803", "1"},
                      {"4002807", "1400"},
                      {"4003501", "60000"},
                      {"4003601", "60000"},
                      {"4003701/1", "60000"},
                      {"4003702", "120000"},
                      {"4004302/1", "60000"},
                      {"4004311", "1"},
                      {"4004312", "60000"},
                      {"4001401", "1"},
                      {"4004301", "1"},
                      {"4004411", "1"}});
    angabenB.push_back("");
    // 4001501 is asked for 40400 only when 4004913 and 4001401 are both given.
    faelle.push_back({{"4004913", "1"}, {"4001401", "1"}});
    angabenB.push_back("");
    for (const Strecke& s : katalog()) {
        if (s.pruefe == nullptr) continue;
        for (Regeln rest = s.regeln; !rest.empty();) {
            const Regeln schritt = schrittAb(rest);
            rest = rest.subspan(schritt.size());
            Beschreibung gelesen;
            for (const Regel& r : schritt)
                for (const Feldstelle& f : beschreibe(r).liest)
                    if (std::find(gelesen.liest.begin(), gelesen.liest.end(), f) == gelesen.liest.end())
                        gelesen.liest.dazu(f);
            std::vector<test::Frage> gefragt;
            for (std::size_t i = 0; i < faelle.size(); ++i) {
                for (int jahr = 1998; jahr <= 2011; ++jahr) {
                    quor::data::FallKopf kopf = test::basisKopf();
                    kopf.angabeB = angabenB[i];
                    test::ProtokollFall fall(jahr, test::basisMit(faelle[i]), kopf);
                    quor::data::PruefErgebnis ergebnis;
                    RegelKontext k{{fall, ergebnis}, jahr};
                    pruefeRegeln(k, schritt);
                    for (const test::Frage& f : fall.fragen) {
                        EXPECT_TRUE(gehoertZu(f, gelesen)) << schritt.front().fehler << " in " << jahr << " asks "
                                                           << f.name << "/" << f.zeile << "/" << f.instanz;
                        gefragt.push_back(f);
                    }
                }
            }
            for (const Feldstelle& f : gelesen.liest) {
                const bool irgendwann = std::any_of(gefragt.begin(), gefragt.end(), [&](const test::Frage& frage) {
                    Beschreibung nurDiese;
                    nurDiese.liest.dazu(f);
                    return gehoertZu(frage, nurDiese);
                });
                EXPECT_TRUE(irgendwann) << schritt.front().fehler << " never asks " << f.name;
            }
        }
    }
}

// The code rows of 4000501 fire for exactly the codes their list and direction say.
TEST(RegelKatalog, CodelistenWieDieRegelnSiePruefen) {
    std::size_t codeZeilen = 0;
    for (const Ausloeser* a : alleAusloeser()) {
        const Regel& r = findeRegeln(a->fehler)[a->zeile];
        const Beschreibung b = beschreibe(r);
        if (b.code.liste == nullptr) continue;
        ASSERT_EQ(b.code.codefeld, "4000501") << a->fehler;
        ++codeZeilen;
        const Strecke& s = streckeDer(a->fehler);
        for (int code = 10; code <= 99; ++code) {
            SCOPED_TRACE(std::to_string(a->fehler) + " code " + std::to_string(code));
            Felder felder = a->aenderungen;
            felder.emplace_back("4000501", std::to_string(code));
            quor::data::FallKopf kopf = test::basisKopf();
            kopf.angabeB = a->angabeB;
            auto fall = test::baueFall(a->jahr, test::basisMit(felder), kopf);
            const test::StreckenLauf lauf = test::pruefeStrecke(s.pruefe, *fall, a->jahr);
            const bool gefeuert = !test::nurNummern(lauf.meldungen, {a->fehler}).empty();
            EXPECT_EQ(gefeuert, b.code.liste->enthaelt(code) == (b.code.anlass == CodeAnlass::innerhalb));
        }
    }
    EXPECT_EQ(codeZeilen, 30u);
}

// A declaration with amounts, totals and period fields that every year accepts.
Felder volleSaubereErklaerung() {
    return test::basisMit({{"4001601", "01.01-30.06"},
                           {"4001602", "1"},
                           {"4003402", "1"},
                           {"4002801", "1000"},
                           {"4002803", "1"},
                           {"4002807", "1400"},
                           {"4003501", "60000"},
                           {"4003601", "60000"},
                           {"4003701/1", "60000"},
                           {"4003701/2", "60000"},
                           {"4003702", "120000"},
                           {"4004302/1", "60000"},
                           {"4004311", "1"},
                           {"4004312", "60000"},
                           {"4001401", "1"},
                           {"4004301", "1"}});
}

TEST(RegelKatalog, SaubereErklaerungFeuertInKeinemJahr) {
    for (int jahr = 1999; jahr <= 2010; ++jahr) {
        SCOPED_TRACE(jahr);
        for (const Felder& felder : {test::basisFelder(), volleSaubereErklaerung()}) {
            auto fall = test::baueFall(jahr, felder);
            const test::RegelLauf lauf = test::pruefeRegeln(*fall, jahr);
            EXPECT_EQ(lauf.meldungen, std::vector<std::string>{});
            EXPECT_EQ(lauf.flag, 0);
        }
    }
}

// The catalogue as the run has it (each stretch's plan of the rows in the year) against its rows
// asked one by one: the same questions of the case in the same order, the same reports.
struct Gefragt {
    std::vector<std::string> fragen;
    std::vector<std::string> meldungen;
    int flag;
};

Gefragt katalogGefragt(const Ausloeser* a, int jahr, bool ueberDenPlan) {
    quor::data::FallKopf kopf = test::basisKopf();
    if (a != nullptr) kopf.angabeB = a->angabeB;
    test::ProtokollFall fall(jahr, a != nullptr ? test::basisMit(a->aenderungen) : test::basisFelder(), kopf);
    quor::data::PruefErgebnis ergebnis;
    RegelKontext k{{fall, ergebnis}, jahr};
    for (const Strecke& s : katalog()) {
        if (s.pruefe == nullptr) continue;
        if (ueberDenPlan) {
            s.pruefe(k);
            continue;
        }
        if (s.name == "grunddaten") k.zeilenGruppeOk = true;
        pruefeRegeln(k, s.regeln);
    }
    Gefragt g{{}, test::meldungen(ergebnis), k.fehlerFlag};
    for (const test::Frage& f : fall.fragen)
        g.fragen.push_back(f.name + "/" + std::to_string(f.zeile) + "/" + std::to_string(f.instanz));
    return g;
}

TEST(RegelKatalog, DieStreckenFragenUndMeldenWieIhreZeilen) {
    std::vector<std::pair<const Ausloeser*, int>> laeufe;
    for (int jahr : {1990, 1998, 1999, 2003, 2008, 2010, 2011, 2030}) laeufe.emplace_back(nullptr, jahr);
    // Every trigger in its own year and, as a declaration that does not aim at it, in the next.
    for (const Ausloeser* a : alleAusloeser())
        for (int jahr : {a->jahr, a->jahr + 1}) laeufe.emplace_back(a, jahr);
    for (const auto& [a, jahr] : laeufe) {
        SCOPED_TRACE((a != nullptr ? std::to_string(a->fehler) : std::string("sauber")) + " in " +
                     std::to_string(jahr));
        const Gefragt zeilen = katalogGefragt(a, jahr, false);
        const Gefragt plan = katalogGefragt(a, jahr, true);
        EXPECT_EQ(plan.fragen, zeilen.fragen);
        EXPECT_EQ(plan.meldungen, zeilen.meldungen);
        EXPECT_EQ(plan.flag, zeilen.flag);
    }
}

}  // namespace
}  // namespace pluvik
