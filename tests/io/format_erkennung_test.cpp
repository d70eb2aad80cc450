/*
 * Checks how an input in the wrong format is recognised and explained. The case reader runs first
 * and throws; erkenneFormat then gets the same text together with that error and either returns a
 * clearer one or nothing, in which case the reader's error stands. One table holds inputs that are
 * recognised, a second holds lookalikes that must keep the reader's message. The remaining tests
 * take the helpers one by one: bracket depth across lines, the format of a single line, and a
 * document spread over several lines of a JSON Lines file.
 */
#include "io/format_erkennung.h"

#include <gtest/gtest.h>

#include "io/fall_leser.h"

namespace pluvik::io {
namespace {

using Art = EingabeFehler::Art;

// Has no line break of its own, so the cases below can join copies into JSON Lines or lists with a
// known number of entries.
const std::string fall = R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "Holzbau"}})";

// The error the case reader gives the document, made clearer where the document is in another
// format; as the job check does it.
EingabeFehler fehlerVon(std::string_view dokument, std::size_t zeile) {
    // A zeile of 0 reads the text as a whole document, and any other value reads it as that line
    // of a JSON Lines input. The same number goes into the EingabeOrt, so both errors name the
    // same place.
    const std::string datei = "f.json";
    try {
        if (zeile)
            leseFallZeile(dokument, datei, zeile);
        else
            leseFall(dokument, datei);
    } catch (const EingabeFehler& e) {
        std::optional<EingabeFehler> erkannt = erkenneFormat(dokument, e, EingabeOrt{datei, zeile});
        return erkannt ? *erkannt : e;
    }
    // Reached only if the reader accepts the document. The empty error returned next keeps the
    // caller going, and its comparisons then fail as well.
    ADD_FAILURE() << "kein Eingabefehler: " << dokument;
    return EingabeFehler("");
}

std::string utf16(std::string_view ascii, bool bom) {
    std::string aus = bom ? "\xFF\xFE" : "";
    // Little-endian order: the ASCII byte comes first and its zero byte second. The braces build a
    // two-character string, so the zero is kept as content.
    for (const char c : ascii) aus += std::string{c, '\0'};
    return aus;
}

