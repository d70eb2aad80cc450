/*
 * Runs whole declarations through the validation service and compares what the user reads for a
 * chosen report: its line in the text output and the expected values it carries. A case goes from
 * changed fields to a built declaration, through the run, to the values and then the texts, which
 * are filled from those values. Most tests are tables of such cases, one line per kind of wording.
 * One test goes over the whole catalogue and checks rules that hold for each filled text, and the
 * last shows what remains when the values for a text are absent.
 */
#include "io/befund_texte.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "io/ergebnis_schreiber.h"
#include "io/feld_text.h"
#include "io/katalog_werte.h"
#include "io/meldungs_werte.h"
#include "rules/katalog.h"
#include "service/pluvik_validierungs_service.h"
#include "support/ausloeser.h"
#include "support/test_fall.h"

// What each family of reports says it found and expected, in real runs of the plug-in: the text
// line of the text output (the text filled from the case, the values it does not state in
// brackets), and the expected values behind the report as JSON carries them.
namespace pluvik::io {
namespace {

// Keeps together what one run leaves, because a line of the output is built from the case, the
// reports and the additions at once. Both lists in zusatz are indexed by the position of the
// report in ergebnis.meldungen(), so that list must not be reordered afterwards.
struct Lauf {
    std::unique_ptr<quor::data::QuorErklSteuerFall> fall;
    quor::data::PruefErgebnis ergebnis;
    FallZusatz zusatz;
    int code = 0;
};

// Applies the changes to a basic declaration of the year and validates it. The default "1" for the
// header code is one of the two values report 10070 accepts for Unterfallart 20, which is used for
// each run here; a case with "3" gets that report.
std::unique_ptr<Lauf> pruefe(int jahr, const test::Felder& aenderungen, const std::string& angabeB = "",
                             const std::string& vorsatzCode = "1") {
    auto lauf = std::make_unique<Lauf>();
    quor::data::FallKopf kopf = test::basisKopf();
    kopf.angabeB = angabeB;
    kopf.vorsatzCode = vorsatzCode;
    lauf->fall = test::baueFall(jahr, test::basisMit(aenderungen), kopf);
    // Input is closed before the run, so the rules work on the finished set of entered fields.
    lauf->fall->schliesseEingabeAb();
    lauf->code = PluvikValidierungsService::instanz()->validate(*lauf->fall, quor::data::Unterfallart(20),
                                                                quor::data::Veranlagungszeitraum(jahr, "YYYY"),
                                                                lauf->ergebnis, 0, nullptr);
    // The values must come first: the texts are filled from them, and an empty list would leave a
    // report with its number's general text.
    lauf->zusatz.werte = werteDerMeldungen(lauf->ergebnis, *lauf->fall, katalogWerte());
    lauf->zusatz.texte = befundTexte(lauf->ergebnis, *lauf->fall, lauf->zusatz.werte);
    return lauf;
}

// The position of the report of the number at the address ("" for one without fields), or none.
std::optional<std::size_t> meldungBei(const Lauf& lauf, int nummer, const std::string& adresse) {
    const auto& meldungen = lauf.ergebnis.meldungen();
    for (std::size_t i = 0; i < meldungen.size(); ++i) {
        const quor::data::Meldung& m = meldungen[i];
        // One run can make several reports of the same number at different fields, for example
        // 40219 at a row and at the total. The number alone is therefore not enough to find the
        // wanted one.
        if (m.fehlernummer.nummer != nummer) continue;
        // Compares the first field of the report. A report without fields has the address "",
        // which is how the case for 10070 is found.
        const std::string bei =
            m.felder.empty() ? "" : feldAdresseText(m.felder[0].feldkennung, m.felder[0].zeile, m.felder[0].instanz);
        if (bei == adresse) return i;
    }
    return std::nullopt;
}

// The line of the text output for the report at position i.
std::string textZeile(const Lauf& lauf, std::size_t i) {
    const std::string datei = "f.json";
    const std::string text =
        ergebnisAlsText(FallErgebnis{datei, lauf.code, *lauf.fall, lauf.ergebnis, "datei", &lauf.zusatz});
    // The first line of the output belongs to the case as a whole, and one line for each report
    // follows in the order of the list. For i = 2 the start moves past the first newline and then
    // past two more.
    std::size_t anfang = text.find('\n') + 1;
    for (std::size_t n = 0; n < i; ++n) anfang = text.find('\n', anfang) + 1;
    // If the line is the last and has no newline, find gives npos and the count becomes too large;
    // substr then takes the rest of the text.
    return text.substr(anfang, text.find('\n', anfang) - anfang);
}

// "feld=wert~vergleich" for each expected value.
std::vector<std::string> erwartete(const std::vector<MeldungsWert>& werte) {
    std::vector<std::string> texte;
    // Values that were entered, computed or missing are passed over. A minimum of 25565 for field
    // 4003501 gives "4003501/1/1=25565~mindestens": the raw number without points and the key of
    // the comparison, not its displayed word.
    for (const MeldungsWert& w : werte)
        if (w.herkunft == Herkunft::erwartet)
            texte.push_back(w.feld + "=" + w.wert.value_or("null") + "~" + std::string(vergleichName(w.vergleich)));
    return texte;
}

// One line of a table: the declaration to run, then the report to look for and what it must say.
// The members are filled by position, so a new one belongs at the end with a default, like
// vorsatzCode; anywhere else it would shift the tables below.
struct Fall {
    const char* wozu;
    int jahr;
    test::Felder felder;
    std::string angabeB;
    int nummer;
    std::string adresse;
    std::string zeile;
    std::vector<std::string> erwartet;
    std::string vorsatzCode = "1";
};

// Runs each case and looks at the one report named by number and address. Other reports the same
// declaration causes do not matter, so a case needs just the fields that lead to its own report.
void pruefeFaelle(const std::vector<Fall>& faelle) {
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wozu);
        const auto lauf = pruefe(f.jahr, f.felder, f.angabeB, f.vorsatzCode);
        const std::optional<std::size_t> i = meldungBei(*lauf, f.nummer, f.adresse);
        // An assertion leaves this function, so the cases after a missing report are not run. It
        // has to come before the two uses of *i, which would otherwise read an empty optional.
        ASSERT_TRUE(i.has_value()) << "no " << f.nummer << " at " << f.adresse;
        EXPECT_EQ(textZeile(*lauf, *i), f.zeile);
        EXPECT_EQ(erwartete(lauf->zusatz.werte.at(*i)), f.erwartet);
    }
}

