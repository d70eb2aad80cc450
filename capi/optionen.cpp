/*
 * Turns the JSON options text of the C interface into a PrueferOptionen. leseOptionen starts from
 * the struct's defaults, walks the members of the root object and passes each value to a small
 * reader that checks its type and range. Members that are not given keep their defaults. The first
 * error throws an OptionenFehler that names the member, so a caller gets a complete set of options
 * or none.
 */
#include "capi/optionen.h"

#include <boost/json.hpp>

#include <cstdint>
#include <limits>
#include <string_view>

#include "io/json_fehlertext.h"

namespace pluvik::capi {

namespace {

namespace json = boost::json;

// Quoted in the error for an unknown member. The list is kept by hand beside the branches of
// leseOptionen, so a new member needs its name in both places.
constexpr const char* bekannteMitglieder = "plugin, feldformate, feldnamen, maxInput, maxDepth, maxFields, maxValue, "
                                           "maxLine, datei, ignoreRegistration, felder, abhilfeFuer";

std::string ort(std::string_view name) { return "optionen." + std::string(name); }

std::string text(const json::value& wert, std::string_view name) {
    if (!wert.is_string()) throw OptionenFehler(ort(name) + ": erwartet einen Text");
    return std::string(wert.get_string());
}

// A path goes to the system as a C string: a NUL inside would name another file.
std::string pfad(const json::value& wert, std::string_view name) {
    std::string p = text(wert, name);
    if (p.empty()) throw OptionenFehler(ort(name) + ": der Pfad ist leer");
    if (p.find('\0') != std::string::npos) throw OptionenFehler(ort(name) + ": der Pfad enthält ein NUL-Zeichen");
    return p;
}

// Reads a whole number from 1 to hoechstens. Boost.JSON stores an integer as int64 when it fits
// and as uint64 only above that, so both kinds are accepted. A negative number, a number written
// 2.0 or a text leaves n at 0, which the range check refuses together with a real 0.
std::size_t zahl(const json::value& wert, std::string_view name, std::size_t hoechstens) {
    std::uint64_t n = 0;
    if (wert.is_uint64())
        n = wert.get_uint64();
    else if (wert.is_int64() && wert.get_int64() >= 0)
        n = static_cast<std::uint64_t>(wert.get_int64());
    else
        n = 0;
    if (n == 0 || n > hoechstens)
        throw OptionenFehler(ort(name) + ": erwartet eine ganze Zahl von 1 bis " + std::to_string(hoechstens));
    return static_cast<std::size_t>(n);
}

io::FelderAuswahl felderAuswahl(const json::value& wert, std::string_view name) {
    const std::string t = text(wert, name);
    if (t == "alle") return io::FelderAuswahl::alle;
    if (t == "geaendert") return io::FelderAuswahl::geaendert;
    if (t == "keine") return io::FelderAuswahl::keine;
    throw OptionenFehler(ort(name) + ": erwartet \"alle\", \"geaendert\" oder \"keine\"");
}

}  // namespace

PrueferOptionen leseOptionen(const char* optionenText) {
    PrueferOptionen optionen;
    if (optionenText == nullptr) return optionen;

    json::error_code fehler;
    const json::value wurzel = json::parse(optionenText, fehler);
    if (fehler) throw OptionenFehler("optionen: kein gültiges JSON: " + io::jsonFehlerText(fehler));
    if (!wurzel.is_object()) throw OptionenFehler("optionen: erwartet ein JSON-Objekt");

    // With this as upper limit, zahl refuses only 0 and what is no whole number. The comparison
    // also keeps the cast to size_t from dropping high bits where size_t is narrower than 64 bits.
    constexpr std::size_t unbegrenzt = std::numeric_limits<std::size_t>::max();
    for (const json::key_value_pair& mitglied : wurzel.get_object()) {
        const std::string_view name = mitglied.key();
        const json::value& wert = mitglied.value();
        if (name == "plugin")
            optionen.plugin = pfad(wert, name);
        else if (name == "feldformate")
            optionen.feldformate = pfad(wert, name);
        else if (name == "feldnamen")
            optionen.feldnamen = pfad(wert, name);
        else if (name == "maxInput")
            optionen.grenzen.maxEingabe = zahl(wert, name, unbegrenzt);
        else if (name == "maxDepth")
            optionen.grenzen.maxTiefe = zahl(wert, name, io::hoechsteTiefe);
        else if (name == "maxFields")
            optionen.grenzen.maxFelder = zahl(wert, name, std::size_t{1} << 40);
        else if (name == "maxValue")
            optionen.grenzen.maxWert = zahl(wert, name, unbegrenzt);
        else if (name == "maxLine")
            optionen.maxZeile = zahl(wert, name, unbegrenzt);
        else if (name == "datei")
            optionen.datei = text(wert, name);
        else if (name == "ignoreRegistration") {
            if (!wert.is_bool()) throw OptionenFehler(ort(name) + ": erwartet true oder false");
            optionen.ohneRegistrierung = wert.get_bool();
        } else if (name == "felder")
            optionen.felder = felderAuswahl(wert, name);
        else if (name == "abhilfeFuer") {
            // text runs first, so a value that is no text gets the type message. tuerAusName
            // writes optionen.tuer itself; false means that it does not know the name.
            if (!io::tuerAusName(text(wert, name), optionen.tuer))
                throw OptionenFehler(ort(name) + ": erwartet \"c\", \"python\" oder \"befehl\"");
        } else
            throw OptionenFehler("optionen: unbekanntes Mitglied \"" + std::string(name) + "\" (bekannt sind " +
                                 bekannteMitglieder + ")");
    }
    return optionen;
}

}  // namespace pluvik::capi
