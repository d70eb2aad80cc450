#include "io/json_dokument.h"

#include <algorithm>

#include <boost/json/basic_parser_impl.hpp>

#include "io/eingabe_fehler.h"
#include "io/grenzen.h"
#include "io/json_fehlertext.h"

namespace pluvik::io {

namespace {

namespace json = boost::json;

class Aufbau {
public:
    static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);

    Aufbau(const Grenzen& grenzen, std::string_view dokument) : grenzen_(grenzen), dokument_(dokument) {
        // A field takes at least a dozen bytes ("\"1\":\"x\","); guessing from the length spares
        // the list most of its growing, without trusting a long document to be all fields.
        felder.reserve(std::min<std::size_t>({dokument.size() / 24, grenzen.maxFelder, 4096}));
    }

    JsonWert wurzel;
    std::vector<JsonFeld> felder;
    std::forward_list<std::string> kopien;
    // Set when the document went past a limit; the parse then stops with some error code.
    std::string grenzFehler;
    Abhilfe grenzAbhilfe = Abhilfe::keine;

    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_array_begin(json::error_code&) { return oeffne(JsonWert::Art::liste); }
    bool on_array_end(std::size_t, json::error_code& ec) { return schliesse(ec); }
    bool on_object_begin(json::error_code&) {
        if (!imFeldObjekt_ && !felderGesehen_ && offen_.size() == 1 && offen_[0].art == JsonWert::Art::objekt &&
            schluessel_[0] == "felder") {
            imFeldObjekt_ = true;
            felderGesehen_ = true;
            return true;
        }
        return oeffne(JsonWert::Art::objekt);
    }
    bool on_object_end(std::size_t, json::error_code& ec) {
        if (direktImFeldObjekt()) {
            imFeldObjekt_ = false;
            JsonWert w;
            w.art = JsonWert::Art::objekt;
            return fuegeAn(std::move(w), ec);
        }
        return schliesse(ec);
    }

