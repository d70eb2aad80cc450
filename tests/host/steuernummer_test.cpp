/*
 * Checks the two tax number functions against tables of numbers. Pruefe_Steuernummer returns a
 * reason code and can write two texts; Format_StNr writes the regional spelling, or copies the
 * input when it is no valid number. Most calls write into a buffer that is larger than allowed and
 * prefilled with a pattern, so a missing terminator or a write past the limit becomes visible.
 * Null pointers and inputs without a terminator are covered as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "quor/data/steuernummer.h"

namespace qd = quor::data;

namespace {

// Must not be zero: a NUL found in a buffer then proves that the function wrote it.
constexpr unsigned char muster = 0x5A;

// A buffer larger than the functions may use, filled with a pattern so that overruns show.
template <std::size_t N>
struct Puffer {
    // The first N bytes belong to the function under test, the 48 behind them are the guard zone
    // that has to keep the pattern.
    char daten[N + 48];
    Puffer() { std::memset(daten, muster, sizeof daten); }
    bool nulInnerhalb() const { return std::memchr(daten, '\0', N) != nullptr; }
    bool dahinterUnberuehrt() const {
        for (std::size_t i = N; i < sizeof daten; ++i)
            if (static_cast<unsigned char>(daten[i]) != muster) return false;
        return true;
    }
};

// A valid number of the Land with that office prefix.
std::string gueltigeNummer(const std::string& praefix) {
    // Both branches give 13 digits with a 0 in fifth place. Prefix "9" becomes 9 181 0 12345678,
    // and prefix "28" becomes 28 01 0 123 45678.
    if (praefix.size() == 1) return praefix + "1810" + "12345678";
    return praefix + "01" + "0" + "123" + "45678";
}

const char* const landesPraefixe[] = {"28", "9", "11", "30", "24", "22", "26", "40",
                                      "23", "5", "27", "10", "32", "31", "21", "41"};

TEST(HostSteuernummer, JedesLandMitGueltigerNummer) {
    for (const char* praefix : landesPraefixe) {
        const std::string nr = gueltigeNummer(praefix);
        ASSERT_EQ(nr.size(), 13u);
        Puffer<152> meldung, hinweis;
        EXPECT_EQ(qd::Pruefe_Steuernummer(nr.c_str(), meldung.daten, hinweis.daten), qd::stnrGueltig) << nr;
        EXPECT_TRUE(meldung.nulInnerhalb() && hinweis.nulInnerhalb()) << nr;
        // The message is Latin-1, where the u umlaut is the single byte FC; a search text in UTF-8
        // would not be found.
        EXPECT_NE(std::strstr(meldung.daten, "g\xFCltig"), nullptr) << nr;
        EXPECT_NE(std::strstr(hinweis.daten, "Bundesland: "), nullptr) << nr;
    }
}

TEST(HostSteuernummer, NurDieBekanntenZweistelligenPraefixe) {
    // All of 50 to 59 and 90 to 99 are listed because for 5 and 9 the first digit alone names the
    // Land.
    const std::set<int> bekannt = {10, 11, 21, 22, 23, 24, 26, 27, 28, 30, 31, 32, 40, 41, 50, 51, 52,
                                   53, 54, 55, 56, 57, 58, 59, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    for (int p = 0; p < 100; ++p) {
        // The rest of the number is valid, so only the prefix decides: 7 gives "0701012345678", 13
        // digits with a 0 in fifth place, and the expected answer is an unknown Land.
        const std::string nr =
            std::string(1, static_cast<char>('0' + p / 10)) + static_cast<char>('0' + p % 10) + "010123" + "45678";
        const int erwartet = bekannt.count(p) ? qd::stnrGueltig : qd::stnrUnbekanntesLand;
        EXPECT_EQ(qd::Pruefe_Steuernummer(nr.c_str(), nullptr, nullptr), erwartet) << nr;
    }
}

TEST(HostSteuernummer, UngueltigeNummernSagenWarum) {
    // The rows also fix the order of the checks. "28/010/123456" has 13 characters, so it passes
    // the length check and fails on the slash. A trailing blank is counted and not trimmed, which
    // makes "2801012345678 " too long.
    const struct {
        const char* nr;
        int erwartet;
    } faelle[] = {
        {"2801112345678", qd::stnrFuenfteStelleNichtNull},
        {"9181912345678", qd::stnrFuenfteStelleNichtNull},
        {"5133512345678", qd::stnrFuenfteStelleNichtNull},
        {"2511112345678", qd::stnrUnbekanntesLand},  // the Land is asked before the fifth digit
        {"0001012345678", qd::stnrUnbekanntesLand},
        {"", qd::stnrLaengeFalsch},
        {"280101234567", qd::stnrLaengeFalsch},
        {"28010123456789", qd::stnrLaengeFalsch},
        {"2801012345678 ", qd::stnrLaengeFalsch},
        {"28010123456a8", qd::stnrNichtNumerisch},
        {"2801 12345678", qd::stnrNichtNumerisch},
        {"28/010/123456", qd::stnrNichtNumerisch},
        {"-801012345678", qd::stnrNichtNumerisch},
    };
    for (const auto& f : faelle) {
        // Each text has to fit into 152 bytes with its terminator, on failures too. The message
        // must not be empty then; the hint may be.
        Puffer<152> meldung, hinweis;
        EXPECT_EQ(qd::Pruefe_Steuernummer(f.nr, meldung.daten, hinweis.daten), f.erwartet) << f.nr;
        EXPECT_TRUE(meldung.nulInnerhalb() && meldung.dahinterUnberuehrt()) << f.nr;
        EXPECT_TRUE(hinweis.nulInnerhalb() && hinweis.dahinterUnberuehrt()) << f.nr;
        EXPECT_GT(std::strlen(meldung.daten), 0u) << f.nr;
    }
}

TEST(HostSteuernummer, NullZeigerStuerzenNicht) {
    Puffer<152> meldung, hinweis;
    // A null number is treated like one of wrong length, and the message is still written and
    // terminated.
    EXPECT_EQ(qd::Pruefe_Steuernummer(nullptr, meldung.daten, hinweis.daten), qd::stnrLaengeFalsch);
    EXPECT_TRUE(meldung.nulInnerhalb() && meldung.dahinterUnberuehrt());
    // Either output pointer may be null on its own or together with the other; the return code
    // stays the same.
    EXPECT_EQ(qd::Pruefe_Steuernummer("2801012345678", nullptr, nullptr), qd::stnrGueltig);
    EXPECT_EQ(qd::Pruefe_Steuernummer("2801112345678", nullptr, hinweis.daten), qd::stnrFuenfteStelleNichtNull);
}

TEST(HostSteuernummer, LiestUnbeendeteEingabeNichtUeberVierzehnZeichen) {
    // Exactly 14 characters without a terminating NUL: too long, and nothing behind them is read.
    const char ohneEnde[14] = {'2', '8', '0', '1', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(qd::Pruefe_Steuernummer(ohneEnde, nullptr, nullptr), qd::stnrLaengeFalsch);
}

TEST(HostFormatStNr, RegionaleFormJeLandesgruppe) {
    // The Land prefix and the 0 in fifth place are dropped: 28 01 0 123 45678 gives "01123/45678".
    // Some groups print three digits before the first slash: 3201... gives 201, which takes in the
    // second digit of the prefix, while 2613... gives 013, a fixed 0 before the office digits.
    // Numbers starting with 5 split the last eight digits four and four, the others three and
    // five.
    const struct {
        const char* nr;
        const char* erwartet;
    } faelle[] = {
        {"2801012345678", "01123/45678"},   {"2893012345678", "93123/45678"},    // BW
        {"2899099999999", "99999/99999"},   {"2800000000000", "00000/00000"},    // BW
        {"2747012345678", "47/123/45678"},                                       // RP
        {"1127012345678", "27/123/45678"},                                       // BE
        {"2457012345678", "57/123/45678"},                                       // HB
        {"2241012345678", "41/123/45678"},                                       // HH
        {"2324012345678", "24/123/45678"},                                       // NI
        {"2115012345678", "15/123/45678"},                                       // SH
        {"9181012345678", "181/123/45678"}, {"9999098765432", "999/987/65432"},  // BY
        {"5133012345678", "133/1234/5678"}, {"5987043210987", "987/4321/0987"},  // NW
        {"3048012345678", "048/123/45678"},                                      // BB
        {"2613012345678", "013/123/45678"},                                      // HE
        {"4079012345678", "079/123/45678"},                                      // MV
        {"1010012345678", "010/123/45678"},                                      // SL
        {"3201012345678", "201/123/45678"},                                      // SN
        {"3102012345678", "102/123/45678"},                                      // ST
        {"4151012345678", "151/123/45678"},                                      // TH
    };
    for (const auto& f : faelle) {
        // The regional spellings need at most 13 characters and a NUL. The size of 16 comes from
        // the copy path, which writes up to 15 characters and a NUL.
        Puffer<16> aus;
        EXPECT_EQ(qd::Format_StNr(f.nr, aus.daten), 0) << f.nr;
        EXPECT_STREQ(aus.daten, f.erwartet) << f.nr;
        EXPECT_TRUE(aus.dahinterUnberuehrt()) << f.nr;
    }
}

TEST(HostFormatStNr, AndereTexteWerdenKopiertUndGekuerzt) {
    const struct {
        const char* nr;
        const char* erwartet;
    } faelle[] = {
        {"2801112345678", "2801112345678"},           // fifth digit not 0
        {"2511012345678", "2511012345678"},           // no Land
        {"280101234567", "280101234567"},             // 12 characters
        {"28010123456789", "28010123456789"},         // 14 characters
        {"12345678901234567890", "123456789012345"},  // cut to 15
        {"abcdefghijklmnop", "abcdefghijklmno"},
        {"01/123/45678", "01/123/45678"},
        {"", ""},
    };
    for (const auto& f : faelle) {
        Puffer<16> aus;
        // A nonzero result tells the caller that the buffer holds a copy of the input, cut to 15
        // characters, and not a regional spelling.
        EXPECT_NE(qd::Format_StNr(f.nr, aus.daten), 0) << f.nr;
        EXPECT_STREQ(aus.daten, f.erwartet) << f.nr;
        EXPECT_TRUE(aus.dahinterUnberuehrt()) << f.nr;
    }
}

TEST(HostFormatStNr, NullZeigerUndUnbeendeteEingabe) {
    Puffer<16> aus;
    EXPECT_NE(qd::Format_StNr(nullptr, aus.daten), 0);
    // The buffer was filled with the pattern before, so an empty text here means that the function
    // wrote the terminator itself.
    EXPECT_STREQ(aus.daten, "");
    EXPECT_NE(qd::Format_StNr("2801012345678", nullptr), 0);

    // Fifteen characters without a NUL are just what the copy may read. The function has to stop
    // there and set its own terminator at index 15, the last byte it may use.
    const char ohneEnde[15] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'};
    Puffer<16> kopie;
    EXPECT_NE(qd::Format_StNr(ohneEnde, kopie.daten), 0);
    EXPECT_STREQ(kopie.daten, "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(kopie.dahinterUnberuehrt());
}

}  // namespace