// Each mix-up once as a whole document and once as a line of JSON Lines: one line saying what the
// input looks like, and the remedy.
TEST(FormatErkennung, WasDieEingabeIstUndWasZuTunIst) {
    struct Fall {
        std::string dokument;
        std::size_t zeile;
        Art art;
        std::string fehler;
    };
    // The blank line in the first row is not counted, hence 3 lines. A list is valid JSON and so
    // is an error of content, not of syntax. Cutting the first byte off the UTF-16LE text leaves a
    // zero byte in front of each remaining character, which is the big-endian pattern. In
    // "M\xFCller" the stray byte is the second of the value, hence "Byte 2".
    const Fall faelle[] = {
        {fall + "\n" + fall + "\n\n" + fall + "\n", 0, Art::json,
         "f.json: die Datei sieht aus wie JSON Lines (3 Zeilen, ein Fall je Zeile), nicht wie ein einzelnes Dokument "
         "(mit --jsonl prüfen)"},
        {"[" + fall + ",\n " + fall + "]", 0, Art::inhalt,
         "f.json: die Datei ist eine JSON-Liste mit 2 Fällen, kein einzelner Fall (jq -c '.[]' macht daraus JSON "
         "Lines für --jsonl)"},
        {"[" + fall + "]", 7, Art::inhalt,
         "f.json:7: die Zeile ist eine JSON-Liste mit einem Fall, kein einzelner Fall (jq -c '.[]' macht daraus JSON "
         "Lines für --jsonl)"},
        {"{", 3, Art::json,
         "f.json:3: die Zeile ist nur der Anfang eines JSON-Dokuments über mehrere Zeilen; JSON Lines hat einen ganzen "
         "Fall je Zeile (ohne --jsonl prüfen)"},
        {"\xEF\xBB\xBFQuelle;Id;Ergebnis\r\na.json;;bestanden\r\n", 0, Art::json,
         "f.json: die Datei sieht aus wie CSV (Spalten durch Semikolon getrennt), nicht wie JSON; ein Fall ist ein "
         "JSON-Objekt"},
        {"feld\twert\n4000101\tHolzbau\n", 2, Art::json,
         "f.json:2: die Zeile sieht aus wie CSV (Spalten durch Tabulator getrennt), nicht wie JSON; ein Fall ist ein "
         "JSON-Objekt"},
        {utf16(fall, true), 0, Art::json,
         "f.json: die Datei ist in UTF-16LE gespeichert, nicht in UTF-8 (als UTF-8 speichern)"},
        {utf16(fall, false).substr(1), 4, Art::json,
         "f.json:4: die Zeile ist in UTF-16BE gespeichert, nicht in UTF-8 (als UTF-8 speichern)"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "M)"
         "\xFC"
         R"(ller"}})",
         0, Art::inhalt,
         "f.json: felder.\"4000101\": kein gültiges UTF-8 an Byte 2 des Textes; die Datei ist wohl in Latin-1 oder "
         "Windows-1252 gespeichert, nicht in UTF-8 (als UTF-8 speichern)"},
        {R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "M\uFFFDller"}})", 0, Art::inhalt,
         "f.json: felder.\"4000101\": das Zeichen U+FFFD liegt außerhalb von Latin-1; es steht für Bytes, die beim "
         "Einlesen kein UTF-8 waren: die Datei war nicht in UTF-8 gespeichert (als UTF-8 speichern)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fehler);
        const EingabeFehler e = fehlerVon(f.dokument, f.zeile);
        EXPECT_EQ(e.what(), f.fehler);
        EXPECT_EQ(e.art(), f.art);
        EXPECT_EQ(e.zeile(), f.zeile);
        // For the command line the text is the same as what(); the last test shows a different
        // remedy for the service.
        EXPECT_EQ(e.text(Tuer::befehl), f.fehler);
        // The reason stands without source, member and remedy.
        EXPECT_NE(f.fehler.find(e.grund()), std::string::npos);
        // The reason must be a part of the full message but without the file name, so it can be
        // shown where the source is already given.
        EXPECT_EQ(e.grund().find("f.json"), std::string::npos);
    }
}

// What only looks like something else at first stays the reader's own error.
TEST(FormatErkennung, SonstBleibtDerFehlerDesLesers) {
    struct Fall {
        std::string dokument;
        std::size_t zeile;
        std::string fehler;
    };
    // Each row is close to one that is recognised. The second has a second line that is not a
    // complete case, and the lists hold numbers or nothing instead of cases. The line
    // {"unterfallart": 20, has 20 characters, so its early end is at column 21; unlike a lone "{",
    // it is not taken for the start of a document over several lines.
    const Fall faelle[] = {
        {"Hallo Welt", 0, "f.json:1:1: kein gültiges JSON: Syntaxfehler"},
        {fall + "\n" + R"({"unterfallart": )", 0, "f.json:2:1: kein gültiges JSON: Text nach dem Ende des Dokuments"},
        {"[1, 2]", 0, "f.json: das Dokument muss ein Objekt sein, ist aber eine Liste"},
        {"[]", 5, "f.json:5: das Dokument muss ein Objekt sein, ist aber eine Liste"},
        {R"({"unterfallart": 20,)", 2, "f.json:2:21: kein gültiges JSON: das Dokument endet vorzeitig"},
        // Cut short or spelt wrong, a UTF-8 character is not Latin-1.
        {R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "ab)"
         "\xE2\x82"
         R"("}})",
         0,
         "f.json: felder.\"4000101\": kein gültiges UTF-8 an Byte 3 des Textes; die Datei ist nicht in UTF-8 "
         "gespeichert (als UTF-8 speichern)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.dokument);
        EXPECT_EQ(fehlerVon(f.dokument, f.zeile).what(), f.fehler);
    }
}

