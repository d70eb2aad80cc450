/*
 * Takes one case through header check, formal check, logical check and the writing of derived
 * values, and answers whether it passed. One Validierungslauf is handed from step to step and
 * gains the key on the way, so the steps depend on their order. Only a failed header check returns
 * early; a failed logical check clears bestanden, which holds back the steps meant for passed
 * cases. Dialog and trace lines accompany the run without deciding its result.
 */
#include "service/validierungs_pipeline.h"

#include <memory>
#include <string>
#include <string_view>

#include "data/dbendsv.h"
#include "data/trace.h"
#include "data/validierungslauf.h"
#include "formal/formale_plausi.h"
#include "formal/vorsatz.h"
#include "gemeinsam/latin1_literal.h"
#include "ordnungsbegriff/ordnungsbegriff.h"
#include "quor/common/dialog.h"
#include "quor/common/einstellungen.h"
#include "rules/folgeberechnung.h"
#include "rules/logische_plausipruefung.h"
#include "service/interne_werte.h"

namespace pluvik {

namespace {

using namespace gemeinsam::latin1_literale;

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
        // When this answers true, offen_ stays false, which turns zeige and schliesse into no-ops.
        if (einstellungen.basisNoMessageboxes()) return;
        trace("Initialisiere Dialog");
        const std::string b = " ";
        quor::common::initDialog(b, b, b, b, b, b, b, b, b, b, 100, 0);
        offen_ = true;
        trace("Initialisiere Dialog beendet");
    }
    ~Dialog() { schliesse(); }
    // A copy would close the same dialog a second time.
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    bool offen() const { return offen_; }
    void zeige(std::string_view label, std::string_view text, short prozent) const {
        if (!offen_) return;
        const std::string b = " ";
        quor::common::updateDialog(std::string("Plausibilitätsprüfung"_latin1), b, b, b, b, b, b, b, std::string(label),
                                   std::string(text), prozent, 100);
    }
    void schliesse() {
        if (offen_) quor::common::closeDialog();
        // Clearing the flag lets the destructor run after an explicit close without closing again.
        offen_ = false;
    }

private:
    bool offen_ = false;
};

}  // namespace

bool fuehreValidierungDurch(quor::data::QuorSteuerFallBase& fall, const quor::data::Unterfallart& art,
                            const quor::data::Veranlagungszeitraum& zeitraum, quor::data::PruefErgebnis& ergebnis) {
    trace("Check Vorsatz");
    Validierungslauf lauf(fall, ergebnis, art, zeitraum);

    Dialog dialog;

    trace("Transformiere QuorErklSteuerFall in DBEndsV");
    // Of the header record only the identification kind is read back.
    std::string kennungsArt;
    {
        DBEndsV satz;
        transformiereInDBEndsV(fall, satz);
        kennungsArt = satz.text(DBEndsV::ordnungsbegriffArt);
    }
    trace("Transformierung beendet");

    // Nothing below runs for such a case, not even setzeLandeseinstellung; the dialog is closed by
    // its destructor.
    if (!pruefeVorsatz(lauf)) return false;

    // setzeNachpruefungsWerte later takes teil1 of this key for field 4000002.
    lauf.schluessel = bildeOrdnungsbegriffSchluessel(fall);
    bool bestanden = true;

    dialog.zeige("Status :", "Grundangaben geprüft. Prüfung auf doppelte Angaben ..."_latin1, 5);
    trace("Grundangaben wurden geprueft");
    dialog.zeige("Status:", "Formale Prüfung ..."_latin1, 25);
    trace("Pruefung auf formale Plausibilitaet");
    formalePlausipruefung(lauf);
    trace("Pruefung auf formale Plausibilitaet: Fehlerfrei beendet.");

    dialog.zeige("Status:", "Logische Prüfung ..."_latin1, 55);
    trace("Pruefung auf logische Plausibilitaet", jahressteuern);
    // From 2005 on this computation runs ahead of the rules, and once more below if the case
    // passes.
    if (lauf.jahrDesTexts > 2004) ersteFolgeberechnung(lauf);
    trace("Start Prüfung GewSt"_latin1);
    // True means the case failed; the run still goes on to write the internal values.
    if (logischePlausipruefung(lauf)) bestanden = false;
    trace("Ende Prüfung GewSt"_latin1);

    dialog.zeige("Status", "Setzen interner Daten ...", 80);
    trace("Setzen von internen Werten", jahressteuern);
    const std::string angabeM = setzeInterneWerte(lauf);

    if (bestanden) {
        setzeNachpruefungsWerte(lauf, kennungsArt);
        // The second computation precedes the first here, and the first now runs whatever the
        // year, unlike the call above.
        zweiteFolgeberechnung(lauf);
        ersteFolgeberechnung(lauf);
    }
    if (kennungsArt == "O" && bestanden) {
        auto ordnungsbegriff = std::make_unique<QuorOrdnungsBegriffGewst>();
        ordnungsbegriff->bildeOrdnungsBegriff(fall, angabeM, art, zeitraum);
    }
    trace("Plausibilitaetspruefung beendet  - Fehler koennen ausgewertet werden", jahressteuern);
    // Done for failed cases as well, once they are past the header check.
    setzeLandeseinstellung(lauf);
    dialog.schliesse();
    return bestanden;
}

}  // namespace pluvik
