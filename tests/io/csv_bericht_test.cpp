#include "io/csv_bericht.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pluvik::io {
namespace {

using namespace quor::data;

TEST(CsvBericht, ZellenWerdenNurWennNoetigZitiert) {
    const std::pair<const char*, const char*> faelle[] = {
        {"", ""},
        {"abc", "abc"},
        {"a;b", "\"a;b\""},
        {"sagt \"nein\"", "\"sagt \"\"nein\"\"\""},
        {"zwei\nZeilen", "\"zwei\nZeilen\""},
        {"Stra\xC3\x9F"
         "e",
         "Stra\xC3\x9F"
         "e"},
        // What a spreadsheet would run as a formula starts with an apostrophe; numbers stay numbers.
        {"=SUMME(A1)", "'=SUMME(A1)"},
        {"@A1", "'@A1"},
        {"+x", "'+x"},
        {"-1+2", "'-1+2"},
        {"=1;2", "\"'=1;2\""},
        {"-5", "-5"},
        {"+5", "+5"},
        {"-1.234,56", "-1.234,56"},
        {"4003701/3/1", "4003701/3/1"},
    };
    for (const auto& [text, erwartet] : faelle) EXPECT_EQ(csvZelle(text), erwartet) << text;
}

TEST(CsvBericht, EineZeileJeMeldungUndHinweis) {
    EXPECT_EQ(csvKopf(), "\xEF\xBB\xBFQuelle;Id;Ergebnis;Fehlernummer;Feld;Wert;Herkunft;Text\r\n");
    QuorErklSteuerFall fall(Fallkennung(OrdnungsbegriffTeile{}, Unterfallart(20), Veranlagungszeitraum(2005, "YYYY")),
                            FallKopf{});
    PruefErgebnis pruef;
    pruef.addFeldFehler(Fehlerart(1), Fehlernummer(40191), 0, "4003701", 1, 3, "");
    pruef.addFeldlistenFehler(Fehlerart(1), Fehlernummer(40090), FeldSchluesselListe("???????"), 0, -1, -1, "");
    FallZusatz zusatz;
    zusatz.id = FallId{"A;17", false};
    zusatz.werte = {{{"4003701/3/1", "20000", Herkunft::eingabe, 'N'}}};
    zusatz.hinweise = {{"4003601/1/1", "60 000", 'N'}};
    const std::string quelle = "f.jsonl:3";
    EXPECT_EQ(csvZeilen(FallErgebnis{quelle, 1, fall, pruef, "quelle", &zusatz}),
              "f.jsonl:3;\"A;17\";nicht bestanden;40191;4003701 Zeile 03;20000;eingegeben;"
              "4003701 darf in keiner Zeile unter dem Mindestbetrag von 25.565 liegen (Zeile 03: 20.000)\r\n"
              "f.jsonl:3;\"A;17\";nicht bestanden;40090;(Erklärung);;;Pflichtfeld 4000101 fehlt\r\n"
              "f.jsonl:3;\"A;17\";nicht bestanden;Hinweis;4003601;60 000;eingegeben;"
              "\"\"\"60 000\"\" ist keine ganze Zahl (nur Ziffern, ohne Punkt, Komma und Leerzeichen, z. B. "
              "30000); gelesen als 60\"\r\n");
    // A case with nothing to report is one line, so that every case is counted.
    PruefErgebnis leer;
    EXPECT_EQ(csvZeilen(FallErgebnis{quelle, 0, fall, leer, "quelle"}), "f.jsonl:3;;bestanden;;;;;\r\n");
    EXPECT_EQ(csvEingabeFehler("f.jsonl:4", "f.jsonl:4:1: kein gültiges JSON: Syntaxfehler"),
              "f.jsonl:4;;Eingabefehler;;;;;f.jsonl:4:1: kein gültiges JSON: Syntaxfehler\r\n");
}

}  // namespace
}  // namespace pluvik::io
