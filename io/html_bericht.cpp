/*
 * Builds the HTML report on checked declarations: one case as a string, or a whole run as one
 * page. A case's inner HTML is made apart from its section, so the text of htmlFallTeil or
 * htmlEingabeFehlerTeil can go either to htmlEinzelbericht or to HtmlBericht::fall. The page opens
 * with totals known only when the run is over, so HtmlBericht collects the sections in a temporary
 * file and abschliessen puts the page around them and renames it into place. Filtering works by
 * CSS alone: the ids and classes written by schalter, filterLeiste, uebersicht and abschnittAnfang
 * have to match the selectors in stil and nummernRegel. Helpers differ in whether they return
 * plain text or finished HTML, and text must pass through htmlText exactly once.
 */
#include "io/html_bericht.h"

#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>

#include "io/anzeige.h"
#include "io/erklaerung.h"
#include "io/fehlertexte.h"
#include "io/feldnamen.h"
#include "io/latin1.h"
#include "io/systemfehler.h"
#include "quor/data/steuernummer.h"

namespace pluvik::io {

namespace {

// mkstemp makes files only their owner may read; a report is as readable as any file written here.
void gewoehnlicheRechte(int fd) {
    // The umask can be read only by setting it, so it is set to 0 and put back at once. fchmod
    // does not apply the umask itself, hence the explicit mask: with 022 the file gets 0666 & ~022
    // = 0644.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    ::fchmod(fd, 0666 & ~maske);
}

// Bars in the chart; the table below it lists every number.
constexpr std::size_t balkenHoechstens = 30;

// One style for every report, so that a service's Content-Security-Policy can name it by its hash.
// The filters are radio buttons before <main>: a checked one hides the cases of other outcomes
// ("#e-..."); the rules for the error numbers ("#n-...") are written with the page, for the
// numbers it has.
constexpr std::string_view stil = R"(
:root { --rot: #b3261e; --gruen: #1e7b34; --gelb: #8a5a00; --grau: #5f6368; --linie: #dadce0; }
body { font-family: "DejaVu Sans", Arial, sans-serif; margin: 2em auto; max-width: 70em; padding: 0 1em;
       color: #202124; line-height: 1.4; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.25em; margin: 0 0 0.4em 0; }
h3 { font-size: 1.05em; margin: 0.8em 0 0.3em 0; }
table { border-collapse: collapse; width: 100%; margin: 0.4em 0 0.8em 0; }
th, td { border-bottom: 1px solid var(--linie); padding: 0.3em 0.5em; text-align: left; vertical-align: top; }
th { background: #f1f3f4; }
td.zahl, th.zahl { text-align: right; font-variant-numeric: tabular-nums; }
a { color: #1a56b0; }
.lauf td:first-child { width: 14em; color: var(--grau); }
.kacheln { display: flex; flex-wrap: wrap; gap: 0.8em; margin: 0.8em 0; padding: 0; list-style: none; }
.kacheln li { border: 1px solid var(--linie); border-radius: 6px; padding: 0.5em 1em; min-width: 9em; }
.kacheln .anzahl { display: block; font-size: 1.6em; font-weight: bold; }
.schalter { position: absolute; opacity: 0; pointer-events: none; }
.filter { margin: 0.8em 0; display: flex; flex-wrap: wrap; gap: 0.4em; align-items: center; }
.filter label, label.zeigen { border: 1px solid var(--linie); border-radius: 4px; padding: 0.15em 0.6em;
                              cursor: pointer; background: #fff; }
label.zeigen { font-size: 0.9em; white-space: nowrap; }
#e-alle:checked ~ nav label[for="e-alle"], #e-bestanden:checked ~ nav label[for="e-bestanden"],
#e-nicht-bestanden:checked ~ nav label[for="e-nicht-bestanden"], #e-hinweise:checked ~ nav label[for="e-hinweise"],
#e-eingabefehler:checked ~ nav label[for="e-eingabefehler"], #n-alle:checked ~ nav label[for="n-alle"]
  { background: #1a56b0; border-color: #1a56b0; color: #fff; }
.schalter:focus-visible ~ nav { outline: 2px solid #1a56b0; outline-offset: 4px; }
#e-bestanden:checked ~ main .fall:not(.bestanden), #e-nicht-bestanden:checked ~ main .fall:not(.nicht-bestanden),
#e-hinweise:checked ~ main .fall:not(.hinweise), #e-eingabefehler:checked ~ main .fall:not(.eingabefehler)
  { display: none; }
section.fall { border: 1px solid var(--linie); border-left: 6px solid var(--grau); border-radius: 4px;
               padding: 0.7em 1em; margin: 1em 0; content-visibility: auto; contain-intrinsic-size: auto 16em; }
section.fall.bestanden { border-left-color: var(--gruen); }
section.fall.nicht-bestanden { border-left-color: var(--rot); }
section.fall.eingabefehler { border-left-color: var(--gelb); }
.status { font-weight: bold; }
.bestanden .status { color: var(--gruen); }
.nicht-bestanden .status { color: var(--rot); }
.eingabefehler .status { color: var(--gelb); }
.quelle, .herkunft, .hinweis-klein, .legende { color: var(--grau); }
.quelle { font-size: 0.9em; margin: 0 0 0.3em 0; }
dl.angaben { display: grid; grid-template-columns: max-content auto; gap: 0.1em 1.2em; margin: 0.4em 0 0.8em 0; }
dl.angaben dt { color: var(--grau); }
dl.angaben dd { margin: 0; }
ul.werte { margin: 0; padding-left: 1.1em; }
.legende { font-size: 0.9em; margin: 0.3em 0 0 0; }
.drucklink { float: right; font-size: 0.9em; }
label[for="technik-drucken"] { cursor: pointer; }
#technik-drucken:checked ~ header .kasten::before { content: "\2611\00a0"; }
#technik-drucken:not(:checked) ~ header .kasten::before { content: "\2610\00a0"; }
.filter .gewaehlt { display: none; }
pre.erklaerung { white-space: pre-wrap; font-family: inherit; margin: 0.2em 0 0.8em 0; padding: 0.5em 0.8em;
                 border-left: 3px solid var(--linie); }
svg text { font-family: inherit; font-size: 12px; }
@media print {
  body { margin: 0; max-width: none; font-size: 10pt; }
  .drucklink, .nur-bildschirm, .filter, label.zeigen { display: none; }
  #technik-drucken:not(:checked) ~ .technik { display: none; }
  section.fall { break-inside: avoid-page; break-before: page; border-left-width: 3px; content-visibility: visible; }
  th { background: none; }
  a { color: inherit; text-decoration: none; }
  body:has(section.fall:target) > :not(main), body:has(section.fall:target) section.fall:not(:target) { display: none; }
  body:has(section.fall:target) section.fall:target { break-before: auto; border: none; padding: 0; }
}
)";

// The result of deutscheGanzzahl is dereferenced without a check; this relies on it accepting
// every plain digit string that to_string makes from a count.
std::string tausender(std::size_t n) { return *deutscheGanzzahl(std::to_string(n)); }

// The class a case's section and its filter go by.
std::string_view ausgangsKlasse(BerichtsAusgang ausgang) {
    // These strings are also the suffixes of the "#e-..." ids in schalter and the class names in
    // stil. Changing one of them here alone leaves a filter that hides every case or loses the
    // section's colour.
    switch (ausgang) {
        case BerichtsAusgang::bestanden: return "bestanden";
        case BerichtsAusgang::nichtBestanden: return "nicht-bestanden";
        case BerichtsAusgang::eingabeFehler: return "eingabefehler";
    }
    // Reached only for a value outside the three above; such a section would carry no outcome
    // class, so it would show under "alle" but under none of the outcome filters.
    return "";
}

// The binary search needs alleFehlernummern in ascending order. nummerMitLink and erklaerungen
// both ask here, so a number gets a link under the same condition under which it gets an
// explanation to link to.
bool erklaerbar(int nummer) {
    const std::vector<int>& alle = alleFehlernummern();
    return std::binary_search(alle.begin(), alle.end(), nummer);
}

// An error number, linked to its explanation at the end of the page where there is one.
std::string nummerMitLink(int nummer) {
    // The target "erkl-" plus number is the id erklaerungsAbschnitt writes. It exists on the page
    // only for numbers in the summary's faelleJeNummer, so the numbers reported with the cases
    // must also be counted there.
    std::string text = std::to_string(nummer);
    if (!erklaerbar(nummer)) return text;
    return "<a href=\"#erkl-" + text + "\">" + text + "</a>";
}

// Adds the name first and escapes the whole afterwards, so the result is finished HTML and must
// not go through htmlText again.
std::string feldMitName(std::string anzeige, std::string_view feldkennung, const Feldnamen* namen) {
    return htmlText(mitName(std::move(anzeige), feldkennung, namen));
}

// The list for one message's cell. Each entry gives the field, its value and where the value came
// from; the origins used here are what legende explains at the end of the case.
std::string werteListe(const std::vector<MeldungsWert>& werte, const Feldnamen* namen) {
    std::string text = "<ul class=\"werte\">";
    for (const MeldungsWert& w : werte) {
        // Header members by the names a clerk knows ("Vorsatzkennung"), fields as every output names them.
        text += "<li>" + feldMitName(wertName(w.feld), kennungVon(w.feld), namen) + ": ";
        // A missing value shows as a dash; a value that is present, even an empty one, is left to
        // wertAnzeige.
        text += w.wert ? htmlText(wertAnzeige(w)) : std::string("&ndash;");
        text += " <span class=\"herkunft\">" + htmlText(herkunftText(w.herkunft)) + "</span></li>";
    }
    return text + "</ul>";
}

// What the origins shown in the case mean, in the order they first occur.
std::string legende(const FallZusatz* zusatz) {
    // A case without additions, or one whose messages carry no values, gets no legend at all
    // rather than an empty paragraph.
    if (!zusatz) return {};
    std::vector<Herkunft> gesehen;
    for (const std::vector<MeldungsWert>& werte : zusatz->werte)
        for (const MeldungsWert& w : werte)
            if (std::find(gesehen.begin(), gesehen.end(), w.herkunft) == gesehen.end()) gesehen.push_back(w.herkunft);
    if (gesehen.empty()) return {};
    std::string text = "<p class=\"legende\">" + std::string(berichtsWort::legende) + ": ";
    for (std::size_t i = 0; i < gesehen.size(); ++i) {
        const std::string_view bedeutung = herkunftBedeutung(gesehen[i]);
        text += (i > 0 ? "; " : "") + htmlText(herkunftText(gesehen[i]));
        // An origin without a meaning of its own is still listed, just without the " = ..." part.
        if (!bedeutung.empty()) text += " = " + htmlText(bedeutung);
    }
    return text + ".</p>\n";
}

// Which declaration: "Gewerbesteuererklärung 2008 (Unterfallart 20)".
std::string erklaerungsArt(const quor::data::QuorSteuerFallBase& fall) {
    const quor::data::Fallkennung& kennung = fall.getFallkennung();
    const int art = kennung.getUnterfallart().getCode();
    const quor::data::Veranlagungszeitraum& zeitraum = kennung.getVeranlagungszeitraum();
    // A year that is not positive counts as unread; the text as given then takes its place,
    // converted from Latin-1. The result of this method is plain text, which the caller escapes.
    const std::string jahr =
        zeitraum.getJahr() > 0 ? std::to_string(zeitraum.getJahr()) : latin1NachUtf8(zeitraum.getText());
    // Only kind 20 is called Gewerbesteuererklärung; kind 10 for 2008, say, gives "Erklärung 2008
    // (Unterfallart 10)".
    return std::string(art == 20 ? "Gewerbesteuererklärung " : "Erklärung ") + jahr + " (Unterfallart " +
           std::to_string(art) + ")";
}

// Both parts go in as they are: the value must already be HTML, which lets the result line pass a
// span, and the name must need no escaping.
std::string angabe(std::string_view name, const std::string& wertHtml) {
    return "<dt>" + std::string(name) + "</dt><dd>" + wertHtml + "</dd>";
}

// Cases per error number as horizontal bars, most frequent first.
std::string balken(const std::vector<std::pair<int, std::size_t>>& rangfolge) {
    // The input has to be sorted with the highest count first, as rangfolgeDer returns it: the
    // first entry sets the scale for all bars, and the cut to balkenHoechstens then drops the
    // rarest numbers.
    const std::size_t anzahl = std::min(rangfolge.size(), balkenHoechstens);
    if (anzahl == 0) return {};
    // Pixels: the height of a row, the room for the number on the left, the longest bar, and the
    // room for the count on the right. The drawing is 60 + 520 + 70 = 650 wide, and three rows
    // make it 3 * 22 + 6 = 72 high.
    constexpr int zeile = 22, links = 60, breite = 520, rechts = 70;
    const std::size_t groesste = rangfolge.front().second;
    const int hoehe = static_cast<int>(anzahl) * zeile + 6;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" +
                      std::to_string(links + breite + rechts) + "\" height=\"" + std::to_string(hoehe) +
                      "\" aria-label=\"Fälle je Fehlernummer\">\n";
    for (std::size_t i = 0; i < anzahl; ++i) {
        const auto& [nummer, faelle] = rangfolge[i];
        const int y = static_cast<int>(i) * zeile + 3;
        // The length is proportional to the largest count: 50 cases against 200 give 520 * 50 /
        // 200 = 130. One case against 1000 gives 0.52, which the cast cuts to 0, so the minimum of
        // 1 keeps the bar visible.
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

std::vector<std::pair<int, std::size_t>> rangfolgeDer(const BerichtsSumme& summe) {
    std::vector<std::pair<int, std::size_t>> rangfolge(summe.faelleJeNummer.begin(), summe.faelleJeNummer.end());
    // The stable sort keeps numbers with equal counts in the order the summary holds them: 101
    // with 2 cases, 205 with 7 and 310 with 2 become 205, 101, 310. The order of bars and table
    // rows therefore does not vary between runs.
    std::stable_sort(rangfolge.begin(), rangfolge.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return rangfolge;
}

// With filters, each tile selects its cases.
std::string uebersicht(const BerichtsSumme& summe, std::size_t mitEinzelheiten, std::size_t maxFaelle, bool filter) {
    std::string html = "<section id=\"uebersicht\">\n<h2>Zusammenfassung</h2>\n<ul class=\"kacheln\">\n";
    // A tile is a label for the radio button of the given id. Those buttons exist only when
    // schalter wrote the filters, so without filters the tile is plain text instead of a label
    // that points nowhere.
    const auto kachel = [&html, filter](std::string_view name, std::size_t wert, std::string_view schalter) {
        const std::string inhalt = "<span class=\"anzahl\">" + tausender(wert) + "</span>" + std::string(name);
        if (filter && !schalter.empty())
            html += "<li><label for=\"" + std::string(schalter) + "\">" + inhalt + "</label></li>\n";
        else
            html += "<li>" + inhalt + "</li>\n";
    };
    kachel("Fälle", summe.faelle, "e-alle");
    kachel(ausgangText(BerichtsAusgang::bestanden), summe.bestanden, "e-bestanden");
    kachel(ausgangText(BerichtsAusgang::nichtBestanden), summe.nichtBestanden, "e-nicht-bestanden");
    // Notices are counted across the outcomes: such a case also has an outcome of its own and
    // appears in that tile too, so the tiles need not add up to the number of cases.
    kachel(mitHinweisenText, summe.mitHinweisen, "e-hinweise");
    kachel(ausgangText(BerichtsAusgang::eingabeFehler), summe.eingabeFehler, "e-eingabefehler");
    html += "</ul>\n";
    const std::vector<std::pair<int, std::size_t>> rangfolge = rangfolgeDer(summe);
    if (!rangfolge.empty()) {
        html += "<h3>Fälle je Fehlernummer</h3>\n" + balken(rangfolge);
        html += "<table class=\"nummern\"><thead><tr><th class=\"zahl\">Fehlernummer</th><th class=\"zahl\">Fälle</th>"
                "<th>Beschreibung</th>" +
                std::string(filter ? "<th class=\"nur-bildschirm\"></th>" : "") + "</tr></thead><tbody>\n";
        for (const auto& [nummer, faelle] : rangfolge) {
            html += "<tr><td class=\"zahl\">" + nummerMitLink(nummer) + "</td><td class=\"zahl\">" + tausender(faelle) +
                    "</td><td>" + htmlText(fehlerText(nummer)) + "</td>";
            // The label chooses the radio button "n-" plus number from schalter; nummernRegel then
            // hides the cases that lack the number.
            if (filter)
                html += "<td class=\"nur-bildschirm\"><label class=\"zeigen\" for=\"n-" + std::to_string(nummer) +
                        "\">Fälle zeigen</label></td>";
            html += "</tr>\n";
        }
        html += "</tbody></table>\n";
    }
    // The totals cover the whole run, the sections below only the first cases. With 1200 cases and
    // 1000 sections the note speaks of the first 1000 and the remaining 200. A single report
    // passes 1 of 1 and gets no note.
    if (summe.faelle > mitEinzelheiten)
        html += "<p class=\"hinweis-klein\">Einzelheiten stehen unten für die ersten " + tausender(mitEinzelheiten) +
                " Fälle; die übrigen " + tausender(summe.faelle - mitEinzelheiten) +
                " sind nur in der Zusammenfassung gezählt (--html-max " + std::to_string(maxFaelle) + ").</p>\n";
    return html + "</section>\n";
}

// The page's header element. Its class "technik" is what the print rule in stil hides when the box
// "technik-drucken" is not checked, so the title and the technical table leave the printout
// together.
std::string laufTabelle(const BerichtsLauf& lauf, const BerichtsSumme& summe) {
    std::string html = "<header class=\"technik\">\n<h1>Prüfbericht Gewerbesteuererklärung</h1>\n";
    html += "<h2 class=\"nur-bildschirm\">Technische Angaben zum Prüflauf</h2>\n<table class=\"lauf\"><tbody>\n";
    // The value is escaped here, so callers pass plain text; the name is written as it stands.
    const auto zeile = [&html](std::string_view name, const std::string& wert) {
        html += "<tr><td>" + std::string(name) + "</td><td>" + htmlText(wert) + "</td></tr>\n";
    };
    zeile("Prüflauf", lauf.zeitpunkt);
    zeile("pluvik", lauf.pluvikVersion);
    if (!lauf.pluginPfad.empty()) zeile("Plug-in", lauf.pluginPfad);
    zeile("Produktversion des Plug-ins", lauf.produktVersion);
    zeile("Dateiversion des Plug-ins", lauf.dateiVersion);
    std::string eingaben;
    // Input names may hold bytes that are not UTF-8, so each is passed through gueltigesUtf8
    // before it enters a page declared as UTF-8.
    for (const std::string& e : lauf.eingaben) eingaben += (eingaben.empty() ? "" : ", ") + gueltigesUtf8(e);
    zeile("Eingaben", eingaben);
    char dauer[32];
    std::snprintf(dauer, sizeof dauer, "%.2f s", summe.sekunden);
    std::string sekunden = dauer;
    // Turns the decimal point into the German comma: 3.5 seconds become "3.50 s" and then "3,50
    // s".
    std::replace(sekunden.begin(), sekunden.end(), '.', ',');
    zeile("Dauer", sekunden);
    if (lauf.streng) zeile("Hinweise", "zählen als nicht bestanden (--streng)");
    html += "</tbody></table>\n<p class=\"nur-bildschirm\"><label for=\"technik-drucken\">"
            "<span class=\"kasten\"></span>Technische Angaben mitdrucken</label></p>\n";
    return html + "</header>\n";
}

// The radio buttons of the filters and the box for printing the technical facts: before
// everything they act on, as siblings of <main>.
std::string schalter(bool filter, const BerichtsSumme& summe) {
    // The box starts checked, so the technical facts are printed unless the reader clears it. It
    // is written for a single report as well, since the label in laufTabelle and the print rule
    // need it either way.
    std::string html = "<input type=\"checkbox\" class=\"schalter\" id=\"technik-drucken\" checked "
                       "aria-label=\"Technische Angaben mitdrucken\">\n";
    if (!filter) return html;
    // The outcome buttons share one name and the number buttons another, so the browser keeps one
    // choice in each group. The two filters combine: a case shows only if neither of them hides
    // it.
    for (const std::string_view ausgang : {"alle", "bestanden", "nicht-bestanden", "hinweise", "eingabefehler"})
        html += "<input type=\"radio\" class=\"schalter\" name=\"ergebnis\" id=\"e-" + std::string(ausgang) + "\"" +
                (ausgang == "alle" ? " checked" : "") + ">\n";
    html += "<input type=\"radio\" class=\"schalter\" name=\"nummer\" id=\"n-alle\" checked>\n";
    for (const auto& [nummer, faelle] : summe.faelleJeNummer)
        html += "<input type=\"radio\" class=\"schalter\" name=\"nummer\" id=\"n-" + std::to_string(nummer) + "\">\n";
    return html;
}

// The rule of the error-number filter for one number.
std::string nummernRegel(int nummer) {
    // Three rules for one button when checked: hide cases without the class "n" plus number,
    // colour its label in the filter bar, and show that label, which stil hides otherwise. The
    // classes come from abschnittAnfang, the labels from filterLeiste.
    const std::string n = std::to_string(nummer);
    return "#n-" + n + ":checked~main .fall:not(.n" + n + "){display:none}#n-" + n + ":checked~nav label[for=\"n-" + n +
           "\"]{background:#1a56b0;border-color:#1a56b0;color:#fff}#n-" + n + ":checked~nav .gewaehlt-" + n +
           "{display:inline}\n";
}

// The rules of the error-number filter, one per number the run has.
std::string nummernStil(const BerichtsSumme& summe) {
    // This text depends on the numbers of the run, so it stands in a style element of its own.
    // Appending it to stil would make the hash from htmlBerichtStilQuelle no longer match.
    if (summe.faelleJeNummer.empty()) return {};
    std::string css = "<style>\n";
    for (const auto& [nummer, faelle] : summe.faelleJeNummer) css += nummernRegel(nummer);
    return css + "</style>\n";
}

// Written as a nav element after the radio buttons, because the rules that mark the chosen label
// read "~ nav label". The tiles in the summary use the same buttons but lie outside the nav and
// are not marked.
std::string filterLeiste(const BerichtsSumme& summe) {
    std::string html = "<nav class=\"filter nur-bildschirm\" aria-label=\"Fälle filtern\">Zeigen: ";
    const auto knopf = [&html](std::string_view schalter, std::string_view text) {
        html += "<label for=\"" + std::string(schalter) + "\">" + std::string(text) + "</label>";
    };
    knopf("e-alle", "alle Fälle");
    knopf("e-bestanden", ausgangText(BerichtsAusgang::bestanden));
    knopf("e-nicht-bestanden", ausgangText(BerichtsAusgang::nichtBestanden));
    knopf("e-hinweise", mitHinweisenText);
    knopf("e-eingabefehler", ausgangText(BerichtsAusgang::eingabeFehler));
    if (!summe.faelleJeNummer.empty()) {
        html += " &middot; Fehlernummer: ";
        knopf("n-alle", "alle");
        // The chosen number shows beside "alle"; the table of numbers above chooses it.
        for (const auto& [nummer, faelle] : summe.faelleJeNummer)
            html += "<label class=\"gewaehlt gewaehlt-" + std::to_string(nummer) + "\" for=\"n-" +
                    std::to_string(nummer) + "\">" + std::to_string(nummer) + "</label>";
    }
    return html + "</nav>\n";
}

// The text of `pluvik explain` for one number.
std::string erklaerungsAbschnitt(int nummer) {
    const std::string n = std::to_string(nummer);
    return "<section class=\"erklaerung\" id=\"erkl-" + n + "\"><h3>" + n + "</h3><pre class=\"erklaerung\">" +
           htmlText(erklaerungAlsText(nummer)) + "</pre></section>\n";
}

// The text of `pluvik explain` for every number of the run that the catalogue knows.
std::string erklaerungen(const BerichtsSumme& summe) {
    std::string html;
    for (const auto& [nummer, faelle] : summe.faelleJeNummer) {
        if (!erklaerbar(nummer)) continue;
        // The heading is written with the first explained number, so a run whose numbers all lack
        // an explanation gets no empty section; the closing tag below depends on the same test.
        if (html.empty())
            html = "<section id=\"erklaerungen\">\n<h2>Erläuterung der Fehlernummern</h2>\n"
                   "<p class=\"hinweis-klein\">Was jede Regel liest und wann sie gilt, wie <code>pluvik explain</code> "
                   "es ausgibt.</p>\n";
        html += erklaerungsAbschnitt(nummer);
    }
    return html.empty() ? html : html + "</section>\n";
}

// A case's section up to its part, with the link that prints it alone; its classes are what the
// filters select by.
std::string abschnittAnfang(BerichtsAusgang ausgang, std::size_t nummer, const std::vector<int>& fehlernummern,
                            bool mitHinweisen) {
    const std::string anker = "fall-" + std::to_string(nummer);
    std::string klassen = "fall " + std::string(ausgangsKlasse(ausgang));
    // A second class beside the outcome, so that a passed case with notices is found by both
    // filters.
    if (mitHinweisen) klassen += " hinweise";
    // Adds each number once, at its first occurrence: for 101, 205, 101 the third entry is found
    // at position 0 instead of 2 and is skipped, leaving " n101 n205".
    for (std::size_t i = 0; i < fehlernummern.size(); ++i)
        if (std::find(fehlernummern.begin(), fehlernummern.begin() + static_cast<std::ptrdiff_t>(i),
                      fehlernummern[i]) == fehlernummern.begin() + static_cast<std::ptrdiff_t>(i))
            klassen += " n" + std::to_string(fehlernummern[i]);
    return "<section class=\"" + klassen + "\" id=\"" + anker + "\">\n<a class=\"drucklink\" href=\"#" + anker +
           "\">Nur diesen Fall drucken</a>\n";
}

// Everything before the cases' parts.
std::string seitenAnfang(const BerichtsLauf& lauf, const BerichtsSumme& summe, std::size_t mitEinzelheiten,
                         std::size_t maxFaelle, bool filter) {
    // Opens html, body and main and leaves them open for the sections; seitenEnde closes them. The
    // order inside body matters: the sibling selectors reach only elements that come after the
    // buttons, so schalter stands first. Between the first style tags there must be stil and
    // nothing else, not even a line break, or its hash no longer fits.
    return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>Prüfbericht</title>\n<style>" +
           std::string(stil) + "</style>\n" + (filter ? nummernStil(summe) : std::string()) + "</head>\n<body>\n" +
           schalter(filter, summe) + laufTabelle(lauf, summe) + uebersicht(summe, mitEinzelheiten, maxFaelle, filter) +
           (filter ? filterLeiste(summe) : std::string()) + "<main>\n<h2 class=\"nur-bildschirm\">Fälle</h2>\n";
}

// Counterpart of seitenAnfang. The explanations stand after main, so the case filters do not touch
// them and they are left out when a single case is printed by its link.
std::string seitenEnde(const BerichtsSumme& summe) { return "</main>\n" + erklaerungen(summe) + "</body>\n</html>\n"; }

}  // namespace

// Local time of the machine, such as "05.03.2024 14:07:09". localtime_r fills the caller's
// structure instead of a shared one, so threads do not overwrite each other's result.
std::string zeitpunktJetzt() {
    const std::time_t t = std::time(nullptr);
    std::tm zeit{};
    ::localtime_r(&t, &zeit);
    char puffer[32];
    std::strftime(puffer, sizeof puffer, "%d.%m.%Y %H:%M:%S", &zeit);
    return puffer;
}

// Returns plain UTF-8 text, not yet escaped. htmlFallTeil takes an empty result to mean that the
// field is missing.
std::string fallName(const quor::data::QuorSteuerFallBase& fall) {
    return latin1NachUtf8(fall.getWert(nullptr, "4000101", 1, 1));
}

// The number as written in field 4000002 comes first and is shown unchanged. Only when it is empty
// is it formed from the first part of the Ordnungsbegriff, and only for kind "S"; otherwise the
// result is empty and the report leaves the line out.
std::string fallSteuernummer(const quor::data::QuorSteuerFallBase& fall) {
    const std::string& geschrieben = fall.getWert(nullptr, "4000002", 1, 1);
    if (!geschrieben.empty()) return latin1NachUtf8(geschrieben);
    const std::string& teil1 = fall.getFallkennung().getOrdnungsbegriffTeile().teil1;
    if (fall.getOrdnungsbegriffArt() != "S" || teil1.empty()) return {};
    char ausgabe[16] = {};
    quor::data::Format_StNr(teil1.c_str(), ausgabe);
    // The buffer starts zeroed and strnlen never looks past its 16 bytes, so the length stays
    // within the buffer even if no terminating zero were left in it.
    return latin1NachUtf8(std::string(ausgabe, ::strnlen(ausgabe, sizeof ausgabe)));
}

// The source expression for style-src that admits the style element holding stil. It is computed
// once, on first use, and C++ makes that initialisation safe between threads. It does not cover
// the element from nummernStil, which only pages with filters have.
const std::string& htmlBerichtStilQuelle() {
    static const std::string quelle = [] {
        unsigned char hash[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(stil.data()), stil.size(), hash);
        // Base64 turns 3 bytes into 4 characters, rounded up: 32 bytes need 4 * (34 / 3) = 44,
        // plus one for the zero EVP_EncodeBlock appends. The returned length, 44, does not count
        // that zero.
        unsigned char text[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1] = {};
        const int laenge = EVP_EncodeBlock(text, hash, SHA256_DIGEST_LENGTH);
        return "'sha256-" + std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(laenge)) + "'";
    }();
    return quelle;
}

// Builds a summary for a run of one case and uses the same page parts as the full report, without
// filters. The part is inserted as it is, so it must be finished HTML, as htmlFallTeil and
// htmlEingabeFehlerTeil return it.
std::string htmlEinzelbericht(const BerichtsLauf& lauf, BerichtsAusgang ausgang, const std::vector<int>& fehlernummern,
                              bool mitHinweisen, std::string_view teil) {
    BerichtsSumme summe;
    summe.faelle = 1;
    summe.bestanden = ausgang == BerichtsAusgang::bestanden;
    summe.nichtBestanden = ausgang == BerichtsAusgang::nichtBestanden;
    summe.eingabeFehler = ausgang == BerichtsAusgang::eingabeFehler;
    summe.mitHinweisen = mitHinweisen;
    // The summary counts cases, not messages, so a number reported several times still stands at
    // 1.
    for (const int nummer : fehlernummern) summe.faelleJeNummer[nummer] = 1;
    std::string seite = seitenAnfang(lauf, summe, 1, 1, false);
    seite += abschnittAnfang(ausgang, 1, fehlernummern, mitHinweisen);
    seite += teil;
    seite += "</section>\n";
    seite += seitenEnde(summe);
    return seite;
}

// Makes UTF-8 text fit for element content and, since both quotes are replaced, for attribute
// values. "a<b" becomes "a&lt;b"; a carriage return becomes the replacement character. Bytes from
// 0x80 up pass unchanged; without the cast to unsigned char they would be negative where char is
// signed, and every umlaut would be taken for control characters. Whether the input is valid UTF-8
// is not checked here.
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

// The content of one case's section, without the section tag or the case's number, which
// abschnittAnfang adds. Both the additions and the field names may be null: without the former the
// notices, values and legend fall away, without the latter the message texts stay as they are.
std::string htmlFallTeil(const FallErgebnis& e, const std::string& geprueft) {
    const FallZusatz* zusatz = e.zusatz;
    const Feldnamen* namen = e.feldnamen;
    const auto& meldungen = e.pruefErgebnis.meldungen();
    // A count above 0 implies that zusatz is not null; the table of notices below relies on this
    // when it reads from it without a further test.
    const std::size_t hinweise = zusatz ? zusatz->hinweise.size() : 0;

    // Screen only: where the case came from. The letter below names the taxpayer's own facts.
    std::string html = "<p class=\"quelle nur-bildschirm\">" + std::string(berichtsWort::quelle) + ": " +
                       htmlText(gueltigesUtf8(e.datei)) + "</p>\n";
    const std::string name = fallName(e.fall);
    html += "<h2>" + (name.empty() ? std::string("Ohne Namen (4000101 fehlt)") : htmlText(name)) + "</h2>\n";
    html += "<dl class=\"angaben\">";
    const std::string steuernummer = fallSteuernummer(e.fall);
    if (!steuernummer.empty()) html += angabe("Steuernummer", htmlText(steuernummer));
    const int finanzamt = e.fall.getFinanzamtsnummer();
    html += angabe("Finanzamt", finanzamt > 0 ? std::to_string(finanzamt) : std::string("nicht angegeben"));
    html += angabe("Erklärung", htmlText(erklaerungsArt(e.fall)));
    // An empty time means now; a caller can pass a fixed one to get the same text again for the
    // same case.
    html += angabe("Geprüft am", htmlText(geprueft.empty() ? zeitpunktJetzt() : geprueft));
    if (zusatz && zusatz->id) html += angabe(berichtsWort::bezug, htmlText(zusatz->id->text));
    // Only two outcomes are possible here, because a case that could not be read has no result and
    // is written by htmlEingabeFehlerTeil.
    const BerichtsAusgang ausgang = bestanden(e) ? BerichtsAusgang::bestanden : BerichtsAusgang::nichtBestanden;
    const std::string anzahl = anzahlText(meldungen.size(), hinweise);
    html += angabe("Ergebnis", "<span class=\"status\">" + std::string(ausgangText(ausgang)) + "</span>" +
                                   (anzahl.empty() ? "" : " (" + anzahl + ")"));
    html += "</dl>\n";
    if (zusatz && !zusatz->nichtRegistriert.empty())
        html += "<p>Nicht registriert: " + htmlText(zusatz->nichtRegistriert) +
                " (geprüft mit --ignore-registration)</p>\n";
    if (!meldungen.empty()) {
        // The column of values only where some report has them.
        bool mitWerten = false;
        // The column appears for the whole table as soon as one message has values; the other rows
        // then get an empty cell, so that every row has as many cells as the head. It also implies
        // that zusatz is not null.
        if (zusatz)
            for (const std::vector<MeldungsWert>& w : zusatz->werte) mitWerten = mitWerten || !w.empty();
        const auto& spalten = berichtsWort::meldungsSpalten;
        html += "<h3>" + std::string(berichtsWort::meldungen) + "</h3>\n<table class=\"meldungen\"><thead><tr>" +
                "<th class=\"zahl\">" + std::string(spalten[0]) + "</th><th>" + std::string(spalten[1]) + "</th><th>" +
                std::string(spalten[2]) + "</th>" + (mitWerten ? "<th>" + std::string(spalten[3]) + "</th>" : "") +
                "</tr></thead><tbody>\n";
        // The index ties three things together: the message, its text from meldungsText and its
        // entry in zusatz->werte. They must stay in the same order; werte may be shorter, which
        // the bounds test below turns into an empty cell.
        for (std::size_t i = 0; i < meldungen.size(); ++i) {
            const quor::data::Meldung& m = meldungen[i];
            std::string felder;
            for (const quor::data::GemeldetesFeld& f : m.felder)
                felder += (felder.empty() ? "" : "<br>") + feldMitName(feldAnzeige(f), f.feldkennung, namen);
            const std::string_view text = meldungsText(e, i);
            html += "<tr><td class=\"zahl\">" + nummerMitLink(m.fehlernummer.nummer) + "</td><td>" +
                    htmlText(namen ? mitFeldnamen(text, namen) : std::string(text)) + "</td><td>" + felder + "</td>";
            if (mitWerten)
                html +=
                    "<td>" +
                    (i < zusatz->werte.size() && !zusatz->werte[i].empty() ? werteListe(zusatz->werte[i], namen) : "") +
                    "</td>";
            html += "</tr>\n";
        }
        html += "</tbody></table>\n";
    }
    if (hinweise > 0) {
        html += "<h3>" + std::string(berichtsWort::hinweise) + "</h3>\n<table class=\"hinweise\"><thead><tr>";
        for (const std::string_view spalte : berichtsWort::hinweisSpalten)
            html += "<th>" + std::string(spalte) + "</th>";
        html += "</tr></thead><tbody>\n";
        for (const Hinweis& h : zusatz->hinweise)
            html += "<tr><td>" + feldMitName(adressAnzeige(h.feld), kennungVon(h.feld), namen) + "</td><td>" +
                    htmlText(latin1NachUtf8(h.wert)) + "</td><td>" +
                    htmlText(latin1NachUtf8(std::string(1, h.format))) + "</td><td>" + htmlText(hinweisText(h)) +
                    "</td></tr>\n";
        html += "</tbody></table>\n";
    }
    if (meldungen.empty() && hinweise == 0) html += "<p>" + std::string(berichtsWort::keineMeldungen) + "</p>\n";
    html += legende(zusatz);
    return html;
}

// The counterpart of htmlFallTeil for an input that gave no case: only the source, the outcome and
// the error text are known. Both texts are brought to valid UTF-8 before they are escaped.
std::string htmlEingabeFehlerTeil(std::string_view quelle, std::string_view fehler) {
    return "<p class=\"quelle nur-bildschirm\">" + std::string(berichtsWort::quelle) + ": " +
           htmlText(gueltigesUtf8(quelle)) + "</p>\n<h2><span class=\"status\">" +
           std::string(ausgangText(BerichtsAusgang::eingabeFehler)) +
           "</span></h2>\n<p>Die Erklärung konnte nicht geprüft werden:</p>\n<p>" + htmlText(gueltigesUtf8(fehler)) +
           "</p>\n";
}

// Opens the temporary file for the sections beside the report, so an unwritable directory is
// noticed before the first case and not at the end of the run.
HtmlBericht::HtmlBericht(std::string pfad, std::size_t maxFaelle) : pfad_(std::move(pfad)), maxFaelle_(maxFaelle) {
    std::string muster = pfad_ + ".teil-XXXXXX";
    // mkstemp replaces the X's in muster itself, so the real name is known only after the call;
    // that is why teilPfad_ is set afterwards.
    const int fd = ::mkstemp(muster.data());
    if (fd < 0) throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    teilPfad_ = muster;
    // Open for writing and reading, because abschliessen reads the sections back through the same
    // stream. From here on the stream owns the descriptor.
    teile_ = ::fdopen(fd, "w+");
    if (!teile_) {
        ::close(fd);
        ::unlink(teilPfad_.c_str());
        throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    }
}

// Removes the temporary file when the report was never finished, for instance after an exception.
// After a successful abschliessen the stream is null and fertig_ is set, so nothing is closed or
// deleted twice.
HtmlBericht::~HtmlBericht() {
    if (teile_) std::fclose(teile_);
    if (!fertig_ && !teilPfad_.empty()) ::unlink(teilPfad_.c_str());
}

// Writes go through the stream's buffer, so a full disk may show only later; abschliessen
// therefore also checks fflush and fclose. The name is used only for the error text.
void HtmlBericht::schreibe(std::FILE* datei, std::string_view text, const std::string& name) {
    if (std::fwrite(text.data(), 1, text.size(), datei) != text.size())
        throw BerichtsFehler(name + ": nicht schreibbar: " + systemFehlerText(errno));
}

void HtmlBericht::fall(Ausgang ausgang, std::string_view teil, const std::vector<int>& fehlernummern,
                       bool mitHinweisen) {
    // Every case is counted, but only the first maxFaelle_ are written; with a limit of 2 the
    // third call just raises the counter to 3. The counter also numbers the anchors "fall-1",
    // "fall-2" in the order of the calls. Nothing here locks, so the calls have to come one after
    // another.
    ++faelle_;
    if (faelle_ > maxFaelle_) return;
    schreibe(teile_, abschnittAnfang(ausgang, faelle_, fehlernummern, mitHinweisen), pfad_);
    schreibe(teile_, teil, pfad_);
    schreibe(teile_, "</section>\n", pfad_);
}

// Ends the report and may succeed only once: afterwards the stream for the sections is null, so
// neither this method nor fall may be called again. If it throws, a report already at pfad_ stays
// as it was.
void HtmlBericht::abschliessen(const BerichtsLauf& lauf, const BerichtsSumme& summe) {
    // The page is built in the same directory as its target, so that rename stays within one file
    // system and replaces the old report in one step; a reader sees either the old page or the
    // complete new one.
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
        // The number of sections is the smaller of cases and limit: 1200 cases with a limit of
        // 1000 give 1000, and 7 cases give 7. uebersicht compares it with summe.faelle to decide
        // on its note.
        schreibe(seite, seitenAnfang(lauf, summe, std::min(faelle_, maxFaelle_), maxFaelle_, true), muster);
        // A stream must be flushed or repositioned between writing and reading. The flush also
        // brings up write errors held back by the buffer before any section is copied.
        if (std::fflush(teile_) != 0 || std::fseek(teile_, 0, SEEK_SET) != 0)
            throw BerichtsFehler(teilPfad_ + ": nicht lesbar: " + systemFehlerText(errno));
        char puffer[1 << 16];
        std::size_t n;
        // Copies in blocks of 64 KiB, so memory use does not grow with the number of cases. fread
        // returns 0 both at the end and on an error; ferror below tells the two apart.
        while ((n = std::fread(puffer, 1, sizeof puffer, teile_)) > 0)
            schreibe(seite, std::string_view(puffer, n), muster);
        if (std::ferror(teile_)) throw BerichtsFehler(teilPfad_ + ": nicht lesbar: " + systemFehlerText(errno));
        schreibe(seite, seitenEnde(summe), muster);
        // Closing writes the rest of the buffer, so its result has to be checked before the
        // rename, or a cut-off page could replace a good one.
        if (std::fclose(seite) != 0) {
            // After fclose the stream is gone even if it reported an error; the null keeps the
            // handler below from closing it a second time.
            seite = nullptr;
            throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
        }
        seite = nullptr;
        if (std::rename(muster.c_str(), pfad_.c_str()) != 0)
            throw BerichtsFehler(pfad_ + ": nicht schreibbar: " + systemFehlerText(errno));
    } catch (...) {
        if (seite) std::fclose(seite);
        ::unlink(muster.c_str());
        // Passes the error on after removing the unfinished page. The file with the sections is
        // left to the destructor.
        throw;
    }
    // Reached only when the new page is in place. The result of closing does not matter here,
    // since every section has already been copied.
    std::fclose(teile_);
    teile_ = nullptr;
    ::unlink(teilPfad_.c_str());
    fertig_ = true;
}

}  // namespace pluvik::io
