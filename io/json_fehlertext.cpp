/*
 * Turns a Boost.JSON error code into a German phrase by searching a constant table from top to
 * bottom; a code that the table doesn't hold gets one general phrase, so the result is not empty.
 */
#include "io/json_fehlertext.h"

namespace pluvik::io {

namespace json = boost::json;

std::string jsonFehlerText(const json::error_code& fehler) {
    struct Text {
        json::error code;
        const char* text;
    };
    static constexpr Text texte[] = {
        {json::error::syntax, "Syntaxfehler"},
        {json::error::extra_data, "Text nach dem Ende des Dokuments"},
        {json::error::incomplete, "das Dokument endet vorzeitig"},
        {json::error::exponent_overflow, "Exponent zu groß"},
        {json::error::too_deep, "zu tief verschachtelt"},
        {json::error::illegal_leading_surrogate, "ungültiges erstes Surrogat in einem \\u-Escape"},
        {json::error::illegal_trailing_surrogate, "ungültiges zweites Surrogat in einem \\u-Escape"},
        {json::error::expected_hex_digit, "Hexadezimalziffer erwartet"},
        {json::error::expected_utf16_escape, "\\u-Escape für die zweite Hälfte eines Surrogatpaars erwartet"},
        {json::error::object_too_large, "Objekt mit zu vielen Mitgliedern"},
        {json::error::array_too_large, "Liste mit zu vielen Elementen"},
        {json::error::key_too_large, "Name eines Mitglieds zu lang"},
        {json::error::string_too_large, "Text zu lang"},
        {json::error::input_error, "die Eingabe ließ sich nicht lesen"},
    };
    // The comparison covers the error category as well as the number: a code from another category
    // that happens to share a number matches no entry and gets the general phrase below.
    for (const Text& t : texte)
        if (fehler == t.code) return t.text;
    return "ungültiges JSON";
}

}  // namespace pluvik::io
