/*
 * Turns an input error or a misused call into one line of JSON. Both functions fill an inner
 * object, move it under "fehler" and serialize the whole; Boost.JSON keeps insertion order, so the
 * order of the assignments is the order in the text. Serializing escapes line breaks inside
 * strings, which leaves the appended newline as the only one.
 */
#include "capi/fehler_objekt.h"

#include <boost/json.hpp>

#include "io/latin1.h"

namespace pluvik::capi {

namespace json = boost::json;

namespace {

// Names and texts may come from the document or the caller; JSON needs valid UTF-8.
json::value textOderNull(const std::string& text) {
    if (text.empty()) return nullptr;
    return json::string(io::gueltigesUtf8(text));
}

json::value positionOderNull(std::size_t n) {
    // Zero stands for an unknown position: 0 becomes null, 7 stays 7.
    if (n == 0) return nullptr;
    return static_cast<std::uint64_t>(n);
}

}  // namespace

std::string eingabeFehlerObjekt(const std::string& datei, const io::EingabeFehler& fehler) {
    json::object inhalt;
    inhalt["art"] = io::artName(fehler.art());
    inhalt["text"] = io::gueltigesUtf8(fehler.what());
    inhalt["grund"] = textOderNull(fehler.grund());
    inhalt["mitglied"] = textOderNull(fehler.mitglied());
    inhalt["zeile"] = positionOderNull(fehler.zeile());
    inhalt["spalte"] = positionOderNull(fehler.spalte());
    json::object objekt;
    objekt["datei"] = io::gueltigesUtf8(datei);
    objekt["fehler"] = std::move(inhalt);
    return json::serialize(objekt) + '\n';
}

std::string aufrufFehlerObjekt(std::string_view text) {
    json::object inhalt;
    inhalt["art"] = "aufruf";
    inhalt["text"] = io::gueltigesUtf8(text);
    json::object objekt;
    objekt["fehler"] = std::move(inhalt);
    return json::serialize(objekt) + '\n';
}

}  // namespace pluvik::capi
