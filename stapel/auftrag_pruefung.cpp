#include "stapel/auftrag_pruefung.h"

#include <exception>

#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "laden/registrierung_pruefung.h"

namespace pluvik::stapel {

namespace {

int validiere(const std::string& quelle, const PruefRahmen& rahmen, io::GelesenerFall& gelesen,
              quor::data::PruefErgebnis& pruefErgebnis) {
    if (!rahmen.ohneRegistrierung) {
        if (auto grund = laden::registrierungsFehler(*rahmen.plugin.erweiterung, gelesen.unterfallart, gelesen.zeitraum))
            throw io::EingabeFehler(io::EingabeFehler::Art::nichtRegistriert,
                                    quelle + ": " + *grund + " (--ignore-registration checks it anyway)", *grund);
    }
    try {
        return rahmen.plugin.service->validate(*gelesen.fall, gelesen.unterfallart, gelesen.zeitraum, pruefErgebnis,
                                               0, nullptr);
    } catch (const std::exception& e) {
        throw io::EingabeFehler(io::EingabeFehler::Art::validierung,
                                quelle + ": the validation raised an exception: " + e.what(), e.what());
    } catch (...) {
        throw io::EingabeFehler(io::EingabeFehler::Art::validierung,
                                quelle + ": the validation raised an unknown exception", "unknown exception");
    }
}

void eingabeFehler(const std::string& quelle, bool istZeile, const io::EingabeFehler& fehler, Erledigt& erledigt) {
    erledigt.leeren();
    erledigt.ausgang = Erledigt::Ausgang::eingabeFehler;
    erledigt.fehler = fehler.what();
    if (istZeile) {
        // Appended, not assigned: the room stays, and the thread that made it frees nothing.
        erledigt.aus += io::eingabeFehlerAlsJson(quelle, erledigt.fehler);
        erledigt.aus += '\n';
        erledigt.fehlerImErgebnis = true;
    }
    erledigt.eingabefehler = fehler;
}

// Reads with lies, validates and writes the result; a line of JSON Lines is always written as JSON.
template <typename Lesen>
void pruefe(const std::string& quelle, bool istZeile, const PruefRahmen& rahmen, Erledigt& erledigt, Lesen&& lies) {
    try {
        io::GelesenerFall gelesen = lies();
        quor::data::PruefErgebnis pruefErgebnis;
        const int code = validiere(quelle, rahmen, gelesen, pruefErgebnis);

        erledigt.ausgang = code == 0 ? Erledigt::Ausgang::bestanden : Erledigt::Ausgang::nichtBestanden;
        const io::FallErgebnis ergebnis{quelle, code, *gelesen.fall, pruefErgebnis, istZeile ? "quelle" : "datei",
                                        rahmen.felder};
        if (istZeile || rahmen.json) {
            io::haengeErgebnisAlsJsonAn(erledigt.aus, ergebnis);
            erledigt.aus += '\n';
        } else {
            erledigt.aus += io::ergebnisAlsText(ergebnis);
        }
        for (const quor::data::Meldung& m : pruefErgebnis.meldungen()) erledigt.fehlernummern.push_back(m.fehlernummer.nummer);
    } catch (const io::EingabeFehler& e) {
        eingabeFehler(quelle, istZeile, e, erledigt);
    }
}

}  // namespace

void pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen, Erledigt& erledigt) {
    const std::string quelle = auftrag.quelle();
    if (!auftrag.lesefehler.empty()) {
        eingabeFehler(quelle, auftrag.istZeile(), io::EingabeFehler(auftrag.lesefehler, io::EingabeFehler::Art::unlesbar),
                      erledigt);
        return;
    }
    pruefe(quelle, auftrag.istZeile(), rahmen, erledigt, [&]() {
        if (auftrag.istZeile()) return io::leseFallZeile(auftrag.text, auftrag.datei, auftrag.zeile, rahmen.grenzen);
        return io::leseFall(io::leseEingabeDatei(auftrag.pfad, rahmen.grenzen.maxEingabe), auftrag.datei,
                            rahmen.grenzen);
    });
}

Erledigt pruefeDokument(std::string_view dokument, const std::string& name, const PruefRahmen& rahmen) {
    Erledigt erledigt;
    pruefe(name, false, rahmen, erledigt, [&]() {
        if (dokument.size() > rahmen.grenzen.maxEingabe) io::zuGross(name, rahmen.grenzen.maxEingabe);
        return io::leseFall(dokument, name, rahmen.grenzen);
    });
    return erledigt;
}

}  // namespace pluvik::stapel
