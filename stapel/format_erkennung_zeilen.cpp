#include "stapel/format_erkennung_zeilen.h"

#include <deque>
#include <optional>
#include <string>

#include "io/format_erkennung.h"

namespace pluvik::stapel {

namespace {

class FormatErkennung : public AuftragsQuelle {
public:
    FormatErkennung(std::unique_ptr<AuftragsQuelle> innen, std::size_t maxZeile)
        : innen_(std::move(innen)), maxZeile_(maxZeile) {}

    bool naechster(Auftrag& auftrag) override {
        if (!wartend_.empty()) {
            auftrag = std::move(wartend_.front());
            wartend_.pop_front();
            return true;
        }
        if (ungeprueft_) {
            auftrag = std::move(*ungeprueft_);
            ungeprueft_.reset();
        } else if (!innen_->naechster(auftrag)) {
            return false;
        }
        if (!auftrag.istZeile() || !auftrag.lesefehler.empty()) return true;
        if (beginntEingabe(auftrag))
            if (const io::ZeilenFormat format = io::zeilenFormat(auftrag.text); format != io::ZeilenFormat::json) {
                fasseZusammen(auftrag, format);
                return true;
            }
        return !io::istDokumentAnfang(auftrag.text) || sammle(auftrag);
    }

    bool wartetAufEingabe() override { return wartend_.empty() && !ungeprueft_ && innen_->wartetAufEingabe(); }
    Umfang umfang() const override { return innen_->umfang(); }
    bool vorzeitigBeendet() const override { return innen_->vorzeitigBeendet(); }

private:
    // A job of another input than the one before (its line numbers start again or its name changes).
    bool beginntEingabe(const Auftrag& auftrag) {
        const bool neu = auftrag.zeile <= letzteZeile_ || auftrag.datei != letzteDatei_;
        letzteZeile_ = auftrag.zeile;
        if (neu) letzteDatei_ = auftrag.datei;
        return neu;
    }

    bool gleicheEingabe(const Auftrag& auftrag) const {
        return auftrag.istZeile() && auftrag.zeile > letzteZeile_ && auftrag.datei == letzteDatei_;
    }

    // An input that starts in UTF-16 or as CSV: its lines of that format, one job with their error.
    void fasseZusammen(Auftrag& erster, io::ZeilenFormat format) {
        std::size_t bis = erster.zeile;
        Auftrag naechster;
        while (innen_->naechster(naechster)) {
            if (!gleicheEingabe(naechster) || !naechster.lesefehler.empty() ||
                io::zeilenFormat(naechster.text) != format) {
                ungeprueft_ = std::move(naechster);
                break;
            }
            letzteZeile_ = bis = naechster.zeile;
        }
        erster.setzeLesefehler(io::fremdeZeilen(erster.text, erster.datei, erster.zeile, bis));
        erster.text.clear();
    }

    // From a line that opens a document alone, the lines up to where its brackets close. One JSON
    // document: one job in their place; anything else: each line a job as it was (not looked at
    // again, so that no line is read twice). False when the batch was stopped meanwhile: those
    // lines are dropped as a line begun is, so that a run that goes on reads them again.
    bool sammle(Auftrag& erster) {
        io::KlammerTiefe tiefe;
        tiefe.lies(erster.text);
        std::string text = erster.text + '\n';
        std::deque<Auftrag> gesammelt;
        gesammelt.push_back(erster);
        while (tiefe.tiefe() > 0 && text.size() <= maxZeile_) {
            Auftrag naechster;
            if (!innen_->naechster(naechster)) {
                if (innen_->vorzeitigBeendet()) return false;
                break;
            }
            if (!gleicheEingabe(naechster) || !naechster.lesefehler.empty()) {
                ungeprueft_ = std::move(naechster);
                break;
            }
            letzteZeile_ = naechster.zeile;
            tiefe.lies(naechster.text);
            text += naechster.text;
            text += '\n';
            gesammelt.push_back(std::move(naechster));
        }
        std::optional<io::EingabeFehler> dokument;
        if (tiefe.tiefe() == 0 && text.size() <= maxZeile_)
            dokument = io::mehrzeiligesDokument(text, erster.datei, erster.zeile, gesammelt.back().zeile);
        if (dokument) {
            erster.text.clear();
            erster.setzeLesefehler(*dokument);
        } else {
            gesammelt.pop_front();
            for (Auftrag& a : gesammelt) wartend_.push_back(std::move(a));
        }
        return true;
    }

    std::unique_ptr<AuftragsQuelle> innen_;
    std::size_t maxZeile_;
    std::deque<Auftrag> wartend_;        // lines looked at already, to hand out as they are
    std::optional<Auftrag> ungeprueft_;  // the line after them, read ahead and not yet looked at
    std::string letzteDatei_;
    std::size_t letzteZeile_ = 0;
};

}  // namespace

std::unique_ptr<AuftragsQuelle> mitFormatErkennung(std::unique_ptr<AuftragsQuelle> innen, std::size_t maxZeile) {
    return std::make_unique<FormatErkennung>(std::move(innen), maxZeile);
}

}  // namespace pluvik::stapel
