/*
 * Wraps a job source and swallows the jobs at its start that an earlier run already finished. Each
 * pulled job is compared with the next line of the result file and, if there is a CSV report, with
 * the records read one ahead from it; a match is counted and the next job pulled. Two byte offsets
 * move forward with every job taken over. The first job that cannot be taken over, or the end of
 * the inputs, cuts both files to these offsets, and from then on jobs pass straight through.
 */
#include "stapel/fortsetzung.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>

#include "io/csv_bericht.h"
#include "io/eingabe_fehler.h"
#include "io/latin1.h"
#include "io/systemfehler.h"
#include "stapel/anhalten.h"
#include "stapel/csv_saetze.h"
#include "stapel/ergebnis_zeile.h"
#include "stapel/zeilen_leser.h"

namespace pluvik::stapel {

namespace {

[[noreturn]] void nichtSchreibbar(const std::string& pfad) {
    throw io::EingabeFehler(pfad + ": nicht schreibbar: " + io::systemFehlerText(errno));
}

void kuerze(const std::string& pfad, std::uint64_t laenge) {
    if (::truncate(pfad.c_str(), static_cast<off_t>(laenge)) != 0) nichtSchreibbar(pfad);
}

// How much of the report's header line the file begins with: all of it, or (a run stopped while
// writing it) nothing usable. Anything else is no CSV report of a batch.
bool hatCsvKopf(const std::string& pfad) {
    const std::string kopf = io::csvKopf();
    std::string anfang(kopf.size(), '\0');
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw io::EingabeFehler(pfad + ": nicht lesbar: " + io::systemFehlerText(errno));
    const ssize_t n = ::pread(fd, anfang.data(), anfang.size(), 0);
    ::close(fd);
    if (n < 0) throw io::EingabeFehler(pfad + ": nicht lesbar: " + io::systemFehlerText(errno));
    // A file shorter than the header leaves a shorter string, so an empty file or one with only
    // the first 5 bytes of the header passes as a prefix below and returns false instead of
    // throwing.
    anfang.resize(static_cast<std::size_t>(n));
    if (anfang == kopf) return true;
    if (kopf.compare(0, anfang.size(), anfang) == 0) return false;
    throw FortsetzungsFehler(pfad + " ist kein CSV-Bericht von pluvik check: die Kopfzeile fehlt");
}

// Has two phases, split by vorspann_: taking over, then passing through. The switch happens once,
// in schliesseVorspann, and is never undone.
class FortgesetzteAuftraege : public AuftragsQuelle {
public:
    FortgesetzteAuftraege(std::unique_ptr<AuftragsQuelle> innen, Fortsetzung fortsetzung)
        : innen_(std::move(innen)),
          f_(std::move(fortsetzung)),
          ergebnisse_(f_.ergebnisse, std::numeric_limits<std::size_t>::max()) {
        if (f_.csv.empty()) return;
        // Without a whole header csvVorrat_ stays empty, so nimmCsvSaetze refuses even the first
        // job, and csvBehalten_ stays 0, which later makes schliesseVorspann write the header.
        if (!hatCsvKopf(f_.csv)) return;
        csv_.emplace(f_.csv);
        CsvSatz kopf;
        csv_->naechster(kopf);
        // Keeps the header when the files are cut before any job was taken over.
        csvBehalten_ = kopf.ende;
        liesCsvVoraus();
    }

    bool naechster(Auftrag& auftrag) override {
        while (true) {
            if (!innen_->naechster(auftrag)) {
                // After a stop the end of innen_ need not be the end of the inputs, so surplus
                // results prove nothing and the files stay uncut.
                if (vorspann_ && angehalten() == 0) {
                    pruefeKeineWeiteren();
                    schliesseVorspann();
                }
                return false;
            }
            if (!vorspann_) return true;
            if (!uebernimm(auftrag)) {
                // Stopped while taking over (also while reading the output file): nothing is cut.
                if (angehalten() != 0) {
                    vorzeitig_ = true;
                    return false;
                }
                // The refused job is still in auftrag and becomes the first one handed out to be
                // checked.
                schliesseVorspann();
                return true;
            }
        }
    }
    bool wartetAufEingabe() override { return innen_->wartetAufEingabe(); }
    Umfang umfang() const override { return innen_->umfang(); }
    bool vorzeitigBeendet() const override { return vorzeitig_ || innen_->vorzeitigBeendet(); }

private:
    // The job's result is whole in the files: counted, and kept.
    bool uebernimm(const Auftrag& auftrag) {
        if (!auftrag.istZeile()) return false;
        std::string zeile;
        bool zuLang = false;
        // A last line without its newline counts as missing; ergebnisBehalten_ still points before
        // it, so the cut removes it.
        if (!ergebnisse_.naechste(zeile, zuLang) || !ergebnisse_.mitZeilenende()) return false;
        ++zeilenNummer_;
        if (!leseErgebnisZeile(zeile, gelesen_))
            throw FortsetzungsFehler(fremd() + "seine Zeile " + std::to_string(zeilenNummer_) +
                                     " ist keine Ergebniszeile von pluvik check --jsonl");
        // As the result line and the report write it: a name that is no UTF-8 has U+FFFD for its bytes.
        const std::string quelle = io::gueltigesUtf8(auftrag.quelle());
        if (gelesen_.quelle != quelle)
            throw FortsetzungsFehler(fremd() + "seine Zeile " + std::to_string(zeilenNummer_) +
                                     " ist das Ergebnis von " + gelesen_.quelle + ", an dieser Stelle kommt " + quelle);
        if (!f_.csv.empty() && !nimmCsvSaetze(quelle)) return false;
        // Moved only after the CSV records matched too, so both files end at the same job. If the
        // result file has lines for three jobs but the third job's records are the last in the
        // report, both are cut back to two jobs.
        ergebnisBehalten_ = ergebnisse_.verbraucht();
        zaehle();
        return true;
    }

