#include "io/hinweise.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gemeinsam/zeichen.h"
#include "io/datumsform.h"
#include "io/feld_text.h"
#include "rules/datumsfelder.h"

namespace pluvik::io {

namespace {

using gemeinsam::istZiffer;

// The group of every byte, looked up once per field: the notices walk every field of every case.
struct Arten {
    Formatart art[256]{};
    constexpr Arten() {
        for (const char c : std::string_view("GMNOU")) art[static_cast<unsigned char>(c)] = Formatart::ganzzahl;
        for (const char c : std::string_view("%FPRSV")) art[static_cast<unsigned char>(c)] = Formatart::dezimal;
    }
};
constexpr Arten arten;

bool istLeer(char c) { return c == ' ' || c == '\t'; }

// One pass over the value: blanks, a sign, digits, with a decimal art one "," or "." and digits,
// blanks. Nothing but blanks is the empty value, which fits.
bool passt(Formatart art, std::string_view wert) {
    const char* z = wert.data();
    const char* const ende = z + wert.size();
    while (z != ende && istLeer(*z)) ++z;
    if (z == ende) return true;
    if (*z == '+' || *z == '-') ++z;
    const char* const ziffern = z;
    while (z != ende && istZiffer(*z)) ++z;
    if (z == ziffern) return false;
    if (art == Formatart::dezimal && z != ende && (*z == ',' || *z == '.')) {
        const char* const bruch = ++z;
        while (z != ende && istZiffer(*z)) ++z;
        if (z == bruch) return false;
    }
    while (z != ende && istLeer(*z)) ++z;
    return z == ende;
}

// Digits alone, the value nearly every numeric field holds.
inline bool nurZiffern(const std::string& wert) {
    const char* z = wert.data();
    const char* const ende = z + wert.size();
    if (z == ende) return false;
    while (z != ende && istZiffer(*z)) ++z;
    return z == ende;
}

// The rest of the walk, out of its loop: a rewritten value is judged as given, and a value that
// does not fit becomes a notice.
[[gnu::noinline]] void pruefeSelten(std::vector<Hinweis>& hinweise, const quor::data::QuorSteuerFallBase& fall,
                                    std::size_t position, char buchstabe, Formatart art) {
    using Herkunft = quor::data::QuorSteuerFallBase::Herkunft;
    const std::string& wert =
        fall.herkunftAn(position) == Herkunft::eingabe ? fall.wertAn(position) : fall.eingabeWertAn(position);
    if (passt(art, wert)) return;
    const quor::data::FeldSchluessel& s = fall.schluesselAn(position);
    hinweise.push_back(Hinweis{feldAdresseText(s.feldkennung, s.zeile, s.instanz), wert, buchstabe});
}

// The letters of the table by seven-character Feldkennung, learnt from the table on each thread:
// declarations repeat the same few hundred keys, mostly in the same order, so the key at each
// position of the last case is asked first, then a hash of the keys seen; the table's own lookup
// of a text costs several times that. Full, it answers from the table without learning more.
class BuchstabenSpeicher {
public:
    // The case's fields are walked from position 0 with this table.
    void beginne(std::uint64_t nummer) {
        if (nummer == nummer_) return;
        plaetze_.fill(Platz{});
        folge_.clear();
        belegt_ = 0;
        nummer_ = nummer;
    }

    // Every field of the case, in order; the walk nearly every case takes is kept in this loop.
    void pruefe(const quor::data::QuorSteuerFallBase& fall, const quor::data::FeldformatTabelle& tabelle,
                std::vector<Hinweis>& hinweise) {
        using Herkunft = quor::data::QuorSteuerFallBase::Herkunft;
        const std::size_t felder = fall.anzahlFelder();
        for (std::size_t i = 0; i < felder; ++i) {
            const quor::data::QuorSteuerFallBase::FeldAnStelle feld = fall.feldAn(i);
            if (feld.herkunft == Herkunft::berechnet) continue;
            const char buchstabe = this->buchstabe(tabelle, i, feld.schluessel.feldkennung);
            const Formatart art = arten.art[static_cast<unsigned char>(buchstabe)];
            if (art == Formatart::text) continue;
            if (feld.herkunft == Herkunft::eingabe) [[likely]] {
                if (nurZiffern(feld.wert) || passt(art, feld.wert)) continue;
            }
            pruefeSelten(hinweise, fall, i, buchstabe, art);
        }
    }

