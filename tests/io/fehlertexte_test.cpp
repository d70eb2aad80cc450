#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "formal/vorsatz.h"
#include "io/fehlertexte.h"
#include "io/latin1.h"
#include "rules/betragsregeln.h"
#include "rules/folgeberechnung.h"
#include "rules/katalog.h"
#include "support/test_fall.h"

// The catalogue of error texts and its agreement with what the plug-in can report.
namespace pluvik::io {
namespace {

// Every error number the registry of the catalogue lists, the header check's among them.
std::set<int> nummernDesKatalogs() {
    std::set<int> nummern;
    for (const Strecke& strecke : katalog())
        for (const Regel& regel : strecke.regeln) nummern.insert(regel.fehler);
    return nummern;
}

// Every number the header check reports, found by running it over case types, years, codes and
// with and without the form it asks for.
std::set<int> nummernDesVorsatzes() {
    std::set<int> nummern;
    for (const int u : {10, 13, 20, 21, 50, 77})
        for (const int j : {2001, 2002, 2003, 2008})
            for (const char* code : {"0", "1", "2", "4", "8", "9"})
                for (const bool formular : {false, true}) {
                    quor::data::FallKopf kopf = test::basisKopf();
                    kopf.vorsatzCode = code;
                    if (formular) kopf.vordrucke.emplace_back("ESt1A");
                    auto fall = test::baueFall(j, {}, kopf, u);
                    test::TestLauf t(*fall, j, u);
                    pruefeVorsatz(t.lauf);
                    for (const quor::data::Meldung& m : t.ergebnis.meldungen()) nummern.insert(m.fehlernummer.nummer);
                }
    return nummern;
}

std::string liste(const std::set<int>& nummern) {
    std::string text;
    for (const int n : nummern) text += " " + std::to_string(n);
    return text;
}

TEST(Fehlertexte, KennenGenauDieNummernDieGemeldetWerdenKoennen) {
    const std::set<int> meldbar = nummernDesKatalogs();
    // The header check reports exactly the numbers of its decision table.
    std::set<int> vorsatz;
    for (const Regel& regel : katalog().front().regeln) vorsatz.insert(regel.fehler);
    EXPECT_EQ(nummernDesVorsatzes(), vorsatz);
    EXPECT_EQ(vorsatz, (std::set<int>{4, 10065, 10066, 10070, 10071, 10072}));

    std::set<int> ohneText;
    for (const int n : meldbar)
        if (fehlerText(n).empty()) ohneText.insert(n);
    std::set<int> ohneRegel;
    for (const auto& [n, text] : fehlerTexte())
        if (!meldbar.count(n)) ohneRegel.insert(n);
    EXPECT_TRUE(ohneText.empty()) << "numbers the plug-in reports without a text:" << liste(ohneText);
    EXPECT_TRUE(ohneRegel.empty()) << "texts for numbers nothing reports:" << liste(ohneRegel);
    EXPECT_EQ(fehlerTexte().size(), meldbar.size());
}

// One line of a report each (the longest, 40020 with its weights, fits two terminal lines), and
// amounts written as a clerk reads them.
TEST(Fehlertexte, KurzInLatin1UndDeutschGeschrieben) {
    ASSERT_FALSE(fehlerTexte().empty());
    std::vector<std::pair<std::string, std::string>> alle;
    for (const auto& [nummer, text] : fehlerTexte()) alle.emplace_back(std::to_string(nummer), text);
    for (const auto& [ursache, text] : ursachenTexte()) alle.emplace_back(ursache, text);
    static const std::regex ohnePunkt(R"(\b(50000|25565)\b)");
    for (const auto& [nummer, text] : alle) {
        SCOPED_TRACE(nummer);
        EXPECT_NO_THROW(utf8NachLatin1(text));
        EXPECT_LE(text.size(), 160u);
        EXPECT_EQ(text.find_first_of("\t\r\n"), std::string::npos);
        EXPECT_NE(text.front(), ' ');
        EXPECT_NE(text.back(), ' ');
        EXPECT_FALSE(std::regex_search(text, ohnePunkt)) << text;
    }
    EXPECT_EQ(fehlerText(40090), "Pflichtfeld 4000101 fehlt");
    EXPECT_EQ(fehlerText(400231), "4003402 ist angegeben, aber 4001601 fehlt");
    EXPECT_EQ(fehlerText(40191), "4003701 darf in keiner Zeile unter dem Mindestbetrag von 25.565 liegen");
    EXPECT_EQ(fehlerText(40083), "4001601 mit dem Zeitraum 01.01-31.12 ist nicht zulässig");
    EXPECT_EQ(fehlerText(4), "Vordruck ESt1A fehlt im Fall");
    EXPECT_EQ(fehlerText(99999), "");
    EXPECT_EQ(fehlerText(0), "");
}

// Every output writes a report's field with its row before the text ("40010 4002801 Zeile 05: ..."),
// so a text that began with its row would say it twice; the row stands inside the sentence.
TEST(Fehlertexte, BeginnenNichtMitIhrerZeile) {
    std::vector<std::pair<std::string, std::string>> alle;
    for (const auto& [nummer, text] : fehlerTexte()) alle.emplace_back(std::to_string(nummer), text);
    for (const auto& [ursache, text] : ursachenTexte()) alle.emplace_back(ursache, text);
    static const std::regex amAnfang(R"(^(In )?(der )?Zeilen? \d\d)");
    for (const auto& [nummer, text] : alle) EXPECT_FALSE(std::regex_search(text, amAnfang)) << nummer << ": " << text;
    struct Fall {
        int nummer;
        const char* text;
    };
    const Fall faelle[] = {
        {40001, "4002801 und eines der Felder 4002802 bis 4002806 sind in Zeile 01 nur zusammen zulässig"},
        {40005, "4002801 und eines der Felder 4002802 bis 4002806 sind in Zeile 05 nur zusammen zulässig"},
        {40008, "4002801 muss in Zeile 03 ein Vielfaches von 100 sein"},
        {40014, "Von 4002802 bis 4002806 ist in Zeile 04 nur ein Feld zulässig"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(fehlerText(f.nummer), f.text);
    EXPECT_EQ(*befundVorlage(40002, "ohneAlternative"),
              "4002801 ist in Zeile 02 angegeben, aber 4002802 bis 4002806 fehlen dort alle");
    EXPECT_EQ(*befundVorlage(40003, "ohneBetrag"), "{feld} ist in Zeile 03 angegeben, aber 4002801 fehlt dort");
}

// Texts that read as the rule does: both directions of 40162, 40216 and 40218 as what is wrong,
// every clause with its verb, "oder" where any one of the fields would do, Angabe B as the header
// entry it is.
TEST(Fehlertexte, SagenWasFalschIst) {
    const std::string t40162(fehlerText(40162));
    for (const char* teil : {"4001701 oder 4001702 ist nur mit 4001703", "4001703 nur mit 4001701 oder 4001702"})
        EXPECT_NE(t40162.find(teil), std::string::npos) << teil;
    EXPECT_EQ(fehlerText(40216), "4003402 darf nicht zusammen mit 4003403 oder 4003406 angegeben sein");
    EXPECT_EQ(fehlerText(40218), "4003402 setzt ein Betragsfeld voraus; alle fehlen");
    EXPECT_EQ(fehlerText(40217), "Betragsfelder setzen 4001601, 4001602 oder 4003402 voraus; alle drei fehlen");
    EXPECT_EQ(fehlerText(190031), "4000902 ist angegeben, aber 4000903 und 4000904 fehlen beide");
    EXPECT_EQ(fehlerText(190030), "4001616 und 4001617 sind nur zulässig, wenn Angabe B im Fallkopf 200 ist");
    EXPECT_EQ(*befundVorlage(190030, "befund"),
              "{feld} ist nur zulässig, wenn Angabe B im Fallkopf 200 ist; hier {angabeB}");
    // One word for a field: "Angabe" is a header entry.
    for (const auto& [nummer, text] : fehlerTexte()) {
        SCOPED_TRACE(nummer);
        for (std::size_t stelle = text.find("Angabe"); stelle != std::string::npos;
             stelle = text.find("Angabe", stelle + 1))
            EXPECT_EQ(text.compare(stelle, 9, "Angabe B "), 0) << text;
    }
    // The host's tax number check tests neither the tax office nor a check digit.
    for (const std::string_view text : ursachenDer(40091)) {
        EXPECT_EQ(text.find("Finanzamt"), std::string_view::npos) << text;
        EXPECT_EQ(text.find("Prüfziffer"), std::string_view::npos) << text;
    }
}

// The text of a report worked out from its case alone (the command works it out once with the
// run's values): 40091 by the cause the host's check finds, in the rule's order, 40020 by the
// year; a tax number the check accepts, or a report at no field, keeps the number's text.
TEST(Fehlertexte, UrsacheAusDemFall) {
    struct Fall {
        int jahr;
        const char* steuernummer;
        const char* angabeB;
        int nummer;
        const char* feld;
        const char* text;
    };
    const Fall faelle[] = {
        {2005, "123", "200", 40091, "4001504", "Die Steuernummer 4001504 hat 3 statt 13 Zeichen: 123"},
        {2005, "28010123456789", "", 40091, "4001504",
         "Die Steuernummer 4001504 hat 14 statt 13 Zeichen: 28010123456789"},
        {2005, "2801112345678", "200", 40091, "4001504",
         "Bei Angabe B 200 im Fallkopf muss an der fünften Stelle der Steuernummer 4001504 eine 0 stehen; hier 1"},
        {2005, "2801112345678", "100", 40091, "4001504",
         "An der fünften Stelle der Steuernummer 4001504 muss eine 0 stehen; hier 1"},
        {2005, "2801O12345678", "100", 40091, "4001504",
         "Die Steuernummer 4001504 darf nur aus Ziffern bestehen; an Stelle 5 steht \"O\""},
        {2005, "28X1012345678", "200", 40091, "4001504",
         "Die Steuernummer 4001504 darf nur aus Ziffern bestehen; an Stelle 3 steht \"X\""},
        {2005, "0701012345678", "", 40091, "4001504",
         "Die Steuernummer 4001504 beginnt mit 07, das kein Bundesland bezeichnet; bekannt sind 10, 11, 21 bis 24, "
         "26 bis 28, 30 bis 32, 40, 41, 50 bis 59, 90 bis 99"},
        {2005, "2801012345679", "100", 40091, "4001504", "Die Steuernummer 4001504 ist ungültig"},
        {2005, "123", "", 40091, "???????", "Die Steuernummer 4001504 ist ungültig"},
        {2001, "", "", 40020, "4002807",
         "4002807 (1.406) weicht um 6 von der gewichteten Summe 1.400 der Zeilen 01 bis 05 ab; zulässig ist weniger "
         "als 0,001"},
        {2002, "", "", 40020, "4002807",
         "4002807 (1.406) weicht um 6 von der gewichteten Summe 1.400 der Zeilen 01 bis 05 ab; zulässig sind "
         "höchstens 5"},
        {2005, "", "", 40090, "???????", "Pflichtfeld 4000101 fehlt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.nummer) + " " + f.steuernummer + " " + f.angabeB);
        quor::data::FallKopf kopf = test::basisKopf();
        kopf.angabeB = f.angabeB;
        auto fall = test::baueFall(
            f.jahr, {{"4001504", f.steuernummer}, {"4002801", "1000"}, {"4002803", "X"}, {"4002807", "1406"}}, kopf);
        const bool erklaerung = std::string_view(f.feld) == "???????";
        const quor::data::Meldung meldung{quor::data::MeldungsArt::feldliste,
                                          quor::data::Fehlerart(1),
                                          quor::data::Fehlernummer(f.nummer),
                                          {{f.feld, erklaerung ? -1 : 1, erklaerung ? -1 : 1}},
                                          ""};
        EXPECT_EQ(meldungsText(meldung, *fall), f.text);
    }
}

// The codes a text names: one- and two-digit numbers, "A bis B" as the range; the seven-digit
// field keys are no codes.
std::set<std::int64_t> genannteCodes(const std::string& text) {
    static const std::regex zahl(R"((\d+)( bis (\d+))?)");
    std::set<std::int64_t> codes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), zahl); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].length() > 2) continue;
        const std::int64_t von = std::stoll(m[1]);
        const std::int64_t bis = m[3].matched ? std::stoll(m[3]) : von;
        for (std::int64_t c = von; c <= bis; ++c) codes.insert(c);
    }
    return codes;
}

