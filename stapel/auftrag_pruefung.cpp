/*
 * Checks one case and turns the outcome into the texts, counts and verdict of an Erledigt. The
 * entry points differ in where the case comes from: each hands pruefe a callable that reads it,
 * and pruefe validates, gathers notices and values, and writes the result. An io::EingabeFehler
 * thrown on the way ends in eingabeFehler, which replaces the half-made result; a job that already
 * carries a read error goes there directly. Nothing is kept here between calls, so a result
 * depends on the arguments alone.
 */
#include "stapel/auftrag_pruefung.h"

#include <exception>

#include "io/befund_texte.h"
#include "io/csv_bericht.h"
#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "io/ergebnis_band.h"
#include "io/ergebnis_schreiber.h"
#include "io/fall_leser.h"
#include "io/fehler_objekt.h"
#include "io/format_erkennung.h"
#include "io/html_bericht.h"
#include "laden/registrierung_pruefung.h"

namespace pluvik::stapel {

namespace {

// Validates the case; a case type or year the plug-in did not register is an input error, or,
// with ohneRegistrierung, is checked and marked in zusatz.
int validiere(const std::string& quelle, const PruefRahmen& rahmen, io::GelesenerFall& gelesen,
              quor::data::PruefErgebnis& pruefErgebnis, io::FallZusatz& zusatz) {
    // This runs before the plug-in is called: without ohneRegistrierung an unregistered case never
    // reaches validate, with it the reason is noted and validation goes on.
    if (auto grund = laden::registrierungsFehler(*rahmen.plugin.erweiterung, gelesen.unterfallart, gelesen.zeitraum)) {
        if (!rahmen.ohneRegistrierung)
            throw io::EingabeFehler(io::EingabeFehler::Art::nichtRegistriert, quelle + ": " + *grund, *grund, {}, 0, 0,
                                    io::Abhilfe::ohneRegistrierung);
        zusatz.nichtRegistriert = *grund;
    }
    // pruefe catches only io::EingabeFehler, so whatever the plug-in throws is turned into one
    // here; otherwise a single bad case would end the caller's whole run.
    try {
        return rahmen.plugin.service->validate(*gelesen.fall, gelesen.unterfallart, gelesen.zeitraum, pruefErgebnis, 0,
                                               nullptr);
    } catch (const std::exception& e) {
        throw io::EingabeFehler(io::EingabeFehler::Art::validierung,
                                quelle + ": die Prüfung hat eine Ausnahme ausgelöst: " + e.what(), e.what());
    } catch (...) {
        throw io::EingabeFehler(io::EingabeFehler::Art::validierung,
                                quelle + ": die Prüfung hat eine unbekannte Ausnahme ausgelöst", "unbekannte Ausnahme");
    }
}

// The error as the input's user needs it: named by its file (and line), saying what the input looks
// like when that explains the error.
io::EingabeFehler vervollstaendigt(const io::EingabeFehler& fehler, std::string_view text, const io::EingabeOrt& ort) {
    // text is still empty when reading failed before there was any content, for instance when the
    // file could not be opened.
    const std::optional<io::EingabeFehler> erkannt = io::erkenneFormat(text, fehler, ort);
    io::EingabeFehler aus = erkannt ? *erkannt : fehler;
    aus.ergaenzeOrt(ort.datei, ort.zeile);
    return aus;
}

// Rebuilds erledigt as an error result. It is cleared before fehler is read, so fehler must not be
// a reference into erledigt itself; the callers pass a local or a temporary.
void eingabeFehler(const std::string& quelle, bool istZeile, bool alsJson, const PruefRahmen& rahmen,
                   const io::EingabeFehler& fehler, Erledigt& erledigt) {
    erledigt.leeren();
    erledigt.ausgang = Erledigt::Ausgang::eingabeFehler;
    erledigt.fehler = fehler.text(rahmen.tuer);
    if (rahmen.html) erledigt.html = io::htmlEingabeFehlerTeil(quelle, erledigt.fehler);
    if (rahmen.csv) erledigt.csv = io::csvEingabeFehler(quelle, erledigt.fehler);
    // A line of JSON Lines gets its error line whatever alsJson says. For a whole document with
    // alsJson false, aus stays empty and the error is found only in fehler, eingabefehler and the
    // report parts.
    if (istZeile || alsJson) {
        // Appended, not assigned: the room stays, and the thread that made it frees nothing.
        erledigt.aus += io::alsJson(io::fehlerObjekt(fehler, rahmen.tuer), istZeile ? "quelle" : "datei", quelle);
        erledigt.aus += '\n';
        erledigt.fehlerImErgebnis = true;
    }
    erledigt.eingabefehler = fehler;
}

// Reads with lies, validates and writes the result into erledigt (which comes cleared), or into band
// when there is one; a line of JSON Lines is always written as JSON. An input error is a result
// line too when fehlerAlsJson is set. lies leaves the text it read in text, for a closer look when
// it cannot be used.
template <typename Lesen>
void pruefe(const std::string& quelle, const io::EingabeOrt& ort, bool fehlerAlsJson, const PruefRahmen& rahmen,
            Erledigt& erledigt, Lesen&& lies, io::ErgebnisBand* band = nullptr) {
    const bool istZeile = ort.zeile != 0;
    // Declared outside the try so that the handler can still look at it. It is only a view: what
    // it points to must belong to the caller of pruefe, not to lies.
    std::string_view text;
    try {
        io::GelesenerFall gelesen = lies(text);
        quor::data::PruefErgebnis pruefErgebnis;
        io::FallZusatz zusatz;
        zusatz.id = std::move(gelesen.id);
        zusatz.streng = rahmen.streng;
        const int code = validiere(quelle, rahmen, gelesen, pruefErgebnis, zusatz);
        const io::Feldformate& formate = rahmen.feldformate ? *rahmen.feldformate : io::Feldformate::standard();
        zusatz.hinweise = io::findeHinweise(*gelesen.fall, formate);
        if (rahmen.werte) {
            // The values come first because the texts are built from them.
            zusatz.werte = io::werteDerMeldungen(pruefErgebnis, *gelesen.fall, *rahmen.werte, formate);
            zusatz.texte = io::befundTexte(pruefErgebnis, *gelesen.fall, zusatz.werte);
        }

        // zusatz goes in by address, so it must be complete by now and outlive every use of
        // ergebnis below.
        const io::FallErgebnis ergebnis{
            quelle,  code,          *gelesen.fall,   pruefErgebnis, istZeile ? "quelle" : "datei",
            &zusatz, rahmen.felder, rahmen.feldnamen};
        erledigt.ausgang = io::bestanden(ergebnis) ? Erledigt::Ausgang::bestanden : Erledigt::Ausgang::nichtBestanden;
        // A band takes precedence over both JSON and text, and aus is then left untouched.
        if (band) {
            io::schreibeErgebnisInBand(*band, ergebnis);
        } else if (istZeile || rahmen.json) {
            io::haengeErgebnisAlsJsonAn(erledigt.aus, ergebnis);
            erledigt.aus += '\n';
        } else {
            erledigt.aus += io::ergebnisAlsText(ergebnis);
        }
        erledigt.hinweise = zusatz.hinweise.size();
        if (rahmen.html) erledigt.html = io::htmlFallTeil(ergebnis);
        if (rahmen.csv) erledigt.csv = io::csvZeilen(ergebnis);
        // One entry per report in report order, repeats included. push_back relies on erledigt
        // having come cleared.
        for (const quor::data::Meldung& m : pruefErgebnis.meldungen())
            erledigt.fehlernummern.push_back(m.fehlernummer.nummer);
        // Has to stay last: ergebnis and the writers above work on *gelesen.fall, which is given
        // away here.
        io::gibFallZurueck(std::move(gelesen.fall));
    } catch (const io::EingabeFehler& e) {
        // text is read once more here, after lies has returned or thrown.
        eingabeFehler(quelle, istZeile, fehlerAlsJson, rahmen, vervollstaendigt(e, text, ort), erledigt);
    }
}

}  // namespace

void pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen, Erledigt& erledigt) {
    const std::string quelle = auftrag.quelle();
    const io::EingabeOrt ort{auftrag.datei, auftrag.zeile};
    // The source already failed on this job, so nothing is read. The structured error is
    // preferred; a bare message is wrapped as unlesbar.
    if (!auftrag.lesefehler.empty()) {
        io::EingabeFehler fehler = auftrag.lesefehlerTeile
                                       ? *auftrag.lesefehlerTeile
                                       : io::EingabeFehler(auftrag.lesefehler, io::EingabeFehler::Art::unlesbar);
        fehler.ergaenzeOrt(ort.datei, ort.zeile);
        eingabeFehler(quelle, auftrag.istZeile(), false, rahmen, fehler, erledigt);
        return;
    }
    // Lives outside the callable because text views it and pruefe may inspect that view after the
    // callable has thrown.
    std::string inhalt;
    pruefe(quelle, ort, rahmen.json, rahmen, erledigt, [&](std::string_view& text) {
        if (auftrag.istZeile()) {
            // Set before parsing, so that a line that does not parse can still be examined for its
            // format.
            text = auftrag.text;
            return io::leseFallZeile(auftrag.text, auftrag.datei, auftrag.zeile, rahmen.grenzen);
        }
        inhalt = io::leseEingabeDatei(auftrag.pfad, rahmen.grenzen.maxEingabe);
        text = inhalt;
        return io::leseFall(inhalt, auftrag.datei, rahmen.grenzen);
    });
}

