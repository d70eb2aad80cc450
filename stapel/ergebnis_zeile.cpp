/*
 * Reads one JSON result line back into a GelesenesErgebnis without building a document tree.
 * Boost's basic_parser calls Leser for each piece of the line; Leser tracks the depth and the
 * current keys and stores the few values that matter directly in the caller's result.
 * leseErgebnisZeile then uses the flags Leser has set to decide whether the line counts as a
 * result.
 */
#include "stapel/ergebnis_zeile.h"

#include <cstdint>
#include <limits>

#include <boost/json/basic_parser_impl.hpp>

namespace pluvik::stapel {

namespace {

namespace json = boost::json;

// Depth 1 is the line's object; a report or a notice is an object at depth 3, inside its array.
class Leser {
public:
    // basic_parser requires these four constants of its handler; the largest size_t amounts to no
    // limit.
    static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);

    explicit Leser(GelesenesErgebnis& ergebnis) : e_(ergebnis) {}

    // These flags record what was actually present, which the default values in the result could
    // not show.
    bool quelleGelesen = false;
    bool ergebnisGelesen = false;
    bool istObjekt = false;

    // Returning true lets the parser go on; the handlers here never stop it.
    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_object_begin(json::error_code&) {
        if (++tiefe_ == 1) istObjekt = true;
        // In {"hinweise":[{ the outer object is depth 1, the array 2 and the notice 3.
        if (tiefe_ == 3 && bereich_ == Bereich::hinweise) ++e_.hinweise;
        return true;
    }
    bool on_object_end(std::size_t, json::error_code&) { return --tiefe_, true; }
    bool on_array_begin(json::error_code&) { return ++tiefe_, true; }
    bool on_array_end(std::size_t, json::error_code&) { return --tiefe_, true; }
    bool on_key_part(json::string_view s, std::size_t, json::error_code&) { return merke(s), true; }
    bool on_key(json::string_view s, std::size_t, json::error_code&) {
        merke(s);
        if (tiefe_ == 1) {
            schluessel1_.swap(teil_);
            // Stays in force until the next key at depth 1, so events deeper down know which array
            // they are in.
            bereich_ = schluessel1_ == "meldungen"  ? Bereich::meldungen
                       : schluessel1_ == "hinweise" ? Bereich::hinweise
                                                    : Bereich::anderer;
        } else if (tiefe_ == 3) {
            schluessel3_.swap(teil_);
        }
        // Cleared at every depth; otherwise a key at depth 2 or 4 would run into the next one.
        teil_.clear();
        return true;
    }
    bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
        // A long string arrives in pieces and on_string brings just the last, so both append.
        if (tiefe_ == 1 && schluessel1_ == "quelle") e_.quelle.append(s.data(), s.size());
        return true;
    }
    bool on_string(json::string_view s, std::size_t, json::error_code&) {
        if (tiefe_ != 1) return true;
        if (schluessel1_ == "quelle") {
            e_.quelle.append(s.data(), s.size());
            quelleGelesen = true;
        } else if (schluessel1_ == "fehler") {
            e_.eingabeFehler = true;
        }
        return true;
    }
    bool on_number_part(json::string_view, json::error_code&) { return true; }
    bool on_int64(std::int64_t wert, json::string_view, json::error_code&) {
        // Checked before the cast. An "ergebnis" of 3000000000 does not fit a 32-bit int and is
        // treated as absent.
        if (wert < std::numeric_limits<int>::min() || wert > std::numeric_limits<int>::max()) return true;
        if (tiefe_ == 1 && schluessel1_ == "ergebnis") {
            e_.ergebnis = static_cast<int>(wert);
            ergebnisGelesen = true;
        } else if (tiefe_ == 3 && bereich_ == Bereich::meldungen && schluessel3_ == "fehlernummer") {
            e_.fehlernummern.push_back(static_cast<int>(wert));
        }
        return true;
    }
    // Boost reports an integer here only when it is too large for int64, so it could not fit an
    // int either.
    bool on_uint64(std::uint64_t, json::string_view, json::error_code&) { return true; }
    bool on_double(double, json::string_view, json::error_code&) { return true; }
    bool on_bool(bool, json::error_code&) { return true; }
    bool on_null(json::error_code&) { return true; }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

private:
    enum class Bereich { anderer, meldungen, hinweise };

    // Keys of interest are short; a long one is kept only as far as it can still match.
    void merke(json::string_view s) {
        // The longest key compared is "fehlernummer" with 12 characters. A cut key keeps at least
        // 16, so it cannot match by accident; a longer key of interest needs a larger bound.
        if (teil_.size() < 16) teil_.append(s.data(), std::min<std::size_t>(s.size(), 16));
    }

    GelesenesErgebnis& e_;
    int tiefe_ = 0;
    Bereich bereich_ = Bereich::anderer;
    std::string schluessel1_;
    std::string schluessel3_;
    std::string teil_;
};

}  // namespace

// On false, ergebnis may be partly filled and should not be used.
bool leseErgebnisZeile(std::string_view zeile, GelesenesErgebnis& ergebnis) {
    ergebnis = GelesenesErgebnis{};
    json::parse_options optionen;
    optionen.max_depth = 64;
    json::basic_parser<Leser> parser(optionen, ergebnis);
    json::error_code fehler;
    // false says that no more input follows, so a line cut off in the middle is an error. The
    // parser stops after a complete document without reporting one, which is why the count is
    // compared with the size.
    const std::size_t gelesen = parser.write_some(false, zeile.data(), zeile.size(), fehler);
    const Leser& leser = parser.handler();
    return !fehler && gelesen == zeile.size() && leser.istObjekt && leser.quelleGelesen &&
           (leser.ergebnisGelesen || ergebnis.eingabeFehler);
}

}  // namespace pluvik::stapel