// The texts of the code rules of 4000501 are written from their rows' lists: the file holds the
// placeholder, the text exactly the list's codes, and says which way the rule goes: the codes that
// allow the field, or (40331, 40375, the pairs 40387 to 40389) those that forbid it or require another.
TEST(Fehlertexte, SchluesselAusDenCodelistenDerRegeln) {
    const Fehlertexte vorlagen = leseFehlertexte(eingebetteteFehlertexte());
    std::set<int> codeNummern;
    for (const Strecke& strecke : katalog()) {
        for (const Regel& regel : strecke.regeln) {
            const Beschreibung b = beschreibe(regel);
            if (b.code.liste == nullptr || b.code.codefeld != "4000501") continue;
            SCOPED_TRACE(regel.fehler);
            codeNummern.insert(regel.fehler);
            EXPECT_NE(vorlagen.texte.at(regel.fehler).find(schluesselPlatzhalter), std::string::npos);
            const std::string text(fehlerText(regel.fehler));
            const auto codes = b.code.liste->codes();
            EXPECT_EQ(genannteCodes(text), std::set<std::int64_t>(codes.begin(), codes.end())) << text;
            // "... ist nur bei den Schlüsseln ... zulässig" against "... nicht zulässig", "... nötig".
            const bool erlaubende = text.find(" nur ") != std::string::npos;
            EXPECT_EQ(erlaubende, b.code.anlass == CodeAnlass::ausserhalb) << text;
        }
    }
    EXPECT_EQ(codeNummern.size(), 30u);
    for (const int n : {40331, 40375, 40387, 40388, 40389}) EXPECT_TRUE(codeNummern.count(n)) << n;
    // The placeholder is filled wherever it stands; no other text holds one.
    for (const auto& [nummer, text] : fehlerTexte()) {
        EXPECT_EQ(text.find('{'), std::string::npos) << nummer << ": " << text;
        if (!codeNummern.count(nummer)) {
            EXPECT_EQ(vorlagen.texte.at(nummer).find(schluesselPlatzhalter), std::string::npos) << nummer;
        }
    }
    EXPECT_EQ(fehlerText(40379), "4001302 ist nur bei den Schlüsseln 11, 20 bis 29, 92, 99 in 4000501 zulässig");
    EXPECT_EQ(fehlerText(40375),
              "4006002 ist bei den Schlüsseln 31, 32, 34, 35, 41 bis 44, 49, 51, 59, 61, 71 bis 74, 79, "
              "81, 82, 91 in 4000501 nicht zulässig");
    EXPECT_EQ(fehlerText(40387),
              "Bei den Schlüsseln 20 bis 29, 92 in 4000501 ist 4000603 oder 4000604 nötig; beide fehlen");
    EXPECT_EQ(mitSchluesseln("ohne Liste: {schluessel}", 40090), "ohne Liste: {schluessel}");
    EXPECT_EQ(mitSchluesseln("Schlüssel {schluessel}.", 40300), "Schlüssel 32, 99.");
}