// The texts name the computed total and, for the weighted sum, the difference and what is allowed.
// The rows that went into the total follow in brackets, and the total itself is carried as the
// expected value with the comparison gleich.
TEST(BefundTexte, SummenUndGewichteteSumme) {
    // Worked numbers: 1000 gives 1400, so 1406 is 6 off and over the 5 allowed; 87 gives 217.5, so
    // 210 is 7.5 off. In 2000 a difference of 1 is already too much. The plain sums are 40000 +
    // 45000 = 85000 and, with "40.000" read as 40, 40 + 45000 = 45040. That last text must show
    // the entered and the read value, or the total could not be understood.
    pruefeFaelle({
        {"the weighted total from 2002: the difference, at most 5",
         2005,
         {{"4002801", "1000"}, {"4002803", "X"}, {"4002807", "1406"}},
         "",
         40020,
         "4002807/1/1",
         "  40020 4002807: 4002807 (1.406) weicht um 6 von der gewichteten Summe 1.400 der Zeilen 01 bis 05 ab; "
         "zulässig sind höchstens 5 (4002801 Zeile 01: 1.000, 4002803 Zeile 01: \"X\")",
         {"4002807/1/1=1400~gleich"}},
        {"a weighted total with a fraction",
         2005,
         {{"4002801", "87"}, {"4002804", "X"}, {"4002807", "210"}},
         "",
         40020,
         "4002807/1/1",
         "  40020 4002807: 4002807 (210) weicht um 7,5 von der gewichteten Summe 217,5 der Zeilen 01 bis 05 ab; "
         "zulässig sind höchstens 5 (4002801 Zeile 01: 87, 4002804 Zeile 01: \"X\")",
         {"4002807/1/1=217.5~gleich"}},
        {"up to 2001 less than 0,001",
         2000,
         {{"4002801", "1000"}, {"4002803", "X"}, {"4002801/2", "200"}, {"4002806/2", "X"}, {"4002807", "2601"}},
         "",
         40020,
         "4002807/1/1",
         "  40020 4002807: 4002807 (2.601) weicht um 1 von der gewichteten Summe 2.600 der Zeilen 01 bis 05 ab; "
         "zulässig ist weniger als 0,001 (4002801 Zeile 01: 1.000, 4002801 Zeile 02: 200, 4002803 Zeile 01: \"X\", "
         "4002806 Zeile 02: \"X\")",
         {"4002807/1/1=2600~gleich"}},
        {"the sum over the rows",
         2004,
         {{"4003501", "90000"},
          {"4003601", "90000"},
          {"4003701/2", "40000"},
          {"4003701/5", "45000"},
          {"4003702", "90000"}},
         "",
         40025,
         "4003702/1/1",
         "  40025 4003702: Die Summe 4003702 (90.000) ist nicht die Summe von 4003701 über die Zeilen 01 bis 99; diese "
         "ist 85.000 (4003701 Zeile 02: 40.000, 4003701 Zeile 05: 45.000)",
         {"4003702/1/1=85000~gleich"}},
        {"a row read as the rules read it: \"40.000\" is 40",
         2004,
         {{"4003501", "90000"},
          {"4003601", "90000"},
          {"4003701/2", "40.000"},
          {"4003701/5", "45000"},
          {"4003702", "85000"}},
         "",
         40025,
         "4003702/1/1",
         "  40025 4003702: Die Summe 4003702 (85.000) ist nicht die Summe von 4003701 über die Zeilen 01 bis 99; diese "
         "ist 45.040 (4003701 Zeile 02: eingetragen \"40.000\", gelesen als 40, 4003701 Zeile 05: 45.000)",
         {"4003702/1/1=45040~gleich"}},
        {"the other sum",
         2005,
         {{"4004302/1", "30000"}, {"4004302/4", "5000"}, {"4004311", "1"}, {"4004312", "100"}},
         "",
         40213,
         "4004312/1/1",
         "  40213 4004312: Die Summe 4004312 (100) ist nicht die Summe von 4004302 über die Zeilen 01 bis 99; diese "
         "ist "
         "35.000 (4004302 Zeile 01: 30.000, 4004302 Zeile 04: 5.000)",
         {"4004312/1/1=35000~gleich"}},
    });
}