    bool on_string_part(json::string_view s, std::size_t, json::error_code& ec) {
        if (!passt(s, ec)) return false;
        teil_.append(s.data(), s.size());
        return true;
    }
    bool on_string(json::string_view s, std::size_t, json::error_code& ec) {
        if (!passt(s, ec)) return false;
        if (direktImFeldObjekt()) return fuegeFeldAn(JsonWert::Art::text, s, ec);
        JsonWert w;
        w.art = JsonWert::Art::text;
        w.text = std::move(teil_);
        w.text.append(s.data(), s.size());
        teil_.clear();
        return fuegeAn(std::move(w), ec);
    }
    bool on_key_part(json::string_view s, std::size_t, json::error_code& ec) {
        if (!passt(s, ec)) return false;
        teil_.append(s.data(), s.size());
        return true;
    }
    bool on_key(json::string_view s, std::size_t, json::error_code& ec) {
        if (!passt(s, ec)) return false;
        if (direktImFeldObjekt()) {
            feldName_ = uebernimm(s);
            return true;
        }
        std::string& ziel = schluessel_.back();
        ziel = std::move(teil_);
        ziel.append(s.data(), s.size());
        teil_.clear();
        return true;
    }
    bool on_number_part(json::string_view s, json::error_code& ec) {
        if (!passt(s, ec, "Zahl")) return false;
        teil_.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, json::string_view s, json::error_code& ec) {
        if (!passt(s, ec, "Zahl")) return false;
        if (direktImFeldObjekt()) {
            if (!fuegeFeldAn(JsonWert::Art::ganzzahl, s, ec)) return false;
            felder.back().ganzzahl = i;
            return true;
        }
        JsonWert w = zahl(JsonWert::Art::ganzzahl, s);
        w.ganzzahl = i;
        return fuegeAn(std::move(w), ec);
    }
    bool on_uint64(std::uint64_t u, json::string_view s, json::error_code& ec) {
        if (!passt(s, ec, "Zahl")) return false;
        JsonWert w = zahl(JsonWert::Art::grosseGanzzahl, s);
        w.grosseGanzzahl = u;
        return fuegeAn(std::move(w), ec);
    }
    bool on_double(double, json::string_view s, json::error_code& ec) {
        if (!passt(s, ec, "Zahl")) return false;
        return fuegeAn(zahl(JsonWert::Art::kommazahl, s), ec);
    }
    bool on_bool(bool b, json::error_code& ec) {
        JsonWert w;
        w.art = JsonWert::Art::wahrheitswert;
        w.wahrheitswert = b;
        return fuegeAn(std::move(w), ec);
    }
    bool on_null(json::error_code& ec) { return fuegeAn(JsonWert{}, ec); }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

private:
    bool ueberschritten(std::string grund, Abhilfe abhilfe, json::error_code& ec) {
        grenzFehler = std::move(grund);
        grenzAbhilfe = abhilfe;
        ec = json::error::exception;
        return false;
    }
    // A text, key or number literal within --max-value, with the parts read so far.
    bool passt(json::string_view s, json::error_code& ec, const char* was = "Text") {
        if (teil_.size() + s.size() <= grenzen_.maxWert) [[likely]]
            return true;
        return zuLang(was, ec);
    }
    [[gnu::cold, gnu::noinline]] bool zuLang(const char* was, json::error_code& ec) {
        return ueberschritten(std::string(was) + " länger als " + std::to_string(grenzen_.maxWert) + " Bytes",
                              Abhilfe::maxWert, ec);
    }
    // An object of the document's member "felder": the first, read flat, or a second one, which
    // goes into the tree (and is refused as a duplicate member).
    bool imFeldObjekt() const {
        if (direktImFeldObjekt()) return true;
        if (!felderGesehen_) return false;
        return offen_.size() == 2 && offen_[0].art == JsonWert::Art::objekt && schluessel_[0] == "felder" &&
               offen_[1].art == JsonWert::Art::objekt;
    }
    // Reading the flat fields' own members (not inside one of their values).
    bool direktImFeldObjekt() const { return imFeldObjekt_ && offen_.size() == 1; }
    std::size_t felderImObjekt() const {
        return direktImFeldObjekt() ? felder.size() : offen_.back().mitglieder.size();
    }
    JsonWert zahl(JsonWert::Art art, json::string_view rest) {
        JsonWert w;
        w.art = art;
        w.text = std::move(teil_);
        w.text.append(rest.data(), rest.size());
        teil_.clear();
        return w;
    }
    bool oeffne(JsonWert::Art art) {
        // The document and its "fall" hold a handful of members: room for them at once spares
        // their lists the first growths. Deeper values get none, so that many small ones cannot
        // add up to much memory.
        constexpr std::size_t einigeMitglieder = 16;
        JsonWert w;
        w.art = art;
        if (art == JsonWert::Art::objekt && offen_.size() <= 1) w.mitglieder.reserve(einigeMitglieder);
        offen_.push_back(std::move(w));
        schluessel_.emplace_back();
        return true;
    }
    bool schliesse(json::error_code& ec) {
        JsonWert w = std::move(offen_.back());
        offen_.pop_back();
        schluessel_.pop_back();
        return fuegeAn(std::move(w), ec);
    }
    // A field's text or integer, straight into the flat list.
    bool fuegeFeldAn(JsonWert::Art art, json::string_view rest, json::error_code& ec) {
        if (!zaehleWert(ec)) return false;
        felder.push_back(JsonFeld{feldName_, art, uebernimm(rest), 0, 0});
        return true;
    }
    // The text read (the parts so far and the rest): a view of the document when it lies there
    // whole, else of a copy.
    std::string_view uebernimm(json::string_view rest) {
        const auto anfang = reinterpret_cast<std::uintptr_t>(dokument_.data());
        const auto stelle = reinterpret_cast<std::uintptr_t>(rest.data());
        if (teil_.empty() && stelle >= anfang && stelle - anfang + rest.size() <= dokument_.size())
            return std::string_view(rest.data(), rest.size());
        std::string& kopie = kopien.emplace_front(std::move(teil_));
        kopie.append(rest.data(), rest.size());
        teil_.clear();
        return kopie;
    }
    bool fuegeAn(JsonWert w, json::error_code& ec) {
        if (!zaehleWert(ec)) return false;
        if (direktImFeldObjekt()) {
            const std::string_view text = kopien.emplace_front(std::move(w.text));
            felder.push_back(JsonFeld{feldName_, w.art, text, w.ganzzahl, w.grosseGanzzahl});
        } else if (offen_.empty()) {
            wurzel = std::move(w);
        } else if (offen_.back().art == JsonWert::Art::objekt) {
            offen_.back().mitglieder.push_back(JsonMitglied{schluessel_.back(), std::move(w)});
        } else {
            offen_.back().elemente.push_back(std::move(w));
        }
        return true;
    }
    // One more value, within the limits.
    bool zaehleWert(json::error_code& ec) {
        if (++werte_ > grenzen_.maxWerte()) [[unlikely]]
            return zuViele("mehr als " + std::to_string(grenzen_.maxWerte()) + " JSON-Werte", ec);
        if (imFeldObjekt() && felderImObjekt() >= grenzen_.maxFelder) [[unlikely]]
            return zuViele("felder: mehr als " + std::to_string(grenzen_.maxFelder) + " Felder", ec);
        return true;
    }
    [[gnu::cold, gnu::noinline]] bool zuViele(const std::string& was, json::error_code& ec) {
        return ueberschritten(was, Abhilfe::maxFelder, ec);
    }