// The Feldkennungen a text names: seven digits, "A bis B" for the keys from A to B; "Betragsfeld"
// for the twelve of the amount table, the group the catalogue defines by that role.
std::set<std::string> genannteFelder(const std::string& text) {
    static const std::regex kennung(R"(\b(\d{7})\b( bis (\d{7})\b)?)");
    std::set<std::string> felder;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kennung); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (!m[3].matched) {
            felder.insert(m[1]);
            continue;
        }
        const long von = std::stol(m[1]);
        const long bis = std::stol(m[3]);
        for (long k = von; k <= bis && k - von < 10000; ++k) felder.insert(std::to_string(k));
    }
    if (text.find("Betragsfeld") != std::string::npos)
        for (const Tabellenfeld& t : betragsTabelle) felder.insert(std::string(t.feld));
    return felder;
}

// The fields the rows of a number report at and read; header members are no fields.
std::set<std::string> felderDerRegeln(int nummer) {
    std::set<std::string> felder;
    for (const Regel& r : findeRegeln(nummer)) {
        const Beschreibung b = beschreibe(r);
        for (const Meldeort& ort : b.meldet)
            if (!ort.gesamteErklaerung()) felder.insert(std::string(ort.stelle.name));
        for (const Feldstelle& s : b.liest)
            if (!s.istKopfangabe()) felder.insert(std::string(s.name));
    }
    return felder;
}

