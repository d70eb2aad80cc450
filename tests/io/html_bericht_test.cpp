#include "io/html_bericht.h"

#include "io/erklaerung.h"

#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// The report's file handling and the parts of a case; how the page renders is tested in a
// browser (tests/e2e/html_bericht_test.py).
namespace pluvik::io {
namespace {

using namespace quor::data;
namespace fs = std::filesystem;

// A temporary directory owned by one test and removed with its contents in the destructor. It must
// be declared before the report that writes into it, so that the report is destroyed first.
class Ordner {
public:
    Ordner() {
        // mkdtemp writes the generated name over the X characters, so it needs a writable buffer
        // and cannot take a literal.
        std::string muster = (fs::temp_directory_path() / "pluvik-html.XXXXXX").string();
        pfad_ = ::mkdtemp(muster.data());
    }
    ~Ordner() { fs::remove_all(pfad_); }
    fs::path operator/(const std::string& name) const { return pfad_ / name; }
    // Counts direct entries only, hidden ones included; the empty braces are the end iterator.
    std::size_t anzahl() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(pfad_), {})); }

private:
    fs::path pfad_;
};

std::string lies(const fs::path& pfad) {
    // Binary mode keeps the bytes as written, so the comparisons see no line-end translation.
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream text;
    text << ein.rdbuf();
    return text.str();
}

bool enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

TEST(HtmlBericht, TexteWerdenMaskiert) {
    EXPECT_EQ(htmlText("a<b>&\"c\"'d'"), "a&lt;b&gt;&amp;&quot;c&quot;&#39;d&#39;");
    // The explicit length keeps the NUL inside the string; without it the text would end after
    // "x". Each control character becomes the replacement character.
    EXPECT_EQ(htmlText(std::string("x\0y\x01z", 5)), "x&#xFFFD;y&#xFFFD;z");
    // The literal is split since the "e" would otherwise be read as a further hex digit of \x9F.
    EXPECT_EQ(htmlText("Stra\xC3\x9F"
                       "e"),
              "Stra\xC3\x9F"
              "e");
}

std::unique_ptr<QuorErklSteuerFall> fallMit(const std::string& art, const std::string& teil1, int finanzamt,
                                            const std::vector<std::pair<std::string, std::string>>& felder,
                                            int jahr = 2005) {
    FallKopf kopf;
    kopf.ordnungsbegriffArt = art;
    kopf.finanzamtsnummer = finanzamt;
    OrdnungsbegriffTeile teile;
    teile.teil1 = teil1;
    auto fall = std::make_unique<QuorErklSteuerFall>(
        Fallkennung(teile, Unterfallart(20), Veranlagungszeitraum(jahr, "YYYY")), kopf);
    for (const auto& [kennung, wert] : felder) fall->setWert(FeldSchluessel(kennung, 1, 1), wert, false);
    return fall;
}

