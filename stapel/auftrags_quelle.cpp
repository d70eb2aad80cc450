/*
 * Turns a list of inputs into jobs, one per file or one per non-blank line, and words the errors
 * for a line or batch that is too large. The file source only names its files and leaves reading
 * to the checker, while the line source reads one input at a time through a ZeilenLeser. Both ask
 * angehalten() before handing out a job and record an early end in vorzeitig_. In the line source
 * naechster and wartetAufEingabe advance the same reader and counters without a lock, so calls on
 * one source must not overlap.
 */
#include "stapel/auftrags_quelle.h"

#include <unistd.h>
#include <sys/stat.h>

#include "io/eingabe_fehler.h"
#include "stapel/anhalten.h"
#include "stapel/format_erkennung_zeilen.h"
#include "stapel/zeilen_leser.h"

namespace pluvik::stapel {

// Reads the source name and line number from auftrag, so datei and zeile must be set before the
// call. A maxZeile of 1000 gives "Zeile länger als 1000 Bytes".
io::EingabeFehler zeileZuLangFehler(const Auftrag& auftrag, std::size_t maxZeile) {
    const std::string grund = "Zeile länger als " + std::to_string(maxZeile) + " Bytes";
    return io::EingabeFehler(io::EingabeFehler::Art::grenze, auftrag.quelle() + ": " + grund, grund, {}, auftrag.zeile,
                             0, io::Abhilfe::maxZeile);
}

std::string zeileZuLang(const Auftrag& auftrag, std::size_t maxZeile) {
    return zeileZuLangFehler(auftrag, maxZeile).what();
}

io::EingabeFehler stapelZuGrossFehler(const std::string& quelle, std::uint64_t grenze, std::size_t zeile,
                                      std::string_view folge) {
    const std::string grund = "Stapel größer als " + std::to_string(grenze) + " Bytes";
    // folge appears only in the full message; grund stays the bare reason.
    return io::EingabeFehler(io::EingabeFehler::Art::zuGross, quelle + ": " + grund + std::string(folge), grund, {},
                             zeile, 0, io::Abhilfe::maxStapel);
}

namespace {

// Returns a reference into one of its arguments, so both must outlive its use.
const std::string& anzeigeName(const std::string& pfad, const Benennung& benennung) {
    return pfad == "-" ? benennung.standardEingabe : pfad;
}

// A descriptor that fstat rejects counts as not regular.
bool istRegulaereDatei(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

class DateiAuftraege : public AuftragsQuelle {
public:
    DateiAuftraege(std::vector<std::string> dateien, Benennung benennung)
        : dateien_(std::move(dateien)), benennung_(std::move(benennung)) {}

    bool naechster(Auftrag& auftrag) override {
        // The end is tested before the stop, so a stop that comes after the last file was handed
        // out does not count as ending early.
        if (naechste_ == dateien_.size()) return false;
        if (angehalten() != 0) {
            vorzeitig_ = true;
            return false;
        }
        const std::string& pfad = dateien_[naechste_++];
        auftrag.leeren();
        // datei is the name to show, while pfad keeps "-" so that the reader can still recognise
        // standard input.
        auftrag.datei = anzeigeName(pfad, benennung_);
        auftrag.pfad = pfad;
        return true;
    }
    // Standard input is read whole, up to its end, by whoever checks the job.
    bool wartetAufEingabe() override {
        // The index test comes first because naechste_ may already be past the last file. Standard
        // input redirected from a regular file never counts as waiting.
        return naechste_ < dateien_.size() && dateien_[naechste_] == "-" && !istRegulaereDatei(STDIN_FILENO);
    }
    Umfang umfang() const override { return Umfang{naechste_, dateien_.size()}; }
    bool vorzeitigBeendet() const override { return vorzeitig_; }

private:
    std::vector<std::string> dateien_;
    Benennung benennung_;
    std::size_t naechste_ = 0;
    bool vorzeitig_ = false;
};

// The total size when every input is a regular file.
std::optional<std::uint64_t> gesamtGroesse(const std::vector<std::string>& dateien) {
    std::uint64_t summe = 0;
    for (const std::string& pfad : dateien) {
        struct stat info {};
        const int ergebnis = pfad == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(pfad.c_str(), &info);
        // One pipe or missing file leaves the total unknown, as a partial sum would pass for the
        // whole. Files of 100 and 50 bytes give 150.
        if (ergebnis != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        summe += static_cast<std::uint64_t>(info.st_size);
    }
    return summe;
}

class ZeilenAuftraege : public AuftragsQuelle {
public:
    ZeilenAuftraege(std::vector<std::string> dateien, Benennung benennung, std::size_t maxZeile,
                    std::uint64_t maxStapel)
        : dateien_(std::move(dateien)),
          benennung_(std::move(benennung)),
          maxZeile_(maxZeile),
          maxStapel_(maxStapel),
          gesamt_(gesamtGroesse(dateien_)) {}

    bool naechster(Auftrag& auftrag) override {
        while (true) {
            // Tested before the stop, so that a stop after the last input does not mark the batch
            // as cut short.
            if (zuEnde_ || (!leser_ && naechsteDatei_ == dateien_.size())) return false;
            if (angehalten() != 0) {
                vorzeitig_ = true;
                return false;
            }
            if (!leser_) {
                if (naechsteDatei_ == dateien_.size()) return false;
                try {
                    oeffne();
                } catch (const io::EingabeFehler& e) {
                    // The failed open left leser_ empty; unlesbar moves on to the next input, so
                    // the same one is not tried again.
                    unlesbar(auftrag, e);
                    return true;
                }
            }
            bool zuLang = false;
            try {
                // False has three causes, told apart in this order: a stop, the batch limit, and
                // the plain end of this input, which alone leads on to the next one.
                if (!leser_->naechste(auftrag.text, zuLang)) {
                    if (leser_->angehalten()) {
                        vorzeitig_ = true;
                        return false;
                    }
                    if (leser_->ueberGrenze()) {
                        ueberGrenze(auftrag);
                        return true;
                    }
                    schliesse();
                    continue;
                }
            } catch (const io::EingabeFehler& e) {
                unlesbar(auftrag, e);
                return true;
            }
            // Counted before blank lines are skipped, so that reported numbers match the lines of
            // the input.
            ++zeilenImDokument_;
            if (!zuLang && istLeerzeile(auftrag.text)) continue;
            // The caller reuses auftrag, so one huge line would otherwise hold its memory for the
            // rest of the batch.
            if (auftrag.text.capacity() > behaltenerPlatz && auftrag.text.size() <= behaltenerPlatz)
                auftrag.text.shrink_to_fit();
            // The fields are set one by one because leeren would also drop the text just read.
            auftrag.datei = anzeigeName(dateien_[naechsteDatei_], benennung_);
            auftrag.pfad.clear();
            // With ersteZeile 1 the third line gives 1 + 3 - 1 = 3.
            auftrag.zeile = benennung_.ersteZeile + zeilenImDokument_ - 1;
            auftrag.lesefehler.clear();
            auftrag.lesefehlerTeile.reset();
            // Must follow datei and zeile, which the error text takes from auftrag.
            if (zuLang) auftrag.setzeLesefehler(zeileZuLangFehler(auftrag, maxZeile_));
            return true;
        }
    }

    // Opens and reads ahead where that cannot block, so that the end of an input and a quiet
    // input after it show; a failure here is naechster's to report.
    bool wartetAufEingabe() override {
        if (zuEnde_ || angehalten() != 0) return false;
        try {
            while (true) {
                if (!leser_) {
                    if (naechsteDatei_ == dateien_.size()) return false;
                    oeffne();
                }
                // Blank lines consumed here never reach naechster, so they are added now;
                // otherwise later line numbers would be too low.
                zeilenImDokument_ += leser_->ueberspringeLeerzeilen();
                if (leser_->wartetAufEingabe()) return true;
                if (!leser_->amEnde()) return false;
                schliesse();
            }
        } catch (const io::EingabeFehler&) {
            // naechsteDatei_ has not moved, so naechster comes to the same input.
            return false;
        }
    }

    Umfang umfang() const override { return Umfang{fertigeBytes_ + (leser_ ? leser_->verbraucht() : 0), gesamt_}; }
    bool vorzeitigBeendet() const override { return vorzeitig_; }

private:
    void oeffne() {
        // Each input gets what earlier ones left: with a limit of 1000 and 300 bytes used, 700.
        // The subtraction is unsigned, so fertigeBytes_ must not exceed maxStapel_. If the
        // constructor throws, leser_ stays empty.
        leser_ = std::make_unique<ZeilenLeser>(dateien_[naechsteDatei_], maxZeile_, maxStapel_ - fertigeBytes_);
        zeilenImDokument_ = 0;
    }

    // The line that does not end within the batch's limit, and nothing after it.
    void ueberGrenze(Auftrag& auftrag) {
        const std::string name = anzeigeName(dateien_[naechsteDatei_], benennung_);
        // The unfinished line has not been counted yet, hence no - 1: after two counted lines it
        // is 1 + 2 = 3.
        const std::size_t zeile = benennung_.ersteZeile + zeilenImDokument_;
        auftrag.leeren();
        auftrag.datei = name;
        auftrag.setzeLesefehler(stapelZuGrossFehler(name + ":" + std::to_string(zeile), maxStapel_, zeile,
                                                    "; ab dieser Zeile ist nichts geprüft"));
        schliesse();
        zuEnde_ = true;
    }

    void schliesse() {
        // The bytes must be added before the reader goes, or umfang would fall back and the next
        // input would get too large a limit. There is no reader after a failed open.
        if (leser_) fertigeBytes_ += leser_->verbraucht();
        leser_.reset();
        ++naechsteDatei_;
    }

    // The rest of the input is lost; the batch goes on with the next one.
    void unlesbar(Auftrag& auftrag, const io::EingabeFehler& fehler) {
        auftrag.leeren();
        auftrag.datei = anzeigeName(dateien_[naechsteDatei_], benennung_);
        auftrag.setzeLesefehler(fehler);
        schliesse();
    }

    // Must stay declared before gesamt_, whose initialiser reads it.
    std::vector<std::string> dateien_;
    Benennung benennung_;
    std::size_t maxZeile_;
    std::uint64_t maxStapel_;
    std::optional<std::uint64_t> gesamt_;
    bool zuEnde_ = false;
    bool vorzeitig_ = false;
    std::size_t naechsteDatei_ = 0;
    std::unique_ptr<ZeilenLeser> leser_;
    std::size_t zeilenImDokument_ = 0;
    std::uint64_t fertigeBytes_ = 0;
};

}  // namespace

std::unique_ptr<AuftragsQuelle> dateiAuftraege(std::vector<std::string> dateien, Benennung benennung) {
    return std::make_unique<DateiAuftraege>(std::move(dateien), std::move(benennung));
}

std::unique_ptr<AuftragsQuelle> zeilenAuftraege(std::vector<std::string> dateien, Benennung benennung,
                                                std::size_t maxZeile, std::uint64_t maxStapel) {
    // Callers get the source wrapped in the format detection, not the bare one.
    return mitFormatErkennung(
        std::make_unique<ZeilenAuftraege>(std::move(dateien), std::move(benennung), maxZeile, maxStapel), maxZeile);
}

}  // namespace pluvik::stapel
