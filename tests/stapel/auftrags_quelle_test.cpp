#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "stapel/auftrags_quelle.h"

namespace pluvik::stapel {
namespace {

std::string schreibe(const std::string& name, const std::string& inhalt) {
    const std::string pfad = ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
    std::ofstream(pfad, std::ios::binary) << inhalt;
    return pfad;
}

std::vector<Auftrag> alle(AuftragsQuelle& quelle) {
    std::vector<Auftrag> auftraege;
    while (auto a = quelle.naechster()) auftraege.push_back(std::move(*a));
    return auftraege;
}

// Blank lines (also of blanks, tabs or a lone carriage return) are skipped but counted; every
// input counts its lines from ersteZeile; an unreadable input is a job of its own and the batch
// goes on; a line above the limit is a job with the error that names it.
TEST(AuftragsQuelle, ZeilenMitNummernLeerzeilenUndFehlern) {
    const std::string a = schreibe("pluvik_quelle_a.jsonl", "{1}\n\n  \t\r\n{4}\n");
    const std::string b = schreibe("pluvik_quelle_b.jsonl", "{1}\r\n0123456789abc\n{3}");
    const std::string fehlt = ::testing::TempDir() + "pluvik_quelle_gibt_es_nicht.jsonl";
    for (const std::size_t erste : {std::size_t{1}, std::size_t{1001}}) {
        SCOPED_TRACE(erste);
        auto quelle = zeilenAuftraege({a, fehlt, b}, Benennung{"-", erste}, 10);
        const std::vector<Auftrag> auftraege = alle(*quelle);
        ASSERT_EQ(auftraege.size(), 6u);
        const std::size_t o = erste - 1;
        EXPECT_EQ(auftraege[0].quelle(), a + ":" + std::to_string(1 + o));
        EXPECT_EQ(auftraege[0].text, "{1}");
        EXPECT_EQ(auftraege[1].quelle(), a + ":" + std::to_string(4 + o));
        EXPECT_EQ(auftraege[1].text, "{4}");
        EXPECT_EQ(auftraege[2].quelle(), fehlt);
        EXPECT_FALSE(auftraege[2].istZeile());
        EXPECT_EQ(auftraege[2].lesefehler, fehlt + ": nicht lesbar: Datei oder Verzeichnis nicht gefunden");
        EXPECT_EQ(auftraege[3].quelle(), b + ":" + std::to_string(1 + o));
        EXPECT_EQ(auftraege[3].text, "{1}\r");
        EXPECT_EQ(auftraege[4].quelle(), b + ":" + std::to_string(2 + o));
        EXPECT_EQ(auftraege[4].lesefehler, b + ":" + std::to_string(2 + o) + ": Zeile länger als 10 Bytes (--max-line setzt die Grenze)");
        EXPECT_EQ(auftraege[4].text, "");
        EXPECT_EQ(auftraege[5].text, "{3}");
        for (const Auftrag& auftrag : auftraege) EXPECT_TRUE(auftrag.pfad.empty());
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(AuftragsQuelle, ZeilenUmfangInBytes) {
    const std::string a = schreibe("pluvik_umfang_a.jsonl", "{1}\n{2}\n");
    const std::string b = schreibe("pluvik_umfang_b.jsonl", "{3}\n");
    auto quelle = zeilenAuftraege({a, b}, Benennung{}, 100);
    EXPECT_EQ(quelle->umfang().gesamt, 12u);
    EXPECT_EQ(quelle->umfang().bisher, 0u);
    quelle->naechster();
    EXPECT_EQ(quelle->umfang().bisher, 4u);
    EXPECT_TRUE(quelle->hatVorrat());
    quelle->naechster();
    quelle->naechster();
    EXPECT_EQ(quelle->umfang().bisher, 12u);
    EXPECT_FALSE(quelle->naechster());
    EXPECT_EQ(quelle->umfang().bisher, 12u);
    // An input that is no regular file has no size known in advance.
    auto ohneGroesse = zeilenAuftraege({a, ::testing::TempDir() + "pluvik_umfang_fehlt"}, Benennung{}, 100);
    EXPECT_FALSE(ohneGroesse->umfang().gesamt);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(AuftragsQuelle, DateienEinAuftragJeDateiMitNameFuerStandardeingabe) {
    auto quelle = dateiAuftraege({"a.json", "-", "b.json"}, Benennung{"eingabe.json", 1});
    EXPECT_EQ(quelle->umfang().gesamt, 3u);
    const std::vector<Auftrag> auftraege = alle(*quelle);
    ASSERT_EQ(auftraege.size(), 3u);
    EXPECT_EQ(auftraege[0].datei, "a.json");
    EXPECT_EQ(auftraege[0].pfad, "a.json");
    EXPECT_EQ(auftraege[1].datei, "eingabe.json");
    EXPECT_EQ(auftraege[1].pfad, "-");
    EXPECT_EQ(auftraege[1].quelle(), "eingabe.json");
    EXPECT_FALSE(auftraege[2].istZeile());
    EXPECT_EQ(quelle->umfang().bisher, 3u);
    EXPECT_FALSE(quelle->hatVorrat());
}

}  // namespace
}  // namespace pluvik::stapel
