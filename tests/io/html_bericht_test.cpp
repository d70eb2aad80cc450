#include "io/html_bericht.h"

#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The report's file handling and the parts of a case; how the page renders is tested in a
// browser (tests/e2e/html_bericht_test.py).
namespace pluvik::io {
namespace {

using namespace quor::data;
namespace fs = std::filesystem;

class Ordner {
public:
    Ordner() {
        std::string muster = (fs::temp_directory_path() / "pluvik-html.XXXXXX").string();
        pfad_ = ::mkdtemp(muster.data());
    }
    ~Ordner() { fs::remove_all(pfad_); }
    fs::path operator/(const std::string& name) const { return pfad_ / name; }
    std::size_t anzahl() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(pfad_), {})); }

private:
    fs::path pfad_;
};

std::string lies(const fs::path& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream text;
    text << ein.rdbuf();
    return text.str();
}

bool enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

TEST(HtmlBericht, TexteWerdenMaskiert) {
    EXPECT_EQ(htmlText("a<b>&\"c\"'d'"), "a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39;");
    EXPECT_EQ(htmlText(std::string("x\0y\x01z", 5)), "x&#xFFFD;y&#xFFFD;z");
    EXPECT_EQ(htmlText("Stra\xC3\x9F"
                       "e"),
              "Stra\xC3\x9F"
              "e");
}

TEST(HtmlBericht, FallteilMitMeldungenWertenUndHinweisen) {
    QuorErklSteuerFall fall(Fallkennung(OrdnungsbegriffTeile{}, Unterfallart(20), Veranlagungszeitraum(2005, "YYYY")),
                            FallKopf{});
    PruefErgebnis pruef;
    pruef.addFeldFehler(Fehlerart(1), Fehlernummer(40191), 0, "4003701", 1, 3, "");
    FallZusatz zusatz;
    zusatz.id = FallId{"<A-17>", false};
    zusatz.werte = {{{"4003701/3/1", "20000", Herkunft::eingabe, 'N'}, {"4003601/1/1", std::nullopt, Herkunft::fehlt}}};
    zusatz.hinweise = {{"4003601/1/1", "<script>", 'N'}};
    const std::string quelle = "f&g.json";
    const std::string teil = htmlFallTeil(FallErgebnis{quelle, 1, fall, pruef, "datei", &zusatz});
    for (const char* stueck :
         {"<span class=\"status\">nicht bestanden</span> f&amp;g.json", "(id &lt;A-17&gt;)",
          "<td class=\"zahl\">40191</td>", "Mindestbetrag von 25.565", "4003701 Zeile 03: 20.000",
          "<span class=\"herkunft\">eingegeben</span>", "4003601: &ndash;", "&lt;script&gt;", "<td>N</td>"})
        EXPECT_TRUE(enthaelt(teil, stueck)) << stueck << "\n" << teil;
    EXPECT_FALSE(enthaelt(teil, "<script>"));
    const std::string fehler = htmlEingabeFehlerTeil("x.json", "x.json:1:1: kein gültiges JSON: <Syntaxfehler>");
    EXPECT_TRUE(enthaelt(fehler, "<span class=\"status\">Eingabefehler</span> x.json")) << fehler;
    EXPECT_TRUE(enthaelt(fehler, "&lt;Syntaxfehler&gt;"));
}

// The page replaces the file as a whole at the end; until then only the scratch file exists, and
// it goes away in every outcome.
TEST(HtmlBericht, SeiteErstAmEndeUndOhneReste) {
    const Ordner ordner;
    const fs::path pfad = ordner / "bericht.html";
    {
        std::ofstream(pfad) << "alt";
        HtmlBericht bericht(pfad.string(), 2);
        bericht.fall(HtmlBericht::Ausgang::bestanden, "<p>eins</p>\n");
        bericht.fall(HtmlBericht::Ausgang::nichtBestanden, "<p>zwei</p>\n");
        bericht.fall(HtmlBericht::Ausgang::eingabeFehler, "<p>drei</p>\n");
        EXPECT_EQ(lies(pfad), "alt");
        EXPECT_EQ(ordner.anzahl(), 2u);
        BerichtsSumme summe;
        summe.faelle = 3;
        summe.bestanden = 1;
        summe.nichtBestanden = 1;
        summe.eingabeFehler = 1;
        summe.faelleJeNummer = {{40191, 1}};
        BerichtsLauf lauf;
        lauf.zeitpunkt = "25.12.2026 10:00:00";
        lauf.eingaben = {"a.json", "b\xFF.json"};
        bericht.abschliessen(lauf, summe);
    }
    EXPECT_EQ(ordner.anzahl(), 1u);
    const std::string seite = lies(pfad);
    EXPECT_EQ(seite.rfind("<!DOCTYPE html>\n<html lang=\"de\">", 0), 0u);
    for (const char* stueck :
         {"<section class=\"fall bestanden\" id=\"fall-1\">", "<p>eins</p>",
          "<section class=\"fall nicht-bestanden\" id=\"fall-2\">", "href=\"#fall-2\"", "<svg",
          "<title>40191: 4003701 darf in keiner Zeile", "25.12.2026 10:00:00", "b\xEF\xBF\xBD.json",
          "die übrigen 1 sind nur in der Zusammenfassung gezählt", "@media print"})
        EXPECT_TRUE(enthaelt(seite, stueck)) << stueck;
    // The third case is over the limit: counted, not shown.
    EXPECT_FALSE(enthaelt(seite, "<p>drei</p>"));
    // Self-contained: nothing to fetch, nothing to run.
    for (const char* fremd : {"<script", "<link", "src=", "@import", "url("})
        EXPECT_FALSE(enthaelt(seite, fremd)) << fremd;
    struct stat info {};
    ASSERT_EQ(::stat(pfad.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IRGRP, 0u) << "report readable like any file written here";
}

TEST(HtmlBericht, AbgebrochenerLaufLaesstNichtsZurueck) {
    const Ordner ordner;
    {
        HtmlBericht bericht((ordner / "bericht.html").string(), 10);
        bericht.fall(HtmlBericht::Ausgang::bestanden, "<p>eins</p>");
    }
    EXPECT_EQ(ordner.anzahl(), 0u);
    EXPECT_THROW(HtmlBericht((ordner / "fehlt" / "bericht.html").string(), 10), BerichtsFehler);
    try {
        HtmlBericht((ordner / "fehlt" / "bericht.html").string(), 10);
    } catch (const BerichtsFehler& e) {
        EXPECT_EQ(std::string(e.what()), (ordner / "fehlt" / "bericht.html").string() +
                                             ": nicht schreibbar: Datei oder Verzeichnis nicht gefunden");
    }
}

}  // namespace
}  // namespace pluvik::io
