#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pluvik::io {
class Feldformate;
}
namespace pluvik::laden {
struct GeladenesPlugin;
}

namespace pluvik::http {

// A case type the plug-in registered, with its years, as the page offers them.
struct RegistrierteArt {
    int code = 0;      // Unterfallart::ohneCode for a type known by its name alone
    std::string name;  // UTF-8
    std::vector<int> jahre;
};

// What the page learns from the service when it is served, so that it needs no route of its own.
struct SeitenDaten {
    std::vector<RegistrierteArt> arten;
    const io::Feldformate* feldformate = nullptr;  // none: the bundled table
    // Feldkennung -> label (UTF-8) from the service's label table; empty without one.
    std::vector<std::pair<std::string, std::string>> feldnamen;
};

// The case types and years of the plug-in's validation extension, in its order.
std::vector<RegistrierteArt> registrierteArten(const laden::GeladenesPlugin& plugin);

// One JSON object (UTF-8) for the page's data block:
// {"arten": [{"unterfallart": 20 or "NAME", "jahre": [...]}], "feldformate": {"4000101": "A", ...},
//  "formate": {"A": "Text", "N": "ganze Zahl: ..."}, "formatarten": {"A": "text", "N": "ganzzahl",
//  "%": "dezimal"}, "zeilenfelder": ["4002801", ...] (io::zeilenfelder), "feldnamen": {...},
//  "kopf": [{"name", "art", "bezeichnung", "gruppe", "hinweis"?}], "worte": io::berichtWoerterJson(),
//  "erklaerungen": {"40120": "the text of pluvik explain 40120"}}.
// With these the page writes fields, values and outcomes in the words of io/anzeige.h.
// "art" of a header entry: "text", "zahl", "zeitpunkt", "liste" (form names) or "lieferant" (four texts);
// "gruppe": "haupt" for the entries nearly every declaration has, "weitere" for the others.
std::string seitenDatenAlsJson(const SeitenDaten& daten);

// The JSON as the text of a <script type="application/json">: "<" only stands inside strings there,
// so writing it as \u003c keeps "</script>" out of the page.
std::string alsSkriptDaten(std::string_view json);

}  // namespace pluvik::http