// The minimum depends on the year: the cases for 2000 compare with 50000, those for 2005 with
// 25565. A total may be entered or computed from its rows before the rules run. The text must tell
// these apart, since a user cannot find a computed field among the entries.
TEST(BefundTexte, MindestbetraegeUndBerechneteFelder) {
    // Expected values exist where the rule compares amounts. Where it asks for another field to be
    // present, the list is empty, as with 4003601 for the total. In the 2004 case the total was
    // entered, so the general text stands and the brackets show the total and the missing field;
    // the computed total of 2005 has both in its own sentence.
    pruefeFaelle({
        {"a minimum: the amount and the minimum",
         2005,
         {{"4003501", "20000"}, {"4003601", "30000"}},
         "",
         40176,
         "4003501/1/1",
         "  40176 4003501: 4003501 liegt mit 20.000 unter dem Mindestbetrag von 25.565, der gilt, wenn 4003601 "
         "angegeben ist (4003601: 30.000)",
         {"4003501/1/1=25565~mindestens"}},
        {"an amount with a notice: the text says what the rule read, the value both",
         2005,
         {{"4003501", "30.000"}, {"4003601", "30000"}},
         "",
         40176,
         "4003501/1/1",
         "  40176 4003501: 4003501 liegt mit 30 unter dem Mindestbetrag von 25.565, der gilt, wenn 4003601 angegeben "
         "ist (4003501: eingetragen \"30.000\", gelesen als 30, 4003601: 30.000)",
         {"4003501/1/1=25565~mindestens"}},
        {"a row below the minimum up to 2001",
         2000,
         {{"4003601", "60000"}, {"4003501", "60000"}, {"4003701/3", "20000"}},
         "",
         40190,
         "4003701/3/1",
         "  40190 4003701 Zeile 03: 4003701 liegt in Zeile 03 mit 20.000 unter dem Mindestbetrag von 50.000",
         {"4003701/3/1=50000~mindestens"}},
        {"an entered total",
         2000,
         {{"4003601", "60000"}, {"4003501", "60000"}, {"4003702", "100"}},
         "",
         40200,
         "4003702/1/1",
         "  40200 4003702: Die Summe 4003702 liegt mit 100 unter dem Mindestbetrag von 50.000",
         {"4003702/1/1=50000~mindestens"}},
        {"a total computed before the rules: from what",
         2005,
         {{"4003601", "30000"}, {"4003501", "30000"}, {"4003701/1", "7"}},
         "",
         40201,
         "4003702/1/1",
         "  40201 4003702: Die aus 4003701 berechnete Summe 4003702 liegt mit 7 unter dem Mindestbetrag von 25.565",
         {"4003702/1/1=25565~mindestens"}},
        {"a computed total that needs a field",
         2005,
         {{"4003701/3", "30000"}},
         "",
         40026,
         "4003702/1/1",
         "  40026 4003702: Die aus 4003701 berechnete Summe 4003702 (30.000) setzt 4003601 voraus; 4003601 fehlt",
         {}},
        {"an entered total that needs a field keeps the number's text",
         2004,
         {{"4003701/3", "30000"}, {"4003702", "30000"}},
         "",
         40026,
         "4003702/1/1",
         "  40026 4003702: Die Summe 4003702 ist angegeben, aber 4003601 fehlt (4003702: 30.000, 4003601 fehlt)",
         {}},
        {"the other computed total",
         2005,
         {{"4004302/1", "30000"}},
         "",
         40215,
         "4004312/1/1",
         "  40215 4004312: Die aus 4004302 berechnete Summe 4004312 (30.000) setzt 4004311 voraus; 4004311 fehlt",
         {}},
        {"a row that needs a field",
         2005,
         {{"4003701/3", "30000"}, {"4003702", "30000"}},
         "",
         40170,
         "4003701/3/1",
         "  40170 4003701 Zeile 03: 4003701 ist in Zeile 03 angegeben, aber 4003601 fehlt (Zeile 03: 30.000)",
         {}},
    });
}