// The case's part reads as a letter: who, which declaration, when, the outcome, what to change with
// the values behind it and what their origins mean; where the case came from on screen only, and
// nothing of the plug-in.
TEST(HtmlBericht, FallteilIstEinBrief) {
    const auto fall = fallMit("S", "2801012345678", 2801, {{"4000101", "M\xFCller & Co <KG>"}});
    PruefErgebnis pruef;
    pruef.addFeldFehler(Fehlerart(1), Fehlernummer(40191), 0, "4003701", 1, 3, "");
    FallZusatz zusatz;
    zusatz.id = FallId{"<A-17>", false};
    zusatz.werte = {{{"4003701/3/1", "20000", Herkunft::eingabe, 'N'}, {"4003601/1/1", std::nullopt, Herkunft::fehlt}}};
    zusatz.hinweise = {{"4003601/1/1", "<script>", 'N'}};
    const std::string quelle = "f&g.json";
    const std::string teil =
        htmlFallTeil(FallErgebnis{quelle, 1, *fall, pruef, "datei", &zusatz}, "25.12.2026 10:20:30");
    for (const char* stueck : {
             "<p class=\"quelle nur-bildschirm\">Quelle: f&amp;g.json</p>",
             "<h2>Müller &amp; Co &lt;KG&gt;</h2>",
             "<dt>Steuernummer</dt><dd>01123/45678</dd>",
             "<dt>Finanzamt</dt><dd>2801</dd>",
             "<dt>Erklärung</dt><dd>Gewerbesteuererklärung 2005 (Unterfallart 20)</dd>",
             "<dt>Geprüft am</dt><dd>25.12.2026 10:20:30</dd>",
             "<dt>Bezug</dt><dd>&lt;A-17&gt;</dd>",
             "<dt>Ergebnis</dt><dd><span class=\"status\">nicht bestanden</span> (1 Meldung, 1 Hinweis)</dd>",
             "<td class=\"zahl\"><a href=\"#erkl-40191\">40191</a></td>",
             "Mindestbetrag von 25.565",
             "4003701 Zeile 03: 20.000 <span class=\"herkunft\">eingegeben</span>",
             "4003601: &ndash; <span class=\"herkunft\">fehlt</span>",
             "&lt;script&gt;",
             "<td>N</td>",
             "Herkunft der Werte: eingegeben = wie in der Erklärung angegeben; fehlt = in der Erklärung nicht "
             "angegeben.",
         })
        EXPECT_TRUE(enthaelt(teil, stueck)) << stueck << "\n" << teil;
    for (const char* fremd : {"<script>", "Plug-in", "Produktversion", "libpluvik", "berechnet ="})
        EXPECT_FALSE(enthaelt(teil, fremd)) << fremd;

    // A clean case: its outcome, no table, no legend; without name and tax office it says so.
    const auto leer = fallMit("O", "ABCD", 0, {}, 2008);
    const PruefErgebnis nichts;
    const std::string sauber = htmlFallTeil(FallErgebnis{quelle, 0, *leer, nichts, "datei", nullptr}, "heute");
    for (const char* stueck : {"<h2>Ohne Namen (4000101 fehlt)</h2>", "<dt>Finanzamt</dt><dd>nicht angegeben</dd>",
                               "<span class=\"status\">bestanden</span></dd>", "<p>Keine Meldungen.</p>"})
        EXPECT_TRUE(enthaelt(sauber, stueck)) << stueck << "\n" << sauber;
    for (const char* fremd : {"Steuernummer", "Herkunft der Werte", "<table"})
        EXPECT_FALSE(enthaelt(sauber, fremd)) << fremd;

    const std::string fehler = htmlEingabeFehlerTeil("x.json", "x.json:1:1: kein gültiges JSON: <Syntaxfehler>");
    EXPECT_TRUE(enthaelt(fehler, "<h2><span class=\"status\">Eingabefehler</span></h2>")) << fehler;
    EXPECT_TRUE(enthaelt(fehler, "Quelle: x.json"));
    EXPECT_TRUE(enthaelt(fehler, "&lt;Syntaxfehler&gt;"));
}

// The tax number a letter names: the one the run wrote, else the case's own of kind S formatted,
// as given when the host cannot format it; none for a case known by an Ordnungsbegriff.
TEST(HtmlBericht, SteuernummerDesFalls) {
    struct Fall {
        std::string art, teil1, geschrieben, erwartet;
    };
    const Fall faelle[] = {
        {"S", "2801012345678", "", "01123/45678"},
        {"S", "2801012345678", "28/012/34567", "28/012/34567"},
        {"S", "12345", "", "12345"},
        {"S", "", "", ""},
        {"O", "2801012345678", "", ""},
    };
    for (const Fall& f : faelle) {
        std::vector<std::pair<std::string, std::string>> felder;
        if (!f.geschrieben.empty()) felder.emplace_back("4000002", f.geschrieben);
        EXPECT_EQ(fallSteuernummer(*fallMit(f.art, f.teil1, 2801, felder)), f.erwartet) << f.art << " " << f.teil1;
    }
}

