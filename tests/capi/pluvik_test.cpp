/*
 * Runs the command and the C interface on the same documents and requires the same codes and
 * output, then takes the C interface's answers from single calls on one thread as the measure for
 * many threads and for the call that takes an array. Options and command switches go in pairs that
 * must mean the same, and abhilfeFuer "befehl" makes the remedies read as the command's do. The
 * remaining tests call the C functions with unusable arguments and check the code, the text and
 * who frees it. Text that comes back through a raw pointer goes to pluvik_freigeben or is taken
 * over by uebernimm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/json.hpp>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/c_pruefer.h"
#include "support/prozess.h"
#include "support/stapel_hilfe.h"

// The C interface answers with exactly what the command writes, for every fixture and example,
// for lines of JSON Lines, and from many threads at once.
namespace pluvik::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

const std::string programm = PLUVIK_BIN;

// Callers take c_str() of the returned temporary. It lives to the end of the full expression, so
// through the CPruefer constructor, and the pointer must not be kept beyond that.
std::string optionen(json::object o) { return json::serialize(o); }

// Every case document of the fixtures and examples, sorted.
std::vector<std::string> alleFallDateien() {
    // extension() gives the whole suffix, so batches ending in ".jsonl" in the same folders stay
    // out.
    std::vector<std::string> dateien;
    for (const char* ordner : {PLUVIK_FIXTURES, PLUVIK_EXAMPLES})
        for (const auto& eintrag : fs::recursive_directory_iterator(ordner))
            if (eintrag.path().extension() == ".json") dateien.push_back(eintrag.path().string());
    // The directory iterator promises no order; sorting makes failures appear in the same sequence
    // on each run.
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

// The C result of one file against the command's for it: the same bytes, or for an unusable
// document the same error object as the command's error line (the checker names remedies in the
// command's terms) and the same text on stderr.
void vergleicheMitBefehl(const CPruefer& pruefer, const std::string& datei, std::vector<std::string> schalter) {
    SCOPED_TRACE(datei);
    // schalter is a copy, so the caller's list stays as it was. The command line becomes check
    // --json, the switches, then the file.
    schalter.insert(schalter.begin(), {"check", "--json"});
    schalter.push_back(datei);
    const Lauf befehl = fuehreAus(programm, schalter);
    const CAntwort c = pruefer.pruefe(leseDatei(datei));
    // An ASSERT leaves only this function: the calling test goes on with its next file.
    ASSERT_FALSE(c.ohneText);
    EXPECT_EQ(c.code, befehl.status);
    if (befehl.status == 2) {
        const json::object antwort = json::parse(c.text).as_object();
        EXPECT_EQ(antwort.at("datei").as_string(), datei);
        EXPECT_EQ("pluvik: " + std::string(antwort.at("fehler").as_string()) + "\n", befehl.fehler);
        // Compared as parsed objects, so that spacing and the order of members do not count;
        // results in the other branch must match byte for byte.
        EXPECT_EQ(antwort, json::parse(befehl.aus).as_object());
    } else {
        EXPECT_EQ(c.text, befehl.aus);
    }
}

TEST(CSchnittstelle, JederFallWieDerBefehlIhnSchreibt) {
    // Both counters run over two rounds, with and without the registration check, so a file is
    // counted twice.
    std::size_t ergebnisse = 0, fehler = 0;
    for (const bool ohneRegistrierung : {false, true}) {
        for (const std::string& datei : alleFallDateien()) {
            // A new checker for each file, because the option datei is the name that the error
            // object carries, and the comparison expects the path given to the command there.
            const CPruefer pruefer(
                optionen({{"datei", datei}, {"ignoreRegistration", ohneRegistrierung}, {"abhilfeFuer", "befehl"}})
                    .c_str());
            ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
            std::vector<std::string> schalter;
            if (ohneRegistrierung) schalter.push_back("--ignore-registration");
            vergleicheMitBefehl(pruefer, datei, schalter);
            (pruefer.pruefe(leseDatei(datei)).code == PLUVIK_EINGABEFEHLER ? fehler : ergebnisse)++;
        }
    }
    // The lower bounds keep the test from passing on an empty or shrunken set of files. For
    // instance, 21 files with a result in both rounds give 42, which is enough.
    EXPECT_GT(ergebnisse, 40u);
    EXPECT_GT(fehler, 4u);
}

TEST(CSchnittstelle, FeldformatTabelleWieBeimBefehl) {
    const std::string tabelle = std::string(PLUVIK_FIXTURES) + "/stufen/feldformate.tsv";
    for (const std::string& datei : alleFallDateien()) {
        // The checker closes at the end of each round. One left open would keep its field-format
        // table in force for the process, and a later checker with a different table, or with none
        // named, would be refused.
        const CPruefer pruefer(
            optionen(
                {{"datei", datei}, {"feldformate", tabelle}, {"ignoreRegistration", true}, {"abhilfeFuer", "befehl"}})
                .c_str());
        ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
        vergleicheMitBefehl(pruefer, datei, {"--ignore-registration", "--feldformate", tabelle});
    }
}

TEST(CSchnittstelle, FeldnamenWieBeimBefehl) {
    const std::string tabelle = std::string(PLUVIK_FIXTURES) + "/feldnamen/namen.tsv";
    for (const std::string& datei : alleFallDateien()) {
        const CPruefer pruefer(optionen({{"datei", datei}, {"feldnamen", tabelle}, {"abhilfeFuer", "befehl"}}).c_str());
        ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
        vergleicheMitBefehl(pruefer, datei, {"--feldnamen", tabelle});
    }
    // A malformed table: no checker, and the text names the line and column as the command does.
    const TempDatei kaputt("c_namen.tsv", "# Namen\n4000402\tOrt\tmehr\n");
    const CPruefer ohne(optionen({{"feldnamen", kaputt.pfad()}}).c_str());
    EXPECT_FALSE(ohne.ok());
    EXPECT_EQ(ohne.fehler(),
              kaputt.pfad() + ":2:12: ein Tabulator zu viel; erwartet Feldkennung<TAB>Name (Feldnamen-Tabelle)");
    const CPruefer fehlt(optionen({{"feldnamen", "/nicht/da.tsv"}}).c_str());
    EXPECT_EQ(fehlt.fehler(), "/nicht/da.tsv: nicht lesbar: Datei oder Verzeichnis nicht gefunden");
    // A value of the wrong type is reported under the option's own path, where the two cases above
    // begin with the path of the table.
    const CPruefer falsch(optionen({{"feldnamen", 7}}).c_str());
    EXPECT_EQ(falsch.fehler(), "optionen.feldnamen: erwartet einen Text");
}

TEST(CSchnittstelle, GrenzenWieBeimBefehl) {
    const std::string datei = std::string(PLUVIK_EXAMPLES) + "/holzbau-2008.json";
    // Each row names one limit as option and as switch, with a value that the example document
    // must exceed, and the art of error this gives. Changing the example may call for new values.
    const struct {
        const char* option;
        const char* schalter;
        std::uint64_t wert;
        const char* art;
    } faelle[] = {
        {"maxInput", "--max-input", 100, "zuGross"},
        {"maxDepth", "--max-depth", 1, "grenze"},
        {"maxFields", "--max-fields", 2, "grenze"},
        {"maxValue", "--max-value", 5, "grenze"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.option);
        const CPruefer pruefer(optionen({{"datei", datei}, {f.option, f.wert}, {"abhilfeFuer", "befehl"}}).c_str());
        ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
        vergleicheMitBefehl(pruefer, datei, {f.schalter, std::to_string(f.wert)});
        const json::object antwort = json::parse(pruefer.pruefe(leseDatei(datei)).text).as_object();
        // The comparison with the command would also hold if both ignored the limit; the art shows
        // that it took effect.
        EXPECT_EQ(antwort.at("art").as_string(), f.art);
        // In its own terms the C interface names the option of its own options.
        const CPruefer eigene(optionen({{"datei", datei}, {f.option, f.wert}}).c_str());
        const json::object c = json::parse(eigene.pruefe(leseDatei(datei)).text).as_object();
        EXPECT_EQ(c.at("abhilfe").as_string(), std::string("die Option ") + f.option + " setzt die Grenze");
    }
}

// Three kinds of error are told apart by what they locate: a syntax error gives line and column, a
// wrong content gives the member's path, and an unregistered combination gives neither.
TEST(CSchnittstelle, EingabefehlerNenntArtGrundMitgliedUndPosition) {
    const CPruefer pruefer;
    ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
    const struct {
        // A std::string with an explicit length, so that a document can hold a NUL byte. Built
        // from the literal alone, the third one would end before its NUL.
        std::string dokument;
        const char* art;
        json::value mitglied;
        json::value zeile;
        json::value spalte;
    } faelle[] = {
        {"", "json", nullptr, 1, 1},
        {"{\"unterfallart\": 20,\n \"zeitraum\" 2008}", "json", nullptr, 2, 13},
        {std::string("{\"unterfallart\": 20\0}", 21), "json", nullptr, 1, 20},
        {"{\"unterfallart\": 20, \"zeitraum\": 2008, \"fall\": {\"angabeF\": \"x\"}}", "inhalt", "fall.angabeF",
         nullptr, nullptr},
        {"{\"unterfallart\": 20, \"zeitraum\": 2011}", "nichtRegistriert", nullptr, nullptr, nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.dokument);
        const CAntwort c = pruefer.pruefe(f.dokument);
        ASSERT_EQ(c.code, PLUVIK_EINGABEFEHLER) << c.text;
        ASSERT_EQ(c.text.back(), '\n');
        const json::object fehler = json::parse(c.text).as_object();
        // No option datei was given, so "-" stands in as the name, and the message begins with it
        // too.
        EXPECT_EQ(fehler.at("datei"), "-");
        EXPECT_EQ(fehler.at("art"), f.art);
        EXPECT_EQ(fehler.at("mitglied"), f.mitglied);
        EXPECT_EQ(fehler.at("zeile"), f.zeile);
        EXPECT_EQ(fehler.at("spalte"), f.spalte);
        EXPECT_FALSE(fehler.at("grund").as_string().empty());
        // find must answer 0, which means that the message starts with "-:"; finding it further on
        // is a failure.
        EXPECT_EQ(fehler.at("fehler").as_string().find("-:"), 0u) << fehler.at("fehler");
    }
}

// The lines of a batch, one call each, give the command's --jsonl output.
std::string pruefeZeilen(const CPruefer& pruefer, const std::string& text, const std::string& datei,
                         std::size_t& leere) {
    std::string aus;
    std::size_t nummer = 0, anfang = 0;
    while (anfang < text.size()) {
        std::size_t ende = text.find('\n', anfang);
        // A last line without "\n" runs to the end of the text; anfang then lies one past the size
        // and the loop ends. After a final "\n" anfang equals the size, so no extra empty line is
        // checked.
        if (ende == std::string::npos) ende = text.size();
        // The number goes up for blank lines as well, so that a reported line number is the
        // position in the file.
        const CAntwort c = pruefer.pruefeZeile(std::string_view(text).substr(anfang, ende - anfang), datei, ++nummer);
        // A blank line has a code of its own and no text, so it leaves no line in the output.
        if (c.code == PLUVIK_LEERZEILE) {
            EXPECT_TRUE(c.ohneText);
            ++leere;
        }
        aus += c.text;
        anfang = ende + 1;
    }
    return aus;
}

TEST(CSchnittstelle, ZeilenWieJsonLinesDesBefehls) {
    const TempDatei erzeugt("c_zeilen.jsonl", erzeugeFaelle(2000, 20250101));
    const struct {
        std::string datei;
        std::vector<std::string> schalter;
        const char* optionen;
    } faelle[] = {
        {std::string(PLUVIK_FIXTURES) + "/cli/stapel.jsonl", {}, R"({"abhilfeFuer": "befehl"})"},
        {erzeugt.pfad(), {}, R"({"abhilfeFuer": "befehl"})"},
        {erzeugt.pfad(), {"--ignore-registration"}, R"({"ignoreRegistration": true, "abhilfeFuer": "befehl"})"},
        {erzeugt.pfad(), {"--max-line", "900"}, R"({"maxLine": 900, "abhilfeFuer": "befehl"})"},
        {erzeugt.pfad(), {"--felder", "geaendert"}, R"({"felder": "geaendert", "abhilfeFuer": "befehl"})"},
        {erzeugt.pfad(), {"--felder", "keine"}, R"({"felder": "keine", "abhilfeFuer": "befehl"})"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.datei + (f.optionen ? f.optionen : ""));
        std::vector<std::string> schalter{"check", "--jsonl", "--quiet"};
        schalter.insert(schalter.end(), f.schalter.begin(), f.schalter.end());
        schalter.push_back(f.datei);
        const Lauf befehl = fuehreAus(programm, schalter);
        ASSERT_EQ(befehl.status, 2) << befehl.fehler;
        const CPruefer pruefer(f.optionen);
        ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
        std::size_t leere = 0;
        const std::string aus = pruefeZeilen(pruefer, leseDatei(f.datei), f.datei, leere);
        // Each batch must contain a blank line, or the numbering across blank lines would go
        // untested.
        EXPECT_GT(leere, 0u);
        // The sizes are compared first, and the contents through EXPECT_TRUE, so that a failure
        // does not print both outputs in full.
        ASSERT_EQ(aus.size(), befehl.aus.size());
        EXPECT_TRUE(aus == befehl.aus);
    }
}

TEST(CSchnittstelle, AchtThreadsAufEinemPrueferGebenDieErgebnisseEinesThreads) {
    const std::string text = erzeugeFaelle(1600, 777);
    std::vector<std::string> dokumente = zeilen(text);
    for (const std::string& datei : alleFallDateien()) dokumente.push_back(leseDatei(datei));
    const CPruefer pruefer(R"({"ignoreRegistration": true})");
    ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
    std::vector<CAntwort> erwartet;
    // The expected answers come from the same checker before a thread starts, so a difference
    // later can only come from running side by side.
    for (const std::string& d : dokumente) erwartet.push_back(pruefer.pruefe(d));

    constexpr std::size_t threads = 8;
    // The outer vector has its full size before the threads start, and each thread appends only to
    // je[t]; hence no lock is needed.
    std::vector<std::vector<CAntwort>> je(threads);
    std::vector<std::thread> laeufe;
    // t is captured by value because the loop goes on changing it; the rest is shared by reference
    // and outlives the threads, which are joined below.
    for (std::size_t t = 0; t < threads; ++t)
        laeufe.emplace_back([&, t] {
            // Each thread its own order, so that different cases run side by side.
            for (std::size_t i = 0; i < dokumente.size(); ++i)
                je[t].push_back(pruefer.pruefe(dokumente[(i * (t + 1) + t) % dokumente.size()]));
        });
    // je may be read only after all threads are joined.
    for (std::thread& l : laeufe) l.join();
    std::size_t abweichend = 0;
    for (std::size_t t = 0; t < threads; ++t)
        for (std::size_t i = 0; i < dokumente.size(); ++i) {
            // The index must be the same formula as in the threads. Thread 0 takes 0, 1, 2 and so
            // on, thread 1 takes 1, 3, 5. Where t + 1 shares a factor with the number of
            // documents, that thread repeats some and leaves others out, while thread 0 covers
            // them all.
            const CAntwort& soll = erwartet[(i * (t + 1) + t) % dokumente.size()];
            if (je[t][i].code != soll.code || je[t][i].text != soll.text) ++abweichend;
        }
    EXPECT_EQ(abweichend, 0u);
    // This and the next two lines make sure that codes 0, 1 and 2 all occur, so that the
    // comparison covers each outcome.
    EXPECT_TRUE(std::any_of(erwartet.begin(), erwartet.end(), [](const CAntwort& a) { return a.code == 0; }));
    EXPECT_TRUE(std::any_of(erwartet.begin(), erwartet.end(), [](const CAntwort& a) { return a.code == 1; }));
    EXPECT_TRUE(std::any_of(erwartet.begin(), erwartet.end(), [](const CAntwort& a) { return a.code == 2; }));
}

// pluvik_pruefen_viele's codes and results, split at the lengths it gives.
std::vector<CAntwort> pruefeViele(const CPruefer& pruefer, const std::vector<std::string>& dokumente,
                                  unsigned threads) {
    // The pointers refer into the strings of dokumente, which must stay unchanged until the call
    // returns.
    std::vector<const char*> zeiger;
    std::vector<std::size_t> laengen;
    for (const std::string& d : dokumente) {
        zeiger.push_back(d.data());
        laengen.push_back(d.size());
    }
    // 99 is none of the codes that the single calls are expected to give, so a slot left unwritten
    // shows up as a difference.
    std::vector<int> codes(dokumente.size(), 99);
    std::vector<std::size_t> ergebnisLaengen(dokumente.size());
    char* text = nullptr;
    const int rc = pluvik_pruefen_viele(pruefer.roh(), zeiger.data(), laengen.data(), dokumente.size(), threads,
                                        codes.data(), &text, ergebnisLaengen.data());
    // rc speaks for the call as a whole; an input error in a document appears only in its own
    // code. The loop below reads codes and lengths only when rc is 0.
    EXPECT_EQ(rc, 0);
    std::vector<CAntwort> antworten;
    std::size_t stelle = 0;
    for (std::size_t i = 0; rc == 0 && i < dokumente.size(); ++i) {
        CAntwort a;
        a.code = codes[i];
        a.ohneText = false;
        // The results lie one after another without separators. With lengths 5 and 7 they start at
        // 0 and 5, and the closing NUL is at 12.
        a.text.assign(text + stelle, ergebnisLaengen[i]);
        stelle += ergebnisLaengen[i];
        antworten.push_back(std::move(a));
    }
    if (text != nullptr) {
        EXPECT_EQ(text[stelle], '\0');
    }
    // One call frees the results of all documents, so it comes after the last copy. A null pointer
    // is accepted.
    pluvik_freigeben(text);
    return antworten;
}

TEST(CSchnittstelle, VieleInEinemAufrufWieJeEinerFuerSich) {
    std::vector<std::string> dokumente = zeilen(erzeugeFaelle(1500, 31));
    for (const std::string& datei : alleFallDateien()) dokumente.push_back(leseDatei(datei));
    // An empty document at the end checks that a length of 0 is accepted and still gets its own
    // error text.
    dokumente.push_back("");
    const CPruefer pruefer(R"({"ignoreRegistration": true})");
    ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
    std::vector<CAntwort> einzeln;
    for (const std::string& d : dokumente) einzeln.push_back(pruefer.pruefe(d));
    // A thread count of 0 is accepted too and must change nothing in the answers or their order.
    for (const unsigned threads : {0u, 1u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        const std::vector<CAntwort> viele = pruefeViele(pruefer, dokumente, threads);
        ASSERT_EQ(viele.size(), einzeln.size());
        std::size_t abweichend = 0;
        for (std::size_t i = 0; i < viele.size(); ++i)
            if (viele[i].code != einzeln[i].code || viele[i].text != einzeln[i].text) ++abweichend;
        EXPECT_EQ(abweichend, 0u);
    }
    // With no documents the vectors' data() may be null; the call must still answer 0.
    EXPECT_TRUE(pruefeViele(pruefer, {}, 4).empty());
}

TEST(CSchnittstelle, VieleFehlbedienungIstEinCodeUndEinText) {
    const CPruefer pruefer;
    ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
    pluvik_pruefer* p = pruefer.roh();
    // The second document is null. The rows pass a count of 1 and so never reach it, except the
    // one that tests it with 2.
    const char* dokumente[] = {"{}", nullptr};
    const std::size_t laengen[] = {2, 3};
    int codes[2];
    std::size_t ergebnisLaengen[2];
    using Aufruf = int (*)(pluvik_pruefer*, const char* const*, const std::size_t*, int*, std::size_t*, char**);
    // Each lambda receives a full set of usable arguments and spoils one of them. They capture
    // nothing, which lets them convert to the plain function pointer Aufruf.
    const struct {
        const char* fall;
        Aufruf aufruf;
        const char* nennt;
    } faelle[] = {
        {"ohne Pruefer",
         [](pluvik_pruefer*, const char* const* d, const std::size_t* l, int* c, std::size_t* e, char** t) {
             return pluvik_pruefen_viele(nullptr, d, l, 1, 1, c, t, e);
         },
         "p ist NULL"},
        {"ohne Felder",
         [](pluvik_pruefer* q, const char* const*, const std::size_t* l, int* c, std::size_t* e, char** t) {
             return pluvik_pruefen_viele(q, nullptr, l, 1, 1, c, t, e);
         },
         "anzahl Plätze"},
        {"NULL-Dokument",
         [](pluvik_pruefer* q, const char* const* d, const std::size_t* l, int* c, std::size_t* e, char** t) {
             // A count of 2 brings in the null entry, which the message names by its index from 0,
             // dokumente[1].
             return pluvik_pruefen_viele(q, d, l, 2, 1, c, t, e);
         },
         "dokumente[1] ist NULL"},
        {"zu viele Threads",
         [](pluvik_pruefer* q, const char* const* d, const std::size_t* l, int* c, std::size_t* e, char** t) {
             return pluvik_pruefen_viele(q, d, l, 1, 5000, c, t, e);
         },
         "höchstens 4096"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Null again for each row, so that a text found afterwards comes from this call and not
        // from the one already freed.
        char* text = nullptr;
        EXPECT_EQ(f.aufruf(p, dokumente, laengen, codes, ergebnisLaengen, &text), PLUVIK_AUFRUFFEHLER);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(std::string(text).find(f.nennt), std::string::npos) << text;
        pluvik_freigeben(text);
    }
    // Without a place for the text the misuse is reported by the code alone.
    EXPECT_EQ(pluvik_pruefen_viele(p, dokumente, laengen, 1, 1, codes, nullptr, ergebnisLaengen), PLUVIK_AUFRUFFEHLER);
}

TEST(CSchnittstelle, OeffnenPruefenSchliessenAusVielenThreads) {
    const std::string dokument = leseDatei(std::string(PLUVIK_EXAMPLES) + "/schreinerei-2006-befunde.json");
    // This temporary checker is closed at the end of the statement, before bleibt is opened.
    const std::string erwartet = CPruefer().pruefe(dokument).text;
    ASSERT_FALSE(erwartet.empty());
    // Stays open across all threads, so that the others open and close while a checker is in use;
    // closing one must not disturb what bleibt relies on.
    const CPruefer bleibt;
    // Atomic because eight threads add to it. Each makes 20 rounds with two comparisons, so 320 is
    // the highest possible count.
    std::atomic<std::size_t> abweichend{0};
    std::vector<std::thread> laeufe;
    for (int t = 0; t < 8; ++t)
        laeufe.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                const CPruefer eigener;
                if (!eigener.ok() || eigener.pruefe(dokument).text != erwartet) ++abweichend;
                if (bleibt.pruefe(dokument).text != erwartet) ++abweichend;
            }
        });
    for (std::thread& l : laeufe) l.join();
    EXPECT_EQ(abweichend.load(), 0u);
}

TEST(CSchnittstelle, FehlbedienungIstEinCodeUndEinText) {
    const CPruefer pruefer;
    ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
    pluvik_pruefer* p = pruefer.roh();
    char* text = nullptr;
    std::size_t laenge = 0;
    // The C call is the argument, so it has filled text and laenge before the body reads them
    // through the references.
    const auto antwort = [&](int code) { return uebernimm(code, text, laenge); };
    // A braced list is evaluated from left to right, so each answer is taken over from text and
    // laenge before the next row's call writes to them. Moving the calls out of the list would
    // need the same order.
    const struct {
        const char* fall;
        CAntwort antwort;
        const char* nennt;
    } faelle[] = {
        {"pruefen ohne Pruefer", antwort(pluvik_pruefen(nullptr, "{}", 2, &text, &laenge)), "p ist NULL"},
        {"pruefen ohne Dokument", antwort(pluvik_pruefen(p, nullptr, 5, &text, &laenge)), "dokument ist NULL"},
        {"zeile ohne Pruefer", antwort(pluvik_pruefen_zeile(nullptr, "{}", 2, "a", 1, &text, &laenge)), "p ist NULL"},
        {"zeile ohne Zeile", antwort(pluvik_pruefen_zeile(p, nullptr, 2, "a", 1, &text, &laenge)), "zeile ist NULL"},
        {"zeile ohne Datei", antwort(pluvik_pruefen_zeile(p, "{}", 2, nullptr, 1, &text, &laenge)), "datei ist NULL"},
        {"zeile 0", antwort(pluvik_pruefen_zeile(p, "{}", 2, "a", 0, &text, &laenge)), "ab 1"},
        {"zwei Zeilen", antwort(pluvik_pruefen_zeile(p, "{}\n{}", 5, "a", 1, &text, &laenge)), "Zeilenwechsel"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        EXPECT_EQ(f.antwort.code, PLUVIK_AUFRUFFEHLER);
        ASSERT_FALSE(f.antwort.ohneText);
        const json::object o = json::parse(f.antwort.text).as_object();
        EXPECT_EQ(o.at("art"), "aufruf");
        EXPECT_NE(o.at("fehler").as_string().find(f.nennt), std::string::npos) << f.antwort.text;
        // A misuse of the call belongs to no document, so datei is null here and not "-".
        EXPECT_TRUE(o.at("datei").is_null());
    }
    // Without a place for the result there is only the code; a missing length is fine.
    EXPECT_EQ(pluvik_pruefen(p, "{}", 2, nullptr, &laenge), PLUVIK_AUFRUFFEHLER);
    EXPECT_EQ(pluvik_pruefen_zeile(p, "{}", 2, "a", 1, nullptr, nullptr), PLUVIK_AUFRUFFEHLER);
    // The code is now that of the document: "{}" is an input error, while the call itself is
    // valid.
    EXPECT_EQ(pluvik_pruefen(p, "{}", 2, &text, nullptr), PLUVIK_EINGABEFEHLER);
    EXPECT_NE(text, nullptr);
    pluvik_freigeben(text);
    // Null is accepted here and by pluvik_schliessen, so a caller can clean up without checking
    // first.
    pluvik_freigeben(nullptr);
    pluvik_schliessen(nullptr);
}

TEST(CSchnittstelle, ErgebnisEndetMitNulHinterDerLaenge) {
    const CPruefer pruefer;
    ASSERT_TRUE(pruefer.ok()) << pruefer.fehler();
    const std::string dokument = leseDatei(std::string(PLUVIK_EXAMPLES) + "/holzbau-2008.json");
    char* text = nullptr;
    std::size_t laenge = 0;
    // An ASSERT, because the lines below read through text and need a length of at least 1.
    ASSERT_EQ(pluvik_pruefen(pruefer.roh(), dokument.data(), dokument.size(), &text, &laenge), PLUVIK_BESTANDEN);
    // std::string(text) stops at the first NUL. Equal sizes therefore show both that one stands
    // right behind the result and that none lies inside it.
    EXPECT_EQ(std::string(text).size(), laenge);
    // The final line break is part of the length, the NUL is not.
    EXPECT_EQ(text[laenge - 1], '\n');
    pluvik_freigeben(text);
}

// EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
TEST(CSchnittstelle, VersionIstDieDesProjekts) { EXPECT_STREQ(pluvik_version(), PLUVIK_PROJEKT_VERSION); }

}  // namespace
}  // namespace pluvik::test
