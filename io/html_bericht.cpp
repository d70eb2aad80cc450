#include "io/html_bericht.h"

#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "io/anzeige.h"
#include "io/fehlertexte.h"
#include "io/latin1.h"
#include "io/systemfehler.h"

namespace pluvik::io {

namespace {

// mkstemp makes files only their owner may read; a report is as readable as any file written here.
void gewoehnlicheRechte(int fd) {
    const mode_t maske = ::umask(0);
    ::umask(maske);
    ::fchmod(fd, 0666 & ~maske);
}

// Bars in the chart; the table below it lists every number.
constexpr std::size_t balkenHoechstens = 30;

constexpr std::string_view stil = R"(
:root { --rot: #b3261e; --gruen: #1e7b34; --gelb: #8a5a00; --grau: #5f6368; }
body { font-family: "DejaVu Sans", Arial, sans-serif; margin: 2em auto; max-width: 70em; padding: 0 1em;
       color: #202124; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.25em; margin: 0 0 0.4em 0; }
table { border-collapse: collapse; width: 100%; margin: 0.4em 0 0.8em 0; }
th, td { border-bottom: 1px solid #dadce0; padding: 0.3em 0.5em; text-align: left; vertical-align: top; }
th { background: #f1f3f4; }
td.zahl, th.zahl { text-align: right; font-variant-numeric: tabular-nums; }
.lauf td:first-child { width: 14em; color: var(--grau); }
.kacheln { display: flex; flex-wrap: wrap; gap: 0.8em; margin: 0.8em 0; padding: 0; list-style: none; }
.kacheln li { border: 1px solid #dadce0; border-radius: 6px; padding: 0.5em 1em; min-width: 9em; }
.kacheln .anzahl { display: block; font-size: 1.6em; font-weight: bold; }
section.fall { border: 1px solid #dadce0; border-left: 6px solid var(--grau); border-radius: 4px;
               padding: 0.7em 1em; margin: 1em 0; }
section.fall.bestanden { border-left-color: var(--gruen); }
section.fall.nicht-bestanden { border-left-color: var(--rot); }
section.fall.eingabefehler { border-left-color: var(--gelb); }
.status { font-weight: bold; }
.bestanden .status { color: var(--gruen); }
.nicht-bestanden .status { color: var(--rot); }
.eingabefehler .status { color: var(--gelb); }
.id, .herkunft, .hinweis-klein { color: var(--grau); }
ul.werte { margin: 0; padding-left: 1.1em; }
.drucklink { float: right; font-size: 0.9em; }
svg text { font-family: inherit; font-size: 12px; }
@media print {
  body { margin: 0; max-width: none; font-size: 10pt; }
  .drucklink, .nur-bildschirm { display: none; }
  section.fall { break-inside: avoid-page; break-before: page; border-left-width: 3px; }
  th { background: none; }
  body:has(section.fall:target) > :not(main), body:has(section.fall:target) section.fall:not(:target) { display: none; }
  body:has(section.fall:target) section.fall:target { break-before: auto; border: none; padding: 0; }
}
)";

std::string tausender(std::size_t n) { return *deutscheGanzzahl(std::to_string(n)); }

std::string statusText(HtmlBericht::Ausgang ausgang) {
    switch (ausgang) {
        case HtmlBericht::Ausgang::bestanden: return "bestanden";
        case HtmlBericht::Ausgang::nichtBestanden: return "nicht-bestanden";
        case HtmlBericht::Ausgang::eingabeFehler: return "eingabefehler";
    }
    return "";
}

std::string kopfDesFalls(std::string_view status, std::string_view quelle, const FallId* id) {
    std::string text =
        "<h2><span class=\"status\">" + std::string(status) + "</span> " + htmlText(gueltigesUtf8(quelle));
    if (id) text += " <span class=\"id\">(id " + htmlText(id->text) + ")</span>";
    return text + "</h2>\n";
}

std::string werteListe(const std::vector<MeldungsWert>& werte) {
    std::string text = "<ul class=\"werte\">";
    for (const MeldungsWert& w : werte) {
        // Header members by the names a clerk knows ("Vorsatzkennung"), fields as every output names them.
        text += "<li>" + htmlText(wertName(w.feld)) + ": ";
        text += w.wert ? htmlText(wertAnzeige(w)) : std::string("&ndash;");
        text += " <span class=\"herkunft\">" + htmlText(herkunftText(w.herkunft)) + "</span></li>";
    }
    return text + "</ul>";
}

// Cases per error number as horizontal bars, most frequent first.
std::string balken(const std::vector<std::pair<int, std::size_t>>& rangfolge) {
    const std::size_t anzahl = std::min(rangfolge.size(), balkenHoechstens);
    if (anzahl == 0) return {};
    constexpr int zeile = 22, links = 60, breite = 520, rechts = 70;
    const std::size_t groesste = rangfolge.front().second;
    const int hoehe = static_cast<int>(anzahl) * zeile + 6;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" +
                      std::to_string(links + breite + rechts) + "\" height=\"" + std::to_string(hoehe) +
                      "\" aria-label=\"Fälle je Fehlernummer\">\n";
    for (std::size_t i = 0; i < anzahl; ++i) {
        const auto& [nummer, faelle] = rangfolge[i];
        const int y = static_cast<int>(i) * zeile + 3;
        const int laenge = std::max(1, static_cast<int>(static_cast<double>(breite) * static_cast<double>(faelle) /
                                                        static_cast<double>(groesste)));
        svg += "<g><title>" + std::to_string(nummer) + ": " + htmlText(fehlerText(nummer)) + "</title>";
        svg += "<text x=\"" + std::to_string(links - 6) + "\" y=\"" + std::to_string(y + 15) +
               "\" text-anchor=\"end\">" + std::to_string(nummer) + "</text>";
        svg += "<rect x=\"" + std::to_string(links) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(laenge) + "\" height=\"" + std::to_string(zeile - 6) + "\" fill=\"#b3261e\"/>";
        svg += "<text x=\"" + std::to_string(links + laenge + 6) + "\" y=\"" + std::to_string(y + 15) + "\">" +
               tausender(faelle) + "</text></g>\n";
    }
    return svg + "</svg>\n";
}

std::string uebersicht(const BerichtsSumme& summe, std::size_t mitEinzelheiten, std::size_t maxFaelle) {
    std::string html = "<section id=\"uebersicht\">\n<h2>Zusammenfassung</h2>\n<ul class=\"kacheln\">\n";
    const auto kachel = [&html](std::string_view name, std::size_t wert) {
        html += "<li><span class=\"anzahl\">" + tausender(wert) + "</span>" + std::string(name) + "</li>\n";
    };
    kachel("Fälle", summe.faelle);
    kachel("bestanden", summe.bestanden);
    kachel("nicht bestanden", summe.nichtBestanden);
    kachel("mit Hinweisen", summe.mitHinweisen);
    kachel("Eingabefehler", summe.eingabeFehler);
    html += "</ul>\n";
    std::vector<std::pair<int, std::size_t>> rangfolge(summe.faelleJeNummer.begin(), summe.faelleJeNummer.end());
    std::stable_sort(rangfolge.begin(), rangfolge.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (!rangfolge.empty()) {
        html += "<h3>Fälle je Fehlernummer</h3>\n" + balken(rangfolge);
        html += "<table class=\"nummern\"><thead><tr><th class=\"zahl\">Fehlernummer</th><th class=\"zahl\">Fälle</th>"
                "<th>Beschreibung</th></tr></thead><tbody>\n";
        for (const auto& [nummer, faelle] : rangfolge)
            html += "<tr><td class=\"zahl\">" + std::to_string(nummer) + "</td><td class=\"zahl\">" +
                    tausender(faelle) + "</td><td>" + htmlText(fehlerText(nummer)) + "</td></tr>\n";
        html += "</tbody></table>\n";
    }
    if (summe.faelle > mitEinzelheiten)
        html += "<p class=\"hinweis-klein\">Einzelheiten stehen unten für die ersten " + tausender(mitEinzelheiten) +
                " Fälle; die übrigen " + tausender(summe.faelle - mitEinzelheiten) +
                " sind nur in der Zusammenfassung gezählt (--html-max " + std::to_string(maxFaelle) + ").</p>\n";
    return html + "</section>\n";
}

std::string laufTabelle(const BerichtsLauf& lauf, const BerichtsSumme& summe) {
    std::string html = "<header>\n<h1>Prüfbericht Gewerbesteuererklärung</h1>\n<table class=\"lauf\"><tbody>\n";
    const auto zeile = [&html](std::string_view name, const std::string& wert) {
        html += "<tr><td>" + std::string(name) + "</td><td>" + htmlText(wert) + "</td></tr>\n";
    };
    zeile("Prüflauf", lauf.zeitpunkt);
    zeile("pluvik", lauf.pluvikVersion);
    zeile("Plug-in", lauf.pluginPfad);
    zeile("Produktversion des Plug-ins", lauf.produktVersion);
    zeile("Dateiversion des Plug-ins", lauf.dateiVersion);
    std::string eingaben;
    for (const std::string& e : lauf.eingaben) eingaben += (eingaben.empty() ? "" : ", ") + gueltigesUtf8(e);
    zeile("Eingaben", eingaben);
    char dauer[32];
    std::snprintf(dauer, sizeof dauer, "%.2f s", summe.sekunden);
    std::string sekunden = dauer;
    std::replace(sekunden.begin(), sekunden.end(), '.', ',');
    zeile("Dauer", sekunden);
    if (lauf.streng) zeile("Hinweise", "zählen als nicht bestanden (--streng)");
    return html + "</tbody></table>\n</header>\n";
}

// A case's section up to its part, with the link that prints it alone.
std::string abschnittAnfang(BerichtsAusgang ausgang, std::size_t nummer) {
    const std::string anker = "fall-" + std::to_string(nummer);
    return "<section class=\"fall " + statusText(ausgang) + "\" id=\"" + anker +
           "\">\n<a class=\"drucklink\" href=\"#" + anker + "\">Nur diesen Fall drucken</a>\n";
}

constexpr std::string_view seitenEnde = "</main>\n</body>\n</html>\n";

// Everything before the cases' parts.
std::string seitenAnfang(const BerichtsLauf& lauf, const BerichtsSumme& summe, std::size_t mitEinzelheiten,
                         std::size_t maxFaelle) {
    return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>Prüfbericht</title>\n<style>" +
           std::string(stil) + "</style>\n</head>\n<body>\n" + laufTabelle(lauf, summe) +
           uebersicht(summe, mitEinzelheiten, maxFaelle) + "<main>\n<h2 class=\"nur-bildschirm\">Fälle</h2>\n";
}

}  // namespace

std::string zeitpunktJetzt() {
    const std::time_t t = std::time(nullptr);
    std::tm zeit{};
    ::localtime_r(&t, &zeit);
    char puffer[32];
    std::strftime(puffer, sizeof puffer, "%d.%m.%Y %H:%M:%S", &zeit);
    return puffer;
}

std::string htmlEinzelbericht(const BerichtsLauf& lauf, BerichtsAusgang ausgang, const std::vector<int>& fehlernummern,
                              bool mitHinweisen, std::string_view teil) {
    BerichtsSumme summe;
    summe.faelle = 1;
    summe.bestanden = ausgang == BerichtsAusgang::bestanden;
    summe.nichtBestanden = ausgang == BerichtsAusgang::nichtBestanden;
    summe.eingabeFehler = ausgang == BerichtsAusgang::eingabeFehler;
    summe.mitHinweisen = mitHinweisen;
    for (const int nummer : fehlernummern) summe.faelleJeNummer[nummer] = 1;
    std::string seite = seitenAnfang(lauf, summe, 1, 1);
    seite += abschnittAnfang(ausgang, 1);
    seite += teil;
    seite += "</section>\n";
    seite += seitenEnde;
    return seite;
}

std::string htmlText(std::string_view utf8) {
    std::string aus;
    aus.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '&': aus += "&amp;"; break;
            case '<': aus += "&lt;"; break;
            case '>': aus += "&gt;"; break;
            case '"': aus += "&quot;"; break;
            case '\'': aus += "&#39;"; break;
            default:
                // Control characters have no place in HTML text; a NUL would even end it.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
                    aus += "&#xFFFD;";
                else
                    aus += c;
        }
    }
    return aus;
}

std::string htmlFallTeil(const FallErgebnis& e) {
    const FallZusatz* zusatz = e.zusatz;
    const bool gut = bestanden(e);
    std::string html =
        kopfDesFalls(gut ? "bestanden" : "nicht bestanden", e.datei, zusatz && zusatz->id ? &*zusatz->id : nullptr);
    if (zusatz && !zusatz->nichtRegistriert.empty())
        html += "<p>Nicht registriert: " + htmlText(zusatz->nichtRegistriert) +
                " (geprüft mit --ignore-registration)</p>\n";
    const auto& meldungen = e.pruefErgebnis.meldungen();
    if (!meldungen.empty()) {
        // The column of values only where some report has them.
        bool mitWerten = false;
        if (zusatz)
            for (const std::vector<MeldungsWert>& w : zusatz->werte) mitWerten = mitWerten || !w.empty();
        html += "<table class=\"meldungen\"><thead><tr><th class=\"zahl\">Fehlernummer</th><th>Beschreibung</th>"
                "<th>Felder</th>" +
                std::string(mitWerten ? "<th>Werte</th>" : "") + "</tr></thead><tbody>\n";
        for (std::size_t i = 0; i < meldungen.size(); ++i) {
            const quor::data::Meldung& m = meldungen[i];
            std::string felder;
            for (const quor::data::GemeldetesFeld& f : m.felder)
                felder += (felder.empty() ? "" : "<br>") + htmlText(feldAnzeige(f));
            html += "<tr><td class=\"zahl\">" + std::to_string(m.fehlernummer.nummer) + "</td><td>" +
                    htmlText(meldungsText(e, i)) + "</td><td>" + felder + "</td>";
            if (mitWerten)
                html += "<td>" +
                        (i < zusatz->werte.size() && !zusatz->werte[i].empty() ? werteListe(zusatz->werte[i]) : "") +
                        "</td>";
            html += "</tr>\n";
        }
        html += "</tbody></table>\n";
    }
    if (zusatz && !zusatz->hinweise.empty()) {
        html += "<table class=\"hinweise\"><thead><tr><th>Hinweis zu Feld</th><th>Wert wie eingegeben</th>"
                "<th>Format</th><th>Hinweis</th></tr></thead><tbody>\n";
        for (const Hinweis& h : zusatz->hinweise)
            html += "<tr><td>" + htmlText(adressAnzeige(h.feld)) + "</td><td>" + htmlText(latin1NachUtf8(h.wert)) +
                    "</td><td>" + htmlText(latin1NachUtf8(std::string(1, h.format))) + "</td><td>" +
                    htmlText(hinweisText(h)) + "</td></tr>\n";
        html += "</tbody></table>\n";
    }
    if (meldungen.empty() && !(zusatz && !zusatz->hinweise.empty())) html += "<p>Keine Meldungen.</p>\n";
    return html;
}

std::string htmlEingabeFehlerTeil(std::string_view quelle, std::string_view fehler) {
    return kopfDesFalls("Eingabefehler", quelle, nullptr) + "<p>" + htmlText(gueltigesUtf8(fehler)) + "</p>\n";
}

HtmlBericht::HtmlBericht(std::string pfad, std::size_t maxFaelle) : pfad_(std::move(pfad)), maxFaelle_(maxFaelle) {
    std::string muster = pfad_ + ".teil-XXXXXX";
    const int fd = ::mkstemp(muster.data());
    if (fd < 0) throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    teilPfad_ = muster;
    teile_ = ::fdopen(fd, "w+");
    if (!teile_) {
        ::close(fd);
        ::unlink(teilPfad_.c_str());
        throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    }
}

HtmlBericht::~HtmlBericht() {
    if (teile_) std::fclose(teile_);
    if (!fertig_ && !teilPfad_.empty()) ::unlink(teilPfad_.c_str());
}

void HtmlBericht::schreibe(std::FILE* datei, std::string_view text, const std::string& name) {
    if (std::fwrite(text.data(), 1, text.size(), datei) != text.size())
        throw BerichtsFehler(name + ": nicht schreibbar: " + systemFehlerText(errno));
}

void HtmlBericht::fall(Ausgang ausgang, std::string_view teil) {
    ++faelle_;
    if (faelle_ > maxFaelle_) return;
    schreibe(teile_, abschnittAnfang(ausgang, faelle_), pfad_);
    schreibe(teile_, teil, pfad_);
    schreibe(teile_, "</section>\n", pfad_);
}

void HtmlBericht::abschliessen(const BerichtsLauf& lauf, const BerichtsSumme& summe) {
    std::string muster = pfad_ + ".neu-XXXXXX";
    const int fd = ::mkstemp(muster.data());
    if (fd < 0) throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    gewoehnlicheRechte(fd);
    std::FILE* seite = ::fdopen(fd, "w");
    if (!seite) {
        ::close(fd);
        ::unlink(muster.c_str());
        throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    }
    try {
        schreibe(seite, seitenAnfang(lauf, summe, std::min(faelle_, maxFaelle_), maxFaelle_), muster);
        if (std::fflush(teile_) != 0 || std::fseek(teile_, 0, SEEK_SET) != 0)
            throw BerichtsFehler(teilPfad_ + ": nicht lesbar: " + systemFehlerText(errno));
        char puffer[1 << 16];
        std::size_t n;
        while ((n = std::fread(puffer, 1, sizeof puffer, teile_)) > 0)
            schreibe(seite, std::string_view(puffer, n), muster);
        if (std::ferror(teile_)) throw BerichtsFehler(teilPfad_ + ": nicht lesbar: " + systemFehlerText(errno));
        schreibe(seite, seitenEnde, muster);
        if (std::fclose(seite) != 0) {
            seite = nullptr;
            throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
        }
        seite = nullptr;
        if (std::rename(muster.c_str(), pfad_.c_str()) != 0)
            throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    } catch (...) {
        if (seite) std::fclose(seite);
        ::unlink(muster.c_str());
        throw;
    }
    std::fclose(teile_);
    teile_ = nullptr;
    ::unlink(teilPfad_.c_str());
    fertig_ = true;
}

}  // namespace pluvik::io