// A number's text names exactly the fields its rows read and report at, so that the text, explain
// and the values behind a report agree; a key range holds only fields the rows read (40218 once
// named "4003501 bis 4004411"). Each finding text names no field its rows do not read, but the
// one a computed total was computed from.
TEST(Fehlertexte, NennenDieFelderIhrerRegeln) {
    for (const auto& [nummer, text] : fehlerTexte()) {
        SCOPED_TRACE(std::to_string(nummer) + ": " + text);
        EXPECT_EQ(genannteFelder(text), felderDerRegeln(nummer));
    }
    static const std::regex berechnet(R"(aus (\d{7}) berechnete (Summe|Betragsfeld) (\d{7}))");
    std::size_t quellen = 0;
    for (const auto& [name, text] : ursachenTexte()) {
        SCOPED_TRACE(name + ": " + text);
        const int nummer = std::stoi(name);
        std::string ohneQuelle = text;
        std::smatch m;
        if (std::regex_search(text, m, berechnet)) {
            // The computation that writes the total sums exactly that field.
            bool bekannt = false;
            for (const Summenziel& z : summenziele)
                bekannt = bekannt || (z.ziel == m[3].str() && z.quelle == m[1].str());
            EXPECT_TRUE(bekannt) << m[0];
            ohneQuelle.replace(static_cast<std::size_t>(m.position(1)), 7, "");
            ++quellen;
        }
        const std::set<std::string> regeln = felderDerRegeln(nummer);
        for (const std::string& feld : genannteFelder(ohneQuelle)) EXPECT_TRUE(regeln.count(feld)) << feld;
    }
    EXPECT_GT(quellen, 0u);
    // The check knows ranges and roles.
    EXPECT_EQ(genannteFelder("4002802 bis 4002806 und 4000501"),
              (std::set<std::string>{"4000501", "4002802", "4002803", "4002804", "4002805", "4002806"}));
    EXPECT_EQ(genannteFelder("ein Betragsfeld").size(), 12u);
    EXPECT_TRUE(genannteFelder("Schlüssel 11 bis 16, 20").empty());
}