Erledigt pruefeAuftrag(const Auftrag& auftrag, const PruefRahmen& rahmen) {
    Erledigt erledigt;
    pruefeAuftrag(auftrag, rahmen, erledigt);
    return erledigt;
}

Erledigt pruefeDokument(std::string_view dokument, const std::string& name, const PruefRahmen& rahmen) {
    Erledigt erledigt;
    pruefeDokument(dokument, name, rahmen, erledigt);
    return erledigt;
}

void pruefeDokument(std::string_view dokument, const std::string& name, const PruefRahmen& rahmen, Erledigt& erledigt) {
    pruefe(name, io::EingabeOrt{name, 0}, false, rahmen, erledigt, [&](std::string_view& text) {
        // Tested before text is set, so the content of an overlong document is not examined.
        // Exactly maxEingabe bytes still pass.
        if (dokument.size() > rahmen.grenzen.maxEingabe) io::zuGross(name, rahmen.grenzen.maxEingabe);
        text = dokument;
        return io::leseFall(dokument, name, rahmen.grenzen);
    });
}

Erledigt pruefeGelesen(const std::function<io::GelesenerFall()>& lies, std::string_view dokument,
                       const std::string& name, const PruefRahmen& rahmen, io::ErgebnisBand* band) {
    Erledigt erledigt;
    pruefe(
        name, io::EingabeOrt{name, 0}, false, rahmen, erledigt,
        [&](std::string_view& text) {
            // Set before lies() runs, since lies() may throw and the handler then needs the text.
            text = dokument;
            return lies();
        },
        band);
    return erledigt;
}

}  // namespace pluvik::stapel
