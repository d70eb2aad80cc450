// The host's number conversions at the limits of their types, against a reference computed in
// 128 bits, and the zero padding of dates against printf's.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "quor/common/quor_date.h"
#include "quor/common/text.h"

namespace qc = quor::common;

namespace {

// Blanks, a sign, the leading digits; the value held within [min, max] of T.
template <typename T>
T erwartet(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negativ = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
    __int128 betrag = 0;
    // One above the largest value of T is also the magnitude of its smallest, so a single cap
    // serves both signs. For a 32-bit int, "-2147483648" keeps its full 2147483648 and negates to
    // the minimum, while "2147483648" is only brought down to 2147483647 further below.
    const __int128 obergrenze = static_cast<__int128>(std::numeric_limits<T>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        betrag = betrag * 10 + (text[i] - '0');
        // Capping after each digit keeps the product within 128 bits however long the digit run
        // is; further digits leave the capped amount at the cap.
        if (betrag > obergrenze) betrag = obergrenze;
    }
    __int128 wert = negativ ? -betrag : betrag;
    if (wert > std::numeric_limits<T>::max()) wert = std::numeric_limits<T>::max();
    if (wert < std::numeric_limits<T>::min()) wert = std::numeric_limits<T>::min();
    return static_cast<T>(wert);
}

// Texts around every limit: the limits themselves, one beyond, longer digit runs, signs and blanks.
std::vector<std::string> grenzTexte() {
    const std::vector<std::string> kerne = {
        "2147483647",
        "2147483648",
        "2147483646",
        "2147483649",
        "21474836470",
        "4294967296",
        "9223372036854775807",
        "9223372036854775808",
        "9223372036854775806",
        "9223372036854775809",
        "9223372036854775810",
        "922337203685477580",
        "922337203685477581",
        "92233720368547758070",
        "18446744073709551615",
        "18446744073709551616",
        "99999999999999999999999",
        "999999999",
        "1000000000",
        "999999999999999999",
        "1000000000000000000",
        "0",
        "00000000000000000000042",
        "000000000000000000009223372036854775808",
        "1",
        "",
    };
    std::vector<std::string> texte;
    // Each core appears with 6 prefixes and 4 suffixes. The suffix "5" lengthens the number:
    // 922337203685477580 becomes 9223372036854775805, just inside 64 bits, and 922337203685477581
    // becomes 9223372036854775815, just outside. "x" and ".5" must end the digits without changing
    // the value.
    for (const std::string& kern : kerne)
        for (const char* vorn : {"", "-", "+", " ", "\t-", " +"})
            for (const char* hinten : {"", "5", "x", ".5"}) texte.push_back(vorn + kern + hinten);
    return texte;
}

TEST(HostZahlenGrenzen, GanzzahlenSaettigenWieDieReferenz) {
    for (const std::string& text : grenzTexte()) {
        SCOPED_TRACE('"' + text + '"');
        EXPECT_EQ(qc::string2Int(text), erwartet<int>(text));
        // long has 32 or 64 bits depending on the platform; the reference follows through
        // numeric_limits.
        EXPECT_EQ(qc::string2Long(text), erwartet<long>(text));
        EXPECT_EQ(qc::string2Int64(text), erwartet<std::int64_t>(text));
    }
}

TEST(HostZahlenGrenzen, DatumsteileWiePrintfAufgefuellt) {
    const int werte[] = {0, 1, 9, 10, 99, 100, 999, 1000, 2008, 12345, -1, -9, -10, -123, -1234, INT_MAX, INT_MIN};
    for (int wert : werte) {
        SCOPED_TRACE(wert);
        // All six parts get the same number, so one date serves every format letter. Values such
        // as 12345 or -1 must come back unnormalised.
        const qc::QuorDate datum(wert, wert, wert, wert, wert, wert);
        char vier[32];
        char zwei[32];
        // The width is a minimum and counts the sign: -1 becomes "-001" here and "-1" with two
        // places, while 12345 keeps all its digits.
        std::snprintf(vier, sizeof vier, "%04d", wert);
        std::snprintf(zwei, sizeof zwei, "%02d", wert);
        EXPECT_EQ(datum.getFormatted("%Y"), vier);
        for (const char* format : {"%m", "%d", "%H", "%M", "%S"}) EXPECT_EQ(datum.getFormatted(format), zwei) << format;
        EXPECT_EQ(datum.getFormatted("%Y%m%d"), std::string(vier) + zwei + zwei);
    }
}

}  // namespace
