/*
 * Checks bearer-token access: Zugang reads a list of tokens, one per line, and erlaubt decides
 * whether an Authorization value carries one of them. Unusable lists throw ZugangsFehler when
 * read, so they never get as far as a decision. The comparison helper is tested on its own at the
 * end.
 */
#include "http/zugang.h"

#include <gtest/gtest.h>

#include <string>

namespace pluvik::http {
namespace {

// Both meet the rules for a token: at least 16 visible ASCII characters and no blanks.
const std::string token = "s3cr3t-Token-0123456789";
const std::string zweites = "zweites.Token_abcdefghij";

// Comments and blank lines are skipped, and blanks and "\r" around a token are cut off. The last
// token counts without a final newline, which makes 2.
TEST(Zugang, TokenDateiMitKommentarenLeerzeilenUndCrlf) {
    const Zugang zugang = Zugang::leseText("# Dienst A\r\n\r\n  " + token + "  \r\n# alt:\n" + zweites, "t.txt");
    EXPECT_EQ(zugang.anzahl(), 2u);
    EXPECT_TRUE(zugang.erlaubt("Bearer " + token));
    EXPECT_TRUE(zugang.erlaubt("Bearer " + zweites));
}

TEST(Zugang, UnbrauchbareTokenDateiNenntZeileUndGrund) {
    struct Fall {
        std::string text;
        std::string fehler;
    };
    const Fall faelle[] = {
        {"", "t.txt: kein Token (eine Zeile je Token)"},
        {"# nur ein Kommentar\n\n", "t.txt: kein Token (eine Zeile je Token)"},
        {token + "\nzu-kurz\n", "t.txt:2: ein Token braucht mindestens 16 Zeichen"},
        {"mit leerzeichen darin 1234\n", "t.txt:1: ein Token besteht aus sichtbaren ASCII-Zeichen ohne Leerzeichen"},
        {"\n\ntoken-mit-\xC3\xA4-umlaut-123",
         "t.txt:3: ein Token besteht aus sichtbaren ASCII-Zeichen ohne Leerzeichen"},
        {std::string(4097, 'x'), "t.txt:1: ein Token hat höchstens 4096 Zeichen"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fehler);
        try {
            Zugang::leseText(f.text, "t.txt");
            ADD_FAILURE() << "kein Fehler";
        } catch (const ZugangsFehler& e) {
            EXPECT_EQ(e.what(), f.fehler);
        }
    }
    // A file that cannot be read gives the same exception type as bad content.
    EXPECT_THROW(Zugang::leseDatei("/nicht/da/tokens.txt"), ZugangsFehler);
}

// The scheme ignores case and extra blanks around the token are accepted, but at least one blank
// must separate the two. The token has to match as a whole: one character fewer or more fails, and
// so does another text of the same length.
TEST(Zugang, NurBearerMitEinemDerTokens) {
    const Zugang zugang = Zugang::leseText(token, "t.txt");
    struct Fall {
        std::string authorization;
        bool erlaubt;
    };
    const Fall faelle[] = {
        {"Bearer " + token, true},
        {"bearer " + token, true},
        {"BEARER   " + token + " ", true},
        {"", false},
        {"Bearer", false},
        {"Bearer ", false},
        {"Bearer" + token, false},
        {"Basic " + token, false},
        {token, false},
        {"Bearer " + token.substr(0, token.size() - 1), false},
        {"Bearer " + token + "x", false},
        {"Bearer " + token.substr(1), false},
        {"Bearer " + std::string(token.size(), 'x'), false},
        {"Bearer " + token + " " + token, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.authorization);
        EXPECT_EQ(zugang.erlaubt(f.authorization), f.erlaubt);
    }
}

// Checks the results only, not the timing. Unequal lengths differ whichever side is longer.
TEST(Zugang, VergleichInKonstanterZeitIstEinVergleich) {
    EXPECT_TRUE(gleichInKonstanterZeit("", ""));
    EXPECT_TRUE(gleichInKonstanterZeit("abc", "abc"));
    EXPECT_FALSE(gleichInKonstanterZeit("abc", "abd"));
    EXPECT_FALSE(gleichInKonstanterZeit("ab", "abc"));
    EXPECT_FALSE(gleichInKonstanterZeit("abcd", "abc"));
    // The explicit length keeps the bytes after the NUL, so the comparison sees three characters
    // on both sides.
    EXPECT_FALSE(gleichInKonstanterZeit(std::string("a\0c", 3), "abc"));
    EXPECT_FALSE(gleichInKonstanterZeit("", "a"));
}

}  // namespace
}  // namespace pluvik::http