// An expected value can come from another field or from several: 100 + 50 makes 150, so 151 is one
// too many. It is still carried under the address of the reported field, because it says what
// would be allowed there.
TEST(BefundTexte, VergleicheMitAnderenFeldern) {
    // A range carries two expected values, one for each end. A rule that asks for a multiple of
    // 100 has no single value to give, and neither has the header code, where 1 or 4 would do;
    // both lists are empty. For Angabe B the expected value stands under fall.angabeB although the
    // report is made at 4001617 or 4001616. The last case has no reported field, so its address is
    // empty and its line starts with the number alone.
    pruefeFaelle({
        {"the year a date must end on",
         2003,
         {{"4001103", "31.12.2002"}, {"4001102", "1"}, {"4001104", "1"}, {"4001105", "1"}},
         "",
         40085,
         "4001103/1/1",
         "  40085 4001103: 4001103 muss auf das Veranlagungsjahr 2003 enden; hier \"31.12.2002\"",
         {"4001103/1/1=2003~endetAuf"}},
        {"at most the other field",
         2002,
         {{"4001801", "100"}, {"4001802", "150"}},
         "",
         40163,
         "4001802/1/1",
         "  40163 4001802: 4001802 (150) darf nicht größer als 4001801 (100) sein",
         {"4001802/1/1=100~hoechstens"}},
        {"at most 4004410",
         2000,
         {{"4004410", "100"}, {"4004411", "101"}},
         "",
         40220,
         "4004411/1/1",
         "  40220 4004411: 4004411 (101) darf nicht größer als 4004410 (100) sein",
         {"4004411/1/1=100~hoechstens"}},
        {"at most both together",
         2003,
         {{"4004410", "100"}, {"4004412", "50"}, {"4004411", "151"}},
         "",
         40221,
         "4004411/1/1",
         "  40221 4004411: 4004411 (151) darf nicht größer als 4004410 und 4004412 zusammen (150) sein (4004412: 50, "
         "4004410: 100)",
         {"4004411/1/1=150~hoechstens"}},
        {"a percentage",
         2005,
         {{"4005201", "150"}, {"4000606", "1"}, {"4000501", "21"}},
         "",
         40031,
         "4005201/1/1",
         "  40031 4005201: 4005201 muss zwischen 0 und 100 liegen; hier 150",
         {"4005201/1/1=0~mindestens", "4005201/1/1=100~hoechstens"}},
        {"whole hundreds up to 2001",
         2000,
         {{"4002801/2", "150"}, {"4002803/2", "X"}},
         "",
         40007,
         "4002801/2/1",
         "  40007 4002801 Zeile 02: 4002801 muss in Zeile 02 ein Vielfaches von 100 sein; hier 150",
         {}},
        {"Angabe B as the header entry, with its value",
         2005,
         {{"4001617", "1"}},
         "100",
         190030,
         "4001617/1/1",
         "  190030 4001617: 4001617 ist nur zulässig, wenn Angabe B im Fallkopf 200 ist; hier 100 (4001617: 1)",
         {"fall.angabeB=200~gleich"}},
        {"an empty Angabe B is read as 0",
         2005,
         {{"4001616", "1"}},
         "",
         190030,
         "4001616/1/1",
         "  190030 4001616: 4001616 ist nur zulässig, wenn Angabe B im Fallkopf 200 ist; hier 0 (4001616: 1, Angabe B: "
         "eingetragen \"\", gelesen als 0)",
         {"fall.angabeB=200~gleich"}},
        {"the header code",
         2005,
         {},
         "",
         10070,
         "",
         "  10070: Vorsatzkennung im Fallkopf muss bei Unterfallart 20 oder 21 den Wert 1 oder 4 haben; hier 3",
         {},
         "3"},
    });
}