// The one report of a case, as a service answers with it: its only style is the one whose hash
// htmlBerichtStilQuelle names, so that a Content-Security-Policy may allow exactly that; no
// script, no style attribute, no filters, no file of the service.
TEST(HtmlBericht, EinzelberichtBrauchtNurDenGehashtenStil) {
    BerichtsLauf lauf;
    lauf.zeitpunkt = "25.12.2026 10:00:00";
    lauf.produktVersion = "15, 3, 16, 52462";
    lauf.eingaben = {"s.json"};
    const std::string seite =
        htmlEinzelbericht(lauf, BerichtsAusgang::nichtBestanden, {40191, 40191}, false, "<p>der Fall</p>\n");
    const std::size_t anfang = seite.find("<style>");
    ASSERT_NE(anfang, std::string::npos);
    const std::size_t ende = seite.find("</style>", anfang);
    EXPECT_EQ(seite.find("<style", anfang + 1), std::string::npos) << "one style only";
    const std::string inhalt = seite.substr(anfang + 7, ende - anfang - 7);
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(inhalt.data()), inhalt.size(), hash);
    unsigned char text[64] = {};
    EVP_EncodeBlock(text, hash, SHA256_DIGEST_LENGTH);
    EXPECT_EQ(htmlBerichtStilQuelle(), "'sha256-" + std::string(reinterpret_cast<const char*>(text)) + "'");
    for (const char* fremd : {"<script", " style=", " on", "type=\"radio\"", "Plug-in<", "Fälle zeigen"})
        EXPECT_FALSE(enthaelt(seite, fremd)) << fremd;
    for (const char* stueck : {"<section class=\"fall nicht-bestanden n40191\" id=\"fall-1\">", "<p>der Fall</p>",
                               "<section class=\"erklaerung\" id=\"erkl-40191\">"})
        EXPECT_TRUE(enthaelt(seite, stueck)) << stueck;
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
        bericht.fall(HtmlBericht::Ausgang::nichtBestanden, "<p>zwei</p>\n", {40191, 40120, 40191}, true);
        bericht.fall(HtmlBericht::Ausgang::eingabeFehler, "<p>drei</p>\n");
        EXPECT_EQ(lies(pfad), "alt");
        EXPECT_EQ(ordner.anzahl(), 2u);
        BerichtsSumme summe;
        summe.faelle = 3;
        summe.bestanden = 1;
        summe.nichtBestanden = 1;
        summe.eingabeFehler = 1;
        summe.faelleJeNummer = {{40191, 1}, {40120, 1}};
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
          "<section class=\"fall nicht-bestanden hinweise n40191 n40120\" id=\"fall-2\">", "href=\"#fall-2\"", "<svg",
          // The filters: a radio button per outcome and per number, the number's rule, its explanation.
          "<input type=\"radio\" class=\"schalter\" name=\"nummer\" id=\"n-40191\">",
          "<input type=\"radio\" class=\"schalter\" name=\"ergebnis\" id=\"e-hinweise\">",
          "#n-40191:checked~main .fall:not(.n40191){display:none}", "<label class=\"zeigen\" for=\"n-40120\">",
          "<section class=\"erklaerung\" id=\"erkl-40191\"><h3>40191</h3>", "<a href=\"#erkl-40120\">40120</a>",
          "<title>40191: 4003701 darf in keiner Zeile", "25.12.2026 10:00:00", "b\xEF\xBF\xBD.json",
          "die übrigen 1 sind nur in der Zusammenfassung gezählt", "@media print"})
        EXPECT_TRUE(enthaelt(seite, stueck)) << stueck;
    // Each number's explanation is the text of `pluvik explain`.
    EXPECT_TRUE(enthaelt(seite, "<pre class=\"erklaerung\">" + htmlText(erklaerungAlsText(40191)) + "</pre>"));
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
    // The constructor itself fails, so an unwritable target shows before any case is handed over.
    // This line also covers the try below, which would pass silently if nothing were thrown.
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