TEST(Fehlertexte, LeserNimmtZeilenUndUebergehtKommentare) {
    const auto texte = leseFehlertexte("# Kopf\n\n40090\tText eins\r\n  \n4\tText zwei\n4:kurz\tText drei\n# Ende");
    EXPECT_EQ(texte.texte, (std::map<int, std::string>{{4, "Text zwei"}, {40090, "Text eins"}}));
    EXPECT_EQ(texte.ursachen, (std::map<std::string, std::string>{{"4:kurz", "Text drei"}}));
    EXPECT_EQ(texte.ursachenFolge, (std::map<int, std::vector<std::string>>{{4, {"kurz"}}}));
    const auto folge = leseFehlertexte("7\tT\n7:z\tZ\n7:a\tA\n").ursachenFolge;
    EXPECT_EQ(folge.at(7), (std::vector<std::string>{"z", "a"}));
    EXPECT_TRUE(leseFehlertexte("").texte.empty());
}

TEST(Fehlertexte, LeserLehntKaputteZeilenMitZeilennummerAb) {
    struct Fall {
        const char* text;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"40090 ohne Tabulator\n", "1: erwartet Fehlernummer<TAB>Text"},
        {"# a\nx40090\tText\n", "2: keine positive Fehlernummer: x40090"},
        {"0\tText\n", "1: keine positive Fehlernummer: 0"},
        {"-4\tText\n", "1: keine positive Fehlernummer: -4"},
        {"40090\t\n", "1: leerer Text"},
        {"40090\tA\n40090\tB\n", "2: Fehlernummer 40090 doppelt"},
        {"99999999999\tText\n", "1: keine positive Fehlernummer: 99999999999"},
        {"40090:a\tText\n", "1: Befund vor dem Text seiner Nummer: 40090:a"},
        {"40090\tA\n40090:\tB\n", "2: ungültiger Befundname: 40090:"},
        {"40090\tA\n40090:a b\tB\n", "2: ungültiger Befundname: 40090:a b"},
        {"40090\tA\n40090:a\tB\n40090:a\tC\n", "3: Befund 40090:a doppelt"},
        {"x:a\tB\n", "1: keine positive Fehlernummer: x"},
    };
    for (const Fall& f : faelle) {
        try {
            leseFehlertexte(f.text);
            ADD_FAILURE() << "accepted: " << f.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), f.meldung);
        }
    }
}

}  // namespace
}  // namespace pluvik::io
