/*
 * Turns one job into one finished result: the case is read, put through the plug-in's validation
 * and rendered as JSON or text. Whatever makes an input unusable travels as an EingabeFehler from
 * the helpers up to pruefeAuftrag, which turns it into a result of its own, so the caller gets an
 * Erledigt for a bad input too. Other exception types from reading or rendering are not caught
 * here.
 */
#include "cli/auftrag_pruefung.h"

#include <exception>

#include "cli/eingabe_datei.h"
#include "cli/eingabe_fehler.h"
#include "cli/ergebnis_schreiber.h"
#include "cli/fall_leser.h"
#include "cli/registrierung_pruefung.h"

namespace pluvik::cli {

namespace {

GelesenerFall lese(const Auftrag& auftrag, const Grenzen& grenzen) {
    if (auftrag.istZeile()) return leseFallZeile(auftrag.text, auftrag.datei, auftrag.zeile, grenzen);
    return leseFall(leseEingabeDatei(auftrag.pfad, grenzen.maxEingabe), auftrag.datei, grenzen);
}

int validiere(const Auftrag& auftrag, const PruefRahmen& rahmen, GelesenerFall& gelesen,
              quor::data::PruefErgebnis& pruefErgebnis) {
    const std::string quelle = auftrag.quelle();
    if (!rahmen.ohneRegistrierung) {
        // Asked before the service runs, so without ohneRegistrierung a case with a registration
        // error never reaches validate.
        if (auto grund = registrierungsFehler(*rahmen.plugin.erweiterung, gelesen.unterfallart, gelesen.zeitraum))
            throw EingabeFehler(quelle + ": " + *grund + " (--ignore-registration checks it anyway)");
    }
    try {
        return rahmen.plugin.service->validate(*gelesen.fall, gelesen.unterfallart, gelesen.zeitraum, pruefErgebnis,
                                               0, nullptr);
    } catch (const std::exception& e) {
        // pruefeAuftrag catches EingabeFehler alone, so an exception from the validation has to be
        // changed into one here.
        throw EingabeFehler(quelle + ": the validation raised an exception: " + e.what());
    } catch (...) {
        throw EingabeFehler(quelle + ": the validation raised an unknown exception");
    }
}

Erledigt eingabeFehler(const Auftrag& auftrag, const std::string& grund) {
    Erledigt erledigt;
    erledigt.ausgang = Erledigt::Ausgang::eingabeFehler;
    erledigt.fehler = grund;
    // A line job carries its error in aus as JSON, newline included, and sets fehlerImErgebnis;
    // for a file job aus stays empty and the reason is in fehler alone.
    if (auftrag.istZeile()) {
        erledigt.aus = eingabeFehlerAlsJson(auftrag.quelle(), grund) + '\n';
        erledigt.fehlerImErgebnis = true;
    }
    return erledigt;
}

}  // namespace

Erledigt pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen) {
    if (!auftrag.lesefehler.empty()) return eingabeFehler(auftrag, auftrag.lesefehler);
    try {
        GelesenerFall gelesen = lese(auftrag, rahmen.grenzen);
        quor::data::PruefErgebnis pruefErgebnis;
        const int code = validiere(auftrag, rahmen, gelesen, pruefErgebnis);

        Erledigt erledigt;
        erledigt.ausgang = code == 0 ? Erledigt::Ausgang::bestanden : Erledigt::Ausgang::nichtBestanden;
        const std::string quelle = auftrag.quelle();
        const FallErgebnis ergebnis{quelle, code, *gelesen.fall, pruefErgebnis,
                                    auftrag.istZeile() ? "quelle" : "datei"};
        // Line jobs are rendered as JSON even when rahmen.json is off.
        if (auftrag.istZeile() || rahmen.json)
            erledigt.aus = ergebnisAlsJson(ergebnis) + '\n';
        else
            erledigt.aus = ergebnisAlsText(ergebnis);
        for (const quor::data::Meldung& m : pruefErgebnis.meldungen()) erledigt.fehlernummern.push_back(m.fehlernummer.nummer);
        return erledigt;
    } catch (const EingabeFehler& e) {
        return eingabeFehler(auftrag, e.what());
    }
}

}  // namespace pluvik::cli
