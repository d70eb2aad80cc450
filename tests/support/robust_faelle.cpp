#include "support/robust_faelle.h"

#include "support/robust_hilfen.h"

namespace pluvik::test {

namespace {

// Starts with the colon that follows the quoted key, so the loop over the broken keys and the
// entry for a key with a NUL can both append it directly.
const std::string schluesselGrund =
    ": kein gültiger Feldschlüssel (erwartet: Feldkennung[/Zeile[/Instanz]] aus Dezimalziffern, Zahlen bis 2147483647)";

// ":1:COLUMN" of the character just after the text (one line of UTF-8), then the reason.
std::string spalte(const std::string& davor, const std::string& grund) {
    std::size_t zeichen = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so the two bytes of
    // an "ä" count once.
    for (const unsigned char c : davor) zeichen += (c & 0xC0) != 0x80;
    // Columns start at 1: after four characters the fifth is named, and an empty davor gives
    // ":1:1". The line number is fixed, so davor must not contain a newline.
    return ":1:" + std::to_string(zeichen + 1) + grund;
}

std::string bisEinschliesslich(const std::string& text, const std::string& teil) {
    return text.substr(0, text.find(teil) + teil.size());
}

// Removes one byte, not one character, which is enough for the closing braces it is used on.
// Applied twice to the clean document, it leaves the inner object open, so that a further field
// can follow.
std::string ohneLetztes(const std::string& text) { return text.substr(0, text.size() - 1); }

// mitglieder comes after a comma and so must not be empty. The case type is fixed here, which is
// why entries that test unterfallart itself write out their whole object.
std::string kopf(const std::string& mitglieder) { return "{\"unterfallart\": 20, " + mitglieder + "}"; }

// Field keys that are not Feldkennung[/Zeile[/Instanz]] of decimal digits within int.
const char* const kaputteSchluessel[] = {
    "",
    "/",
    "4000101/",
    "/1",
    "4000101//1",
    "4000101/1/1/1",
    "4000101/2147483648",
    "4000101/-1",
    "+4000101",
    " 4000101",
    "40x1",
    "\xD9\xA4",
    "4000101/1/99999999999999999999",
    "4000101/\xEF\xBC\x91",
    "4000101 ",
};

// The added entries all carry the name "schluessel", so the name alone does not tell them apart;
// the expected text does, because it quotes the key.
std::vector<UnbrauchbarerFall> mitKaputtenSchluesseln(std::vector<UnbrauchbarerFall> faelle) {
    // The key goes unescaped into both the document and the expected text. That works because none
    // of these keys contains a quote, a backslash or a control character; a key with a NUL needs
    // an escape and has its own entry in the table.
    for (const char* schluessel : kaputteSchluessel)
        faelle.push_back({"schluessel", mitFeldern("\"" + std::string(schluessel) + "\": \"x\""),
                          ": felder.\"" + std::string(schluessel) + "\"" + schluesselGrund});
    return faelle;
}

}  // namespace

const std::vector<UnbrauchbarerFall>& unbrauchbareFaelle() {
    static const std::vector<UnbrauchbarerFall> faelle = mitKaputtenSchluesseln({
        // Encoding.
        {"utf8_wert",
         mitFeldern("\"4000102\": \"Holz\xFF\xFE"
                    "bau\""),
         ": felder.\"4000102\": kein gültiges UTF-8 an Byte 5 des Textes; die Datei ist wohl in Latin-1 oder "
         "Windows-1252 gespeichert, nicht in UTF-8 "
         "(als UTF-8 speichern)"},
        {"utf8_abgebrochen", mitFeldern("\"4000102\": \"ab\xE2\x82\""),
         ": felder.\"4000102\": kein gültiges UTF-8 an Byte 3 des Textes; die Datei ist nicht in UTF-8 gespeichert "
         "(als UTF-8 speichern)"},
        {"utf8_ueberlang",
         mitFeldern("\"4000102\": \"a\xC0\xAF"
                    "b\""),
         ": felder.\"4000102\": kein gültiges UTF-8 an Byte 2 des Textes; die Datei ist nicht in UTF-8 gespeichert "
         "(als UTF-8 speichern)"},
        {"utf8_surrogat",
         mitFeldern("\"4000102\": \"a\xED\xA0\x80"
                    "b\""),
         ": felder.\"4000102\": kein gültiges UTF-8 an Byte 2 des Textes; die Datei ist nicht in UTF-8 gespeichert "
         "(als UTF-8 speichern)"},
        {"utf8_im_kopf", kopf("\"zeitraum\": 2008, \"fall\": {\"angabeA\": \"\xF8\x88\x80\x80\x80\"}"),
         ": fall.angabeA: kein gültiges UTF-8 an Byte 1 des Textes; die Datei ist nicht in UTF-8 gespeichert (als "
         "UTF-8 speichern)"},
        // Raw NUL and control bytes are not JSON; escaped they are text (see below).
        {"nul_im_text", mitFeldern(std::string("\"4000102\": \"Holz\0bau\"", 22)),
         spalte(ohneLetztes(ohneLetztes(sauberesDokument())) + ", \"4000102\": \"Holz",
                ": kein gültiges JSON: Syntaxfehler")},
        {"steuerzeichen_im_text",
         mitFeldern("\"4000102\": \"Holz\x01"
                    "bau\""),
         spalte(ohneLetztes(ohneLetztes(sauberesDokument())) + ", \"4000102\": \"Holz",
                ": kein gültiges JSON: Syntaxfehler")},
        {"nul_ausserhalb", ohneLetztes(sauberesDokument()) + std::string(1, '\0') + "}",
         spalte(ohneLetztes(sauberesDokument()), ": kein gültiges JSON: Syntaxfehler")},
        {"nul_im_schluessel", mitFeldern("\"4000102\\u0000\": \"x\""), ": felder.\"4000102\\u0000\"" + schluesselGrund},
        // Truncated.
        {"abgeschnitten", sauberesDokument().substr(0, 147),
         spalte(sauberesDokument().substr(0, 147), ": kein gültiges JSON: das Dokument endet vorzeitig")},
        {"abgeschnitten_im_escape", bisEinschliesslich(mitFeldern("\"4000102\": \"a\\u00"), "\\u00"),
         spalte(bisEinschliesslich(mitFeldern("\"4000102\": \"a\\u00"), "\\u00"),
                ": kein gültiges JSON: das Dokument endet vorzeitig")},
        {"escape_ohne_hex", mitFeldern("\"4000102\": \"a\\u00zz\""),
         spalte(bisEinschliesslich(mitFeldern("\"4000102\": \"a\\u00zz\""), "\\u00"),
                ": kein gültiges JSON: Hexadezimalziffer erwartet")},
        {"leer", "", ":1:1: kein gültiges JSON: das Dokument endet vorzeitig"},
        {"nur_leerraum", "  \n\t ", ":2:3: kein gültiges JSON: das Dokument endet vorzeitig"},
        // Years.
        {"jahr_negativ", kopf("\"zeitraum\": -2008"), ": zeitraum: -2008 passt nicht zum Format \"YYYY\""},
        {"jahr_groesstes", kopf("\"zeitraum\": 9223372036854775807"),
         ": zeitraum: 9223372036854775807 passt nicht zum Format \"YYYY\""},
        {"jahr_kleinstes", kopf("\"zeitraum\": -9223372036854775808"),
         ": zeitraum: -9223372036854775808 passt nicht zum Format \"YYYY\""},
        {"jahr_65_bit", kopf("\"zeitraum\": 18446744073709551616"),
         ": zeitraum: die Zahl 18446744073709551616 liegt außerhalb von -9223372036854775808 bis 9223372036854775807"},
        {"jahr_riesig", kopf("\"zeitraum\": 100000000000000000000000000000"),
         ": zeitraum: die Zahl 100000000000000000000000000000 liegt außerhalb von -9223372036854775808 bis "
         "9223372036854775807"},
        {"jahr_exponent", kopf("\"zeitraum\": 2e3"), ": zeitraum: muss eine ganze Zahl sein, ist aber 2e3"},
        {"jahr_bruch", kopf("\"zeitraum\": 2008.5"), ": zeitraum: muss eine ganze Zahl sein, ist aber 2008.5"},
        {"format_mit_nul", kopf("\"zeitraum\": 2008, \"zeitraumFormat\": \"YY\\u0000Y\""),
         ": zeitraum: 2008 passt nicht zum Format \"YY\\u0000Y\""},
        {"format_leer", kopf("\"zeitraum\": 2008, \"zeitraumFormat\": \"\""),
         ": zeitraum: 2008 passt nicht zum Format \"\""},
        // Case types and header numbers.
        {"art_kleinste", "{\"unterfallart\": -2147483648, \"zeitraum\": 2008}",
         ": Unterfallart -2147483648 ist vom Plug-in nicht registriert (--ignore-registration prüft den Fall "
         "trotzdem)"},
        {"art_zu_gross", "{\"unterfallart\": 2147483648, \"zeitraum\": 2008}",
         ": unterfallart: die Zahl 2147483648 liegt außerhalb von -2147483648 bis 2147483647"},
        {"art_riesig", "{\"unterfallart\": 100000000000000000000000000000, \"zeitraum\": 2008}",
         ": unterfallart: die Zahl 100000000000000000000000000000 liegt außerhalb von -2147483648 bis 2147483647"},
        {"art_leer", "{\"unterfallart\": \"\", \"zeitraum\": 2008}",
         ": Unterfallart \"\" ist vom Plug-in nicht registriert (--ignore-registration prüft den Fall trotzdem)"},
        {"art_mit_nul", "{\"unterfallart\": \"2\\u00000\", \"zeitraum\": 2008}",
         ": Unterfallart \"2\\u00000\" ist vom Plug-in nicht registriert (--ignore-registration prüft den Fall "
         "trotzdem)"},
        {"finanzamt_riesig", kopf("\"zeitraum\": 2008, \"fall\": {\"finanzamtsnummer\": 100000000000000000000000}"),
         ": fall.finanzamtsnummer: die Zahl 100000000000000000000000 liegt außerhalb von -2147483648 bis 2147483647"},
    });
    return faelle;
}

}  // namespace pluvik::test
