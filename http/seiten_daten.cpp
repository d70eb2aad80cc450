/*
 * Collects what the page's script needs to know into one JSON object: case types with their years,
 * field formats and names, header inputs, report words and explanations. registrierteArten reads
 * the types from the plug-in beforehand; seitenDatenAlsJson combines them with the tables of io.
 * The result is plain JSON and has to pass through alsSkriptDaten before it is placed in a script
 * element.
 */
#include "http/seiten_daten.h"

#include <algorithm>
#include <boost/json.hpp>
#include <iterator>
#include <string_view>

#include "io/anzeige.h"
#include "io/bericht_woerter.h"
#include "io/erklaerung.h"
#include "io/hinweise.h"
#include "io/katalog_werte.h"
#include "io/kopf_mitglieder.h"
#include "io/latin1.h"
#include "laden/plugin_lader.h"
#include "quor/data/daten_service.h"

namespace pluvik::http {

namespace {

namespace json = boost::json;

// The header entries of a case document as the page's inputs; where io::kopfName has a word for a
// member it is used, so that the page names it as the reports do.
struct KopfEingabe {
    // The member's name in the case document, and the key given to io::kopfName.
    const char* name;
    const char* art;
    // Used only if io::kopfName has no word of its own; with nullptr here the bare name is shown.
    const char* bezeichnung;
    // Puts the input in the group "haupt" rather than "weitere".
    bool haupt;
    // With nullptr the JSON object has no "hinweis" at all.
    const char* hinweis;
};

// The header's text members are those of io::kopfTexte, in its order; these few of them come first.
constexpr std::string_view hauptTexte[] = {"vorsatzCode", "ordnungsbegriffArt", "angabeB"};

// The entries that are not among them, each after the text member it follows on the page (none:
// at the end).
struct WeitereEingabe {
    // Must match the name of a text in io::kopfTexte exactly or be nullptr; otherwise kopfEingaben
    // never reaches the entry.
    const char* nach;
    KopfEingabe eingabe;
};
// Entries with the same nach appear in the order given here, so teil1, teil2 and teil3 have to
// stay in sequence.
constexpr WeitereEingabe weitereEingaben[] = {
    {"vorsatzCode", {"finanzamtsnummer", "zahl", "Finanzamtsnummer", true, nullptr}},
    {"ordnungsbegriffArt", {"teil1", "text", "Ordnungsbegriff Teil 1", true, nullptr}},
    {"ordnungsbegriffArt", {"teil2", "text", "Ordnungsbegriff Teil 2", true, nullptr}},
    {"ordnungsbegriffArt", {"teil3", "text", "Ordnungsbegriff Teil 3", true, nullptr}},
    {"angabeE", {"angabeF", "zahl", nullptr, false, nullptr}},
    {nullptr, {"ersterZeitpunkt", "zeitpunkt", "Erster Zeitpunkt", false, "JJJJ-MM-TTTHH:MM:SS"}},
    {nullptr, {"zweiterZeitpunkt", "zeitpunkt", "Zweiter Zeitpunkt", false, "JJJJ-MM-TTTHH:MM:SS"}},
    {nullptr, {"datenLieferant", "lieferant", "Datenlieferant", false, "Name, Straße, PLZ, Ort"}},
    {nullptr, {"vordrucke", "liste", nullptr, false, "durch Komma getrennt"}},
};

std::vector<KopfEingabe> kopfEingaben() {
    std::vector<KopfEingabe> aus;
    // Null is turned into an empty view first, because a string_view must not be built from a null
    // pointer. The empty view then matches the call weitere({}) that adds the closing entries.
    const auto weitere = [&aus](std::string_view nach) {
        for (const WeitereEingabe& w : weitereEingaben)
            if ((w.nach ? std::string_view(w.nach) : std::string_view()) == nach) aus.push_back(w.eingabe);
    };
    for (const io::KopfText& t : io::kopfTexte) {
        const bool haupt = std::find(std::begin(hauptTexte), std::end(hauptTexte), t.name) != std::end(hauptTexte);
        aus.push_back(KopfEingabe{t.name, "text", nullptr, haupt, nullptr});
        weitere(t.name);
    }
    weitere({});
    return aus;
}

json::array arten(const std::vector<RegistrierteArt>& liste) {
    json::array aus;
    for (const RegistrierteArt& art : liste) {
        json::object o;
        // Types without a code would all look alike by it, so the name identifies them.
        if (art.code == quor::data::Unterfallart::ohneCode)
            o["unterfallart"] = art.name;
        else
            o["unterfallart"] = art.code;
        o["jahre"] = json::value_from(art.jahre);
        aus.push_back(std::move(o));
    }
    return aus;
}

json::array kopf() {
    json::array aus;
    for (const KopfEingabe& k : kopfEingaben()) {
        const std::string wort = io::kopfName(k.name);
        json::object o;
        o["name"] = k.name;
        o["art"] = k.art;
        // io::kopfName returning the name unchanged counts as having no word; only then does the
        // table's own label step in.
        o["bezeichnung"] = wort != k.name || k.bezeichnung == nullptr ? wort : std::string(k.bezeichnung);
        o["gruppe"] = k.haupt ? "haupt" : "weitere";
        if (k.hinweis) o["hinweis"] = k.hinweis;
        aus.push_back(std::move(o));
    }
    return aus;
}

std::string_view artName(io::Formatart art) {
    switch (art) {
        case io::Formatart::ganzzahl: return "ganzzahl";
        case io::Formatart::dezimal: return "dezimal";
        // Text shares the return after the switch, which also catches a value outside the
        // enumerators.
        case io::Formatart::text: break;
    }
    return "text";
}

}  // namespace

std::vector<RegistrierteArt> registrierteArten(const laden::GeladenesPlugin& plugin) {
    std::vector<RegistrierteArt> aus;
    // Without an extension there is nothing to ask, and the page gets an empty list of types.
    if (!plugin.erweiterung) return aus;
    for (const auto& [unterfallart, zeitraeume] : plugin.erweiterung->getVeranlagungszeitraumUnterfallartMap()) {
        // The plug-in's names are Latin-1, while JSON text has to be UTF-8.
        RegistrierteArt art{unterfallart.getCode(), io::latin1NachUtf8(unterfallart.getName()), {}};
        for (const quor::data::Veranlagungszeitraum& zeitraum : zeitraeume) art.jahre.push_back(zeitraum.getJahr());
        aus.push_back(std::move(art));
    }
    return aus;
}

std::string seitenDatenAlsJson(const SeitenDaten& daten) {
    // Without formats from the caller the standard ones apply; either way this is a reference and
    // no copy.
    const io::Feldformate& formate = daten.feldformate ? *daten.feldformate : io::Feldformate::standard();
    json::object feldformate;
    json::object worteJeFormat;
    json::object artJeFormat;
    for (const std::string& kennung : formate.tabelle().feldkennungen()) {
        const char buchstabe = formate.buchstabe(kennung);
        // A letter beyond ASCII becomes two bytes in UTF-8, so the key is a string and not the
        // char.
        const std::string b = io::latin1NachUtf8(std::string(1, buchstabe));
        feldformate[io::latin1NachUtf8(kennung)] = b;
        // Many fields can share a format letter. Each field maps to its letter, but the words and
        // the kind are stored once per letter.
        if (worteJeFormat.contains(b)) continue;
        worteJeFormat[b] = io::formatInWorten(buchstabe);
        artJeFormat[b] = artName(io::formatart(buchstabe));
    }
    json::array zeilenfelder;
    for (const std::string_view kennung : io::zeilenfelder()) zeilenfelder.emplace_back(kennung);
    json::object feldnamen;
    for (const auto& [kennung, name] : daten.feldnamen) feldnamen[kennung] = name;
    json::object erklaerungen;
    // JSON keys are strings, so the page looks an explanation up by the number's decimal text.
    for (const int nummer : io::alleFehlernummern())
        erklaerungen[std::to_string(nummer)] = io::erklaerungAlsText(nummer);

    json::object o;
    o["arten"] = arten(daten.arten);
    o["feldformate"] = std::move(feldformate);
    o["formate"] = std::move(worteJeFormat);
    o["formatarten"] = std::move(artJeFormat);
    o["zeilenfelder"] = std::move(zeilenfelder);
    o["feldnamen"] = std::move(feldnamen);
    o["kopf"] = kopf();
    // Parsed again so that it nests as a value; assigned as text it would arrive as one quoted
    // string.
    o["worte"] = json::parse(io::berichtWoerterJson());
    o["erklaerungen"] = std::move(erklaerungen);
    return json::serialize(o);
}

std::string alsSkriptDaten(std::string_view json) {
    std::string aus;
    aus.reserve(json.size());
    for (const char c : json) {
        if (c == '<')
            aus += "\\u003c";
        else
            aus.push_back(c);
    }
    return aus;
}

}  // namespace pluvik::http
