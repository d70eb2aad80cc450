#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/bericht_woerter.h"
#include "io/ergebnis_schreiber.h"

// The HTML report of a run: one self-contained page (styles inline, the chart an inline SVG, no
// script) with the run's technical facts, a summary counted by cases and, for each case, a letter
// a clerk can send on: who (name, tax number, tax office), which declaration, when it was checked,
// the outcome, a line per finding with what to change and the values behind it, the notices and a
// legend of the values' origins; input errors with their text. At the end the explanation of
// every error number that occurs (as `pluvik explain` gives it), linked from each number. The cases
// can be filtered by outcome and by error number without a script (radio buttons and CSS). Written
// as the run goes: each case's part goes to a scratch file beside the report, and the page is put
// together at the end, so memory does not grow with the run. Printing shows each case on a page of
// its own, the technical facts only when "Technische Angaben mitdrucken" is ticked; after its link
// "Nur diesen Fall drucken" only that case.
namespace pluvik::io {

// A case's part of the report (the inside of its section), built on the thread that checked it;
// geprueft is when ("25.12.2026, 10:20:30 Uhr"), by default now.
std::string htmlFallTeil(const FallErgebnis& ergebnis, const std::string& geprueft = {});
std::string htmlEingabeFehlerTeil(std::string_view quelle, std::string_view fehler);

// The source of the report's style for a Content-Security-Policy's style-src ("'sha256-...'"):
// the one report of a case (htmlEinzelbericht) needs nothing else, no script, no style attribute.
const std::string& htmlBerichtStilQuelle();

// The text with &, <, >, " and ' as entities.
std::string htmlText(std::string_view utf8);

// "25.12.2026 10:20:30", local time: when a run started, as the report shows it.
std::string zeitpunktJetzt();

// The name a case goes by in a letter: the business name in 4000101, as the case holds it after
// the run (UTF-8); empty when absent.
std::string fallName(const quor::data::QuorSteuerFallBase& fall);
// The case's tax number as a person reads it: 4000002 as the run wrote it, else the Ordnungsbegriff
// of a case identified by its tax number ("S") formatted as the host does; empty without one.
std::string fallSteuernummer(const quor::data::QuorSteuerFallBase& fall);

// What the head of the report names.
struct BerichtsLauf {
    std::string zeitpunkt;  // when the run started, as shown
    std::string pluvikVersion;
    std::string pluginPfad;  // empty: not shown (a service does not show its own files)
    std::string produktVersion;
    std::string dateiVersion;
    std::vector<std::string> eingaben;
    bool streng = false;
};

// The summary, over every case of the run.
struct BerichtsSumme {
    std::size_t faelle = 0;
    std::size_t bestanden = 0;
    std::size_t nichtBestanden = 0;
    std::size_t mitHinweisen = 0;
    std::size_t eingabeFehler = 0;
    std::map<int, std::size_t> faelleJeNummer;
    double sekunden = 0.0;
};

// The report of one case as a whole page in memory, for front ends that answer with it (the HTTP
// service): the run's head, the summary of this one case, its part (htmlFallTeil or
// htmlEingabeFehlerTeil) and the explanations of its numbers; no filters, nothing beyond the style
// of htmlBerichtStilQuelle.
std::string htmlEinzelbericht(const BerichtsLauf& lauf, BerichtsAusgang ausgang, const std::vector<int>& fehlernummern,
                              bool mitHinweisen, std::string_view teil);

// A report failing to be written; the text names the file and what is wrong.
class BerichtsFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HtmlBericht {
public:
    using Ausgang = BerichtsAusgang;

    // Creates the scratch file beside pfad; throws BerichtsFehler when it cannot. Details are kept
    // for the first maxFaelle cases.
    HtmlBericht(std::string pfad, std::size_t maxFaelle);
    ~HtmlBericht();
    HtmlBericht(const HtmlBericht&) = delete;
    HtmlBericht& operator=(const HtmlBericht&) = delete;

    // The next case in input order, with its part from htmlFallTeil or htmlEingabeFehlerTeil, its
    // reports' error numbers and whether it has notices, which the filters select by.
    void fall(Ausgang ausgang, std::string_view teil, const std::vector<int>& fehlernummern = {},
              bool mitHinweisen = false);

    // Writes the page to pfad (replacing it as a whole) and removes the scratch file; throws
    // BerichtsFehler when it cannot.
    void abschliessen(const BerichtsLauf& lauf, const BerichtsSumme& summe);

private:
    void schreibe(std::FILE* datei, std::string_view text, const std::string& name);

    std::string pfad_;
    std::string teilPfad_;
    std::FILE* teile_ = nullptr;
    std::size_t maxFaelle_;
    std::size_t faelle_ = 0;
    bool fertig_ = false;
};

}  // namespace pluvik::io