// The tax number: one text for each cause the host's check (or, with Angabe B 200, the rule
// itself) finds.
TEST(BefundTexte, SteuernummerJeUrsache) {
    // Each entry breaks one condition, so that one cause decides the text. "280101234567" has 12
    // characters; "2801O12345678" has a letter O at place 5, counted from 1; 07 is not among the
    // listed beginnings; "2801112345678" has a 1 at place 5. That last number is used twice,
    // because with Angabe B 200 the text names this as the reason. In the case for the length the
    // empty Angabe B is shown as entered, in the other cases without 200 also as read: 0.
    pruefeFaelle({
        {"the length with the number found",
         2006,
         {{"4001504", "280101234567"}},
         "",
         40091,
         "4001504/1/1",
         "  40091 4001504: Die Steuernummer 4001504 hat 12 statt 13 Zeichen: 280101234567 (Angabe B: \"\")",
         {}},
        {"a character that is no digit",
         2006,
         {{"4001504", "2801O12345678"}},
         "",
         40091,
         "4001504/1/1",
         "  40091 4001504: Die Steuernummer 4001504 darf nur aus Ziffern bestehen; an Stelle 5 steht \"O\" (4001504: "
         "\"2801O12345678\", Angabe B: eingetragen \"\", gelesen als 0)",
         {}},
        {"a beginning that names no Land",
         2006,
         {{"4001504", "0701012345678"}},
         "",
         40091,
         "4001504/1/1",
         "  40091 4001504: Die Steuernummer 4001504 beginnt mit 07, das kein Bundesland bezeichnet; bekannt sind 10, "
         "11, "
         "21 bis 24, 26 bis 28, 30 bis 32, 40, 41, 50 bis 59, 90 bis 99 (4001504: \"0701012345678\", Angabe B: "
         "eingetragen \"\", gelesen als 0)",
         {}},
        {"the fifth place in the host's check",
         2006,
         {{"4001504", "2801112345678"}},
         "",
         40091,
         "4001504/1/1",
         "  40091 4001504: An der fünften Stelle der Steuernummer 4001504 muss eine 0 stehen; hier 1 (4001504: "
         "2801112345678, Angabe B: eingetragen \"\", gelesen als 0)",
         {}},
        {"the fifth place with Angabe B 200",
         2006,
         {{"4001504", "2801112345678"}},
         "200",
         40091,
         "4001504/1/1",
         "  40091 4001504: Bei Angabe B 200 im Fallkopf muss an der fünften Stelle der Steuernummer 4001504 eine 0 "
         "stehen; hier 1 (4001504: 2801112345678)",
         {}},
        {"a letter with Angabe B 200",
         2006,
         {{"4001504", "28X1012345678"}},
         "200",
         40091,
         "4001504/1/1",
         "  40091 4001504: Die Steuernummer 4001504 darf nur aus Ziffern bestehen; an Stelle 3 steht \"X\" (4001504: "
         "\"28X1012345678\")",
         {}},
    });
}

