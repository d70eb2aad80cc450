#include "http/zugriffs_protokoll.h"

#include <boost/json.hpp>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "io/latin1.h"

namespace pluvik::http {

namespace {

// "2026-05-04T10:20:30.123Z"; the part up to the seconds is made once a second per thread.
std::string zeitText(std::chrono::system_clock::time_point zeit) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(zeit.time_since_epoch()).count();
    const std::time_t sekunden = static_cast<std::time_t>(ms / 1000);
    thread_local std::time_t gemerkt = -1;
    thread_local char bisSekunden[64];
    if (sekunden != gemerkt) {
        std::tm utc{};
        gmtime_r(&sekunden, &utc);
        std::snprintf(bisSekunden, sizeof bisSekunden, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        gemerkt = sekunden;
    }
    const int tausendstel = static_cast<int>(ms % 1000);
    std::string aus(bisSekunden);
    aus += '.';
    aus += static_cast<char>('0' + tausendstel / 100);
    aus += static_cast<char>('0' + tausendstel / 10 % 10);
    aus += static_cast<char>('0' + tausendstel % 10);
    aus += 'Z';
    return aus;
}

void haengeDruckbarAn(std::string& aus, std::string_view text) {
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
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
    const double ms = z.sekunden * 1000.0;
    if (form == ProtokollForm::json) {
        boost::json::object zeile;
        zeile["zeit"] = zeitText(z.zeit);
        zeile["client"] = io::gueltigesUtf8(z.client);
        zeile["methode"] = io::gueltigesUtf8(z.methode);
        zeile["ziel"] = io::gueltigesUtf8(z.ziel);
        zeile["status"] = z.status;
        zeile["bytes"] = z.bytes;
        zeile["dauerUs"] = static_cast<std::uint64_t>(std::llround(z.sekunden * 1e6));
        if (z.abbruch != Abbruch::keiner) zeile["abgebrochen"] = abbruchName(z.abbruch);
        return boost::json::serialize(zeile);
    }
    std::string aus = zeitText(z.zeit);
    aus.reserve(aus.size() + z.client.size() + z.methode.size() + z.ziel.size() + 48);
    aus += ' ';
    haengeDruckbarAn(aus, z.client);
    aus += ' ';
    haengeDruckbarAn(aus, z.methode);
    aus += ' ';
    haengeDruckbarAn(aus, z.ziel);
    char rest[64];
    std::snprintf(rest, sizeof rest, " %u %llu %.3fms", z.status, static_cast<unsigned long long>(z.bytes), ms);
    aus += rest;
    if (z.abbruch != Abbruch::keiner) {
        aus += " abgebrochen:";
        aus += abbruchName(z.abbruch);
    }
    return aus;
}

}  // namespace pluvik::http
