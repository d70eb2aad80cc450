#include "stapel/csv_saetze.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "io/eingabe_fehler.h"

namespace pluvik::stapel {
namespace {

// Records as the report writes them: a quoted cell may hold ';', '"' (doubled), CR and LF; only a
// CR LF outside quotes ends a record; the file may end inside one (a run stopped while writing).
TEST(CsvSaetze, SaetzeMitIhrerLageUndErstenZelle) {
    const std::string pfad = ::testing::TempDir() + "pluvik_csv_saetze_" + std::to_string(::getpid()) + ".csv";
    const std::vector<std::string> saetze = {
        "\xEF\xBB\xBFQuelle;Id;Ergebnis\r\n",
        "a.jsonl:1;;bestanden\r\n",
        "\"a;b.jsonl:2\";\"Akte \"\"7\"\"\";\"zwei\r\nZeilen\"\r\n",
        "\"x\r\ny:3\";1;\"\n\"\r\n",
        "nur eine Zelle\r\n",
        "'=a:4;;\r\r\n",
    };
    const char* const erste[] = {"\xEF\xBB\xBFQuelle", "a.jsonl:1",      "\"a;b.jsonl:2\"",
                                 "\"x\r\ny:3\"",       "nur eine Zelle", "'=a:4"};
    for (const std::string& rest : {std::string(), std::string("b:5;;\r"), std::string("\"c:6\r\n")}) {
        SCOPED_TRACE(rest);
        std::string inhalt;
        for (const std::string& s : saetze) inhalt += s;
        std::ofstream(pfad, std::ios::binary) << inhalt + rest;
        CsvSaetze leser(pfad);
        CsvSatz satz;
        std::uint64_t anfang = 0;
        for (std::size_t i = 0; i < saetze.size(); ++i) {
            ASSERT_TRUE(leser.naechster(satz)) << i;
            EXPECT_EQ(satz.anfang, anfang);
            EXPECT_EQ(satz.ende, anfang + saetze[i].size());
            EXPECT_EQ(satz.ersteZelle, erste[i]);
            anfang = satz.ende;
        }
        EXPECT_FALSE(leser.naechster(satz));
    }
    std::remove(pfad.c_str());
    EXPECT_THROW(CsvSaetze{pfad}, io::EingabeFehler);
}

}  // namespace
}  // namespace pluvik::stapel
