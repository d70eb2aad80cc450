#include "io/hinweise.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "gemeinsam/zeichen.h"
#include "io/feld_text.h"

namespace pluvik::io {

namespace {

using gemeinsam::istZiffer;

std::string_view ohneRaender(std::string_view text) {
    const std::size_t anfang = text.find_first_not_of(" \t");
    if (anfang == std::string_view::npos) return {};
    return text.substr(anfang, text.find_last_not_of(" \t") - anfang + 1);
}

// Digits from i on; true when there was at least one. i ends behind them.
bool ziffern(std::string_view text, std::size_t& i) {
    const std::size_t anfang = i;
    while (i < text.size() && istZiffer(text[i])) ++i;
    return i > anfang;
}

bool istGanzzahl(std::string_view zahl) {
    std::size_t i = (!zahl.empty() && (zahl[0] == '+' || zahl[0] == '-')) ? 1 : 0;
    return ziffern(zahl, i) && i == zahl.size();
}

bool istDezimalzahl(std::string_view zahl) {
    std::size_t i = (!zahl.empty() && (zahl[0] == '+' || zahl[0] == '-')) ? 1 : 0;
    if (!ziffern(zahl, i)) return false;
    if (i == zahl.size()) return true;
    if (zahl[i] != ',' && zahl[i] != '.') return false;
    ++i;
    return ziffern(zahl, i) && i == zahl.size();
}

// The letters of the table by seven-character Feldkennung, learnt from the table on each thread:
// declarations repeat the same few hundred keys, and one probe here is far cheaper than the
// table's own lookup of a text. Full, it answers from the table without learning more.
class BuchstabenSpeicher {
public:
    char buchstabe(const quor::data::FeldformatTabelle& tabelle, std::uint64_t nummer, std::string_view feldkennung) {
        if (feldkennung.size() != 7) return ausTabelle(tabelle, feldkennung);
        if (nummer != nummer_) {
            plaetze_.fill(Platz{});
            belegt_ = 0;
            nummer_ = nummer;
        }
        std::uint64_t schluessel = 0;
        std::memcpy(&schluessel, feldkennung.data(), 7);
        schluessel |= std::uint64_t{1} << 63;  // never 0, the mark of an empty slot
        std::size_t platz = (schluessel * 0x9E3779B97F4A7C15ull) >> (64 - bits);
        while (true) {
            Platz& p = plaetze_[platz];
            if (p.schluessel == schluessel) return p.buchstabe;
            if (p.schluessel == 0) {
                const char b = ausTabelle(tabelle, feldkennung);
                if (belegt_ < plaetze_.size() / 2) {
                    p = Platz{schluessel, b};
                    ++belegt_;
                }
                return b;
            }
            platz = (platz + 1) & (plaetze_.size() - 1);
        }
    }

private:
    static constexpr int bits = 11;
    struct Platz {
        std::uint64_t schluessel = 0;
        char buchstabe = ' ';
    };

    static char ausTabelle(const quor::data::FeldformatTabelle& tabelle, std::string_view feldkennung) {
        const quor::data::FeldformatTabelle::Eintrag* eintrag = tabelle.finde(feldkennung);
        return eintrag ? eintrag->buchstabe : ' ';
    }

    std::array<Platz, std::size_t{1} << bits> plaetze_{};
    std::size_t belegt_ = 0;
    std::uint64_t nummer_ = 0;
};

std::atomic<std::uint64_t> tabellenZaehler{0};

}  // namespace

Formatart formatart(char buchstabe) {
    switch (buchstabe) {
        case 'G': case 'M': case 'N': case 'O': case 'U': return Formatart::ganzzahl;
        case '%': case 'F': case 'P': case 'R': case 'S': case 'V': return Formatart::dezimal;
        default: return Formatart::text;
    }
}

bool passtZumFormat(char buchstabe, std::string_view wert) {
    const Formatart art = formatart(buchstabe);
    if (art == Formatart::text) return true;
    const std::string_view zahl = ohneRaender(wert);
    if (zahl.empty()) return true;
    return art == Formatart::ganzzahl ? istGanzzahl(zahl) : istDezimalzahl(zahl);
}

Feldformate::Feldformate(std::shared_ptr<const quor::data::FeldformatTabelle> tabelle)
    : tabelle_(std::move(tabelle)), nummer_(++tabellenZaehler) {}

const Feldformate& Feldformate::standard() {
    static const Feldformate formate(std::shared_ptr<const quor::data::FeldformatTabelle>(
        std::shared_ptr<void>(), &quor::data::FeldformatTabelle::standard()));
    return formate;
}

char Feldformate::buchstabe(std::string_view feldkennung) const {
    thread_local BuchstabenSpeicher speicher;
    return speicher.buchstabe(*tabelle_, nummer_, feldkennung);
}

std::vector<Hinweis> findeHinweise(const quor::data::QuorSteuerFallBase& fall, const Feldformate& formate) {
    using Herkunft = quor::data::QuorSteuerFallBase::Herkunft;
    std::vector<Hinweis> hinweise;
    for (std::size_t i = 0; i < fall.anzahlFelder(); ++i) {
        const Herkunft herkunft = fall.herkunftAn(i);
        if (herkunft == Herkunft::berechnet) continue;
        const quor::data::FeldSchluessel& s = fall.schluesselAn(i);
        const char buchstabe = formate.buchstabe(s.feldkennung);
        if (formatart(buchstabe) == Formatart::text) continue;
        const std::string& wert = herkunft == Herkunft::eingabe ? fall.wertAn(i) : fall.eingabeWertAn(i);
        if (passtZumFormat(buchstabe, wert)) continue;
        hinweise.push_back(Hinweis{feldAdresseText(s.feldkennung, s.zeile, s.instanz), wert, buchstabe});
    }
    return hinweise;
}

}  // namespace pluvik::io
