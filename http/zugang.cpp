/*
 * Turns a token text into a list of bearer tokens and checks Authorization values against it.
 * leseDatei reads the whole file and hands it to leseText, which trims, checks and stores line by
 * line; the first bad line throws, so no half-filled list gets out. erlaubt strips the scheme from
 * a header value and compares the rest with the stored tokens.
 */
#include "http/zugang.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include "io/systemfehler.h"

namespace pluvik::http {

namespace {

constexpr std::size_t mindestLaenge = 16;
constexpr std::size_t hoechstLaenge = 4096;

// Trims both ends: " abc\r" has anfang 1 and ende 3, which gives substr(1, 3). The result is a
// view into s and lives no longer than its bytes.
std::string_view ohneRand(std::string_view s) {
    const std::size_t anfang = s.find_first_not_of(" \t\r");
    if (anfang == std::string_view::npos) return {};
    const std::size_t ende = s.find_last_not_of(" \t\r");
    return s.substr(anfang, ende - anfang + 1);
}

bool istTokenZeichen(char c) { return c > 0x20 && c < 0x7F; }

}  // namespace

// The loop runs over b, so erlaubt passes the known token there. A shorter a is filled up with
// zeros; a longer one is caught by the size test, whose 1 no later OR can clear.
bool gleichInKonstanterZeit(std::string_view a, std::string_view b) {
    // volatile: the compiler must not stop at the first difference.
    volatile unsigned char unterschied = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unterschied = static_cast<unsigned char>(unterschied | (x ^ static_cast<unsigned char>(b[i])));
    }
    return unterschied == 0;
}

Zugang Zugang::leseText(std::string_view text, const std::string& quelle) {
    Zugang zugang;
    std::size_t nummer = 0;
    while (!text.empty()) {
        // Counts skipped lines too, so that the number in a message matches the file.
        ++nummer;
        const std::size_t ende = text.find('\n');
        const std::string_view zeile = ohneRand(text.substr(0, ende));
        text = ende == std::string_view::npos ? std::string_view{} : text.substr(ende + 1);
        if (zeile.empty() || zeile.front() == '#') continue;
        const std::string ort = quelle + ":" + std::to_string(nummer) + ": ";
        // After trimming, a blank can only stand inside the line, so a remark behind a token is an
        // error; only a whole line can be one.
        for (const char c : zeile)
            if (!istTokenZeichen(c))
                throw ZugangsFehler(ort + "ein Token besteht aus sichtbaren ASCII-Zeichen ohne Leerzeichen");
        if (zeile.size() < mindestLaenge)
            throw ZugangsFehler(ort + "ein Token braucht mindestens " + std::to_string(mindestLaenge) + " Zeichen");
        if (zeile.size() > hoechstLaenge)
            throw ZugangsFehler(ort + "ein Token hat höchstens " + std::to_string(hoechstLaenge) + " Zeichen");
        zugang.tokens_.emplace_back(zeile);
    }
    // A text of blank lines and remarks alone is an error, not an empty list that would refuse
    // every request.
    if (zugang.tokens_.empty()) throw ZugangsFehler(quelle + ": kein Token (eine Zeile je Token)");
    return zugang;
}

Zugang Zugang::leseDatei(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) throw ZugangsFehler(pfad + ": nicht lesbar: " + io::systemFehlerText(errno));
    std::ostringstream inhalt;
    inhalt << datei.rdbuf();
    if (datei.bad()) throw ZugangsFehler(pfad + ": nicht lesbar");
    return leseText(inhalt.str(), pfad);
}

bool Zugang::erlaubt(std::string_view authorization) const {
    constexpr std::string_view schema = "bearer ";
    if (authorization.size() <= schema.size()) return false;
    // Setting bit 0x20 turns "B" into "b", so the scheme matches in either case; the token itself
    // stays case-sensitive.
    for (std::size_t i = 0; i < schema.size(); ++i)
        if ((authorization[i] | 0x20) != schema[i]) return false;
    const std::string_view token = ohneRand(authorization.substr(schema.size()));
    bool gefunden = false;
    // Every token is compared, so that the time does not tell which one matched.
    for (const std::string& bekannt : tokens_) gefunden |= gleichInKonstanterZeit(token, bekannt);
    return gefunden;
}

}  // namespace pluvik::http
