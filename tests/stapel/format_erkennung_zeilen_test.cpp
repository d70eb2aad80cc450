#include "stapel/format_erkennung_zeilen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pluvik::stapel {
namespace {

class Datei {
public:
    Datei(const std::string& name, const std::string& inhalt)
        : pfad_(::testing::TempDir() + std::to_string(::getpid()) + "_" + name) {
        std::ofstream(pfad_, std::ios::binary) << inhalt;
    }
    ~Datei() { std::remove(pfad_.c_str()); }
    const std::string& pfad() const { return pfad_; }

private:
    std::string pfad_;
};

// Each job as "LINE: text" or "LINE! error".
std::vector<std::string> auftraege(const std::vector<std::string>& dateien, std::size_t maxZeile = 1000) {
    auto quelle = zeilenAuftraege(dateien, Benennung{}, maxZeile);
    std::vector<std::string> aus;
    while (auto a = quelle->naechster()) {
        if (!a->lesefehler.empty()) {
            EXPECT_TRUE(a->lesefehlerTeile) << a->lesefehler;
            aus.push_back(std::to_string(a->zeile) + "! " + a->lesefehler.substr(a->lesefehler.find(": ") + 2));
        } else {
            aus.push_back(std::to_string(a->zeile) + ": " + a->text);
        }
    }
    return aus;
}

const std::string fall = R"({"unterfallart": 20, "zeitraum": 2008})";

// A document spread over lines is one job with its error; the lines around it stay jobs of their own.
TEST(FormatErkennungZeilen, DokumentUeberZeilenIstEinAuftrag) {
    const Datei d("mehrzeilig.jsonl", fall + "\n{\n  \"unterfallart\": 20,\n\n  \"fall\": {\"a\": \"}\"}\n}\n" + fall +
                                          "\n[\n  " + fall + ",\n  " + fall + "\n]\n");
    EXPECT_EQ(
        auftraege({d.pfad()}),
        (std::vector<std::string>{
            "1: " + fall,
            "2! die Zeilen 2 bis 6 sind ein JSON-Dokument über mehrere Zeilen; JSON Lines hat einen ganzen Fall je "
            "Zeile (ohne --jsonl prüfen)",
            "7: " + fall,
            "8! die Zeilen 8 bis 11 sind eine JSON-Liste mit 2 Fällen über mehrere Zeilen; JSON Lines hat einen "
            "ganzen Fall je Zeile (jq -c '.[]' macht daraus JSON Lines für --jsonl)",
        }));
}

// Lines that are not one document after all, one that never closes, a document past maxZeile and
// one that the next input would close: each line stays a job, in order.
TEST(FormatErkennungZeilen, SonstBleibtJedeZeileEinAuftrag) {
    const Datei kaputt("kaputt.jsonl", "{\n\"a\": ,\n}\n" + fall + "\n");
    EXPECT_EQ(auftraege({kaputt.pfad()}), (std::vector<std::string>{"1: {", "2: \"a\": ,", "3: }", "4: " + fall}));
    const Datei offen("offen.jsonl", "[\n" + fall + ",\n");
    const Datei danach("danach.jsonl", "]\n" + fall + "\n");
    EXPECT_EQ(auftraege({offen.pfad(), danach.pfad()}),
              (std::vector<std::string>{"1: [", "2: " + fall + ",", "1: ]", "2: " + fall}));
    EXPECT_EQ(auftraege({kaputt.pfad()}, 8),
              (std::vector<std::string>{"1: {", "2: \"a\": ,", "3: }",
                                        "4! Zeile länger als 8 Bytes (--max-line setzt die Grenze)"}));
    const Datei lang("lang.jsonl", "{\n\"a\": 1,\n\"b\": 2\n}\n");
    EXPECT_EQ(auftraege({lang.pfad()}, 10), (std::vector<std::string>{"1: {", "2: \"a\": 1,", "3: \"b\": 2", "4: }"}));
}

// An input in UTF-16 or as CSV: one job for its lines of that format; the input after it as usual.
TEST(FormatErkennungZeilen, Utf16UndCsvAlsEinAuftrag) {
    std::string breit = "\xFF\xFE";
    for (const char c : fall + "\n" + fall + "\n") breit += std::string{c, '\0'};
    const Datei utf16("utf16.jsonl", breit);
    const Datei csv("faelle.csv", "Quelle;Id;Ergebnis\na.json;;bestanden\n" + fall + "\nb.json;;bestanden\n");
    const Datei gut("gut.jsonl", fall + "\n");
    EXPECT_EQ(auftraege({utf16.pfad(), csv.pfad(), gut.pfad()}),
              (std::vector<std::string>{
                  "1! die Zeilen 1 bis 3 sind in UTF-16LE gespeichert, nicht in UTF-8 (als UTF-8 speichern)",
                  "1! die Zeilen 1 bis 2 sehen aus wie CSV (Spalten durch Semikolon getrennt), nicht wie JSON Lines; "
                  "ein Fall ist ein JSON-Objekt je Zeile",
                  "3: " + fall,
                  "4: b.json;;bestanden",
                  "1: " + fall,
              }));
}

// The lines of one input as jobs, and then the end, or a stop as a stopped batch's source gives it.
class ZeilenQuelle : public AuftragsQuelle {
public:
    ZeilenQuelle(std::vector<std::string> zeilen, bool angehalten)
        : zeilen_(std::move(zeilen)), angehalten_(angehalten) {}
    bool naechster(Auftrag& auftrag) override {
        if (naechste_ == zeilen_.size()) return (vorzeitig_ = angehalten_), false;
        auftrag.leeren();
        auftrag.datei = "s.jsonl";
        auftrag.zeile = naechste_ + 1;
        auftrag.text = zeilen_[naechste_++];
        return true;
    }
    Umfang umfang() const override { return Umfang{naechste_, zeilen_.size()}; }
    bool vorzeitigBeendet() const override { return vorzeitig_; }

private:
    std::vector<std::string> zeilen_;
    bool angehalten_;
    bool vorzeitig_ = false;
    std::size_t naechste_ = 0;
};

// Stopped while the lines of a document are gathered: the jobs end before them, so that a run that
// goes on reads them again; without the stop they are jobs as they were.
TEST(FormatErkennungZeilen, AnhaltenBeimSammelnLaesstDieZeilenFuerDieFortsetzung) {
    const std::vector<std::string> zeilen = {fall, "{", "  \"unterfallart\": 20,"};
    for (const bool angehalten : {true, false}) {
        SCOPED_TRACE(angehalten);
        auto quelle = mitFormatErkennung(std::make_unique<ZeilenQuelle>(zeilen, angehalten), 1000);
        std::vector<std::string> texte;
        while (auto a = quelle->naechster()) texte.push_back(a->text);
        EXPECT_EQ(texte, angehalten ? std::vector<std::string>{fall} : zeilen);
        EXPECT_EQ(quelle->vorzeitigBeendet(), angehalten);
    }
}

}  // namespace
}  // namespace pluvik::stapel