// These rules are about the form of a field or about which fields belong together, so no case has
// an expected value. Several numbers check in two directions, and the text has to say which side
// is missing.
TEST(BefundTexte, RichtungUndFormDerFelder) {
    // " 21" and "021" both have 3 characters, and the quotes make the blank and the leading zero
    // visible. 40162 asks for 4001703 when 4001701 is given, and for one of 4001701 and 4001702
    // when 4001703 is given. 40004 does the same within a row, between the amount and its
    // alternatives. With two alternatives in row 03 the report stands at the later one, 4002805,
    // and the text names both.
    pruefeFaelle({
        {"a code of more than two characters",
         2008,
         {{"4000501", " 21"}},
         "",
         40070,
         "4000501/1/1",
         "  40070 4000501: Der Schlüssel in 4000501 muss aus genau zwei Zeichen bestehen; hier 3 Zeichen: \" 21\"",
         {}},
        {"a code with a leading zero",
         2008,
         {{"4000501", "021"}},
         "",
         40070,
         "4000501/1/1",
         "  40070 4000501: Der Schlüssel in 4000501 muss aus genau zwei Zeichen bestehen; hier 3 Zeichen: \"021\"",
         {}},
        {"a code outside the list",
         2005,
         {{"4000501", "17"}},
         "",
         40070,
         "4000501/1/1",
         "  40070 4000501: 4000501 ist nur mit den Schlüsseln 11 bis 16, 19 bis 29, 31, 32, 34, 35, 41 bis 44, 49, 51, "
         "59, 61, 71 bis 74, 79, 81, 82, 91, 92, 99 zulässig; hier 17",
         {}},
        {"five digits: too short",
         2005,
         {{"4000302", "1234"}},
         "",
         40108,
         "4000302/1/1",
         "  40108 4000302: 4000302 muss aus genau fünf Ziffern bestehen; hier 4 Zeichen: 1234",
         {}},
        {"five digits: a letter",
         2005,
         {{"4000302", "1234a"}},
         "",
         40108,
         "4000302/1/1",
         "  40108 4000302: 4000302 muss aus genau fünf Ziffern bestehen; hier steht an Stelle 5 \"a\" (4000302: "
         "\"1234a\")",
         {}},
        {"40162: a field without 4001703",
         2005,
         {{"4001701", "1"}},
         "",
         40162,
         "4001701/1/1",
         "  40162 4001701: 4001701 ist angegeben, aber 4001703 fehlt (4001701: 1, 4001702 fehlt)",
         {}},
        {"40162: 4001703 without both",
         2005,
         {{"4001703", "1"}},
         "",
         40162,
         "4001703/1/1",
         "  40162 4001703: 4001703 ist angegeben, aber 4001701 und 4001702 fehlen beide (4001703: 1)",
         {}},
        {"a row's alternative without its amount",
         2005,
         {{"4002803/4", "X"}},
         "",
         40004,
         "4002803/4/1",
         "  40004 4002803 Zeile 04: 4002803 ist in Zeile 04 angegeben, aber 4002801 fehlt dort (Zeile 04: \"X\")",
         {}},
        {"a row's amount without an alternative",
         2005,
         {{"4002801/4", "100"}},
         "",
         40004,
         "4002801/4/1",
         "  40004 4002801 Zeile 04: 4002801 ist in Zeile 04 angegeben, aber 4002802 bis 4002806 fehlen dort alle "
         "(Zeile 04: 100)",
         {}},
        {"more than one alternative in a row",
         2002,
         {{"4002801/3", "100"}, {"4002802/3", "X"}, {"4002805/3", "X"}},
         "",
         40013,
         "4002805/3/1",
         "  40013 4002805 Zeile 03: Von 4002802 bis 4002806 ist in Zeile 03 nur ein Feld zulässig; angegeben sind "
         "4002802 und 4002805",
         {}},
        {"a verb in every clause",
         2006,
         {{"4000902", "1"}},
         "",
         190031,
         "4000902/1/1",
         "  190031 4000902: 4000902 ist angegeben, aber 4000903 und 4000904 fehlen beide (4000902: 1, 4000903 und "
         "4000904 fehlen)",
         {}},
        {"the weighted total missing, and the rows that hold values",
         2010,
         {{"4002801", "100"}, {"4002802", "X"}, {"4002801/3", "200"}, {"4002804/3", "X"}},
         "",
         40019,
         "4002807/1/1",
         "  40019 4002807: In den Zeilen 01 und 03 sind Felder von 4002801 bis 4002806 angegeben, aber die gewichtete "
         "Summe 4002807 fehlt (4002801 Zeile 01: 100, 4002801 Zeile 03: 200, 4002802 Zeile 01: \"X\", 4002804 Zeile "
         "03: \"X\")",
         {}},
    });
}

