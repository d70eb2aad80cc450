#include "service/validierungs_pipeline.h"

#include <memory>
#include <string>
#include <string_view>

#include "data/dbendsv.h"
#include "data/feldzugriff.h"
#include "formal/formale_plausi.h"
#include "formal/vorsatz.h"
#include "ordnungsbegriff/ordnungsbegriff.h"
#include "quor/common/dialog.h"
#include "quor/common/einstellungen.h"
#include "quor/common/text.h"
#include "rules/folgeberechnung.h"
#include "rules/logische_plausipruefung.h"
#include "service/interne_werte.h"
#include "data/trace.h"

namespace pluvik {

// Per thread, so that runs on different threads never see each other's case and collector.
constinit thread_local quor::data::QuorSteuerFallBase* aktuellerSteuerfall = nullptr;
constinit thread_local quor::data::PruefErgebnis* aktuellesPruefErgebnis = nullptr;

namespace {

const std::string fortschrittsLogger = "morvane.Morvane";
constexpr std::string_view gewst = "Plausi GewSt";
constexpr std::string_view jahressteuern = "Plausi Jahressteuern";

void trace(std::string_view zeile, std::string_view kategorie = gewst) {
    traceZeile(fortschrittsLogger, kategorie, zeile);
}

// The progress dialog of one run: closed on every way out, exceptions included.
class Dialog {
public:
    Dialog() {
        quor::common::Einstellungen einstellungen;
        if (einstellungen.basisNoMessageboxes()) return;
        trace("Initialisiere Dialog");
        const std::string b = " ";
        quor::common::initDialog(b, b, b, b, b, b, b, b, b, b, 100, 0);
        offen_ = true;
        trace("Initialisiere Dialog beendet");
    }
    ~Dialog() { schliesse(); }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    bool offen() const { return offen_; }
    void zeige(std::string_view label, std::string_view text, short prozent) const {
        if (!offen_) return;
        const std::string b = " ";
        quor::common::updateDialog("Plausibilit\xE4tspr\xFC" "fung", b, b, b, b, b, b, b, std::string(label),
                                   std::string(text), prozent, 100);
    }
    void schliesse() {
        if (offen_) quor::common::closeDialog();
        offen_ = false;
    }

private:
    bool offen_ = false;
};

struct SchluesselFreigabe {
    void operator()(char* schluessel) const { delete[] schluessel; }
};

}  // namespace

bool fuehreValidierungDurch(quor::data::QuorSteuerFallBase& fall, const quor::data::Unterfallart& art,
                            const quor::data::Veranlagungszeitraum& zeitraum,
                            quor::data::PruefErgebnis& ergebnis, long, void*) {
    trace("Check Vorsatz");
    const std::string jahrText = zeitraum.getText();
    aktuellerSteuerfall = &fall;
    aktuellesPruefErgebnis = &ergebnis;
    char kurzerJahrText[6] = {};
    jahrText.copy(kurzerJahrText, 5);
    const int jahr = quor::common::string2Int(jahrText);

    Dialog dialog;

    trace("Transformiere QuorErklSteuerFall in DBEndsV");
    DBEndsV satz{};
    transformiereInDBEndsV(fall, satz);
    trace("Transformierung beendet");

    if (!pruefeVorsatz(fall, art, zeitraum, ergebnis)) return false;

    std::unique_ptr<char[], SchluesselFreigabe> schluessel(bildeOrdnungsbegriffSchluessel(fall));
    bool bestanden = true;

    dialog.zeige("Status :", "Grundangaben gepr\xFC" "ft. Pr\xFC" "fung auf doppelte Angaben ...", 5);
    trace("Grundangaben wurden geprueft");
    dialog.zeige("Status:", "Formale Pr\xFC" "fung ...", 25);
    trace("Pruefung auf formale Plausibilitaet");
    formalePlausipruefung(fall, art, zeitraum, schluessel.get(), kurzerJahrText, satz.an(DBEndsV::angabeB));
    trace("Pruefung auf formale Plausibilitaet: Fehlerfrei beendet.");

    dialog.zeige("Status:", "Logische Pr\xFC" "fung ...", 55);
    trace("Pruefung auf logische Plausibilitaet", jahressteuern);
    if (jahr > 2004) ersteFolgeberechnung(dialog.offen(), fall, zeitraum);
    int regelFehler = 0;
    trace("Start Pr\xFC" "fung GewSt");
    logischePlausipruefung(fall, schluessel.get(), zeitraum, ergebnis, &regelFehler);
    // Only exactly 1 counts as a logical error.
    if (regelFehler == 1) bestanden = false;
    trace("Ende Pr\xFC" "fung GewSt");

    dialog.zeige("Status", "Setzen interner Daten ...", 80);
    trace("Setzen von internen Werten", jahressteuern);
    const std::string angabeM = setzeInterneWerte(fall, schluessel.get(), jahrText);

    const std::string kennungsArt(satz.an(DBEndsV::ordnungsbegriffArt));
    if (bestanden) {
        setzeNachpruefungsWerte(fall, schluessel.get(), jahrText, jahr, satz);
        zweiteFolgeberechnung(dialog.offen(), fall, zeitraum);
        ersteFolgeberechnung(dialog.offen(), fall, zeitraum);
    }
    if (kennungsArt == "O" && bestanden) {
        auto ordnungsbegriff = std::make_unique<QuorOrdnungsBegriffGewst>();
        ordnungsbegriff->bildeOrdnungsBegriff(fall, angabeM, art, zeitraum);
    }
    trace("Plausibilitaetspruefung beendet  - Fehler koennen ausgewertet werden", jahressteuern);
    setzeLandeseinstellung(fall);
    dialog.schliesse();
    return bestanden;
}

}  // namespace pluvik
