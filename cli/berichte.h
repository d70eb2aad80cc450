#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "cli/zusammenfassung.h"
#include "io/html_bericht.h"
#include "laden/plugin_lader.h"
#include "stapel/auftrag.h"
#include "stapel/stapel_lauf.h"

namespace pluvik::cli {

struct BerichtsOptionen {
    std::string html;  // empty: no HTML report
    std::size_t htmlMax = 10000;
    std::string csv;  // empty: no CSV report
    // The CSV report is appended to (a resumed batch, which has given it its header line).
    bool csvAnhaengen = false;
};

// The report files of a run beside its standard output: each case goes in as it is handed on, the
// HTML page is finished at the end. Throws io::BerichtsFehler naming the file when one cannot be
// written.
class Berichte {
public:
    explicit Berichte(const BerichtsOptionen& optionen);
    ~Berichte();
    Berichte(const Berichte&) = delete;
    Berichte& operator=(const Berichte&) = delete;

    bool html() const { return html_ != nullptr; }
    bool csv() const { return csv_ != nullptr; }

    // A write that fails stops the reports; abschliessen throws its error.
    void fall(const stapel::Erledigt& erledigt) noexcept;
    void abschliessen(const io::BerichtsLauf& lauf, const Zusammenfassung& zusammenfassung, double sekunden);

private:
    std::unique_ptr<io::HtmlBericht> html_;
    std::string csvPfad_;
    std::FILE* csv_ = nullptr;
    std::string fehler_;
};

// The head of the HTML report: the run's start, pluvik's and the plug-in's versions, the inputs.
io::BerichtsLauf berichtsLauf(const std::vector<std::string>& dateien, const std::string& standardEingabe, bool streng,
                              const laden::GeladenesPlugin& plugin, const std::string& beginn);

// Hands each result to the reports, then on.
class AbgabeMitBerichten : public stapel::Abgabe {
public:
    AbgabeMitBerichten(stapel::Abgabe& weiter, Berichte& berichte) : weiter_(weiter), berichte_(berichte) {}
    void abgeben(const stapel::Erledigt& erledigt) override {
        berichte_.fall(erledigt);
        weiter_.abgeben(erledigt);
    }
    void leeren() override { weiter_.leeren(); }

private:
    stapel::Abgabe& weiter_;
    Berichte& berichte_;
};

}  // namespace pluvik::cli
