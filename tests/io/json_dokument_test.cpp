/*
 * Checks how leseJsonFall turns text into a tree of JsonWert, what it keeps of the source (member
 * order, repeated names, the spelling of numbers) and how errors name their place. zeileUndSpalte,
 * which turns an offset into line and column, is tested on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/eingabe_fehler.h"
#include "io/json_dokument.h"

namespace pluvik::io {
namespace {

using Art = JsonWert::Art;

// The repeated "b" stays two members, 1 at position 0 and -2 at position 2; a map would have kept
// just one of them.
TEST(JsonDokument, BehaeltReihenfolgeUndDoppelteNamen) {
    const JsonWert w = leseJsonFall(R"({"b": 1, "a": [true, null, "x"], "b": -2, "c": {"d": 1.5}})", "t").wurzel;
    ASSERT_EQ(w.art, Art::objekt);
    ASSERT_EQ(w.mitglieder.size(), 4u);
    EXPECT_EQ(w.mitglieder[0].name, "b");
    EXPECT_EQ(w.mitglieder[0].wert.ganzzahl, 1);
    EXPECT_EQ(w.mitglieder[1].name, "a");
    ASSERT_EQ(w.mitglieder[1].wert.elemente.size(), 3u);
    EXPECT_EQ(w.mitglieder[1].wert.elemente[0].art, Art::wahrheitswert);
    EXPECT_TRUE(w.mitglieder[1].wert.elemente[0].wahrheitswert);
    EXPECT_EQ(w.mitglieder[1].wert.elemente[1].art, Art::null);
    EXPECT_EQ(w.mitglieder[1].wert.elemente[2].text, "x");
    EXPECT_EQ(w.mitglieder[2].name, "b");
    EXPECT_EQ(w.mitglieder[2].wert.ganzzahl, -2);
    EXPECT_EQ(w.mitglieder[3].wert.mitglieder[0].wert.art, Art::kommazahl);
    EXPECT_EQ(w.mitglieder[3].wert.mitglieder[0].wert.text, "1.5");
}

TEST(JsonDokument, ZahlenArten) {
    struct Fall {
        const char* text;
        Art art;
    };
    // The kind follows the range: up to 2^63-1 a ganzzahl, 2^63 a grosseGanzzahl, and 2^64, which
    // no 64-bit integer holds, a kommazahl. A point or exponent makes a kommazahl even where the
    // value is whole, as in "1.0".
    const Fall faelle[] = {{"0", Art::ganzzahl},
                           {"-9223372036854775808", Art::ganzzahl},
                           {"9223372036854775807", Art::ganzzahl},
                           {"9223372036854775808", Art::grosseGanzzahl},
                           {"18446744073709551616", Art::kommazahl},
                           {"1e2", Art::kommazahl},
                           {"1.0", Art::kommazahl}};
    for (const Fall& f : faelle) {
        const JsonWert w = leseJsonFall(std::string("[") + f.text + "]", "t").wurzel;
        ASSERT_EQ(w.elemente.size(), 1u);
        EXPECT_EQ(w.elemente[0].art, f.art) << f.text;
        // The text stays as written: "1e2" does not become 100.
        EXPECT_EQ(w.elemente[0].text, f.text);
    }
}

TEST(JsonDokument, LangeTexteUndEscapes) {
    const std::string lang(100000, 'x');
    const JsonWert w = leseJsonFall("[\"" + lang + "\", \"a\\\"\\\\\\n\\u00e4\"]", "t").wurzel;
    EXPECT_EQ(w.elemente[0].text, lang);
    EXPECT_EQ(w.elemente[1].text, "a\"\\\n\xC3\xA4");
}

TEST(JsonDokument, ZeileUndSpalteZaehlenZeichen) {
    EXPECT_EQ(zeileUndSpalte("abc", 0), std::make_pair(std::size_t{1}, std::size_t{1}));
    EXPECT_EQ(zeileUndSpalte("abc", 2), std::make_pair(std::size_t{1}, std::size_t{3}));
    EXPECT_EQ(zeileUndSpalte("a\nbc", 3), std::make_pair(std::size_t{2}, std::size_t{2}));
    // The offset counts bytes, the column characters: offset 2 lies behind the two-byte letter and
    // gives column 2, not 3.
    EXPECT_EQ(zeileUndSpalte("\xC3\xA4"
                             "b",
                             2),
              std::make_pair(std::size_t{1}, std::size_t{2}));
    // An offset past the end is held at one behind the last character, here column 3.
    EXPECT_EQ(zeileUndSpalte("ab", 99), std::make_pair(std::size_t{1}, std::size_t{3}));
}

TEST(JsonDokument, FehlerNennenQuelleUndPosition) {
    try {
        leseJsonFall("{\n  \"a\": tru\n}", "datei.json");
        FAIL();
    } catch (const EingabeFehler& e) {
        // Only source and line are pinned; the column may change with the parser.
        EXPECT_EQ(std::string(e.what()).rfind("datei.json:2:", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("kein gültiges JSON"), std::string::npos);
    }
}

}  // namespace
}  // namespace pluvik::io
