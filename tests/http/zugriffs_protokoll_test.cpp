/*
 * Builds access records by hand and compares the log line made from them in its two forms, text
 * and JSON. The text form is compared as a whole string. The JSON form is parsed again, so that
 * the order of its members does not matter. Both forms come from the same record, and the tests
 * check that they agree on the duration and on the reason for an aborted request.
 */
#include "http/zugriffs_protokoll.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>

namespace pluvik::http {
namespace {

// 2026-05-04T10:20:30.123Z
const std::chrono::system_clock::time_point zeit =
    std::chrono::system_clock::time_point(std::chrono::milliseconds(1777890030123));

TEST(ZugriffsProtokoll, TextzeileMitDauerInMillisekunden) {
    // The duration is given in seconds and written in milliseconds with three decimals: 0.000421 s
    // is 421 microseconds, so 0.421ms.
    const Zugriff z{zeit, "127.0.0.1:54321", "POST", "/v1/check?name=a.json", 200, 1234, 0.000421};
    EXPECT_EQ(zugriffsZeile(z, ProtokollForm::text),
              "2026-05-04T10:20:30.123Z 127.0.0.1:54321 POST /v1/check?name=a.json 200 1234 0.421ms");
}

TEST(ZugriffsProtokoll, DauerInBeidenFormenAusDenselbenMikrosekunden) {
    struct Fall {
        double sekunden;
        std::string text;
        std::uint64_t us;
    };
    // Seconds are rounded to whole microseconds first and both forms use that number: 0.0009996 s
    // is 999.6 microseconds, which becomes 1000 and reads "1.000ms". A negative duration counts as
    // 0. The hour gives 3600000000, more than a signed 32-bit integer holds.
    const Fall faelle[] = {
        {0, "0.000ms", 0},
        {0.0000004, "0.000ms", 0},
        {0.0000006, "0.001ms", 1},
        {0.000999, "0.999ms", 999},
        {0.0009996, "1.000ms", 1000},
        {0.0012345, "1.235ms", 1235},
        {0.0420001, "42.000ms", 42000},
        {12.3456784, "12345.678ms", 12345678},
        {3600, "3600000.000ms", 3600000000},
        {-0.001, "0.000ms", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const Zugriff z{zeit, "127.0.0.1:1", "GET", "/", 200, 7, f.sekunden};
        EXPECT_EQ(zugriffsZeile(z, ProtokollForm::text), "2026-05-04T10:20:30.123Z 127.0.0.1:1 GET / 200 7 " + f.text);
        EXPECT_EQ(boost::json::value_to<std::uint64_t>(
                      boost::json::parse(zugriffsZeile(z, ProtokollForm::json)).as_object().at("dauerUs")),
                  f.us);
    }
}

TEST(ZugriffsProtokoll, WasDerClientSchicktKannKeineZeileVortaeuschen) {
    // In the text form a blank separates the parts and a newline ends the record, so both are
    // percent-encoded when they come from the client. The percent sign itself becomes %25, which
    // keeps a sent "%0A" distinct from an encoded newline.
    const Zugriff z{zeit, "[::1]:1", "GE T", "/a\n2026-01-01T00:00:00.000Z 1.2.3.4 GET / 200\xFF%", 400, 0, 0};
    EXPECT_EQ(zugriffsZeile(z, ProtokollForm::text),
              "2026-05-04T10:20:30.123Z [::1]:1 GE%20T /a%0A2026-01-01T00:00:00.000Z%201.2.3.4%20GET%20/%20200%FF%25 "
              "400 0 0.000ms");
    const boost::json::object json = boost::json::parse(zugriffsZeile(z, ProtokollForm::json)).as_object();
    // JSON escapes the newline itself, so the parsed target still has it. The byte 0xFF is not
    // valid UTF-8 and comes back as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(json.at("ziel").as_string(), "/a\n2026-01-01T00:00:00.000Z 1.2.3.4 GET / 200\xEF\xBF\xBD%");
}

TEST(ZugriffsProtokoll, JsonZeileMitAllenTeilen) {
    const Zugriff z{zeit, "127.0.0.1:54321", "GET", "/v1/health", 503, 42, 0.0012345};
    const std::string zeile = zugriffsZeile(z, ProtokollForm::json);
    EXPECT_EQ(zeile.find('\n'), std::string::npos);
    const boost::json::value erwartet = boost::json::parse(
        R"({"zeit": "2026-05-04T10:20:30.123Z", "client": "127.0.0.1:54321", "methode": "GET", "ziel": "/v1/health",
            "status": 503, "bytes": 42, "dauerUs": 1235})");
    // Objects are equal only with the same members, so this also shows that a finished request has
    // no further member.
    EXPECT_EQ(boost::json::parse(zeile), erwartet);
}

TEST(ZugriffsProtokoll, AbgebrocheneAnfrageSagtWarum) {
    struct Fall {
        Abbruch abbruch;
        std::string wort;
    };
    // The words are part of the log format and not the enumerator names: dienstEnde is written
    // "dienstende".
    const Fall faelle[] = {{Abbruch::zeitlimit, "zeitlimit"},
                           {Abbruch::getrennt, "getrennt"},
                           {Abbruch::grenze, "grenze"},
                           {Abbruch::unlesbar, "unlesbar"},
                           {Abbruch::dienstEnde, "dienstende"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wort);
        const Zugriff z{zeit, "127.0.0.1:1", "POST", "/v1/batch", 200, 5120, 1.5, f.abbruch};
        EXPECT_EQ(zugriffsZeile(z, ProtokollForm::text),
                  "2026-05-04T10:20:30.123Z 127.0.0.1:1 POST /v1/batch 200 5120 1500.000ms abgebrochen:" + f.wort);
        const boost::json::object json = boost::json::parse(zugriffsZeile(z, ProtokollForm::json)).as_object();
        EXPECT_EQ(json.at("abgebrochen").as_string(), f.wort);
    }
    // An answered request says nothing of the kind.
    const Zugriff ganz{zeit, "127.0.0.1:1", "POST", "/v1/batch", 200, 5120, 1.5};
    EXPECT_FALSE(boost::json::parse(zugriffsZeile(ganz, ProtokollForm::json)).as_object().contains("abgebrochen"));
}

}  // namespace
}  // namespace pluvik::http
