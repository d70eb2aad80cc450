/*
 * Turns an input error into a flat record of its parts and that record into one line of JSON. Both
 * fehlerObjekt overloads fill the same record, so alsJson needs to know only one shape. Empty
 * texts and zero positions stand for "unknown" in the record and become null in the output.
 */
#include "io/fehler_objekt.h"

#include <boost/json.hpp>

#include "io/latin1.h"

namespace pluvik::io {

namespace {

namespace json = boost::json;

// Names and texts may come from the document or the caller; JSON needs valid UTF-8.
json::value textOderNull(const std::string& text) {
    if (text.empty()) return nullptr;
    return json::string(gueltigesUtf8(text));
}

json::value positionOderNull(std::size_t n) {
    if (n == 0) return nullptr;
    return static_cast<std::uint64_t>(n);
}

}  // namespace

FehlerObjekt fehlerObjekt(const EingabeFehler& fehler, Tuer tuer) {
    // Filled by position: the order must match the members of FehlerObjekt, since two swapped
    // texts would still compile.
    return FehlerObjekt{
        fehler.text(tuer), artName(fehler.art()), fehler.datei(), fehler.zeile(),
        fehler.spalte(),   fehler.mitglied(),     fehler.grund(), std::string(abhilfeText(fehler.abhilfe(), tuer))};
}

FehlerObjekt fehlerObjekt(std::string_view art, std::string_view text) {
    FehlerObjekt objekt;
    objekt.fehler = text;
    objekt.art = art;
    objekt.grund = text;
    return objekt;
}

std::string alsJson(const FehlerObjekt& o, std::string_view quellSchluessel, std::string_view quelle) {
    json::object aus;
    if (!quellSchluessel.empty()) aus[quellSchluessel] = gueltigesUtf8(quelle);
    aus["fehler"] = gueltigesUtf8(o.fehler);
    aus["art"] = o.art;
    // The object keeps insertion order, so the source member leads. Under the key "datei" a second
    // assignment would overwrite quelle with o.datei.
    if (quellSchluessel != "datei") aus["datei"] = textOderNull(o.datei);
    aus["zeile"] = positionOderNull(o.zeile);
    aus["spalte"] = positionOderNull(o.spalte);
    aus["mitglied"] = textOderNull(o.mitglied);
    aus["grund"] = textOderNull(o.grund);
    aus["abhilfe"] = textOderNull(o.abhilfe);
    return json::serialize(aus);
}

}  // namespace pluvik::io