TEST(FormatErkennung, KlammerTiefeUeberZeilenOhneKlammernInTexten) {
    // One object reads all the lines in order, because the depth carries over from line to line.
    KlammerTiefe tiefe;
    // In the second line the brackets stand inside a string, so the depth stays 1. The third opens
    // "[" and "{" to reach 3, skips the "]" in the string because the quote before it is escaped,
    // and closes "}" to end at 2. The surplus "}" at the end stays at 0 instead of wrapping the
    // unsigned count.
    const std::pair<const char*, std::size_t> zeilen[] = {
        {"{", 1}, {R"(  "a": "{[}",)", 1}, {R"(  "b": [1, {"c": "\"]"},)", 2}, {"  2],", 1}, {"}", 0}, {"}", 0},
    };
    for (const auto& [zeile, erwartet] : zeilen) {
        tiefe.lies(zeile);
        EXPECT_EQ(tiefe.tiefe(), erwartet) << zeile;
    }
}

TEST(FormatErkennung, ZeilenFormat) {
    EXPECT_EQ(zeilenFormat(fall), ZeilenFormat::json);
    EXPECT_EQ(zeilenFormat("{"), ZeilenFormat::json);
    EXPECT_EQ(zeilenFormat(""), ZeilenFormat::json);
    EXPECT_EQ(zeilenFormat(utf16("{}", true)), ZeilenFormat::breit);
    // The length is given because the text starts with a zero byte; without it the string would be
    // empty and count as json.
    EXPECT_EQ(zeilenFormat(std::string("\0{\0}", 4)), ZeilenFormat::breit);
    EXPECT_EQ(zeilenFormat("a;b;c"), ZeilenFormat::csv);
    EXPECT_EQ(zeilenFormat("a,b,c"), ZeilenFormat::csv);
    // A comma alone doesn't make CSV: this sentence has one and stays json, as does the next text,
    // whose semicolon is inside quotes.
    EXPECT_EQ(zeilenFormat("Hallo, Welt"), ZeilenFormat::json);
    EXPECT_EQ(zeilenFormat(R"("a;b")"), ZeilenFormat::json);
    // Blanks and a carriage return around the bracket don't matter, but "{}" below is already a
    // complete document and not just a beginning.
    EXPECT_TRUE(istDokumentAnfang("  {\r"));
    EXPECT_TRUE(istDokumentAnfang("["));
    EXPECT_FALSE(istDokumentAnfang("{}"));
}

TEST(FormatErkennung, MehrzeiligesDokumentNurWennEsJsonIst) {
    const std::optional<EingabeFehler> dokument = mehrzeiligesDokument("{\n\"a\": 1\n}\n", "f.jsonl", 4, 6);
    ASSERT_TRUE(dokument);
    EXPECT_EQ(std::string(dokument->what()),
              "f.jsonl:4: die Zeilen 4 bis 6 sind ein JSON-Dokument über mehrere Zeilen; JSON Lines hat einen ganzen "
              "Fall je Zeile (ohne --jsonl prüfen)");
    // The same error gives a remedy to suit the way in: the command line is told to leave out
    // --jsonl, the service names the path to send to.
    EXPECT_EQ(dokument->text(Tuer::dienst),
              "f.jsonl:4: die Zeilen 4 bis 6 sind ein JSON-Dokument über mehrere Zeilen; JSON Lines hat einen ganzen "
              "Fall je Zeile (an /v1/check senden)");
    const std::optional<EingabeFehler> liste = mehrzeiligesDokument("[\n{},\n{}\n]\n", "f.jsonl", 1, 4);
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->abhilfe(), Abhilfe::listeAlsZeilen);
    // The member has no value, so the joined lines are not JSON and no error is built. The list of
    // numbers below is valid JSON but holds no objects, and gives none either.
    EXPECT_FALSE(mehrzeiligesDokument("{\n\"a\": \n}\n", "f.jsonl", 1, 3));
    EXPECT_FALSE(mehrzeiligesDokument("[\n1,\n2\n]\n", "f.jsonl", 1, 4));
}

}  // namespace
}  // namespace pluvik::io
