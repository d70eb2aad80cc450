/*
 * Runs the check command on unusable or extreme inputs and compares its exit status, standard
 * output and standard error. The tests write their inputs into a TempOrdner, hand the paths to
 * pruefe and judge the Lauf that comes back. Unusable case files stand between two mentions of one
 * clean file, so a run that stops early loses an expected line. Odd but usable values must end
 * with status 0 or 1 and an empty standard error, while unusable files and plug-ins must end with
 * 2. With --json the result is parsed again, so values are compared and not the layout of the
 * output.
 */
#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/robust_faelle.h"
#include "support/robust_hilfen.h"

// Hostile case files through pluvik check: each unusable one gives one stderr line naming the
// file and what is wrong, every other file of the run is still checked, nothing crashes.
namespace pluvik::test {
namespace {

namespace json = boost::json;

TEST(RobustPluvikCheck, UnbrauchbareDateiEineZeileDieAnderenGeprueft) {
    const TempOrdner ordner;
    const std::string sauber = ordner.datei("sauber.json", sauberesDokument());
    for (const UnbrauchbarerFall& f : unbrauchbareFaelle()) {
        const std::string datei = ordner.datei(std::string(f.name) + ".json", f.inhalt);
        // The clean file before the bad one shows that earlier results are kept, the one after it
        // that the run goes on.
        const Lauf lauf = pruefe({sauber, datei, sauber});
        EXPECT_EQ(lauf.status, 2) << f.name;
        EXPECT_EQ(lauf.aus, sauber + ": bestanden\n" + sauber + ": bestanden\n") << f.name;
        // The reason brings its own separator, and sometimes a position, so it follows the path
        // directly.
        EXPECT_EQ(lauf.fehler, "pluvik: " + datei + f.grund + "\n") << f.name;
    }
}

// Reads one entry of the result's felder object. The key carries row and index, so an input field
// 4000102 is looked up as 4000102/1/1. Empty output gives a placeholder, which makes the
// comparison fail with a readable value instead of a parse exception; a missing key or a value
// that is not a string still throws.
std::string feldInAusgabe(const Lauf& lauf, const std::string& schluessel) {
    if (lauf.aus.empty()) return "(no result)";
    const json::object ergebnis = json::parse(lauf.aus).as_object();
    return std::string(ergebnis.at("felder").as_object().at(schluessel).as_string());
}

// Texts with NUL and control characters are text like any other: checked, and written back
// escaped, byte for byte.
TEST(RobustPluvikCheck, NulUndSteuerzeichenInTextenSindText) {
    const TempOrdner ordner;
    struct TextFall {
        const char* json;
        std::string text;  // Latin-1
    };
    // The left side is JSON source with its escapes intact, the right side the bytes they stand
    // for. The explicit length 8 (4 + 1 + 3) is needed because a plain literal would end at the
    // NUL and leave just "Holz".
    const TextFall faelle[] = {
        {"Holz\\u0000bau", std::string("Holz\0bau", 8)},
        {"\\u0001\\u001f\\u007f\\r\\n\\t\\b\\f", "\x01\x1f\x7f\r\n\t\b\f"},
        {"\\u0000", std::string(1, '\0')},
        {"\\u00ff\\u0080\\u009f", "\xFF\x80\x9F"},
    };
    for (const TextFall& f : faelle) {
        const std::string datei = ordner.datei("text.json", mitFeldern("\"4000102\": \"" + std::string(f.json) + "\""));
        const Lauf lauf = pruefe({"--json", datei});
        EXPECT_EQ(lauf.status, 0) << f.json << lauf.fehler;
        EXPECT_EQ(lauf.fehler, "") << f.json;
        std::string utf8;
        // Turns the Latin-1 bytes into the UTF-8 that the parsed result holds. Code points below
        // 0x100 need at most two bytes: 0xFF becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x3F = 0xBF. The
        // loop variable must be unsigned, because with a signed char 0xFF would be negative and
        // take the one-byte branch.
        for (const unsigned char c : f.text) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        EXPECT_EQ(feldInAusgabe(lauf, "4000102/1/1"), utf8) << f.json;
    }
}

// An integer value is taken as its decimal text, also beyond 64 bits.
TEST(RobustPluvikCheck, ZahlenJenseits64BitAlsFeldwert) {
    const TempOrdner ordner;
    // The limits of the signed and unsigned 64-bit types, their neighbours just outside, and a
    // number of 60 digits that a double could not hold exactly.
    const char* const zahlen[] = {
        "9223372036854775807",  "-9223372036854775808", "18446744073709551615",
        "18446744073709551616", "-9223372036854775809", "123456789012345678901234567890123456789012345678901234567890"};
    for (const char* zahl : zahlen) {
        const std::string alsZahl = ordner.datei("zahl.json", mitFeldern("\"4000102\": " + std::string(zahl)));
        const std::string alsText = ordner.datei("text.json", mitFeldern("\"4000102\": \"" + std::string(zahl) + "\""));
        const Lauf zahlLauf = pruefe({"--json", alsZahl});
        const Lauf textLauf = pruefe({"--json", alsText});
        // Which status comes out is left open; what counts is that the bare number and the quoted
        // text are judged alike.
        EXPECT_EQ(zahlLauf.status, textLauf.status) << zahl << zahlLauf.fehler;
        EXPECT_EQ(zahlLauf.fehler, "") << zahl;
        EXPECT_EQ(feldInAusgabe(zahlLauf, "4000102/1/1"), zahl);
    }
}

// Amounts beyond 64 bits in fields the rules compute with: the conversions saturate, so the
// run reports on them like on any other large amount and writes its totals.
TEST(RobustPluvikCheck, RiesigeBetraegeInRechenfeldern) {
    const TempOrdner ordner;
    const std::string datei = ordner.datei(
        "betrag.json", mitFeldern("\"4003701/3\": \"999999999999999999999999999999\", "
                                  "\"4003701/7\": \"-999999999999999999999999999999\", \"4003501\": \"1e999\""));
    const Lauf lauf = pruefe({"--json", datei});
    // The amounts may well break rules, so 1 is as good as 0 here; 2 would mean that the file was
    // not checked.
    EXPECT_TRUE(lauf.status == 0 || lauf.status == 1) << lauf.fehler;
    EXPECT_EQ(lauf.fehler, "");
    const json::object ergebnis = json::parse(lauf.aus).as_object();
    EXPECT_EQ(ergebnis.at("ergebnis").as_int64(), lauf.status);
}

// Case types beyond the registered one: refused, or with --ignore-registration checked.
TEST(RobustPluvikCheck, FremdeFallartenMitIgnoreRegistrationGeprueft) {
    const TempOrdner ordner;
    // These are raw JSON values, hence the inner quotes. The text with the NUL escape reads 2,
    // NUL, 0, so a comparison that stops at the NUL would see just "2".
    const char* const arten[] = {"-2147483648",   "2147483647",         "0",        "-99", "\"\"",
                                 "\"2\\u00000\"", "\"\\u00ff\\u00ff\"", "\"GewSt\""};
    for (const char* art : arten) {
        std::string dokument = sauberesDokument();
        // Relies on the case type being the first "20" in the document, ahead of the year 2008. If
        // the text were not found, replace would throw.
        dokument.replace(dokument.find("20"), 2, art);
        const std::string datei = ordner.datei("art.json", dokument);
        const Lauf lauf = pruefe({"--json", "--ignore-registration", datei});
        EXPECT_TRUE(lauf.status == 0 || lauf.status == 1) << art << lauf.fehler;
        EXPECT_EQ(lauf.fehler, "") << art;
        ASSERT_EQ(zeilen(lauf.aus).size(), 1u) << art;
    }
}

// Years far outside the registered ones, checked anyway.
TEST(RobustPluvikCheck, FremdeJahreMitIgnoreRegistrationGeprueft) {
    const TempOrdner ordner;
    struct JahrFall {
        const char* zeitraum;
        const char* format;
    };
    const JahrFall faelle[] = {{"0", "YYYY"},
                               {"1", "Y"},
                               {"9999", "YYYY"},
                               {"2147483647", "YYYYYYYYYY"},
                               {"9223372036854775807", "YYYYYYYYYYYYYYYYYYY"},
                               {"2008", "YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"}};
    for (const JahrFall& f : faelle) {
        std::string dokument = sauberesDokument();
        // The added member rides along with the year: 2008 becomes 0, "zeitraumFormat": "YYYY".
        // That works because the year stands in the document as a bare number.
        dokument.replace(dokument.find("2008"), 4,
                         std::string(f.zeitraum) + ", \"zeitraumFormat\": \"" + f.format + "\"");
        const std::string datei = ordner.datei("jahr.json", dokument);
        const Lauf lauf = pruefe({"--json", "--ignore-registration", datei});
        EXPECT_TRUE(lauf.status == 0 || lauf.status == 1) << f.zeitraum << lauf.fehler;
        EXPECT_EQ(lauf.fehler, "") << f.zeitraum;
        ASSERT_EQ(zeilen(lauf.aus).size(), 1u) << f.zeitraum;
    }
}

// Root may open a file whatever its permission bits say, so the case without permission can be
// tested for other users only. The effective user counts, as it does for the access check.
bool istRoot() { return ::geteuid() == 0; }

TEST(RobustPluvikCheck, NichtLesbareDateienEineZeileDieAnderenGeprueft) {
    const TempOrdner ordner;
    const std::string sauber = ordner.datei("sauber.json", sauberesDokument());
    const std::string fehlt = ordner.pfad() + "/fehlt.json";
    const std::string ordnerPfad = ordner.pfad();
    const std::string unterDatei = sauber + "/x.json";
    struct LeseFall {
        std::string pfad;
        std::string grund;
    };
    // Each path fails for a different system reason: missing, a directory, a path that runs
    // through a regular file, and a failing read. Missing permission is added below when it can
    // occur.
    std::vector<LeseFall> faelle = {
        {fehlt, "nicht lesbar: Datei oder Verzeichnis nicht gefunden"},
        {ordnerPfad, "nicht lesbar: ist ein Verzeichnis"},
        {unterDatei, "nicht lesbar: ein Teil des Pfades ist kein Verzeichnis"},
        // Opens, but every read fails.
        {"/proc/self/mem", "nicht lesbar: Ein-/Ausgabefehler"},
    };
    if (!istRoot()) {
        const std::string gesperrt = ordner.datei("gesperrt.json", sauberesDokument());
        std::filesystem::permissions(gesperrt, std::filesystem::perms::none);
        faelle.push_back({gesperrt, "nicht lesbar: keine Berechtigung"});
    }
    for (const LeseFall& f : faelle) {
        const Lauf lauf = pruefe({sauber, f.pfad, sauber});
        EXPECT_EQ(lauf.status, 2) << f.pfad;
        EXPECT_EQ(lauf.aus, sauber + ": bestanden\n" + sauber + ": bestanden\n") << f.pfad;
        // These reasons hold no separator, so the colon is added here.
        EXPECT_EQ(lauf.fehler, "pluvik: " + f.pfad + ": " + f.grund + "\n") << f.pfad;
    }
}

// The end of the plug-in's loadable segments in its file, from the ELF program headers.
std::size_t endeDerSegmente(const std::string& bibliothek) {
    // The caller must make sure that the string holds a whole header. Copying with memcpy avoids
    // reading the structures from a buffer that need not be aligned for them.
    Elf64_Ehdr kopf;
    std::memcpy(&kopf, bibliothek.data(), sizeof kopf);
    std::size_t ende = 0;
    for (std::size_t i = 0; i < kopf.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bibliothek.data() + kopf.e_phoff + i * kopf.e_phentsize, sizeof segment);
        // Takes p_filesz and not p_memsz, because zero-filled memory has no bytes in the file.
        // Whatever follows the last loadable segment, such as section headers, does not count, so
        // a cut before this end really removes loadable bytes.
        if (segment.p_type == PT_LOAD) ende = std::max<std::size_t>(ende, segment.p_offset + segment.p_filesz);
    }
    return ende;
}

// Whatever the plug-in path names, the command says in one line why it cannot load it. A copy
// cut short inside its segments once crashed the command with SIGBUS while loading.
TEST(RobustPluvikCheck, PluginPfadOhnePlugin) {
    const TempOrdner ordner;
    const std::string sauber = ordner.datei("sauber.json", sauberesDokument());
    std::string bibliothek;
    {
        std::ifstream ein(PLUVIK_PLUGIN, std::ios::binary);
        bibliothek.assign(std::istreambuf_iterator<char>(ein), {});
    }
    ASSERT_GT(bibliothek.size(), sizeof(Elf64_Ehdr));
    const std::size_t ende = endeDerSegmente(bibliothek);
    // With more than 12288 bytes, half of them is still more than the single page of 4096, so the
    // first two copies differ and both end inside the segments.
    ASSERT_GT(ende, 3u * 4096u);
    const std::string pfade[] = {
        ordner.datei("halb.so", bibliothek.substr(0, ende / 2)),
        ordner.datei("erste_seite.so", bibliothek.substr(0, 4096)),
        ordner.datei("nur_kopf.so", bibliothek.substr(0, sizeof(Elf64_Ehdr))),
        ordner.datei("leer.so", ""),
        ordner.datei("text.so", "kein Plug-in\n"),
        ordner.pfad(),
        "/dev/null",
        ordner.pfad() + "/fehlt.so",
    };
    for (const std::string& pfad : pfade) {
        for (const bool jsonl : {false, true}) {
            std::vector<std::string> argumente{"--plugin", pfad};
            if (jsonl) argumente.push_back("--jsonl");
            argumente.push_back(sauber);
            const Lauf lauf = pruefe(argumente);
            EXPECT_EQ(lauf.status, 2) << pfad;
            EXPECT_EQ(lauf.aus, "") << pfad;
            // The prefix is compared and the reason after it left open, since it differs from path
            // to path. The next check keeps it to one line.
            EXPECT_EQ(lauf.fehler.rfind("pluvik: Plug-in " + pfad + " lässt sich nicht laden: ", 0), 0u) << lauf.fehler;
            EXPECT_EQ(zeilen(lauf.fehler).size(), 1u) << lauf.fehler;
        }
    }
}

}  // namespace
}  // namespace pluvik::test
