/*
 * Runs the check command as a separate program on oversized, deeply nested or overfull case
 * documents and compares its exit status, output and error lines. Helpers build the documents, and
 * pruefeAbgelehnt holds the common expectation for a refused file. Adjustable limits are tried
 * just below and at the needed value, so an off-by-one in the comparison shows. Several numbers
 * are worked out from the size, nesting and field count of the shared clean document and have to
 * follow when it changes.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "support/robust_hilfen.h"

// The command's limits on one case document: input size, nesting depth, number of fields, length
// of a text. Past a limit the document is one clear input error, found without holding more than
// the limit allows; below it, and with the limit raised, the case is checked whole.
namespace pluvik::test {
namespace {

namespace json = boost::json;

// rfind with start position 0 can only match at the very beginning, so a long text is not searched
// through.
bool beginntMit(const std::string& text, const std::string& anfang) { return text.rfind(anfang, 0) == 0; }
bool endetMit(const std::string& text, const std::string& ende) {
    // The size test must come first: for a text shorter than ende the subtraction would wrap
    // around and compare would throw.
    return text.size() >= ende.size() && text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

// Writes the clean case with a filler value of this many bytes into 4000102, in pieces.
std::string schreibeGrossenFall(const TempOrdner& ordner, const std::string& name, std::size_t fuellung) {
    const std::string dokument = mitFeldern("\"4000102\": \"#\"");
    // Finds the first '#', so the clean document must not contain one ahead of the placeholder.
    const std::size_t stelle = dokument.find('#');
    const std::string pfad = ordner.datei(name, dokument.substr(0, stelle));
    // Append mode keeps the front part that ordner.datei has just written.
    std::FILE* datei = std::fopen(pfad.c_str(), "ab");
    const std::string stueck(1 << 20, 'A');
    // Writes pieces of 1 MiB, the last one cut to what is left: 100000 bytes take one short piece,
    // 200 MiB take 200 full ones. The test itself never holds the large value in memory.
    for (std::size_t geschrieben = 0; geschrieben < fuellung; geschrieben += stueck.size())
        std::fwrite(stueck.data(), 1, std::min(stueck.size(), fuellung - geschrieben), datei);
    std::fputs(dokument.c_str() + stelle + 1, datei);
    // Closing flushes the buffered rest; the command must not read the file before that.
    std::fclose(datei);
    return pfad;
}

// The clean case with n extra fields 9000000, 9000001, ...
std::string mitVielenFeldern(std::size_t n) {
    std::string felder;
    // An entry such as "9000001": "1" with its comma and space takes exactly 16 bytes, so the
    // string is not reallocated while it grows.
    felder.reserve(n * 16);
    char schluessel[32];
    for (std::size_t i = 0; i < n; ++i) {
        // Keys keep seven digits up to n = 1000000, whose last key is 9999999; a larger n would
        // produce eight digits.
        std::snprintf(schluessel, sizeof schluessel, "%s\"%07zu\": \"1\"", i == 0 ? "" : ", ", 9000000 + i);
        felder += schluessel;
    }
    return mitFeldern(felder);
}

// Suits lists only. Nested objects need a key at each level, so the object case builds its text
// itself.
std::string verschachtelt(std::size_t tiefe, char auf, char zu) {
    return mitFeldern("\"4000102\": " + std::string(tiefe, auf) + std::string(tiefe, zu));
}

// Describes one refusal. The part of the error line between anfang and ende is not compared, so a
// case can leave out the exact position in the document. The name appears only in failure
// messages.
struct GrenzFall {
    const char* name;
    std::vector<std::string> optionen;
    std::string anfang;  // of the stderr line after "pluvik: FILE"
    std::string ende;
};

// One error line for the hostile file, the clean file after it still checked.
void pruefeAbgelehnt(const TempOrdner& ordner, const std::string& datei, const GrenzFall& f) {
    const std::string sauber = ordner.datei("sauber.json", sauberesDokument());
    std::vector<std::string> argumente = f.optionen;
    argumente.push_back(datei);
    // The clean file comes second on purpose: its result line proves that the command went on
    // after the refusal.
    argumente.push_back(sauber);
    const Lauf lauf = pruefe(argumente);
    // One refused file decides the status of the whole run, although the other file passes.
    EXPECT_EQ(lauf.status, 2) << f.name;
    EXPECT_EQ(lauf.aus, sauber + ": bestanden\n") << f.name;
    const std::vector<std::string> fehler = zeilen(lauf.fehler);
    // Fatal, because fehler[0] is read next. The excerpt is cut to 500 bytes so that a runaway
    // error output does not flood the log.
    ASSERT_EQ(fehler.size(), 1u) << f.name << ": " << lauf.fehler.substr(0, 500);
    EXPECT_TRUE(beginntMit(fehler[0], "pluvik: " + datei + f.anfang)) << fehler[0];
    EXPECT_TRUE(endetMit(fehler[0], f.ende)) << fehler[0];
}

TEST(RobustGrenzen, DateiVon200MegabyteIstEinEingabefehler) {
    const TempOrdner ordner;
    // 200 MiB are 209715200 bytes, about three times the default limit of 67108864.
    const std::string datei = schreibeGrossenFall(ordner, "gross.json", std::size_t{200} << 20);
    pruefeAbgelehnt(ordner, datei,
                    {"200 MB", {}, ": Eingabe länger als 67108864 Bytes (--max-input setzt die Grenze)", ""});
}

// An endless input ends at the limit too.
TEST(RobustGrenzen, EndloseEingabeEndetAnDerGrenze) {
    const TempOrdner ordner;
    pruefeAbgelehnt(ordner, "/dev/zero",
                    {"/dev/zero",
                     {"--max-input", "1000000"},
                     ": Eingabe länger als 1000000 Bytes (--max-input setzt die Grenze)",
                     ""});
    // The format table is read under the same default limit. When it is refused, no case is
    // checked at all, so the output stays empty even though the case file is clean.
    const Lauf tabelle = pruefe({"--feldformate", "/dev/zero", ordner.datei("sauber.json", sauberesDokument())});
    EXPECT_EQ(tabelle.status, 2);
    EXPECT_EQ(tabelle.aus, "");
    EXPECT_EQ(tabelle.fehler, "pluvik: /dev/zero: Eingabe länger als 67108864 Bytes (--max-input setzt die Grenze)\n");
}

TEST(RobustGrenzen, EingabeGrenzeIstEinstellbar) {
    const TempOrdner ordner;
    const std::string datei = schreibeGrossenFall(ordner, "mittel.json", 100000);
    pruefeAbgelehnt(ordner, datei, {"klein", {"--max-input", "100000"}, ": Eingabe länger als 100000 Bytes", ""});
    // The filler takes 100000 bytes, which leaves 400 for the rest of the document. If the clean
    // document grows beyond that, this number has to grow too.
    const Lauf lauf = pruefe({"--max-input", "100400", datei});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.aus, datei + ": bestanden\n");
}

TEST(RobustGrenzen, VerschachtelungTiefer100000IstEinEingabefehler) {
    const TempOrdner ordner;
    const GrenzFall faelle[] = {
        {"listen",
         {},
         ":1:",
         ": kein gültiges JSON: tiefer als 64 Ebenen verschachtelt (--max-depth setzt die Grenze)"},
        {"objekte",
         {},
         ":1:",
         ": kein gültiges JSON: tiefer als 64 Ebenen verschachtelt (--max-depth setzt die Grenze)"},
    };
    pruefeAbgelehnt(ordner, ordner.datei("listen.json", verschachtelt(100000, '[', ']')), faelle[0]);
    std::string objekte;
    // Each level opens an object with the single key "a"; the innermost value is 1, and the same
    // number of closing braces follows.
    for (int i = 0; i < 100000; ++i) objekte += "{\"a\": ";
    objekte += "1" + std::string(100000, '}');
    pruefeAbgelehnt(ordner, ordner.datei("objekte.json", mitFeldern("\"4000102\": " + objekte)), faelle[1]);
}

// The document's own nesting is 2; a value nested below the limit is a wrong type, not too deep.
TEST(RobustGrenzen, TiefenGrenzeIstEinstellbar) {
    const TempOrdner ordner;
    // Eight lists inside the document's two levels reach depth 10, so a limit of 9 refuses the
    // file and a limit of 10 lets it through to the type check.
    const std::string datei = ordner.datei("tief.json", verschachtelt(8, '[', ']'));
    pruefeAbgelehnt(ordner, datei,
                    {"8 tief",
                     {"--max-depth", "9"},
                     ":1:",
                     ": kein gültiges JSON: tiefer als 9 Ebenen verschachtelt (--max-depth setzt die Grenze)"});
    pruefeAbgelehnt(ordner, datei,
                    {"8 erlaubt",
                     {"--max-depth", "10"},
                     ": felder.\"4000102\": muss ein Text oder eine ganze Zahl sein, ist aber eine Liste",
                     ""});
    // Zero is not taken as "no limit": the call itself is refused and no file is checked.
    const Lauf ungueltig = pruefe({"--max-depth", "0", datei});
    EXPECT_EQ(ungueltig.status, 2);
    EXPECT_EQ(ungueltig.aus, "");
}

TEST(RobustGrenzen, MillionFelderSindEinEingabefehler) {
    const TempOrdner ordner;
    const std::string datei = ordner.datei("million.json", mitVielenFeldern(1000000));
    pruefeAbgelehnt(ordner, datei,
                    {"million", {}, ":1:", ": felder: mehr als 100000 Felder (--max-fields setzt die Grenze)"});
}

TEST(RobustGrenzen, FeldGrenzeIstEinstellbar) {
    const TempOrdner ordner;
    // 3000 extra fields and the 6 of the clean document make 3006, so 3005 is one too few and 3006
    // just enough.
    const std::string datei = ordner.datei("viele.json", mitVielenFeldern(3000));
    pruefeAbgelehnt(ordner, datei,
                    {"3006 > 3005",
                     {"--max-fields", "3005"},
                     ":1:",
                     ": felder: mehr als 3005 Felder (--max-fields setzt die Grenze)"});
    const Lauf lauf = pruefe({"--json", "--max-fields", "3006", datei});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const json::object ergebnis = json::parse(lauf.aus).as_object();
    // 9002999 is the last generated key, 9000000 + 2999; finding it shows that the list was not
    // cut off at the end.
    EXPECT_EQ(ergebnis.at("felder").as_object().at("9002999/1/1").as_string(), "1");
}

// Values outside "felder" are bounded as well: a long list of forms is refused, not held.
TEST(RobustGrenzen, LangeListenAusserhalbDerFelder) {
    const TempOrdner ordner;
    std::string vordrucke = "\"x\"";
    for (int i = 0; i < 200000; ++i) vordrucke += ", \"x\"";
    std::string dokument = sauberesDokument();
    // A replace of length 0 inserts the list in front of "teil1". Its 200001 entries exceed the
    // 110000 values allowed under the default field limit.
    dokument.replace(dokument.find("\"teil1\""), 0, "\"vordrucke\": [" + vordrucke + "], ");
    pruefeAbgelehnt(ordner, ordner.datei("vordrucke.json", dokument),
                    {"vordrucke", {}, ":1:", ": mehr als 110000 JSON-Werte (--max-fields setzt die Grenze)"});
}

TEST(RobustGrenzen, WerteVon10MegabyteSindEinEingabefehler) {
    const TempOrdner ordner;
    const std::string wert = schreibeGrossenFall(ordner, "wert.json", std::size_t{10} << 20);
    pruefeAbgelehnt(ordner, wert,
                    {"wert", {}, ":1:", ": Text länger als 1048576 Bytes (--max-value setzt die Grenze)"});
    // A key or member name as long: the error line does not repeat it.
    const std::string langerName(std::size_t{10} << 20, '4');
    const std::string schluessel = ordner.datei("schluessel.json", mitFeldern("\"" + langerName + "\": \"x\""));
    pruefeAbgelehnt(ordner, schluessel,
                    {"schluessel", {}, ":1:", ": Text länger als 1048576 Bytes (--max-value setzt die Grenze)"});
    std::string dokument = sauberesDokument();
    // Puts the long name at the top level of the document, where it is not a field key. The length
    // is reported, not the unknown member.
    dokument.replace(dokument.find("\"fall\""), 0, "\"" + langerName + "\": 1, ");
    const std::string mitglied = ordner.datei("mitglied.json", dokument);
    pruefeAbgelehnt(ordner, mitglied,
                    {"mitglied", {}, ":1:", ": Text länger als 1048576 Bytes (--max-value setzt die Grenze)"});
}

// A long name below the limit: the error line shows its start and its length, not all of it.
TEST(RobustGrenzen, LangerNameKurzeFehlerzeile) {
    const TempOrdner ordner;
    const std::string datei = ordner.datei("name.json", mitFeldern("\"" + std::string(300000, 'x') + "\": \"1\""));
    pruefeAbgelehnt(
        ordner, datei,
        {"name", {}, ": felder.\"" + std::string(200, 'x') + "...\" (300000 Bytes): kein gültiger Feldschlüssel", ""});
    // pruefeAbgelehnt does not hand back the output, so the file is run once more to measure it.
    // The 500 bytes leave room for the path, the 200 characters shown and the message.
    const Lauf lauf = pruefe({datei});
    EXPECT_LT(lauf.fehler.size(), 500u);
}

// With the limit raised a long value is kept whole, not cut.
TEST(RobustGrenzen, WertGrenzeIstEinstellbar) {
    const TempOrdner ordner;
    const std::string datei = schreibeGrossenFall(ordner, "wert.json", std::size_t{2} << 20);
    pruefeAbgelehnt(ordner, datei,
                    {"2 MB", {}, ":1:", ": Text länger als 1048576 Bytes (--max-value setzt die Grenze)"});
    // 2 MiB are exactly 2097152 bytes, so a text as long as the limit is still accepted. The file
    // stays far below the default input size, so no other limit has to be raised.
    const Lauf lauf = pruefe({"--json", "--max-value", "2097152", datei});
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const json::object ergebnis = json::parse(lauf.aus).as_object();
    EXPECT_EQ(ergebnis.at("felder").as_object().at("4000102/1/1").as_string(), std::string(std::size_t{2} << 20, 'A'));
}

TEST(RobustGrenzen, GrenzenStehenInDerHilfe) {
    const Lauf lauf = fuehreAus(PLUVIK_BIN, {"check", "--help"});
    EXPECT_EQ(lauf.status, 0);
    // The placeholder is part of the searched text, so the help must also show what kind of value
    // each option takes.
    for (const char* option : {"--max-input BYTES", "--max-depth N", "--max-fields N", "--max-value BYTES"})
        EXPECT_NE(lauf.aus.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace pluvik::test
