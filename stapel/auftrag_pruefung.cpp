#include "stapel/auftrag_pruefung.h"

#include <exception>

#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "laden/registrierung_pruefung.h"

namespace pluvik::stapel {

namespace {

io::GelesenerFall lese(const Auftrag& auftrag, const io::Grenzen& grenzen) {
    if (auftrag.istZeile()) return io::leseFallZeile(auftrag.text, auftrag.datei, auftrag.zeile, grenzen);
    return io::leseFall(io::leseEingabeDatei(auftrag.pfad, grenzen.maxEingabe), auftrag.datei, grenzen);
}

int validiere(const Auftrag& auftrag, const PruefRahmen& rahmen, io::GelesenerFall& gelesen,
              quor::data::PruefErgebnis& pruefErgebnis) {
    const std::string quelle = auftrag.quelle();
    if (!rahmen.ohneRegistrierung) {
        if (auto grund = laden::registrierungsFehler(*rahmen.plugin.erweiterung, gelesen.unterfallart, gelesen.zeitraum))
            throw io::EingabeFehler(quelle + ": " + *grund + " (--ignore-registration checks it anyway)");
    }
    try {
        return rahmen.plugin.service->validate(*gelesen.fall, gelesen.unterfallart, gelesen.zeitraum, pruefErgebnis,
                                               0, nullptr);
    } catch (const std::exception& e) {
        throw io::EingabeFehler(quelle + ": the validation raised an exception: " + e.what());
    } catch (...) {
        throw io::EingabeFehler(quelle + ": the validation raised an unknown exception");
    }
}

Erledigt eingabeFehler(const Auftrag& auftrag, const std::string& grund) {
    Erledigt erledigt;
    erledigt.ausgang = Erledigt::Ausgang::eingabeFehler;
    erledigt.fehler = grund;
    if (auftrag.istZeile()) {
        erledigt.aus = io::eingabeFehlerAlsJson(auftrag.quelle(), grund) + '\n';
        erledigt.fehlerImErgebnis = true;
    }
    return erledigt;
}

}  // namespace

Erledigt pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen) {
    if (!auftrag.lesefehler.empty()) return eingabeFehler(auftrag, auftrag.lesefehler);
    try {
        io::GelesenerFall gelesen = lese(auftrag, rahmen.grenzen);
        quor::data::PruefErgebnis pruefErgebnis;
        const int code = validiere(auftrag, rahmen, gelesen, pruefErgebnis);

        Erledigt erledigt;
        erledigt.ausgang = code == 0 ? Erledigt::Ausgang::bestanden : Erledigt::Ausgang::nichtBestanden;
        const std::string quelle = auftrag.quelle();
        const io::FallErgebnis ergebnis{quelle, code, *gelesen.fall, pruefErgebnis,
                                    auftrag.istZeile() ? "quelle" : "datei"};
        if (auftrag.istZeile() || rahmen.json)
            erledigt.aus = io::ergebnisAlsJson(ergebnis) + '\n';
        else
            erledigt.aus = io::ergebnisAlsText(ergebnis);
        for (const quor::data::Meldung& m : pruefErgebnis.meldungen()) erledigt.fehlernummern.push_back(m.fehlernummer.nummer);
        return erledigt;
    } catch (const io::EingabeFehler& e) {
        return eingabeFehler(auftrag, e.what());
    }
}

}  // namespace pluvik::stapel