    // The CSV records of the job, when another record follows them (so that none of them is missing).
    bool nimmCsvSaetze(const std::string& quelle) {
        if (!csvVorrat_) return false;
        const std::string zelle = io::csvZelle(quelle);
        if (csvVorrat_->ersteZelle != zelle)
            throw FortsetzungsFehler(f_.csv + " gehört nicht zu diesen Eingaben: der Satz ab Byte " +
                                     std::to_string(csvVorrat_->anfang) + " ist von " + csvVorrat_->ersteZelle +
                                     ", an dieser Stelle kommt " + quelle);
        std::uint64_t ende = 0;
        // A job can have several records in a row. With records ending at bytes 100, 160 and 220,
        // the first two of this job and the third of another, ende becomes 160 and the third stays
        // in csvVorrat_ for the next job.
        do {
            ende = csvVorrat_->ende;
            liesCsvVoraus();
        } while (csvVorrat_ && csvVorrat_->ersteZelle == zelle);
        if (!csvVorrat_) return false;
        csvBehalten_ = ende;
        return true;
    }

    void liesCsvVoraus() {
        CsvSatz satz;
        if (csv_ && csv_->naechster(satz))
            csvVorrat_ = std::move(satz);
        else
            csvVorrat_.reset();
    }

    void pruefeKeineWeiteren() {
        std::string zeile;
        bool zuLang = false;
        if (ergebnisse_.naechste(zeile, zuLang) && ergebnisse_.mitZeilenende())
            throw FortsetzungsFehler(fremd() + "es hat mit Zeile " + std::to_string(zeilenNummer_ + 1) +
                                     " mehr Ergebnisse, als die Eingaben Fälle haben");
        // nimmCsvSaetze accepts a job only if another record follows, so a record left over here
        // belongs to none of the inputs' cases.
        if (csvVorrat_)
            throw FortsetzungsFehler(f_.csv + " gehört nicht zu diesen Eingaben: es hat ab Byte " +
                                     std::to_string(csvVorrat_->anfang) + " mehr Sätze, als die Eingaben Fälle haben");
    }

    void schliesseVorspann() {
        vorspann_ = false;
        kuerze(f_.ergebnisse, ergebnisBehalten_);
        if (f_.csv.empty()) return;
        kuerze(f_.csv, csvBehalten_);
        // An offset of 0 means no whole header was found; the file is empty now and needs one
        // before records are appended.
        if (csvBehalten_ > 0) return;
        const std::string kopf = io::csvKopf();
        const int fd = ::open(f_.csv.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) nichtSchreibbar(f_.csv);
        const bool ganz = ::write(fd, kopf.data(), kopf.size()) == static_cast<ssize_t>(kopf.size());
        ::close(fd);
        if (!ganz) nichtSchreibbar(f_.csv);
    }

    // Runs only once a job is accepted in both files, since a refused job is checked again and
    // would be counted twice.
    void zaehle() {
        erledigt_.leeren();
        if (gelesen_.eingabeFehler) {
            erledigt_.ausgang = Erledigt::Ausgang::eingabeFehler;
        } else {
            // Code 0 with two notices passes normally but not with streng; any other code fails
            // either way.
            const bool bestanden = gelesen_.ergebnis == 0 && !(f_.streng && gelesen_.hinweise > 0);
            erledigt_.ausgang = bestanden ? Erledigt::Ausgang::bestanden : Erledigt::Ausgang::nichtBestanden;
        }
        erledigt_.fehlernummern.swap(gelesen_.fehlernummern);
        erledigt_.hinweise = gelesen_.hinweise;
        // erledigt_ is reused for the next job, so the callback has to copy what it wants to keep.
        if (f_.uebernommen) f_.uebernommen(erledigt_);
    }

    std::string fremd() const { return f_.ergebnisse + " gehört nicht zu diesen Eingaben: "; }

    std::unique_ptr<AuftragsQuelle> innen_;
    Fortsetzung f_;
    ZeilenLeser ergebnisse_;
    std::optional<CsvSaetze> csv_;
    std::optional<CsvSatz> csvVorrat_;  // the record after those taken over
    bool vorspann_ = true;              // still taking jobs over
    // Remembers a stop noticed here, so that vorzeitigBeendet reports it even if innen_ does not.
    bool vorzeitig_ = false;
    // Length in bytes of the part of the result file that is kept, up to the end of the last line
    // taken over.
    std::uint64_t ergebnisBehalten_ = 0;
    std::uint64_t csvBehalten_ = 0;
    std::size_t zeilenNummer_ = 0;
    GelesenesErgebnis gelesen_;
    Erledigt erledigt_;
};

}  // namespace

// The CSV header is already checked during this call and can make it throw; jobs are matched and
// files cut only in naechster.
std::unique_ptr<AuftragsQuelle> fortgesetzteAuftraege(std::unique_ptr<AuftragsQuelle> innen, Fortsetzung fortsetzung) {
    return std::make_unique<FortgesetzteAuftraege>(std::move(innen), std::move(fortsetzung));
}

}  // namespace pluvik::stapel
