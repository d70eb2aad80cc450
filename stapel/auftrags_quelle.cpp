#include "stapel/auftrags_quelle.h"

#include <sys/stat.h>
#include <unistd.h>

#include "io/eingabe_fehler.h"
#include "stapel/zeilen_leser.h"

namespace pluvik::stapel {

std::string zeileZuLang(const Auftrag& auftrag, std::size_t maxZeile) {
    return auftrag.quelle() + ": Zeile länger als " + std::to_string(maxZeile) + " Bytes (--max-line setzt die Grenze)";
}

namespace {

std::string anzeigeName(const std::string& pfad, const Benennung& benennung) {
    return pfad == "-" ? benennung.standardEingabe : pfad;
}

class DateiAuftraege : public AuftragsQuelle {
public:
    DateiAuftraege(std::vector<std::string> dateien, Benennung benennung)
        : dateien_(std::move(dateien)), benennung_(std::move(benennung)) {}

    std::optional<Auftrag> naechster() override {
        if (naechste_ == dateien_.size()) return std::nullopt;
        const std::string& pfad = dateien_[naechste_++];
        Auftrag auftrag;
        auftrag.datei = anzeigeName(pfad, benennung_);
        auftrag.pfad = pfad;
        return auftrag;
    }
    bool hatVorrat() const override { return false; }
    Umfang umfang() const override { return Umfang{naechste_, dateien_.size()}; }

private:
    std::vector<std::string> dateien_;
    Benennung benennung_;
    std::size_t naechste_ = 0;
};

bool istLeer(const std::string& zeile) {
    return zeile.find_first_not_of(" \t\r") == std::string::npos;
}

// The total size when every input is a regular file.
std::optional<std::uint64_t> gesamtGroesse(const std::vector<std::string>& dateien) {
    std::uint64_t summe = 0;
    for (const std::string& pfad : dateien) {
        struct stat info {};
        const int ergebnis = pfad == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(pfad.c_str(), &info);
        if (ergebnis != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        summe += static_cast<std::uint64_t>(info.st_size);
    }
    return summe;
}

class ZeilenAuftraege : public AuftragsQuelle {
public:
    ZeilenAuftraege(std::vector<std::string> dateien, Benennung benennung, std::size_t maxZeile)
        : dateien_(std::move(dateien)), benennung_(std::move(benennung)), maxZeile_(maxZeile),
          gesamt_(gesamtGroesse(dateien_)) {}

    std::optional<Auftrag> naechster() override {
        while (true) {
            if (!leser_) {
                if (naechsteDatei_ == dateien_.size()) return std::nullopt;
                try {
                    leser_ = std::make_unique<ZeilenLeser>(dateien_[naechsteDatei_], maxZeile_);
                    zeilenImDokument_ = 0;
                } catch (const io::EingabeFehler& e) {
                    return unlesbar(e.what());
                }
            }
            std::string text;
            bool zuLang = false;
            try {
                if (!leser_->naechste(text, zuLang)) {
                    schliesse();
                    continue;
                }
            } catch (const io::EingabeFehler& e) {
                return unlesbar(e.what());
            }
            ++zeilenImDokument_;
            Auftrag auftrag;
            auftrag.datei = anzeigeName(dateien_[naechsteDatei_], benennung_);
            auftrag.zeile = benennung_.ersteZeile + zeilenImDokument_ - 1;
            if (zuLang) {
                auftrag.lesefehler = zeileZuLang(auftrag, maxZeile_);
                return auftrag;
            }
            if (istLeer(text)) continue;
            auftrag.text = std::move(text);
            return auftrag;
        }
    }

    bool hatVorrat() const override { return leser_ && leser_->hatVorrat(); }
    bool wartetAufEingabe() const override { return leser_ && leser_->wartetAufEingabe(); }

    Umfang umfang() const override {
        return Umfang{fertigeBytes_ + (leser_ ? leser_->verbraucht() : 0), gesamt_};
    }

private:
    void schliesse() {
        if (leser_) fertigeBytes_ += leser_->verbraucht();
        leser_.reset();
        ++naechsteDatei_;
    }

    // The rest of the input is lost; the batch goes on with the next one.
    Auftrag unlesbar(const std::string& grund) {
        Auftrag auftrag;
        auftrag.datei = anzeigeName(dateien_[naechsteDatei_], benennung_);
        auftrag.lesefehler = grund;
        schliesse();
        return auftrag;
    }

    std::vector<std::string> dateien_;
    Benennung benennung_;
    std::size_t maxZeile_;
    std::optional<std::uint64_t> gesamt_;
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
                                                std::size_t maxZeile) {
    return std::make_unique<ZeilenAuftraege>(std::move(dateien), std::move(benennung), maxZeile);
}

}  // namespace pluvik::stapel
