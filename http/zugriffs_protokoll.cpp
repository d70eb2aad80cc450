#include "http/zugriffs_protokoll.h"

#include <boost/json.hpp>
#include <cstdio>
#include <ctime>

#include "io/latin1.h"

namespace pluvik::http {

namespace {

std::string zeitText(std::chrono::system_clock::time_point zeit) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(zeit.time_since_epoch()).count();
    const std::time_t sekunden = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&sekunden, &utc);
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return puffer;
}

std::string druckbar(std::string_view text) {
    std::string aus;
    aus.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7F && b != '%') {
            aus.push_back(c);
        } else {
            char puffer[4];
            std::snprintf(puffer, sizeof puffer, "%%%02X", b);
            aus += puffer;
        }
    }
    return aus;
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
        zeile["dauerUs"] = static_cast<std::uint64_t>(z.sekunden * 1e6 + 0.5);
        return boost::json::serialize(zeile);
    }
    char dauer[32];
    std::snprintf(dauer, sizeof dauer, "%.3fms", ms);
    return zeitText(z.zeit) + " " + druckbar(z.client) + " " + druckbar(z.methode) + " " + druckbar(z.ziel) + " " +
           std::to_string(z.status) + " " + std::to_string(z.bytes) + " " + dauer;
}

}  // namespace pluvik::http
