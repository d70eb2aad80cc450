/*
 * Turns a tab-separated table of field keys and labels into a vector sorted by key, then puts
 * those labels beside keys in output text. Feldnamen::lies checks line by line and throws at the
 * first fault; it sorts afterwards, when the line number of each entry is still at hand for naming
 * a duplicate. The lookup in Feldnamen::name is a binary search and so rests on that sort. mitName
 * labels one key already known, while mitFeldnamen scans free text for keys; both go through name
 * and give their text back unchanged when the table pointer is null.
 */
#include "io/feldnamen.h"

#include <algorithm>
#include <cstdio>

#include "gemeinsam/tsv_zeilen.h"
#include "gemeinsam/zeichen.h"
#include "io/eingabe_datei.h"
#include "io/eingabe_fehler.h"
#include "io/latin1.h"

namespace pluvik::io {

namespace {

constexpr std::size_t kennungsLaenge = 7;

// The column of a byte: the characters before it, plus one.
std::size_t spalteVon(std::string_view zeile, std::size_t byte) {
    // UTF-8 continuation bytes (10xxxxxx) are not counted. In "Öx" the x is byte 2, but the two
    // bytes of Ö count once, so its column is 2. An offset at or past the end gives the column
    // behind the last character.
    std::size_t zeichen = 1;
    for (std::size_t i = 0; i < byte && i < zeile.size(); ++i)
        if ((static_cast<unsigned char>(zeile[i]) & 0xC0) != 0x80) ++zeichen;
    return zeichen;
}

// The offset byte counts from the start of the whole line, so callers that found a fault inside
// the name add where the name begins. The reason is passed on twice: inside the full text with
// source, line and column, and alone for callers that lay out these parts themselves.
[[noreturn]] void falsch(const std::string& quelle, std::size_t nummer, std::string_view zeile, std::size_t byte,
                         const std::string& grund) {
    const std::size_t spalte = spalteVon(zeile, byte);
    throw EingabeFehler(
        EingabeFehler::Art::inhalt,
        quelle + ":" + std::to_string(nummer) + ":" + std::to_string(spalte) + ": " + grund + " (Feldnamen-Tabelle)",
        grund, "", nummer, spalte);
}

bool istKennung(std::string_view text) {
    return text.size() == kennungsLaenge && std::all_of(text.begin(), text.end(), gemeinsam::istZiffer);
}

// A byte fills at most "U+00FF", six characters and the terminator, so eight bytes are enough.
std::string codePunkt(unsigned char b) {
    char puffer[8];
    std::snprintf(puffer, sizeof puffer, "U+%04X", static_cast<unsigned>(b));
    return puffer;
}

}  // namespace

Feldnamen Feldnamen::lies(std::string_view text, const std::string& quelle) {
    Feldnamen tabelle;
    std::vector<std::size_t> zeilen;  // where each entry stands, for a duplicate's error
    // Each line accepted adds one element to eintraege_ and one to zeilen, so the same index means
    // the same entry in both.
    gemeinsam::fuerTsvZeilen(text, [&](std::size_t nummer, std::string_view zeile) {
        const std::size_t tab = zeile.find('\t');
        if (tab == std::string_view::npos)
            falsch(quelle, nummer, zeile, zeile.size(),
                   "erwartet Feldkennung<TAB>Name; die Zeile hat keinen Tabulator");
        const std::string_view kennung = zeile.substr(0, tab);
        if (!istKennung(kennung)) {
            // The column points at the first character that is no digit: "40x0402" is reported at
            // column 3. When all are digits and just the count is wrong, as in "40004", there is
            // no such character and column 1 is given.
            const auto keineZiffer = std::find_if_not(kennung.begin(), kennung.end(), gemeinsam::istZiffer);
            const std::size_t stelle = keineZiffer == kennung.end() ? 0 : std::size_t(keineZiffer - kennung.begin());
            falsch(quelle, nummer, zeile, stelle,
                   "\"" + gueltigesUtf8(kennung) + "\" ist keine Feldkennung (erwartet: 7 Ziffern, wie 4000402)");
        }
        if (const std::size_t zweiter = zeile.find('\t', tab + 1); zweiter != std::string_view::npos)
            falsch(quelle, nummer, zeile, zweiter, "ein Tabulator zu viel; erwartet Feldkennung<TAB>Name");
        std::size_t anfang = tab + 1;
        std::size_t ende = zeile.size();
        while (anfang < ende && zeile[anfang] == ' ') ++anfang;
        while (ende > anfang && zeile[ende - 1] == ' ') --ende;
        const std::string_view name = zeile.substr(anfang, ende - anfang);
        // Also reached by a name of nothing but spaces, which the trimming above has emptied. The
        // column is the one right behind the tab.
        if (name.empty()) falsch(quelle, nummer, zeile, tab + 1, "der Name fehlt");
        // Comes before the length check, which counts characters by their UTF-8 lead bytes and
        // would miscount other encodings.
        if (const std::size_t stelle = ungueltigesUtf8An(name); stelle != std::string_view::npos)
            falsch(quelle, nummer, zeile, anfang + stelle,
                   "kein gültiges UTF-8; die Tabelle ist nicht in UTF-8 gespeichert (als UTF-8 speichern)");
        // Testing single bytes is enough here: the bytes of a multi-byte UTF-8 character are all
        // 0x80 or above, so none is mistaken for a control character.
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto b = static_cast<unsigned char>(name[i]);
            if (b < 0x20 || b == 0x7F)
                falsch(quelle, nummer, zeile, anfang + i, "das Steuerzeichen " + codePunkt(b) + " im Namen");
        }
        // spalteVon gives the column behind the last character, one more than their number. The
        // limit is in characters, so 200 times "ü" passes although it is 400 bytes.
        if (spalteVon(name, name.size()) - 1 > hoechsteLaenge)
            falsch(quelle, nummer, zeile, anfang,
                   "der Name ist länger als " + std::to_string(hoechsteLaenge) + " Zeichen");
        // Copied, because the views point into the caller's text, which leseFeldnamen drops on
        // return.
        tabelle.eintraege_.emplace_back(std::string(kennung), std::string(name));
        zeilen.push_back(nummer);
    });
    // Ordered for the lookup; a key twice is named at its second line.
    std::vector<std::size_t> folge(tabelle.eintraege_.size());
    // Indices are sorted instead of the entries, so that zeilen can still be asked by the old
    // index. The sort must be stable: equal keys then stay in file order, and the later line is
    // the one reported as the duplicate.
    for (std::size_t i = 0; i < folge.size(); ++i) folge[i] = i;
    std::stable_sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) {
        return tabelle.eintraege_[a].first < tabelle.eintraege_[b].first;
    });
    std::vector<std::pair<std::string, std::string>> geordnet;
    geordnet.reserve(folge.size());
    for (std::size_t k = 0; k < folge.size(); ++k) {
        const std::size_t i = folge[k];
        if (!geordnet.empty() && geordnet.back().first == tabelle.eintraege_[i].first) {
            const std::size_t erste = zeilen[folge[k - 1]];
            throw EingabeFehler(EingabeFehler::Art::inhalt,
                                quelle + ":" + std::to_string(zeilen[i]) + ":1: Feldkennung " +
                                    tabelle.eintraege_[i].first + " doppelt (zuerst in Zeile " + std::to_string(erste) +
                                    ") (Feldnamen-Tabelle)",
                                "Feldkennung " + tabelle.eintraege_[i].first + " doppelt (zuerst in Zeile " +
                                    std::to_string(erste) + ")",
                                "", zeilen[i], 1);
        }
        geordnet.push_back(std::move(tabelle.eintraege_[i]));
    }
    tabelle.eintraege_ = std::move(geordnet);
    return tabelle;
}