// The amount table: the field reported at by its role, the computed ones saying from what, the
// fields that are missing named; 40218 the twelve fields it reads.
TEST(BefundTexte, Betragstabelle) {
    // The verb follows the number of missing fields: "fehlen" for two, "fehlt" for one. In 2008
    // both fields are needed, in 2007 one of three is enough. The two cases with 4003701/2 run the
    // same declaration, which gives one report at the row and one at the total computed from it;
    // each shows the other's value in brackets.
    pruefeFaelle({
        {"2008: both missing",
         2008,
         {{"4004111", "1"}},
         "",
         40219,
         "4004111/1/1",
         "  40219 4004111: Betragsfeld 4004111 setzt 4001601 und 4003402 voraus; hier fehlen 4001601 und 4003402 "
         "(4004111: 1)",
         {}},
        {"2008: one missing",
         2008,
         {{"4004111", "1"}, {"4003402", "1"}},
         "",
         40219,
         "4004111/1/1",
         "  40219 4004111: Betragsfeld 4004111 setzt 4001601 und 4003402 voraus; hier fehlt 4001601 (4004111: 1, "
         "4003402: 1)",
         {}},
        {"2008: a row of the table",
         2008,
         {{"4003701/2", "30000"}},
         "",
         40219,
         "4003701/2/1",
         "  40219 4003701 Zeile 02: Betragsfeld 4003701 in Zeile 02 setzt 4001601 und 4003402 voraus; hier fehlen "
         "4001601 und 4003402 (Zeile 02: 30.000, 4003702: 30.000 (berechnet))",
         {}},
        {"2008: the total the run computed from the rows",
         2008,
         {{"4003701/2", "30000"}},
         "",
         40219,
         "4003702/1/1",
         "  40219 4003702: Das aus 4003701 berechnete Betragsfeld 4003702 setzt 4001601 und 4003402 voraus; hier "
         "fehlen 4001601 und 4003402 (4003702: 30.000 (berechnet), 4003701 Zeile 02: 30.000)",
         {}},
        {"2007: any one of three",
         2007,
         {{"4004111", "1"}},
         "",
         40217,
         "4004111/1/1",
         "  40217 4004111: Betragsfeld 4004111 setzt 4001601, 4001602 oder 4003402 voraus; alle drei fehlen "
         "(4004111: 1)",
         {}},
        {"the twelve fields 40218 reads",
         2008,
         {{"4003402", "1"}, {"4001601", "01.02-31.12"}},
         "",
         40218,
         "4003402/1/1",
         "  40218 4003402: 4003402 setzt ein Betragsfeld voraus; alle fehlen: 4003501, 4003601, 4003701, 4003702, "
         "4003801, 4004011, 4004111, 4004211, 4004302, 4004311, 4004312, 4004411 (4003402: 1)",
         {}},
    });
}

// Every report the catalogue makes, for every declaration of the test triggers in every year of
// its row: its text has no placeholder left, names the field it is reported at and no field its
// rows do not read (but where a total was computed from), and its expected values are the
// reported field's or a header member's.
TEST(BefundTexte, JederBefundDesKatalogs) {
    // Finds field numbers as whole words of seven digits. A tax number of 13 digits does not
    // match, and amounts shown with points are broken up before they reach seven.
    static const std::regex kennung(R"(\b\d{7}\b)");
    // The phrase for a computed total names the rows it came from, which the rule itself need not
    // read. It is cut out before the field numbers are checked.
    static const std::regex quelle(R"(aus \d{7} berechnete)");
    std::size_t befunde = 0;
    for (const auto* liste : {&test::ausloeserErsteHaelfte(), &test::ausloeserZweiteHaelfte()}) {
        for (const test::Ausloeser& a : *liste) {
            // Here zeile is the position of a catalogue row among the rows of this number, not a
            // row of the form. It must be smaller than their count, as nothing checks it at this
            // point.
            const Regel& ziel = findeRegeln(a.fehler)[a.zeile];
            std::set<std::string> felder;
            // Collects the fields of all rows of the number, not just the one the trigger aims at,
            // because another row with the same number may report in the same run.
            for (const Regel& r : findeRegeln(a.fehler)) {
                const Beschreibung b = beschreibe(r);
                for (const Meldeort& ort : b.meldet) felder.insert(std::string(ort.stelle.name));
                for (const Feldstelle& f : b.liest) felder.insert(std::string(f.name));
            }
            for (int jahr = 1999; jahr <= 2010; ++jahr) {
                // The year decides which rows apply; a trigger run outside the years of its row
                // need not cause the report.
                if (!ziel.giltIn(jahr)) continue;
                SCOPED_TRACE(std::to_string(a.fehler) + "/" + std::to_string(a.zeile) + " in " + std::to_string(jahr));
                const auto lauf = pruefe(jahr, a.aenderungen, a.angabeB);
                const std::string datei = "f.json";
                const FallErgebnis e{datei, lauf->code, *lauf->fall, lauf->ergebnis, "datei", &lauf->zusatz};
                const auto& meldungen = lauf->ergebnis.meldungen();
                for (std::size_t i = 0; i < meldungen.size(); ++i) {
                    const quor::data::Meldung& m = meldungen[i];
                    // A trigger may cause other reports as well. They are left to their own
                    // triggers, since the collected field names belong to this number.
                    if (m.fehlernummer.nummer != a.fehler) continue;
                    const std::string text(meldungsText(e, i));
                    SCOPED_TRACE(text);
                    // A brace left in the text means that a placeholder was not filled from the
                    // case.
                    EXPECT_EQ(text.find_first_of("{}"), std::string::npos);
                    // Kept in a named string because the regex iterators below point into it; a
                    // temporary would be gone before the loop reads it.
                    const std::string ohneQuelle = std::regex_replace(text, quelle, "");
                    // Where no filled text exists, the line falls back to the general text of the
                    // number, and its field numbers are not held to this rule.
                    for (auto it = std::sregex_iterator(ohneQuelle.begin(), ohneQuelle.end(), kennung);
                         it != std::sregex_iterator(); ++it)
                        EXPECT_TRUE(felder.count(it->str()) || lauf->zusatz.texte.at(i).empty()) << it->str();
                    // The two sides of the choice have different value categories, so the result
                    // is a copy whose life the reference extends. It is empty for a report without
                    // fields.
                    const std::string& gemeldet = m.felder.empty() ? std::string() : m.felder[0].feldkennung;
                    // The question marks are no field a text could name, and a fallback text need
                    // not repeat the reported field.
                    if (!m.felder.empty() && gemeldet != "???????" && !lauf->zusatz.texte.at(i).empty()) {
                        EXPECT_NE(text.find(gemeldet), std::string::npos) << gemeldet;
                    }
                    // A header value is accepted first, and only otherwise is felder[0] read. A
                    // report without fields may therefore carry expected values of the header but
                    // no others.
                    for (const MeldungsWert& w : lauf->zusatz.werte.at(i)) {
                        if (w.herkunft != Herkunft::erwartet) continue;
                        EXPECT_TRUE(w.feld.starts_with("fall.") ||
                                    w.feld == feldAdresseText(gemeldet, m.felder[0].zeile, m.felder[0].instanz))
                            << w.feld;
                        // A filled text states the expected value itself. Without this mark the
                        // brackets would show it a second time.
                        EXPECT_TRUE(w.imText) << w.feld;
                    }
                    if (!lauf->zusatz.texte.at(i).empty()) ++befunde;
                }
            }
        }
    }
    // Guards against a run in which the loops find nothing and each check above passes for lack of
    // reports.
    EXPECT_GT(befunde, 100u);
}

