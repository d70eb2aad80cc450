/*
 * Checks which Host headers a request may carry, given the HTTP version, the number of Host fields
 * and the value: hostFehler returns the text of the complaint, or nothing if all is well.
 */
#include "http/host_kopf.h"

#include <gtest/gtest.h>

#include <string>

namespace pluvik::http {
namespace {

TEST(HostKopf, GenauEinRechnerBeiHttp11) {
    struct Fall {
        unsigned version;
        std::size_t anzahl;
        std::string wert;
        std::string grund;  // empty: fine
    };
    // Version 1.0 may lack the field but may not repeat it. A comma in a single field counts as a
    // second host, and that is judged before the characters: "a, b" holds a blank as well, yet is
    // reported as doppelt.
    const Fall faelle[] = {
        {11, 1, "127.0.0.1:8080", ""},
        {11, 1, "[::1]:8080", ""},
        {11, 1, "pluvik.example", ""},
        {11, 1, "xn--prfung-4ya.example:443", ""},
        {11, 1, "", ""},  // a target without an authority
        {10, 0, "", ""},  // HTTP/1.0 needs none
        {10, 1, "127.0.0.1", ""},
        {11, 0, "", "Host fehlt (HTTP/1.1 verlangt genau ein Host-Kopffeld)"},
        {11, 2, "a", "Host doppelt (genau ein Host-Kopffeld mit einem Rechner erlaubt)"},
        {10, 2, "a", "Host doppelt (genau ein Host-Kopffeld mit einem Rechner erlaubt)"},
        {11, 1, "a, b", "Host doppelt (genau ein Host-Kopffeld mit einem Rechner erlaubt)"},
        {11, 1, "a b", "Host ist kein Rechner mit Port (erwartet etwa 127.0.0.1:8080)"},
        {11, 1, "a/b", "Host ist kein Rechner mit Port (erwartet etwa 127.0.0.1:8080)"},
        {11, 1, "user@a", "Host ist kein Rechner mit Port (erwartet etwa 127.0.0.1:8080)"},
        {11, 1, "r\xC3\xA4tsel", "Host ist kein Rechner mit Port (erwartet etwa 127.0.0.1:8080)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.version) + " " + std::to_string(f.anzahl) + " " + f.wert);
        // No complaint turns into the empty string, the table's mark for a good header.
        EXPECT_EQ(hostFehler(f.version, f.anzahl, f.wert).value_or(""), f.grund);
    }
}

}  // namespace
}  // namespace pluvik::http
