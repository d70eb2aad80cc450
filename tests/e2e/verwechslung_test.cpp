/*
 * Feeds the command input in a form that does not fit the chosen mode and checks the one message
 * that names the actual form, and in most rows the remedy. The table test writes each content to a
 * temporary file, runs it with or without --jsonl and compares all of stderr; the last test checks
 * that a batch goes on after such a block. The expected line ranges follow from the newlines in
 * the contents, so the shared case must stay on one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pluvik_lauf.h"
#include "support/stapel_hilfe.h"

// The command given an input in another form than the one asked for: one line on stderr (and one
// result line) that says what the input looks like and which option or encoding to use.
namespace pluvik::test {
namespace {

const std::string fall = R"({"unterfallart": 20, "zeitraum": 2008, "fall": {"vorsatzCode": "1"}})";

std::string utf16(const std::string& ascii) {
    std::string aus = "\xFF\xFE";
    // The braces build a string of two characters, the letter and a zero byte, so "{" becomes 7B
    // 00. Parentheses would instead mean that many zero bytes. This low-byte-first form is right
    // for ASCII only.
    for (const char c : ascii) aus += std::string{c, '\0'};
    return aus;
}

TEST(PluvikVerwechslung, EineZeileSagtWasDieEingabeIstUndWasZuTunIst) {
    struct Fall {
        std::string name;
        std::string inhalt;
        bool jsonl;
        std::string fehler;  // after "pluvik: NAME"
    };
    const std::string schoen = "{\n  \"unterfallart\": 20,\n  \"zeitraum\": 2008,\n  \"felder\": {\n    \"4000101\": "
                               "\"Holzbau\"\n  }\n}\n";
    const Fall faelle[] = {
        {"zeilen.json", fall + "\n" + fall + "\n", false,
         ": die Datei sieht aus wie JSON Lines (2 Zeilen, ein Fall je Zeile), nicht wie ein einzelnes Dokument (mit "
         "--jsonl prüfen)"},
        {"schoen.json", schoen, true,
         ":1: die Zeilen 1 bis 7 sind ein JSON-Dokument über mehrere Zeilen; JSON Lines hat einen ganzen Fall je Zeile "
         "(ohne --jsonl prüfen)"},
        {"liste.json", "[" + fall + ", " + fall + "]\n", false,
         ": die Datei ist eine JSON-Liste mit 2 Fällen, kein einzelner Fall (jq -c '.[]' macht daraus JSON Lines für "
         "--jsonl)"},
        {"liste.jsonl", "[\n  " + fall + ",\n  " + fall + "\n]\n", true,
         ":1: die Zeilen 1 bis 4 sind eine JSON-Liste mit 2 Fällen über mehrere Zeilen; JSON Lines hat einen ganzen "
         "Fall je Zeile (jq -c '.[]' macht daraus JSON Lines für --jsonl)"},
        {"befunde.csv", "Quelle;Id;Ergebnis\r\na.json;;bestanden\r\n", false,
         ": die Datei sieht aus wie CSV (Spalten durch Semikolon getrennt), nicht wie JSON; ein Fall ist ein "
         "JSON-Objekt"},
        {"befunde.csv", "Quelle;Id;Ergebnis\r\na.json;;bestanden\r\n", true,
         ":1: die Zeilen 1 bis 2 sehen aus wie CSV (Spalten durch Semikolon getrennt), nicht wie JSON Lines; ein Fall "
         "ist ein JSON-Objekt je Zeile"},
        {"utf16.json", utf16(fall), false,
         ": die Datei ist in UTF-16LE gespeichert, nicht in UTF-8 (als UTF-8 speichern)"},
        {"utf16.jsonl", utf16(fall + "\n" + fall + "\n"), true,
         ":1: die Zeilen 1 bis 3 sind in UTF-16LE gespeichert, nicht in UTF-8 (als UTF-8 speichern)"},
        {"latin1.json",
         R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "Gro)"
         "\xDF"
         R"(handel"}})",
         false,
         ": felder.\"4000101\": kein gültiges UTF-8 an Byte 4 des Textes; die Datei ist wohl in Latin-1 oder "
         "Windows-1252 gespeichert, nicht in UTF-8 (als UTF-8 speichern)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name + (f.jsonl ? " --jsonl" : ""));
        const TempDatei datei(f.name, f.inhalt);
        // Both branches spell out the vector type because a bare brace list cannot be an operand
        // of the conditional operator.
        const Lauf lauf = pluvik(f.jsonl ? std::vector<std::string>{"check", "--jsonl", datei.pfad()}
                                         : std::vector<std::string>{"check", "--json", datei.pfad()});
        EXPECT_EQ(lauf.status, 2);
        EXPECT_EQ(lauf.fehler, "pluvik: " + datei.pfad() + f.fehler + "\n");
        // However many lines the block covers, it gives a single result: the seven lines of
        // schoen.json must not produce seven errors.
        EXPECT_EQ(zeilen(lauf.aus).size(), 1u) << lauf.aus;
    }
}

// What follows a mix-up in the same input is read as it comes.
TEST(PluvikVerwechslung, DanachGehtEsWeiter) {
    const TempDatei datei("danach.jsonl", "{\n  \"unterfallart\": 20\n}\n" + fall + "\n");
    const Lauf lauf = pluvik({"check", "--jsonl", datei.pfad()});
    EXPECT_EQ(lauf.status, 2);
    const std::vector<std::string> aus = zeilen(lauf.aus);
    ASSERT_EQ(aus.size(), 2u);
    EXPECT_EQ(aus[1].rfind("{\"quelle\":\"" + datei.pfad() + ":4\",\"ergebnis\":1,", 0), 0u) << aus[1];
}

}  // namespace
}  // namespace pluvik::test
