#include "support/robust_faelle.h"

#include "support/robust_hilfen.h"

namespace pluvik::test {

namespace {

const std::string schluesselGrund =
    ": malformed field key (expected Feldkennung[/Zeile[/Instanz]] of decimal digits, numbers up to 2147483647)";

// ":1:COLUMN" of the character just after the text (one line of UTF-8), then the reason.
std::string spalte(const std::string& davor, const std::string& grund) {
    std::size_t zeichen = 0;
    for (const unsigned char c : davor) zeichen += (c & 0xC0) != 0x80;
    return ":1:" + std::to_string(zeichen + 1) + grund;
}

std::string bisEinschliesslich(const std::string& text, const std::string& teil) {
    return text.substr(0, text.find(teil) + teil.size());
}

std::string ohneLetztes(const std::string& text) { return text.substr(0, text.size() - 1); }

std::string kopf(const std::string& mitglieder) { return "{\"unterfallart\": 20, " + mitglieder + "}"; }

// Field keys that are not Feldkennung[/Zeile[/Instanz]] of decimal digits within int.
const char* const kaputteSchluessel[] = {
    "", "/", "4000101/", "/1", "4000101//1", "4000101/1/1/1", "4000101/2147483648", "4000101/-1", "+4000101",
    " 4000101", "40x1", "\xD9\xA4", "4000101/1/99999999999999999999", "4000101/\xEF\xBC\x91", "4000101 ",
};

std::vector<UnbrauchbarerFall> mitKaputtenSchluesseln(std::vector<UnbrauchbarerFall> faelle) {
    for (const char* schluessel : kaputteSchluessel)
        faelle.push_back({"schluessel", mitFeldern("\"" + std::string(schluessel) + "\": \"x\""),
                          ": felder.\"" + std::string(schluessel) + "\"" + schluesselGrund});
    return faelle;
}

}  // namespace

const std::vector<UnbrauchbarerFall>& unbrauchbareFaelle() {
    static const std::vector<UnbrauchbarerFall> faelle = mitKaputtenSchluesseln({
        // Encoding.
        {"utf8_wert", mitFeldern("\"4000102\": \"Holz\xFF\xFE" "bau\""), ": felder.\"4000102\": invalid UTF-8 at byte 5"},
        {"utf8_abgebrochen", mitFeldern("\"4000102\": \"ab\xE2\x82\""), ": felder.\"4000102\": invalid UTF-8 at byte 3"},
        {"utf8_ueberlang", mitFeldern("\"4000102\": \"a\xC0\xAF" "b\""), ": felder.\"4000102\": invalid UTF-8 at byte 2"},
        {"utf8_surrogat", mitFeldern("\"4000102\": \"a\xED\xA0\x80" "b\""), ": felder.\"4000102\": invalid UTF-8 at byte 2"},
        {"utf8_im_kopf", kopf("\"zeitraum\": 2008, \"fall\": {\"angabeA\": \"\xF8\x88\x80\x80\x80\"}"),
         ": fall.angabeA: invalid UTF-8 at byte 1"},
        // Raw NUL and control bytes are not JSON; escaped they are text (see below).
        {"nul_im_text", mitFeldern(std::string("\"4000102\": \"Holz\0bau\"", 22)),
         spalte(ohneLetztes(ohneLetztes(sauberesDokument())) + ", \"4000102\": \"Holz", ": invalid JSON: syntax error")},
        {"steuerzeichen_im_text", mitFeldern("\"4000102\": \"Holz\x01" "bau\""),
         spalte(ohneLetztes(ohneLetztes(sauberesDokument())) + ", \"4000102\": \"Holz", ": invalid JSON: syntax error")},
        {"nul_ausserhalb", ohneLetztes(sauberesDokument()) + std::string(1, '\0') + "}",
         spalte(ohneLetztes(sauberesDokument()), ": invalid JSON: syntax error")},
        {"nul_im_schluessel", mitFeldern("\"4000102\\u0000\": \"x\""), ": felder.\"4000102\\u0000\"" + schluesselGrund},
        // Truncated.
        {"abgeschnitten", sauberesDokument().substr(0, 147), spalte(sauberesDokument().substr(0, 147), ": invalid JSON: incomplete JSON")},
        {"abgeschnitten_im_escape", bisEinschliesslich(mitFeldern("\"4000102\": \"a\\u00"), "\\u00"),
         spalte(bisEinschliesslich(mitFeldern("\"4000102\": \"a\\u00"), "\\u00"), ": invalid JSON: incomplete JSON")},
        {"escape_ohne_hex", mitFeldern("\"4000102\": \"a\\u00zz\""),
         spalte(bisEinschliesslich(mitFeldern("\"4000102\": \"a\\u00zz\""), "\\u00"), ": invalid JSON: expected hex digit")},
        {"leer", "", ":1:1: invalid JSON: incomplete JSON"},
        {"nur_leerraum", "  \n\t ", ":2:3: invalid JSON: incomplete JSON"},
        // Years.
        {"jahr_negativ", kopf("\"zeitraum\": -2008"), ": zeitraum: -2008 does not match the format \"YYYY\""},
        {"jahr_groesstes", kopf("\"zeitraum\": 9223372036854775807"),
         ": zeitraum: 9223372036854775807 does not match the format \"YYYY\""},
        {"jahr_kleinstes", kopf("\"zeitraum\": -9223372036854775808"),
         ": zeitraum: -9223372036854775808 does not match the format \"YYYY\""},
        {"jahr_65_bit", kopf("\"zeitraum\": 18446744073709551616"),
         ": zeitraum: integer 18446744073709551616 out of range (-9223372036854775808 to 9223372036854775807)"},
        {"jahr_riesig", kopf("\"zeitraum\": 100000000000000000000000000000"),
         ": zeitraum: integer 100000000000000000000000000000 out of range (-9223372036854775808 to "
         "9223372036854775807)"},
        {"jahr_exponent", kopf("\"zeitraum\": 2e3"), ": zeitraum: expected an integer, got 2e3"},
        {"jahr_bruch", kopf("\"zeitraum\": 2008.5"), ": zeitraum: expected an integer, got 2008.5"},
        {"format_mit_nul", kopf("\"zeitraum\": 2008, \"zeitraumFormat\": \"YY\\u0000Y\""),
         ": zeitraum: 2008 does not match the format \"YY\\u0000Y\""},
        {"format_leer", kopf("\"zeitraum\": 2008, \"zeitraumFormat\": \"\""),
         ": zeitraum: 2008 does not match the format \"\""},
        // Case types and header numbers.
        {"art_kleinste", "{\"unterfallart\": -2147483648, \"zeitraum\": 2008}",
         ": case type -2147483648 is not registered by the plug-in (--ignore-registration checks it anyway)"},
        {"art_zu_gross", "{\"unterfallart\": 2147483648, \"zeitraum\": 2008}",
         ": unterfallart: integer 2147483648 out of range (-2147483648 to 2147483647)"},
        {"art_riesig", "{\"unterfallart\": 100000000000000000000000000000, \"zeitraum\": 2008}",
         ": unterfallart: integer 100000000000000000000000000000 out of range (-2147483648 to 2147483647)"},
        {"art_leer", "{\"unterfallart\": \"\", \"zeitraum\": 2008}",
         ": case type \"\" is not registered by the plug-in (--ignore-registration checks it anyway)"},
        {"art_mit_nul", "{\"unterfallart\": \"2\\u00000\", \"zeitraum\": 2008}",
         ": case type \"2\\u00000\" is not registered by the plug-in (--ignore-registration checks it anyway)"},
        {"finanzamt_riesig", kopf("\"zeitraum\": 2008, \"fall\": {\"finanzamtsnummer\": 100000000000000000000000}"),
         ": fall.finanzamtsnummer: integer 100000000000000000000000 out of range (-2147483648 to 2147483647)"},
    });
    return faelle;
}

}  // namespace pluvik::test
