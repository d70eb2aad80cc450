/*
 * Checks the parsing of a listen address: leseLauschAdresse turns ADDRESS:PORT into address, port
 * and the two flags, and text() writes the result back. Bad input throws AdressFehler, whose
 * message starts with the input as given and then states the reason.
 */
#include "http/lausch_adresse.h"

#include <gtest/gtest.h>

#include <string>

namespace pluvik::http {
namespace {

TEST(LauschAdresse, Ipv4Ipv6UndLocalhost) {
    struct Fall {
        std::string text;
        std::string adresse;
        unsigned port;
        bool ipv6, loopback;
        std::string ausgabe;
    };
    const Fall faelle[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080, false, true, "127.0.0.1:8080"},
        {"127.1.2.3:0", "127.1.2.3", 0, false, true, "127.1.2.3:0"},
        {"localhost:80", "127.0.0.1", 80, false, true, "127.0.0.1:80"},
        {"0.0.0.0:65535", "0.0.0.0", 65535, false, false, "0.0.0.0:65535"},
        {"192.168.1.5:8080", "192.168.1.5", 8080, false, false, "192.168.1.5:8080"},
        {"[::1]:8080", "::1", 8080, true, true, "[::1]:8080"},
        {"[::ffff:127.0.0.1]:1", "::ffff:127.0.0.1", 1, true, true, "[::ffff:127.0.0.1]:1"},
        {"[::]:8080", "::", 8080, true, false, "[::]:8080"},
        {"[fe80::1]:8080", "fe80::1", 8080, true, false, "[fe80::1]:8080"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const LauschAdresse a = leseLauschAdresse(f.text);
        EXPECT_EQ(a.adresse, f.adresse);
        EXPECT_EQ(a.port, f.port);
        EXPECT_EQ(a.ipv6, f.ipv6);
        EXPECT_EQ(a.loopback, f.loopback);
        EXPECT_EQ(a.text(), f.ausgabe);
    }
}

// The port has to be digits up to the end and within range, so "80x", "-1" and 65536 fail.
// "::1:8080" is refused for its address, not its port, and the message points to the brackets.
// Host names other than localhost are refused too, and brackets accept IPv6 only.
TEST(LauschAdresse, FehlerNennenWasFehlt) {
    struct Fall {
        std::string text;
        std::string fehler;
    };
    const Fall faelle[] = {
        {"8080", "8080: ADRESSE:PORT erwartet (etwa 127.0.0.1:8080 oder [::1]:8080)"},
        {"127.0.0.1:", "127.0.0.1:: der Port muss eine Zahl von 0 bis 65535 sein"},
        {"127.0.0.1:65536", "127.0.0.1:65536: der Port muss eine Zahl von 0 bis 65535 sein"},
        {"127.0.0.1:80x", "127.0.0.1:80x: der Port muss eine Zahl von 0 bis 65535 sein"},
        {"127.0.0.1:-1", "127.0.0.1:-1: der Port muss eine Zahl von 0 bis 65535 sein"},
        {"::1:8080", "::1:8080: keine IPv4-Adresse (IPv6 in eckigen Klammern: [::1]:8080)"},
        {"beispiel.de:80", "beispiel.de:80: keine IPv4-Adresse (IPv6 in eckigen Klammern: [::1]:8080)"},
        {"[127.0.0.1]:80", "[127.0.0.1]:80: keine IPv6-Adresse in den eckigen Klammern"},
        {"256.0.0.1:80", "256.0.0.1:80: keine IPv4-Adresse (IPv6 in eckigen Klammern: [::1]:8080)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        try {
            leseLauschAdresse(f.text);
            // A call that returns normally has to fail the test, as the message check sits in the
            // catch block.
            ADD_FAILURE() << "kein Fehler";
        } catch (const AdressFehler& e) {
            EXPECT_EQ(e.what(), f.fehler);
        }
    }
}

}  // namespace
}  // namespace pluvik::http