// A report whose values a front end left out, or a custom source without the field it needs,
// keeps its number's text; so does one of a year no row covers.
TEST(BefundTexte, OhneWerteDerTextDerNummer) {
    // The amount 20000 lies under the minimum of 25565 for 2005, so the report is there and a
    // filled text would exist if its values were passed.
    const auto lauf = pruefe(2005, {{"4003501", "20000"}, {"4003601", "30000"}});
    const std::optional<std::size_t> i = meldungBei(*lauf, 40176, "4003501/1/1");
    ASSERT_TRUE(i.has_value());
    std::vector<MeldungsWert> keine;
    EXPECT_EQ(befundText(lauf->ergebnis.meldungen()[*i], *lauf->fall, keine), "");
    // The list is handed over to be extended with expected values. With nothing to fill the text
    // from, it must stay empty, or a front end would show an expected value for a text that does
    // not mention it.
    EXPECT_TRUE(keine.empty());
    // One empty list for each report, because values and texts are matched by position.
    std::vector<std::vector<MeldungsWert>> leer(lauf->ergebnis.meldungen().size());
    const std::vector<std::string> texte = befundTexte(lauf->ergebnis, *lauf->fall, leer);
    ASSERT_EQ(texte.size(), leer.size());
    for (const std::string& t : texte) EXPECT_EQ(t, "");
    const std::string datei = "f.json";
    // Has no texts at all, not even empty ones for the positions, and the output must still find
    // the general text for report *i. That text names the minimum but not the amount entered.
    FallZusatz ohneTexte;
    EXPECT_EQ(meldungsText(FallErgebnis{datei, 1, *lauf->fall, lauf->ergebnis, "datei", &ohneTexte}, *i),
              "4003501 liegt unter dem Mindestbetrag von 25.565, der gilt, wenn 4003601 angegeben ist");
    // In 2010 no row of 40176 applies: the number's text, no expected value.
    auto spaet = test::baueFall(2010, test::basisMit({{"4003501", "20000"}}));
    // Put together by hand, with the amount in the values below, so that the empty text is due to
    // the year and not to an absent value.
    const quor::data::Meldung meldung{quor::data::MeldungsArt::feldliste,
                                      quor::data::Fehlerart(1),
                                      quor::data::Fehlernummer(40176),
                                      {{"4003501", 1, 1}},
                                      ""};
    std::vector<MeldungsWert> werte{{"4003501/1/1", "20000", Herkunft::eingabe, 'N'}};
    EXPECT_EQ(befundText(meldung, *spaet, werte), "");
    // The entered amount is still the sole value: no expected one was added for a year without a
    // rule.
    EXPECT_EQ(werte.size(), 1u);
}

}  // namespace
}  // namespace pluvik::io