// The pointer leads into eintraege_ and holds as long as the table lives and is not assigned to.
const std::string* Feldnamen::name(std::string_view feldkennung) const {
    const auto stelle =
        std::lower_bound(eintraege_.begin(), eintraege_.end(), feldkennung,
                         [](const std::pair<std::string, std::string>& e, std::string_view k) { return e.first < k; });
    if (stelle == eintraege_.end() || stelle->first != feldkennung) return nullptr;
    return &stelle->second;
}

Feldnamen leseFeldnamen(const std::string& pfad, std::size_t maxGroesse) {
    std::string text = leseEingabeDatei(pfad, maxGroesse);
    // A table saved by an editor that marks UTF-8 reads like one that does not.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return Feldnamen::lies(text, pfad);
}

// The key is passed apart from anzeige, which may also hold a Zeile and Instanz that the table
// does not know.
std::string mitName(std::string anzeige, std::string_view feldkennung, const Feldnamen* namen) {
    if (!namen) return anzeige;
    if (const std::string* name = namen->name(feldkennung)) {
        anzeige += " (";
        anzeige += *name;
        anzeige += ')';
    }
    return anzeige;
}

std::string mitFeldnamen(std::string_view text, const Feldnamen* namen) {
    if (!namen) return std::string(text);
    std::string aus;
    aus.reserve(text.size() + 32);
    // Views into text, good for the length of this call; a key enters once its name has been
    // written.
    std::vector<std::string_view> genannt;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!gemeinsam::istZiffer(text[i])) {
            aus += text[i++];
            continue;
        }
        std::size_t ende = i;
        while (ende < text.size() && gemeinsam::istZiffer(text[ende])) ++ende;
        // Digit runs of any length are looked up. lies admits no key but those of seven digits, so
        // a year such as 2023 finds no name.
        const std::string_view kennung = text.substr(i, ende - i);
        // A key's Zeile and Instanz belong to it: "4003701/3/1".
        std::size_t schluesselEnde = ende;
        // A slash belongs to the key when a digit follows it: in "4003701/ab" the key ends before
        // the slash, which is then copied as plain text.
        while (schluesselEnde + 1 < text.size() && text[schluesselEnde] == '/' &&
               gemeinsam::istZiffer(text[schluesselEnde + 1])) {
            ++schluesselEnde;
            while (schluesselEnde < text.size() && gemeinsam::istZiffer(text[schluesselEnde])) ++schluesselEnde;
        }
        // Part of a longer word or number ("A4000402", "1.4000402") is no key either.
        const char davor = i > 0 ? text[i - 1] : ' ';
        const bool eingebettet = (davor >= 'A' && davor <= 'Z') || (davor >= 'a' && davor <= 'z') || davor == '.' ||
                                 davor == ',' || davor == '/';
        const std::string* name = eingebettet ? nullptr : namen->name(kennung);
        aus.append(text.substr(i, schluesselEnde - i));
        // With 4000402 named Ort, "4000402 und 4000402/1/1" becomes "4000402 (Ort) und
        // 4000402/1/1".
        if (name && std::find(genannt.begin(), genannt.end(), kennung) == genannt.end()) {
            genannt.push_back(kennung);
            aus += " (";
            aus += *name;
            aus += ')';
        }
        // Goes on behind the whole key, so that its Zeile and Instanz are not looked at as keys of
        // their own.
        i = schluesselEnde;
    }
    return aus;
}

}  // namespace pluvik::io
