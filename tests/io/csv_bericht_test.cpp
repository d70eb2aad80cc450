/*
 * Drives the CSV report from single cells up to whole cases. The tests put a case and its messages
 * together by hand, add the extras through a pointer, and compare the returned string with the
 * expected one byte for byte. The last test splits the CSV back into cells and sets them against
 * the lines of ergebnisAlsText, so both outputs are tied to the same wording.
 */
#include "io/csv_bericht.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pluvik::io {
namespace {

using namespace quor::data;

TEST(CsvBericht, ZellenWerdenNurWennNoetigZitiert) {
    // Each pair is the raw text and the expected cell. A semicolon, a quote or a line break brings
    // quotes around the cell, with inner quotes doubled. The apostrophe goes in before the
    // quoting, so "=1;2" ends up with it inside the quotes.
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
    // The byte order mark stands before the first column name. The header has eight columns, so
    // each row needs seven separators even where cells stay empty.
    EXPECT_EQ(csvKopf(), "\xEF\xBB\xBFQuelle;Id;Ergebnis;Fehlernummer;Feld;Wert;Herkunft;Text\r\n");
    QuorErklSteuerFall fall(Fallkennung(OrdnungsbegriffTeile{}, Unterfallart(20), Veranlagungszeitraum(2005, "YYYY")),
                            FallKopf{});
    PruefErgebnis pruef;
    // The arguments after the field name are instance, then line: 1, 3 is reported as "Zeile 03"
    // and matches the key "4003701/3/1", which puts the line first.
    pruef.addFeldFehler(Fehlerart(1), Fehlernummer(40191), 0, "4003701", 1, 3, "");
    pruef.addFeldlistenFehler(Fehlerart(1), Fehlernummer(40090), FeldSchluesselListe("???????"), 0, -1, -1, "");
    FallZusatz zusatz;
    zusatz.id = FallId{"A;17", false};
    // The outer list runs parallel to the messages. Only the first message has values here, so the
    // row for 40090 leaves Wert and Herkunft empty. The Wert cell keeps 20000 as entered, while
    // the text shows 20.000.
    zusatz.werte = {{{"4003701/3/1", "20000", Herkunft::eingabe, 'N'}}};
    // A notice gets its own row after the messages, with "Hinweis" in place of an error number.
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

// The cells say what the text output's line says: the fields as it lists them (a name holds blanks,
// so they are parted by ", "), the text with the values it does not state.
TEST(CsvBericht, FelderUndTextWieInDerTextausgabe) {
    QuorErklSteuerFall fall(Fallkennung(OrdnungsbegriffTeile{}, Unterfallart(20), Veranlagungszeitraum(2005, "YYYY")),
                            FallKopf{});
    PruefErgebnis pruef;
    // One line and one instance hold for both names in the list, hence "Zeile 05" behind each of
    // them.
    pruef.addFeldlistenFehler(Fehlerart(1), Fehlernummer(40015), FeldSchluesselListe("4002802;4002803"), 0, 1, 5, "");
    pruef.addFeldlistenFehler(Fehlerart(1), Fehlernummer(40120), FeldSchluesselListe("???????"), 0, -1, -1, "");
    pruef.addFeldFehler(Fehlerart(1), Fehlernummer(40081), 0, "4000601", 1, 1, "");
    FallZusatz zusatz;
    zusatz.werte = {{{"4002802/5/1", "1", Herkunft::eingabe}, {"4002803/5/1", "1", Herkunft::eingabe}},
                    {{"4000402/1/1", std::nullopt, Herkunft::fehlt}},
                    {{"4000601/1/1", "1", Herkunft::eingabe}, {"4000602/1/1", std::nullopt, Herkunft::fehlt}}};
    const FallErgebnis e{"f.json", 1, fall, pruef, "datei", &zusatz};

    std::vector<std::vector<std::string>> zellen;
    const std::string csv = csvZeilen(e);
    // Relies on each row ending in "\r\n" and on no cell containing that pair.
    for (std::size_t von = 0; von < csv.size();) {
        const std::size_t ende = csv.find("\r\n", von);
        std::vector<std::string> zeile;
        std::string zelle;
        // A doubled quote flips this twice and is dropped, so the small reader suits only cells
        // whose text holds no quotes.
        bool zitiert = false;
        for (std::size_t i = von; i < ende; ++i) {
            if (csv[i] == '"')
                zitiert = !zitiert;
            else if (csv[i] == ';' && !zitiert)
                zeile.push_back(std::exchange(zelle, {}));
            else
                zelle += csv[i];
        }
        // The last cell has no semicolon after it, so the inner loop leaves it unstored.
        zeile.push_back(zelle);
        zellen.push_back(zeile);
        von = ende + 2;
    }
    const std::string text = ergebnisAlsText(e);
    std::vector<std::string> zeilen;
    // Starts behind the headline. The final newline ends the loop, because the next start then
    // equals the size.
    for (std::size_t von = text.find('\n') + 1; von < text.size(); von = text.find('\n', von) + 1)
        zeilen.push_back(text.substr(von, text.find('\n', von) - von));
    ASSERT_EQ(zellen.size(), 3u) << csv;
    ASSERT_EQ(zeilen.size(), 3u) << text;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(zeilen[i]);
        EXPECT_EQ("  " + zellen[i][3] + " " + zellen[i][4] + ": " + zellen[i][7], zeilen[i]);
    }
    EXPECT_EQ(zellen[0][4], "4002802 Zeile 05, 4002803 Zeile 05");
    EXPECT_EQ(zellen[1][7], "Pflichtfeld 4000402 fehlt");
    EXPECT_EQ(
        zellen[2][7],
        "4000601 und 4000602 sind nur zusammen zulässig; eines der beiden Felder fehlt (4000601: 1, 4000602 fehlt)");
}

}  // namespace
}  // namespace pluvik::io