    char buchstabe(const quor::data::FeldformatTabelle& tabelle, std::size_t position, std::string_view feldkennung) {
        if (feldkennung.size() != 7) return ausTabelle(tabelle, feldkennung);
        // The seven bytes as one number: two overlapping four-byte reads.
        std::uint32_t vorne = 0;
        std::uint32_t hinten = 0;
        std::memcpy(&vorne, feldkennung.data(), 4);
        std::memcpy(&hinten, feldkennung.data() + 3, 4);
        std::uint64_t schluessel = vorne | (static_cast<std::uint64_t>(hinten) << 24);
        schluessel |= std::uint64_t{1} << 63;  // never 0, the mark of an empty slot
        if (position < folge_.size()) [[likely]] {
            const Platz& p = folge_[position];
            if (p.schluessel == schluessel) [[likely]]
                return p.buchstabe;
        }
        const char b = ausPlaetzen(tabelle, schluessel, feldkennung);
        if (position < folge_.size())
            folge_[position] = Platz{schluessel, b};
        else if (position == folge_.size() && position < laengsteFolge)
            folge_.push_back(Platz{schluessel, b});
        return b;
    }

private:
    static constexpr int bits = 11;
    static constexpr std::size_t laengsteFolge = 4096;
    struct Platz {
        std::uint64_t schluessel = 0;
        char buchstabe = ' ';
    };

    char ausPlaetzen(const quor::data::FeldformatTabelle& tabelle, std::uint64_t schluessel,
                     std::string_view feldkennung) {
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

    static char ausTabelle(const quor::data::FeldformatTabelle& tabelle, std::string_view feldkennung) {
        const quor::data::FeldformatTabelle::Eintrag* eintrag = tabelle.finde(feldkennung);
        return eintrag ? eintrag->buchstabe : ' ';
    }

    std::array<Platz, std::size_t{1} << bits> plaetze_{};
    std::vector<Platz> folge_;
    std::size_t belegt_ = 0;
    std::uint64_t nummer_ = 0;
};

std::atomic<std::uint64_t> tabellenZaehler{0};

BuchstabenSpeicher& speicherDesThreads() {
    thread_local BuchstabenSpeicher speicher;
    return speicher;
}

}  // namespace

Formatart formatart(char buchstabe) { return arten.art[static_cast<unsigned char>(buchstabe)]; }

bool passtZumFormat(char buchstabe, std::string_view wert) {
    const Formatart art = formatart(buchstabe);
    return art == Formatart::text || passt(art, wert);
}

Feldformate::Feldformate(std::shared_ptr<const quor::data::FeldformatTabelle> tabelle)
    : tabelle_(std::move(tabelle)), nummer_(++tabellenZaehler) {}

const Feldformate& Feldformate::standard() {
    static const Feldformate formate(std::shared_ptr<const quor::data::FeldformatTabelle>(
        std::shared_ptr<void>(), &quor::data::FeldformatTabelle::standard()));
    return formate;
}

char Feldformate::buchstabe(std::string_view feldkennung) const {
    BuchstabenSpeicher& speicher = speicherDesThreads();
    speicher.beginne(nummer_);
    // Not at a position of a case: the hash alone.
    return speicher.buchstabe(*tabelle_, SIZE_MAX, feldkennung);
}

bool gibtEsDatum(std::string_view text) {
    const std::optional<Datum> datum = leseDatum(text);
    return datum && gibtEs(datum->tag, datum->jahr);
}

bool gibtEsZeitraum(std::string_view text, int jahr) {
    const std::optional<Zeitraum> zeitraum = leseZeitraum(text);
    return zeitraum && gibtEs(zeitraum->von, jahr) && gibtEs(zeitraum->bis, jahr);
}

std::vector<Hinweis> findeHinweise(const quor::data::QuorSteuerFallBase& fall, const Feldformate& formate) {
    BuchstabenSpeicher& speicher = speicherDesThreads();
    speicher.beginne(formate.nummer());
    std::vector<Hinweis> hinweise;
    speicher.pruefe(fall, formate.tabelle(), hinweise);
    // The date and period fields where the rules read them. Their letter rewrites nothing before
    // the rules, so the value the case holds is the value as given.
    const int jahr = fall.getFallkennung().getVeranlagungszeitraum().getJahr();
    for (const Datumsfeld& d : datumsfelder) {
        // Presence first: the case answers it from a bit, the value needs a search.
        if (!fall.istFeldVorhanden(0, d.feld, 1, 1)) continue;
        const std::string& wert = fall.getWert(nullptr, d.feld, 1, 1);
        if (wert.empty()) continue;
        const bool datum = d.form == Datumsform::datum;
        if (datum ? gibtEsDatum(wert) : gibtEsZeitraum(wert, jahr)) continue;
        hinweise.push_back(Hinweis{feldAdresseText(d.feld, 1, 1), wert, formate.buchstabe(d.feld),
                                   datum ? Hinweisart::datum : Hinweisart::zeitraum, jahr});
    }
    return hinweise;
}

}  // namespace pluvik::io