    // Open containers, innermost last, each with the name of its member being read.
    std::vector<JsonWert> offen_;
    std::vector<std::string> schluessel_;
    std::string teil_;
    const Grenzen& grenzen_;
    std::size_t werte_ = 0;
    // Only the first "felder" object is read flat (a second one is a duplicate member the case
    // reader refuses).
    bool imFeldObjekt_ = false;
    bool felderGesehen_ = false;
    std::string_view feldName_;
    std::string_view dokument_;
};

}  // namespace

std::pair<std::size_t, std::size_t> zeileUndSpalte(std::string_view dokument, std::size_t offset) {
    if (offset > dokument.size()) offset = dokument.size();
    std::size_t zeile = 1;
    std::size_t spalte = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto b = static_cast<unsigned char>(dokument[i]);
        if (b == '\n') {
            ++zeile;
            spalte = 1;
        } else if ((b & 0xC0) != 0x80) {
            ++spalte;
        }
    }
    return {zeile, spalte};
}

JsonFallDokument leseJsonFall(std::string_view dokument, const std::string& quelle, std::size_t ersteZeile,
                              const Grenzen& grenzen) {
    json::parse_options optionen;
    // Encoding errors are reported with the member they occur in, by the case reader.
    optionen.allow_invalid_utf8 = true;
    optionen.max_depth = grenzen.maxTiefe;
    json::basic_parser<Aufbau> parser(optionen, grenzen, dokument);
    json::error_code fehler;
    const std::size_t gelesen = parser.write_some(false, dokument.data(), dokument.size(), fehler);
    std::string grund;
    EingabeFehler::Art art = EingabeFehler::Art::json;
    Abhilfe abhilfe = Abhilfe::keine;
    if (!parser.handler().grenzFehler.empty()) {
        grund = parser.handler().grenzFehler;
        art = EingabeFehler::Art::grenze;
        abhilfe = parser.handler().grenzAbhilfe;
    } else if (fehler == json::error::too_deep) {
        grund = "kein gültiges JSON: tiefer als " + std::to_string(grenzen.maxTiefe) + " Ebenen verschachtelt";
        art = EingabeFehler::Art::grenze;
        abhilfe = Abhilfe::maxTiefe;
    } else if (fehler)
        grund = "kein gültiges JSON: " + jsonFehlerText(fehler);
    else if (gelesen < dokument.size())
        grund = "kein gültiges JSON: Text nach dem Ende des Dokuments";
    if (!grund.empty()) {
        const auto [zeile, spalte] = zeileUndSpalte(dokument, gelesen);
        const std::size_t dateiZeile = ersteZeile + zeile - 1;
        throw EingabeFehler(art,
                            quelle + ":" + std::to_string(dateiZeile) + ":" + std::to_string(spalte) + ": " + grund,
                            grund, {}, dateiZeile, spalte, abhilfe);
    }
    Aufbau& aufbau = parser.handler();
    return JsonFallDokument{std::move(aufbau.wurzel), std::move(aufbau.felder), std::move(aufbau.kopien)};
}

}  // namespace pluvik::io
