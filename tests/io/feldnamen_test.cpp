/*
 * Checks the table that maps a Feldkennung to its name, and the insertion of those names into
 * messages. Feldnamen::lies turns tab-separated text into a table or throws an EingabeFehler
 * carrying line, column and reason. The table built that way is then handed by pointer to
 * mitFeldnamen, which finds the keys in a text itself, and to mitName, which is told the key. A
 * null pointer in place of the table leaves the text unchanged.
 */
#include "io/feldnamen.h"

#include <gtest/gtest.h>

#include <string>

#include "io/eingabe_fehler.h"

namespace pluvik::io {
namespace {

TEST(Feldnamen, LiestTabelleMitKommentarenLeerzeilenUndBom) {
    // Of the five lines, the comment and the blank one add no entry, which leaves 3. The carriage
    // return of a CRLF ending and the blanks around a name are not part of it.
    const Feldnamen namen =
        Feldnamen::lies("# Namen aus dem Vordruck\n4000402\tOrt\r\n\n4000101\t  Name des Unternehmens  \n"
                        "4003701\tGewinn (\xE2\x82\xAC)\n",
                        "namen.tsv");
    EXPECT_EQ(namen.anzahl(), 3u);
    // An unknown key gives a null pointer, so this must hold before the names are dereferenced.
    ASSERT_NE(namen.name("4000402"), nullptr);
    EXPECT_EQ(*namen.name("4000402"), "Ort");
    EXPECT_EQ(*namen.name("4000101"), "Name des Unternehmens");
    EXPECT_EQ(*namen.name("4003701"), "Gewinn (\xE2\x82\xAC)");
    EXPECT_EQ(namen.name("4000401"), nullptr);
    EXPECT_EQ(Feldnamen::lies("", "leer.tsv").anzahl(), 0u);
}

// Every malformed line names its line and column, in characters.
TEST(Feldnamen, FehlerNennenZeileUndSpalte) {
    struct Fall {
        std::string text;
        std::size_t zeile, spalte;
        std::string meldung;
    };
    const std::string lang(Feldnamen::hoechsteLaenge + 1, 'x');
    // Columns count from 1, and a missing tab is reported just past the end: "4000402 Ort" has 11
    // characters, hence 12. In the row with U+0001 the two bytes of the umlaut count as one
    // character, so the control character is at 11, not at 12. A key with a wrong character points
    // at that character, while one that is merely too short points at its start.
    const Fall faelle[] = {
        {"4000402 Ort\n", 1, 12, "n.tsv:1:12: erwartet Feldkennung<TAB>Name; die Zeile hat keinen Tabulator"},
        {"# a\n40x0402\tOrt\n", 2, 3,
         "n.tsv:2:3: \"40x0402\" ist keine Feldkennung (erwartet: 7 Ziffern, wie 4000402)"},
        {"400040\tOrt\n", 1, 1, "n.tsv:1:1: \"400040\" ist keine Feldkennung (erwartet: 7 Ziffern, wie 4000402)"},
        {"4003701/3\tGewinn\n", 1, 8,
         "n.tsv:1:8: \"4003701/3\" ist keine Feldkennung (erwartet: 7 Ziffern, wie 4000402)"},
        {"4000402\tOrt\tBerlin\n", 1, 12, "n.tsv:1:12: ein Tabulator zu viel; erwartet Feldkennung<TAB>Name"},
        {"4000402\t   \n", 1, 9, "n.tsv:1:9: der Name fehlt"},
        {"4000402\tStra\xDF"
         "e\n",
         1, 13, "n.tsv:1:13: kein gültiges UTF-8; die Tabelle ist nicht in UTF-8 gespeichert (als UTF-8 speichern)"},
        {"4000402\t\xC3\xA4u\x01x\n", 1, 11, "n.tsv:1:11: das Steuerzeichen U+0001 im Namen"},
        {"4000402\t" + lang + "\n", 1, 9, "n.tsv:1:9: der Name ist länger als 200 Zeichen"},
        {"4000402\tOrt\n4000101\tName\n\n4000402\tStadt\n", 4, 1,
         "n.tsv:4:1: Feldkennung 4000402 doppelt (zuerst in Zeile 1)"},
    };
    for (const Fall& f : faelle) {
        try {
            Feldnamen::lies(f.text, "n.tsv");
            // Reached only if lies accepts the text; without it, a malformed table that raises no
            // error would pass the test unnoticed.
            ADD_FAILURE() << "kein Fehler für " << f.text;
        } catch (const EingabeFehler& e) {
            EXPECT_EQ(std::string(e.what()), f.meldung + " (Feldnamen-Tabelle)") << f.text;
            EXPECT_EQ(e.zeile(), f.zeile) << f.text;
            EXPECT_EQ(e.spalte(), f.spalte) << f.text;
            // The reason is what follows the first ": ", since the colons inside "n.tsv:1:9" have
            // no blank after them. For that row it is "der Name fehlt".
            EXPECT_EQ(e.grund(), f.meldung.substr(f.meldung.find(": ") + 2)) << f.text;
        }
    }
}

TEST(Feldnamen, NamenBeiDenSchluesselnEinesTextes) {
    const Feldnamen namen = Feldnamen::lies("4000402\tOrt\n4000601\tA\n4000602\tB\n4003701\tGewinn\n", "n.tsv");
    struct Fall {
        std::string text, erwartet;
    };
    // The name goes after the whole address, so "4003701/3/1" is not split. In the second row
    // 4000601 and 4000602 occur twice each and get their names at the first mention only.
    const Fall faelle[] = {
        {"Pflichtangabe 4000402 fehlt", "Pflichtangabe 4000402 (Ort) fehlt"},
        {"4000601 und 4000602 sind nur zusammen zulässig; eine der beiden fehlt (4000601: 1, 4000602 fehlt)",
         "4000601 (A) und 4000602 (B) sind nur zusammen zulässig; eine der beiden fehlt (4000601: 1, 4000602 fehlt)"},
        {"4003701/3/1 liegt unter 25.565", "4003701/3/1 (Gewinn) liegt unter 25.565"},
        {"Zeile 04: 4003701 fehlt", "Zeile 04: 4003701 (Gewinn) fehlt"},
        // Not keys: inside a number or word, longer or shorter digit runs, a key the table lacks.
        {"1.4000402 A4000402 40004021 400040 4000401", "1.4000402 A4000402 40004021 400040 4000401"},
        {"", ""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(mitFeldnamen(f.text, &namen), f.erwartet) << f.text;
    EXPECT_EQ(mitFeldnamen("Pflichtangabe 4000402 fehlt", nullptr), "Pflichtangabe 4000402 fehlt");
    // The key to look up is passed apart from the text it is appended to, so the text may be a
    // full address such as "4000402/1/1".
    EXPECT_EQ(mitName("4000402/1/1", "4000402", &namen), "4000402/1/1 (Ort)");
    EXPECT_EQ(mitName("4000401/1/1", "4000401", &namen), "4000401/1/1");
    EXPECT_EQ(mitName("4000402/1/1", "4000402", nullptr), "4000402/1/1");
}

}  // namespace
}  // namespace pluvik::io
