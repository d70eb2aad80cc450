/*
 * Checks how a company name is shortened to a code of fixed length. The tests run whole names,
 * then each word of the removal table alone, then all of these words in one text, because the
 * order in which words are removed decides what is left over.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "ordnungsbegriff/namens_kuerzel.h"

namespace pluvik {
namespace {

struct KuerzelFall {
    const char* name;
    // Also the exact length of the result: short codes are filled up with X, and 0 gives an empty
    // text.
    unsigned laenge;
    const char* kuerzel;
};

// Latin-1 texts; the host's toupper also maps the lower-case umlauts.
constexpr KuerzelFall kuerzelFaelle[] = {
    {"Holzbau GmbH", 4, "HLZB"},
    {"SCHREINEREI & S\xD6HNE AG", 4, "YRNR"},
    {"Schreinerei & s\xF6hne AG", 4, "YRNR"},
    {"Atta KG", 4, "TTAA"},
    {"Bergmann", 4, "BRGM"},
    {"Dr. Meier & Partner", 4, "MREI"},
    {"Stadtwerke", 4, "WRKE"},
    // "UNI" comes before "UNIVERSAL" and leaves its tail behind.
    {"Universal Bau", 4, "VRSL"},
    // "GMBH" comes before "GMBH & CO KG"; "KG" goes later, C and O stay.
    {"Gmbh & Co KG", 4, "COXX"},
    {"Verm\xF6gensverwaltung", 4, "XXXX"},
    {"Schsch", 4, "YYXX"},
    {"\xC4\xD6\xDC\xDF 123 !", 4, "XXXX"},
    {"", 4, "XXXX"},
    {"  - . ", 4, "XXXX"},
    {"Holzbau GmbH", 6, "HLZBUA"},
    {"Holzbau GmbH", 2, "HL"},
    {"Holzbau GmbH", 0, ""},
    {"Aeiou", 4, "UOIE"},
};

// "Holzbau GmbH" at length 6 shows the steps: GMBH is removed, the consonants H, L, Z, B of
// HOLZBAU come first, then the vowels from the back, U and A, giving HLZBUA. SCH counts as one
// letter Y, so "Schsch" becomes YY plus filling. Umlauts, digits and punctuation add nothing.
TEST(NamensKuerzel, Beispiele) {
    for (const KuerzelFall& f : kuerzelFaelle)
        EXPECT_EQ(namensKuerzel(f.name, f.laenge), f.kuerzel) << f.name << " / " << f.laenge;
}

// Each table word alone: most vanish completely, some leave what an earlier word did not take.
struct WortFall {
    const char* wort;
    const char* kuerzel;
};

// Where letters remain, a shorter word was taken out first: HAUSGEMEINSCHAFT loses GEMEINSCHAFT,
// and HAUS gives H, S, then U, A. Literals are split after \xDC where a D follows, since D would
// be read as part of the escape.
constexpr WortFall tabellenWorte[] = {
    {"& PARTNER", "XXXX"},
    {"& S\xD6HNE AG", "XXXX"},
    {"AKTIENGESELLSCHAFT", "XXXX"},
    {"ARBEITSGEMEINSCHAFT", "XXXX"},
    {"ARCHITEKTENGEMEINSCHAFT", "XXXX"},
    {"ARGE", "XXXX"},
    {"AUTOHAUS", "XXXX"},
    {"BAVARIA", "XXXX"},
    {"BAYERISCHE", "XXXX"},
    {"BGB-GESELLSCHAFT", "XXXX"},
    {"DR.", "XXXX"},
    {"DRES.", "XXXX"},
    {"ERBENGEMEINSCHAFT", "XXXX"},
    {"FIRMA", "XXXX"},
    {"FOND", "XXXX"},
    {"FONDS", "SXXX"},
    {"GBR", "XXXX"},
    {"GDBR", "XXXX"},
    {"GEBR.", "XXXX"},
    {"GEBR\xDC"
     "DER",
     "XXXX"},
    {"GEMEINDE", "XXXX"},
    {"GEMEINSCHAFT", "XXXX"},
    {"GMBH", "XXXX"},
    {"GMBH & CO KG", "COXX"},
    {"HAUSGEMEINSCHAFT", "HSUA"},
    {"HAUSVERWALTUNG", "XXXX"},
    {"IMMOBILIENFOND", "MMBL"},
    {"IMMOBILIENGESELLSCHAFT", "XXXX"},
    {"KANZLEI", "XXXX"},
    {"KG", "XXXX"},
    {"KLINIKUM", "XXXX"},
    {"LABORGEMEINSCHAFT", "LBRO"},
    {"MARKT", "XXXX"},
    {"MIETPOOLGESELLSCHAFT", "XXXX"},
    {"MODERNISIERUNG", "XXXX"},
    {"NORDBAYERISCHE", "NRDO"},
    {"NORDDEUTSCHE", "XXXX"},
    {"OBJEKTGESELLSCHAFT", "XXXX"},
    {"RADIO", "XXXX"},
    {"SANIERUNG", "XXXX"},
    {"SANIERUNGSOBJEKT", "SBJK"},
    {"SOZIET\xC4T", "XXXX"},
    {"STADT", "XXXX"},
    {"STEUERBERATER", "XXXX"},
    {"STEUERBERATUNGSGESELLSCHAFT", "XXXX"},
    {"STUDIO", "XXXX"},
    {"S\xDC"
     "DBAYERISCHE",
     "SDXX"},
    {"S\xDC"
     "DDEUTSCHE",
     "XXXX"},
    {"S\xDC"
     "DMILCH",
     "XXXX"},
    {"TERRA", "XXXX"},
    {"TERRAPLAN", "PLNA"},
    {"THESAURUS", "XXXX"},
    {"UNI", "XXXX"},
    {"UNIVERSA", "VRSA"},
    {"UNIVERSAL", "VRSL"},
    {"VEREIN DER", "XXXX"},
    {"VEREIN F\xDCR", "XXXX"},
    {"VERLAG", "XXXX"},
    {"VERMIETUNGSPOOL", "XXXX"},
    {"VERM\xD6GENSVERWALTUNG", "XXXX"},
    {"VERWALTUNGSGESELLSCHAFT", "XXXX"},
    {"WOHNBAU", "XXXX"},
    {"WOHNUNGSEIGENT\xDCMERGEMEINSCHAFT", "WHNN"},
    {"WOHNUNGSEIGENT\xDCMER-GEMEINSCHAFT", "WHNN"},
    {"ZWECKBAU", "XXXX"},
    {"ZWECKVERBAND", "XXXX"},
};
// Catches a row lost or added by accident; a deliberate change to the table has to adjust this
// number.
static_assert(std::size(tabellenWorte) == 66);

TEST(NamensKuerzel, JedesTabellenwortAllein) {
    for (const WortFall& f : tabellenWorte) EXPECT_EQ(namensKuerzel(f.wort, 4), f.kuerzel) << f.wort;
}

// All 66 words in a row: what survives depends on the table's order.
TEST(NamensKuerzel, AlleTabellenwoerterHintereinander) {
    std::string vorwaerts;
    std::string rueckwaerts;
    // The blank after each word keeps neighbours from fusing into new words. One text is built by
    // appending, the other by prepending, so they hold the same words in opposite order.
    for (const WortFall& f : tabellenWorte) {
        vorwaerts += std::string(f.wort) + " ";
        rueckwaerts = std::string(f.wort) + " " + rueckwaerts;
    }
    // The first letters left over come from FONDS (S), GMBH & CO KG (CO) and HAUSGEMEINSCHAFT
    // (HAUS). Their consonants are S, C, H, S; they do not turn into Y because they were not
    // adjacent in the text.
    EXPECT_EQ(namensKuerzel(vorwaerts, 4), "SCHS");
    EXPECT_EQ(namensKuerzel(rueckwaerts, 4), "WHNN");
}

}  // namespace
}  // namespace pluvik
