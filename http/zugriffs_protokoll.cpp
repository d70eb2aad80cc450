/*
 * Formats one request as an access line, either as JSON or as text with blanks between the fields.
 * zugriffsZeile rounds the duration once and then branches; the text form appends piece by piece
 * to one string through the haenge functions. The formatted second is kept per thread, so threads
 * share no state here and need no lock.
 */
#include "http/zugriffs_protokoll.h"

#include <array>
#include <boost/json.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "io/latin1.h"

namespace pluvik::http {

namespace {

// "2026-05-04T10:20:30.123Z"; the part up to the seconds is made once a second per thread.
void haengeZeitAn(std::string& aus, std::chrono::system_clock::time_point zeit) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(zeit.time_since_epoch()).count();
    const std::time_t sekunden = static_cast<std::time_t>(ms / 1000);
    thread_local std::time_t gemerkt = -1;
    thread_local char bisSekunden[64];
    // Only a new second pays for gmtime_r and snprintf; further lines within it reuse bisSekunden
    // and add just their milliseconds.
    if (sekunden != gemerkt) {
        std::tm utc{};
        gmtime_r(&sekunden, &utc);
        std::snprintf(bisSekunden, sizeof bisSekunden, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        gemerkt = sekunden;
    }
    const int tausendstel = static_cast<int>(ms % 1000);
    aus += bisSekunden;
    aus += '.';
    // Digit by digit to keep leading zeros: 45 gives '0', '4', '5'.
    aus += static_cast<char>('0' + tausendstel / 100);
    aus += static_cast<char>('0' + tausendstel / 10 % 10);
    aus += static_cast<char>('0' + tausendstel % 10);
    aus += 'Z';
}

std::string zeitText(std::chrono::system_clock::time_point zeit) {
    std::string aus;
    haengeZeitAn(aus, zeit);
    return aus;
}

void haengeZahlAn(std::string& aus, std::uint64_t zahl) {
    // 24 characters hold any 64-bit number, which has at most 20 digits. to_chars writes no
    // terminating zero, so the end comes from its ptr.
    std::array<char, 24> ziffern{};
    const auto ende = std::to_chars(ziffern.data(), ziffern.data() + ziffern.size(), zahl).ptr;
    aus.append(ziffern.data(), ende);
}

// The duration in whole microseconds, the same for both forms.
std::uint64_t mikrosekunden(double sekunden) {
    // Rounds instead of cutting off, as 0.000421 * 1e6 may land just below 421. Zero, negative
    // values and NaN all fail the comparison and give 0.
    return sekunden > 0 ? static_cast<std::uint64_t>(std::llround(sekunden * 1e6)) : 0;
}

void haengeDruckbarAn(std::string& aus, std::string_view text) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // The blank is escaped because it separates the fields, and '%' so that the text can be
        // decoded unambiguously: a target sent as "/a%20b" appears as "/a%2520b". A line break
        // becomes %0A, which keeps a request on one line.
        if (b > 0x20 && b < 0x7F && b != '%') {
            aus.push_back(c);
        } else {
            aus.push_back('%');
            aus.push_back(hex[b >> 4]);
            aus.push_back(hex[b & 0xF]);
        }
    }
}

const char* abbruchName(Abbruch abbruch) {
    // Without a default, a compiler can warn when a new Abbruch has no name here. zugriffsZeile
    // leaves keiner out before it asks for a name.
    switch (abbruch) {
        case Abbruch::keiner: break;
        case Abbruch::zeitlimit: return "zeitlimit";
        case Abbruch::getrennt: return "getrennt";
        case Abbruch::grenze: return "grenze";
        case Abbruch::unlesbar: return "unlesbar";
        case Abbruch::dienstEnde: return "dienstende";
    }
    return "";
}

}  // namespace

std::string zugriffsZeile(const Zugriff& z, ProtokollForm form) {
    const std::uint64_t us = mikrosekunden(z.sekunden);
    if (form == ProtokollForm::json) {
        boost::json::object zeile;
        zeile["zeit"] = zeitText(z.zeit);
        // JSON text has to be valid UTF-8, but these bytes come as the client sent them.
        zeile["client"] = io::gueltigesUtf8(z.client);
        zeile["methode"] = io::gueltigesUtf8(z.methode);
        zeile["ziel"] = io::gueltigesUtf8(z.ziel);
        zeile["status"] = z.status;
        zeile["bytes"] = z.bytes;
        zeile["dauerUs"] = us;
        if (z.abbruch != Abbruch::keiner) zeile["abgebrochen"] = abbruchName(z.abbruch);
        return boost::json::serialize(zeile);
    }
    std::string aus;
    // The 96 covers time, numbers, separators and the cut-off note. It is an estimate only:
    // escaping can triple a field, and the string then grows.
    aus.reserve(z.client.size() + z.methode.size() + z.ziel.size() + 96);
    haengeZeitAn(aus, z.zeit);
    aus += ' ';
    haengeDruckbarAn(aus, z.client);
    aus += ' ';
    haengeDruckbarAn(aus, z.methode);
    aus += ' ';
    haengeDruckbarAn(aus, z.ziel);
    aus += ' ';
    haengeZahlAn(aus, z.status);
    aus += ' ';
    haengeZahlAn(aus, z.bytes);
    // Milliseconds with three decimals, from the integer microseconds (no formatting of a double).
    aus += ' ';
    // 12034 microseconds give 12 and a rest of 34, written as "12.034ms".
    haengeZahlAn(aus, us / 1000);
    const auto rest = static_cast<unsigned>(us % 1000);
    aus += '.';
    aus += static_cast<char>('0' + rest / 100);
    aus += static_cast<char>('0' + rest / 10 % 10);
    aus += static_cast<char>('0' + rest % 10);
    aus += "ms";
    if (z.abbruch != Abbruch::keiner) {
        aus += " abgebrochen:";
        aus += abbruchName(z.abbruch);
    }
    return aus;
}

}  // namespace pluvik::http
