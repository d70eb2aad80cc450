/*
 * Reads one case document in JSON, from text or from a function that delivers it, and builds the
 * case with its identity, header, id and field values. While the document is parsed, FeldLeser
 * puts the members of "felder" straight into the case; the others gather in the DokumentAufbau,
 * whose root Leser::schliesseAb then checks and carries over. Leser::beginne has to run before any
 * field arrives, since it creates the case they are written to. Content errors are EingabeFehler
 * exceptions that name source and member; a wrong field is held back until the header has been
 * checked. Texts arrive as UTF-8 and are stored as Latin-1.
 */
#include "io/fall_leser.h"

#include <algorithm>
#include <climits>
#include <forward_list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "io/eingabe_fehler.h"
#include "io/feld_adressmenge.h"
#include "io/feld_text.h"
#include "io/json_dokument.h"
#include "io/json_text.h"
#include "io/kopf_mitglieder.h"
#include "io/latin1.h"
#include "io/naechster_name.h"
#include "io/zeitpunkt.h"

namespace pluvik::io {

namespace {

using quor::data::FallKopf;
using quor::data::OrdnungsbegriffTeile;
using Art = JsonWert::Art;

// Ties a member's JSON name to the place its value goes. leseFallMitglied and fallMitglieder both
// walk these tables, so a new row is read and offered as a permitted name at once.
struct TeilDerKennung {
    const char* name;
    std::string OrdnungsbegriffTeile::*ziel;
};
constexpr TeilDerKennung kennungsTeile[] = {
    {"teil1", &OrdnungsbegriffTeile::teil1},
    {"teil2", &OrdnungsbegriffTeile::teil2},
    {"teil3", &OrdnungsbegriffTeile::teil3},
};

// The same pairing for whole numbers; they are read through intZahl, so a value outside int is an
// error and is not cut short.
struct ZahlImKopf {
    const char* name;
    int FallKopf::*ziel;
};
constexpr ZahlImKopf kopfZahlen[] = {
    {"finanzamtsnummer", &FallKopf::finanzamtsnummer},
    {"angabeF", &FallKopf::angabeF},
};

// The same pairing for points in time; the target stays empty when the document leaves the member
// out.
struct ZeitpunktImKopf {
    const char* name;
    std::optional<quor::common::QuorDate> FallKopf::*ziel;
};
constexpr ZeitpunktImKopf kopfZeitpunkte[] = {
    {"ersterZeitpunkt", &FallKopf::ersterZeitpunkt},
    {"zweiterZeitpunkt", &FallKopf::zweiterZeitpunkt},
};

// Names for the list of permitted members only: leseFallMitglied handles these two in branches of
// its own, so an entry added here needs a branch there too.
constexpr const char* fallListen[] = {"datenLieferant", "vordrucke"};
// Likewise feeds just the suggestions and the list in error messages; the names accepted are those
// compared in schliesseAb, and the two must be kept in step.
constexpr const char* obersteMitglieder[] = {"unterfallart", "zeitraum", "zeitraumFormat", "fall", "felder", "id"};

// A member name as it appears in a path: bare when it is a plain word, else quoted.
// A name of more than this many bytes is shown by its start and its length only.
constexpr std::size_t langerName = 200;

std::string zitiert(std::string_view ganz) {
    std::string_view name = ganz;
    if (ganz.size() > langerName) {
        // The cut may fall inside a UTF-8 character, so trailing continuation bytes go first and
        // then their lead byte. With "ä" (C3 A4) straddling the limit, C3 is left at the end and
        // removed, which gives 199 bytes. A complete multi-byte character at the end goes too,
        // which costs one character but leaves no broken one.
        name = ganz.substr(0, langerName);
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.remove_suffix(1);
        if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.remove_suffix(1);
    }
    std::string aus = "\"";
    haengeJsonMaskiertAn(aus, name);
    // The length given is that of the whole name in bytes, not of the part shown.
    if (name.size() < ganz.size()) return aus + "...\" (" + std::to_string(ganz.size()) + " Bytes)";
    return aus + "\"";
}

// Letters count only within ASCII, so a name with an umlaut or a dot is quoted; a dot left bare
// would look like a step in the path. The empty name is no word either and shows up as "".
bool istWort(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// With oben "fall", the name teil1 gives fall.teil1 and "a b" gives fall."a b"; an empty oben
// stands for the document's top level and adds no dot.
std::string pfad(const std::string& oben, std::string_view name) {
    const std::string teil = istWort(name) ? std::string(name) : zitiert(name);
    return oben.empty() ? teil : oben + "." + teil;
}

const char* artName(Art art) {
    switch (art) {
        case Art::objekt: return "ein Objekt";
        case Art::liste: return "eine Liste";
        case Art::text: return "ein Text";
        // Both kinds of integer read the same in a message, since how wide the number is stored
        // means nothing to the user.
        case Art::ganzzahl:
        case Art::grosseGanzzahl: return "eine ganze Zahl";
        case Art::kommazahl: return "eine Zahl mit Nachkommastellen oder Exponent";
        case Art::wahrheitswert: return "ein Wahrheitswert";
        case Art::null: return "null";
    }
    return "ein Wert";
}

std::vector<std::string_view> oberste() { return {std::begin(obersteMitglieder), std::end(obersteMitglieder)}; }

std::vector<std::string_view> fallMitglieder() {
    std::vector<std::string_view> namen;
    for (const auto& m : kennungsTeile) namen.emplace_back(m.name);
    for (const auto& m : kopfTexte) namen.emplace_back(m.name);
    for (const auto& m : kopfZahlen) namen.emplace_back(m.name);
    for (const auto& m : kopfZeitpunkte) namen.emplace_back(m.name);
    for (const char* name : fallListen) namen.emplace_back(name);
    return namen;
}

// "unbekanntes Mitglied; meinten Sie zeitraum?", or the list of the known ones when none is close.
std::string unbekannt(std::string_view name, const std::vector<std::string_view>& bekannte) {
    if (const std::optional<std::string> naechster = naechsterName(name, bekannte))
        return "unbekanntes Mitglied; meinten Sie " + *naechster + "?";
    std::string text = "unbekanntes Mitglied (erlaubt: ";
    for (std::size_t i = 0; i < bekannte.size(); ++i) text += (i > 0 ? ", " : "") + std::string(bekannte[i]);
    return text + ")";
}

// A text that is not UTF-8 most likely comes from a file saved in another encoding.
std::string kodierungsGrund(const KodierungsFehler& e) {
    if (!e.istUtf8Fehler()) return e.what();
    return std::string(e.what()) + "; die Datei ist nicht in UTF-8 gespeichert (als UTF-8 speichern)";
}

bool nurAscii(std::string_view text) {
    // The bytes are OR-ed together: the top bit of the result is set exactly when some byte has
    // it, so one comparison at the end decides. An empty text counts as ASCII.
    unsigned char oder = 0;
    for (const char c : text) oder |= static_cast<unsigned char>(c);
    return oder < 0x80;
}

// The place every error about the document's content is made: "QUELLE: MEMBER: REASON".
EingabeFehler inhaltsFehler(const std::string& quelle, const std::string& ort, const std::string& grund) {
    return EingabeFehler(EingabeFehler::Art::inhalt, quelle + ": " + ort + ": " + grund, grund, ort);
}

// A case whose fields are stored while the document is read; its identity and header come once
// the whole document is known.
class EingelesenerFall final : public quor::data::QuorErklSteuerFall {
public:
    // The base class wants an identity when it is constructed, before any of the document is read,
    // so it gets a placeholder. schliesseAb replaces it before handing the case out, or throws and
    // the case is dropped.
    EingelesenerFall() : QuorErklSteuerFall(platzhalter(), FallKopf{}) {}
    void setzeKopf(FallKopf kopf) { kopf_ = std::move(kopf); }

private:
    // One static object shared by the cases, so it also outlives the constructor call it is passed
    // to.
    static const quor::data::Fallkennung& platzhalter() {
        static const quor::data::Fallkennung kennung(OrdnungsbegriffTeile{}, quor::data::Unterfallart(0),
                                                     quor::data::Veranlagungszeitraum(2000, "YYYY"));
        return kennung;
    }
};

// The members of "felder" straight into the case's store, as the parser reads them: each key
// read and compared with those before, each value turned into Latin-1. A document's errors are
// reported in its order of members (header before fields), so the first wrong field is kept
// until the rest is known to be right, and the fields after it are not read.
class FeldLeser final : public FeldEmpfaenger {
public:
    explicit FeldLeser(const std::string& quelle) : quelle_(quelle) {}

    // erwartet is only a guess for reserving room; more fields than that are fine. The lists and a
    // noted error are not cleared here, so a FeldLeser serves one document.
    void beginne(quor::data::QuorSteuerFallBase& fall, std::size_t erwartet) {
        fall_ = &fall;
        fall.reserviere(erwartet);
        adressen_.reserve(erwartet);
        namen_.reserve(erwartet);
        gesehen_ = FeldAdressmenge(erwartet);
    }

    void feld(const JsonFeld& feld) override {
        if (fehler_) [[unlikely]]
            return;
        std::string_view name = feld.name;
        // The first of a repeated key is quoted in the error, so its name must outlive the read.
        if (!feld.nameBleibt) [[unlikely]]
            name = kopien_.emplace_front(name);
        // Built as a function because the place is needed for errors alone; a correct field does
        // not pay for the quoting.
        const auto ort = [name] { return "felder." + zitiert(name); };
        std::optional<FeldAdresse> adresse;
        // The usual spelling is tried by the quick reader first and everything else by
        // leseAndereAdresse; a key is wrong only when both turn it down.
        if (FeldAdresse ueblich; leseUeblicheAdresse(name, ueblich)) [[likely]]
            adresse = ueblich;
        else
            adresse = leseAndereAdresse(name);
        if (!adresse) [[unlikely]]
            return fehler(ort(), "kein gültiger Feldschlüssel (erwartet: Feldkennung[/Zeile[/Instanz]] aus "
                                 "Dezimalziffern, Zahlen bis 2147483647)");
        // The set is given the position this field is about to take in adressen_, so it must be
        // asked before the push_back. A hit returns the earlier field's position, which also finds
        // its name in namen_. Addresses are compared, not spellings, so two keys written
        // differently can collide; the message therefore quotes the first one.
        if (const std::size_t frueher = gesehen_.fuegeEin(*adresse, adressen_.size(), adressen_);
            frueher != FeldAdressmenge::neu) [[unlikely]]
            return fehler(ort(), "Feld " + feldAdresseText(adresse->feldkennung, adresse->zeile, adresse->instanz) +
                                     " doppelt (zuerst als " + zitiert(namen_[frueher]) + ")");
        adressen_.push_back(*adresse);
        namen_.push_back(name);
        const auto speichere = [this, &adresse](std::string wert) {
            // uebernimmWert takes Instanz before Zeile, the reverse of their order in the key;
            // both are numbers, so a swap would go unnoticed by the compiler.
            fall_->uebernimmWert(std::string(adresse->feldkennung), adresse->instanz, adresse->zeile, std::move(wert));
        };
        switch (feld.art) {
            case Art::text:
                // Nearly every value is ASCII, which reads the same in Latin-1.
                if (nurAscii(feld.text)) [[likely]]
                    return speichere(std::string(feld.text));
                // The conversion error is caught and noted here rather than thrown out of the
                // running parse, so that an error in the header can still be reported ahead of it.
                try {
                    return speichere(utf8NachLatin1(feld.text));
                } catch (const KodierungsFehler& e) {
                    return fehler(ort(), kodierungsGrund(e));
                }
            // The store holds text, so a whole number goes in as its decimal digits: 7 and "7" end
            // up as the same value.
            case Art::ganzzahl: return speichere(std::to_string(feld.ganzzahl));
            case Art::grosseGanzzahl: return speichere(std::to_string(feld.grosseGanzzahl));
            case Art::kommazahl:
                // an integer beyond 64 bits, as written
                if (feld.text.find_first_of(".eE") == std::string_view::npos) return speichere(std::string(feld.text));
                // A number written with a point or an exponent is refused like a wrong type, even
                // where its value is whole, as in 1.0 or 1e3.
                [[fallthrough]];
            default:
                return fehler(ort(),
                              std::string("muss ein Text oder eine ganze Zahl sein, ist aber ") + artName(feld.art));
        }
    }

    // The first wrong field's error, if there was one.
    void meldeFehler() const {
        // Called by schliesseAb once the header has been checked; until then the error is merely
        // held.
        if (fehler_) throw *fehler_;
    }

private:
    // Notes the error instead of throwing, unlike Leser::fehler. It is set once at most, because
    // feld returns at its start as soon as an error is held.
    [[gnu::cold]] void fehler(const std::string& ort, const std::string& grund) {
        fehler_ = inhaltsFehler(quelle_, ort, grund);
    }

    const std::string& quelle_;
    // Not owned: the case belongs to Leser::steuerfall_. Null until beginne has run, so no field
    // may arrive before that.
    quor::data::QuorSteuerFallBase* fall_ = nullptr;
    // Grows in step with namen_: the same index means the same field in both, which the duplicate
    // message relies on.
    std::vector<FeldAdresse> adressen_;
    std::vector<std::string_view> namen_;
    FeldAdressmenge gesehen_;
    // A list because its nodes stay put when more are added; the views in namen_ point into these
    // strings and would dangle if the strings moved.
    std::forward_list<std::string> kopien_;
    std::optional<EingabeFehler> fehler_;
};

// Reads a single document: lese or leseAus is called once, and schliesseAb then gives the case
// away. It keeps references to its arguments, so the strings and limits must live as long as the
// reader does.
class Leser {
public:
    // The document's own lines are counted from ersteZeile of datei; quelle names it in every other error.
    Leser(const std::string& quelle, const std::string& datei, std::size_t ersteZeile, const Grenzen& grenzen)
        : quelle_(quelle), datei_(datei), ersteZeile_(ersteZeile), grenzen_(grenzen) {}

    // Throws at once. Being noreturn, it lets functions such as latin1 and leseUnterfallart end
    // with this call and no return value behind it.
    [[noreturn]] void fehler(const std::string& ort, const std::string& grund) const {
        throw inhaltsFehler(quelle_, ort, grund);
    }

    void erwarte(const JsonWert& wert, Art art, const std::string& ort) const {
        if (wert.art != art) fehler(ort, std::string("muss ") + artName(art) + " sein, ist aber " + artName(wert.art));
    }

    // Member names must be unique in every object of the document.
    void pruefeEindeutig(const JsonWert& objekt, const std::string& ort) const {
        // Header objects have a few members: comparing each with those before is cheapest.
        constexpr std::size_t wenige = 32;
        const auto& mitglieder = objekt.mitglieder;
        // Up to 32 members cost at most 496 comparisons. Larger objects go through the set below,
        // so that the effort does not grow with the square of the member count.
        if (mitglieder.size() <= wenige) {
            for (std::size_t i = 1; i < mitglieder.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (mitglieder[i].name == mitglieder[j].name)
                        fehler(pfad(ort, mitglieder[i].name), "Mitglied doppelt");
            return;
        }
        // The views point into the object's own member names, which do not change during the
        // check.
        std::set<std::string_view> namen;
        for (const auto& [name, wert] : mitglieder)
            if (!namen.insert(name).second) fehler(pfad(ort, name), "Mitglied doppelt");
    }

    // The result is Latin-1, as the case stores it; whoever quotes it in a message has to turn it
    // back with latin1NachUtf8.
    std::string text(const JsonWert& wert, const std::string& ort) const {
        erwarte(wert, Art::text, ort);
        return latin1(wert.text, [&ort] { return ort; });
    }

    // ortVon gives the place for the error message, built only when there is one.
    template <typename OrtVon>
    std::string latin1(std::string_view utf8, const OrtVon& ortVon) const {
        try {
            return utf8NachLatin1(utf8);
        } catch (const KodierungsFehler& e) {
            fehler(ortVon(), kodierungsGrund(e));
        }
    }

    std::int64_t ganzzahl(const JsonWert& wert, const std::string& ort, std::int64_t kleinste,
                          std::int64_t groesste) const {
        // Only a fitting number returns from the switch. A break leads to the shared range message
        // at the end, while a wrong type or a fraction gets its own message on the spot.
        switch (wert.art) {
            case Art::ganzzahl:
                if (wert.ganzzahl >= kleinste && wert.ganzzahl <= groesste) return wert.ganzzahl;
                break;
            // An integer of this kind counts as outside the range without a comparison, since the
            // limits themselves are std::int64_t.
            case Art::grosseGanzzahl: break;
            case Art::kommazahl:
                // An integer literal beyond 64 bits arrives as a double too.
                if (wert.text.find_first_of(".eE") != std::string::npos)
                    fehler(ort, "muss eine ganze Zahl sein, ist aber " + wert.text);
                break;
            default: fehler(ort, std::string("muss eine ganze Zahl sein, ist aber ") + artName(wert.art));
        }
        // Prints wert.text, the number as the document has it, so that a literal too long for 64
        // bits still appears digit for digit.
        fehler(ort, "die Zahl " + wert.text + " liegt außerhalb von " + std::to_string(kleinste) + " bis " +
                        std::to_string(groesste));
    }

    int intZahl(const JsonWert& wert, const std::string& ort) const {
        // The cast loses nothing, because ganzzahl has already refused whatever does not fit an
        // int.
        return static_cast<int>(ganzzahl(wert, ort, INT_MIN, INT_MAX));
    }

    // The room reserved is a 24th of the length, held down by the field limit and by 4096: 2400
    // bytes reserve for 100 fields, and from 98304 bytes on it stays at 4096.
    GelesenerFall lese(std::string_view dokument) {
        // Editors on some systems start a UTF-8 file with a byte order mark.
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (dokument.substr(0, bom.size()) == bom) dokument.remove_prefix(bom.size());
        // A field takes at least a dozen bytes ("\"1\":\"x\","); guessing from the length spares
        // the store most of its growing, without trusting a long document to be all fields.
        beginne(std::min<std::size_t>({dokument.size() / 24, grenzen_.maxFelder, 4096}));
        // Passing &felder_ makes the fields go to FeldLeser as they are read; aufbau.wurzel keeps
        // the rest for schliesseAb.
        DokumentAufbau aufbau(grenzen_, &felder_);
        parseJsonFall(dokument, datei_, ersteZeile_, grenzen_, aufbau);
        return schliesseAb(aufbau.wurzel);
    }

    // For callers that fill the DokumentAufbau themselves instead of handing over text. Their
    // field count is capped like the guess in lese, so a wrong count cannot reserve unlimited
    // room.
    template <typename Liefere>
    GelesenerFall leseAus(const Liefere& liefere, std::size_t erwarteteFelder) {
        beginne(std::min<std::size_t>({erwarteteFelder, grenzen_.maxFelder, 4096}));
        DokumentAufbau aufbau(grenzen_, &felder_);
        // A false return means a limit was hit; reason and remedy are then taken from aufbau, and
        // the error is of kind grenze rather than inhalt.
        if (!liefere(aufbau)) {
            const std::string grund = aufbau.grenzFehler;
            throw EingabeFehler(EingabeFehler::Art::grenze, quelle_ + ": " + grund, grund, {}, 0, 0,
                                aufbau.grenzAbhilfe);
        }
        return schliesseAb(aufbau.wurzel);
    }

private:
    // The case exists from the start, so that each field goes into its store as it is read; its
    // identity and header follow from the rest of the document at the end.
    void beginne(std::size_t erwarteteFelder) {
        // felder_ gets a plain reference to the new case. It stays good when the unique_ptr is
        // moved later, since the case itself does not move.
        steuerfall_ = std::make_unique<EingelesenerFall>();
        felder_.beginne(*steuerfall_, erwarteteFelder);
    }

    // The order of the checks decides which of several errors is reported: kind of document,
    // repeated names, unknown names, missing members, id, case type, period, header, and the
    // fields last, wherever they stand in the document.
    GelesenerFall schliesseAb(const JsonWert& wurzel) {
        if (wurzel.art != Art::objekt) {
            const std::string grund = std::string("das Dokument muss ein Objekt sein, ist aber ") + artName(wurzel.art);
            throw EingabeFehler(EingabeFehler::Art::inhalt, quelle_ + ": " + grund, grund);
        }
        // Has to come before the loop below, in which the later of two equal names would silently
        // replace the earlier.
        pruefeEindeutig(wurzel, "");
        const JsonWert* unterfallart = nullptr;
        const JsonWert* zeitraum = nullptr;
        const JsonWert* format = nullptr;
        const JsonWert* fall = nullptr;
        const JsonWert* felder = nullptr;
        const JsonWert* id = nullptr;
        // The pointers lead into wurzel, which is left unchanged until the end; null means the
        // document does not have the member.
        for (const auto& [name, wert] : wurzel.mitglieder) {
            if (name == "unterfallart")
                unterfallart = &wert;
            else if (name == "zeitraum")
                zeitraum = &wert;
            else if (name == "zeitraumFormat")
                format = &wert;
            else if (name == "fall")
                fall = &wert;
            else if (name == "felder")
                felder = &wert;
            else if (name == "id")
                id = &wert;
            else
                fehler(pfad("", name), unbekannt(name, oberste()));
        }
        if (!unterfallart) fehler("unterfallart", "Pflichtmitglied fehlt");
        if (!zeitraum) fehler("zeitraum", "Pflichtmitglied fehlt");
        std::optional<FallId> fallId;
        if (id) fallId = leseId(*id);

        quor::data::Unterfallart art = leseUnterfallart(*unterfallart);
        quor::data::Veranlagungszeitraum periode = leseZeitraum(*zeitraum, format);
        OrdnungsbegriffTeile teile;
        FallKopf kopf;
        if (fall) leseFallDaten(*fall, teile, kopf);
        // The values themselves are already in the case. What remains is to refuse a "felder" that
        // is no object and to throw the first wrong field's error.
        if (felder) {
            erwarte(*felder, Art::objekt, "felder");
            felder_.meldeFehler();
        }
        // Identity and header go in only after the last check has passed. art is copied here
        // because it is needed once more for the result below.
        steuerfall_->setFallkennung(quor::data::Fallkennung(std::move(teile), art, periode));
        steuerfall_->setzeKopf(std::move(kopf));
        // What the validation writes from here on is the run's, not the document's.
        steuerfall_->schliesseEingabeAb();
        // Hands the case over to the caller; steuerfall_ is null afterwards, which is why a reader
        // cannot be used a second time.
        return GelesenerFall{std::move(steuerfall_), std::move(art), periode, std::move(fallId)};
    }

    // Only echoed in the result: a text of any UTF-8, or an integer as written.
    FallId leseId(const JsonWert& wert) const {
        // A kommazahl without point or exponent is an integer too long for 64 bits. Taking the
        // text keeps its digits; the flag marks the id as a number, false as a text.
        if (wert.art == Art::ganzzahl || wert.art == Art::grosseGanzzahl ||
            (wert.art == Art::kommazahl && wert.text.find_first_of(".eE") == std::string::npos))
            return FallId{wert.text, true};
        if (wert.art != Art::text)
            fehler("id", std::string("muss ein Text oder eine ganze Zahl sein, ist aber ") + artName(wert.art));
        // The id is not converted to Latin-1 and so misses the check the other texts get there. A
        // text that gueltigesUtf8 would alter is not valid UTF-8.
        if (gueltigesUtf8(wert.text) != wert.text)
            fehler("id", "kein gültiges UTF-8; die Datei ist nicht in UTF-8 gespeichert (als UTF-8 speichern)");
        return FallId{wert.text, false};
    }

    quor::data::Unterfallart leseUnterfallart(const JsonWert& wert) const {
        if (wert.art == Art::text) return quor::data::Unterfallart(text(wert, "unterfallart"));
        // Fractions are let through to intZahl on purpose of its message, which quotes the number
        // as written instead of naming its type only.
        if (wert.art == Art::ganzzahl || wert.art == Art::grosseGanzzahl || wert.art == Art::kommazahl)
            return quor::data::Unterfallart(intZahl(wert, "unterfallart"));
        fehler("unterfallart", std::string("muss eine ganze Zahl oder ein Text sein, ist aber ") + artName(wert.art));
    }

    quor::data::Veranlagungszeitraum leseZeitraum(const JsonWert& wert, const JsonWert* format) const {
        // The bounds are those of long, whose width depends on the platform; within them the cast
        // keeps the value.
        const long nummer = static_cast<long>(ganzzahl(wert, "zeitraum", LONG_MIN, LONG_MAX));
        const std::string formatText = format ? text(*format, "zeitraumFormat") : std::string("YYYY");
        // The period checks number against format itself; a mismatch shows in hatFormatFehler and
        // is turned into an error here. Without "zeitraumFormat" the number is read as YYYY.
        quor::data::Veranlagungszeitraum periode(nummer, formatText);
        if (periode.hatFormatFehler())
            fehler("zeitraum", wert.text + " passt nicht zum Format " + zitiert(latin1NachUtf8(formatText)));
        return periode;
    }

    void leseFallDaten(const JsonWert& fall, OrdnungsbegriffTeile& teile, FallKopf& kopf) const {
        erwarte(fall, Art::objekt, "fall");
        pruefeEindeutig(fall, "fall");
        for (const auto& [name, wert] : fall.mitglieder) {
            const std::string ort = pfad("fall", name);
            if (leseFallMitglied(name, wert, ort, teile, kopf)) continue;
            fehler(ort, unbekannt(name, fallMitglieder()));
        }
    }

    // False means the name is unknown, which the caller reports with suggestions; a known name
    // with a wrong value throws instead. In the table loops the comma expression assigns first and
    // then yields true.
    bool leseFallMitglied(const std::string& name, const JsonWert& wert, const std::string& ort,
                          OrdnungsbegriffTeile& teile, FallKopf& kopf) const {
        for (const auto& m : kennungsTeile)
            if (name == m.name) return (teile.*m.ziel = text(wert, ort), true);
        for (const auto& m : kopfTexte)
            if (name == m.name) return (kopf.*m.feld = text(wert, ort), true);
        for (const auto& m : kopfZahlen)
            if (name == m.name) return (kopf.*m.ziel = intZahl(wert, ort), true);
        for (const auto& m : kopfZeitpunkte) {
            if (name != m.name) continue;
            const std::string zeitText = text(wert, ort);
            auto zeitpunkt = leseZeitpunkt(zeitText);
            // An empty result means the text is no valid point in time; it was converted to
            // Latin-1 above, so the message turns it back into UTF-8.
            if (!zeitpunkt)
                fehler(ort, "kein gültiger Zeitpunkt " + zitiert(latin1NachUtf8(zeitText)) +
                                " (erwartet: YYYY-MM-DDTHH:MM:SS)");
            kopf.*m.ziel = std::move(zeitpunkt);
            return true;
        }
        if (name == "datenLieferant") {
            // The exact count is checked first, because the four elements are then read by index
            // in the order name, street, postcode, town.
            if (wert.art != Art::liste || wert.elemente.size() != 4)
                fehler(ort, "muss eine Liste von genau 4 Texten sein (Name, Straße, Postleitzahl, Ort)");
            kopf.datenLieferant.name = text(wert.elemente[0], ort + "[0]");
            kopf.datenLieferant.strasse = text(wert.elemente[1], ort + "[1]");
            kopf.datenLieferant.plz = text(wert.elemente[2], ort + "[2]");
            kopf.datenLieferant.ort = text(wert.elemente[3], ort + "[3]");
            return true;
        }
        if (name == "vordrucke") {
            erwarte(wert, Art::liste, ort);
            // The order of the list is kept, and an error names the element counted from 0, as in
            // fall.vordrucke[0].
            for (std::size_t i = 0; i < wert.elemente.size(); ++i)
                kopf.vordrucke.emplace_back(text(wert.elemente[i], ort + "[" + std::to_string(i) + "]"));
            return true;
        }
        return false;
    }

    // felder_ is initialised from quelle_, and members are initialised in the order of
    // declaration, so quelle_ has to stay above it.
    const std::string& quelle_;
    const std::string& datei_;
    std::size_t ersteZeile_;
    const Grenzen& grenzen_;
    FeldLeser felder_{quelle_};
    std::unique_ptr<EingelesenerFall> steuerfall_;
};

}  // namespace

// A whole file is its own source: the same name serves syntax and content errors, and lines count
// from 1.
GelesenerFall leseFall(std::string_view dokument, const std::string& quelle, const Grenzen& grenzen) {
    return Leser(quelle, quelle, 1, grenzen).lese(dokument);
}

GelesenerFall leseFallZeile(std::string_view zeile, const std::string& datei, std::size_t zeilenNummer,
                            const Grenzen& grenzen) {
    // Content errors name "FILE:LINE", while the parser gets file and line number apart because it
    // works out the line itself. The local string outlives the reader, which is gone at the end of
    // the return statement.
    const std::string quelle = datei + ":" + std::to_string(zeilenNummer);
    return Leser(quelle, datei, zeilenNummer, grenzen).lese(zeile);
}

// With no text to measure, erwarteteFelder comes from the caller; it affects only how much room is
// reserved, not how many fields are accepted.
GelesenerFall leseFallAus(const std::function<bool(DokumentAufbau&)>& liefere, const std::string& quelle,
                          const Grenzen& grenzen, std::size_t erwarteteFelder) {
    return Leser(quelle, quelle, 1, grenzen).leseAus(liefere, erwarteteFelder);
}

}  // namespace pluvik::io
