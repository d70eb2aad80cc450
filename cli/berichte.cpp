#include "cli/berichte.h"

#include <cerrno>
#include <ctime>

#include "io/csv_bericht.h"
#include "io/latin1.h"
#include "io/systemfehler.h"

namespace pluvik::cli {

namespace {

// Reads errno, so it has to be called right after the call that failed, before another one can
// change it.
[[noreturn]] void nichtSchreibbar(const std::string& pfad) {
    throw io::BerichtsFehler(pfad + ": nicht schreibbar: " + io::systemFehlerText(errno));
}

io::HtmlBericht::Ausgang ausgang(stapel::Erledigt::Ausgang a) {
    switch (a) {
        case stapel::Erledigt::Ausgang::bestanden: return io::HtmlBericht::Ausgang::bestanden;
        case stapel::Erledigt::Ausgang::nichtBestanden: return io::HtmlBericht::Ausgang::nichtBestanden;
        case stapel::Erledigt::Ausgang::eingabeFehler: return io::HtmlBericht::Ausgang::eingabeFehler;
    }
    // Catches a value outside the enumeration and counts it as an input error rather than as
    // passed.
    return io::HtmlBericht::Ausgang::eingabeFehler;
}

}  // namespace

io::BerichtsLauf berichtsLauf(const std::vector<std::string>& dateien, const std::string& standardEingabe, bool streng,
                              const laden::GeladenesPlugin& plugin, const std::string& beginn) {
    io::BerichtsLauf lauf;
    lauf.zeitpunkt = beginn;
    lauf.pluvikVersion = PLUVIK_VERSION;
    lauf.pluginPfad = plugin.pfad;
    lauf.produktVersion = io::latin1NachUtf8(plugin.produktVersion);
    lauf.dateiVersion = io::latin1NachUtf8(plugin.fileVersion);
    lauf.eingaben = dateien;
    if (lauf.eingaben.empty()) lauf.eingaben.push_back("-");
    // With standardEingabe "-" the report says "Standardeingabe"; with "fall.json" it says
    // "fall.json". Other names stay as they are.
    for (std::string& e : lauf.eingaben)
        if (e == "-") e = standardEingabe == "-" ? "Standardeingabe" : standardEingabe;
    lauf.streng = streng;
    return lauf;
}

Berichte::Berichte(const BerichtsOptionen& optionen) : csvPfad_(optionen.csv) {
    if (!optionen.html.empty()) html_ = std::make_unique<io::HtmlBericht>(optionen.html, optionen.htmlMax);
    if (!optionen.csv.empty()) {
        csv_ = std::fopen(optionen.csv.c_str(), optionen.csvAnhaengen ? "a" : "w");
        if (!csv_) nichtSchreibbar(optionen.csv);
        const std::string kopf = io::csvKopf();
        if (!optionen.csvAnhaengen && std::fwrite(kopf.data(), 1, kopf.size(), csv_) != kopf.size())
            nichtSchreibbar(csvPfad_);
    }
}

Berichte::~Berichte() {
    if (csv_) std::fclose(csv_);
}

void Berichte::fall(const stapel::Erledigt& erledigt) noexcept {
    if (!fehler_.empty()) return;
    try {
        if (html_) html_->fall(ausgang(erledigt.ausgang), erledigt.html, erledigt.fehlernummern, erledigt.hinweise > 0);
        if (csv_ && std::fwrite(erledigt.csv.data(), 1, erledigt.csv.size(), csv_) != erledigt.csv.size())
            nichtSchreibbar(csvPfad_);
    } catch (const std::exception& e) {
        fehler_ = e.what();
    }
}

void Berichte::abschliessen(const io::BerichtsLauf& lauf, const Zusammenfassung& z, double sekunden) {
    if (!fehler_.empty()) throw io::BerichtsFehler(fehler_);
    if (csv_) {
        // fclose writes out what is still buffered, so a full disk may show only here. csv_ is
        // cleared before the status is tested, because the destructor would otherwise close the
        // file a second time.
        const int status = std::fclose(csv_);
        csv_ = nullptr;
        if (status != 0) nichtSchreibbar(csvPfad_);
    }
    if (!html_) return;
    io::BerichtsSumme summe;
    summe.faelle = z.faelle();
    summe.bestanden = z.bestanden();
    summe.nichtBestanden = z.nichtBestanden();
    summe.mitHinweisen = z.mitHinweisen();
    summe.eingabeFehler = z.eingabeFehler();
    summe.faelleJeNummer = z.faelleJeNummer();
    summe.sekunden = sekunden;
    html_->abschliessen(lauf, summe);
}

}  // namespace pluvik::cli
