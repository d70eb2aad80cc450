#include "io/json_dokument.h"

#include <cstdint>

#include <boost/json/basic_parser_impl.hpp>

#include "io/eingabe_fehler.h"
#include "io/grenzen.h"
#include "io/json_fehlertext.h"

namespace pluvik::io {

namespace {

namespace json = boost::json;

// The parser's events handed to a DokumentAufbau as whole texts: the parts of a text, key or
// number that the parser gives piece by piece are joined here first.
class JsonEreignisse {
public:
    static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);

    JsonEreignisse(DokumentAufbau& aufbau, const Grenzen& grenzen, std::string_view dokument)
        : aufbau_(aufbau), grenzen_(grenzen), dokument_(dokument) {}

    bool on_document_begin(json::error_code&) { return true; }
    bool on_document_end(json::error_code&) { return true; }
    bool on_array_begin(json::error_code& ec) { return weiter(aufbau_.listeAnfang(), ec); }
    bool on_array_end(std::size_t, json::error_code& ec) { return weiter(aufbau_.listeEnde(), ec); }
    bool on_object_begin(json::error_code& ec) { return weiter(aufbau_.objektAnfang(), ec); }
    bool on_object_end(std::size_t, json::error_code& ec) { return weiter(aufbau_.objektEnde(), ec); }

    bool on_string_part(json::string_view s, std::size_t, json::error_code& ec) { return teil(s, "Text", ec); }
    // A case's keys and texts: inlined into the parser's loops, which call them for every field.
    [[gnu::always_inline]] bool on_string(json::string_view s, std::size_t, json::error_code& ec) {
        if (teil_.empty()) [[likely]]
            return weiter(aufbau_.text(s), ec);
        teil_.append(s.data(), s.size());
        const bool gut = aufbau_.text(teil_);
        teil_.clear();
        return weiter(gut, ec);
    }
    bool on_key_part(json::string_view s, std::size_t, json::error_code& ec) { return teil(s, "Text", ec); }
    [[gnu::always_inline]] bool on_key(json::string_view s, std::size_t, json::error_code& ec) {
        // The name must outlive the value that follows: a view of the document where it stands
        // there as it reads, else a copy.
        const auto anfang = reinterpret_cast<std::uintptr_t>(dokument_.data());
        const auto stelle = reinterpret_cast<std::uintptr_t>(s.data());
        if (teil_.empty() && stelle >= anfang && stelle - anfang + s.size() <= dokument_.size()) [[likely]]
            return weiter(aufbau_.schluessel(s), ec);
        name_.swap(teil_);
        name_.append(s.data(), s.size());
        teil_.clear();
        return weiter(aufbau_.schluessel(name_, false), ec);
    }
    bool on_number_part(json::string_view s, json::error_code& ec) { return teil(s, "Zahl", ec); }
    bool on_int64(std::int64_t i, json::string_view s, json::error_code& ec) {
        return zahl(s, ec, [&](std::string_view literal) { return aufbau_.ganzzahl(i, literal); });
    }
    bool on_uint64(std::uint64_t u, json::string_view s, json::error_code& ec) {
        return zahl(s, ec, [&](std::string_view literal) { return aufbau_.grosseGanzzahl(u, literal); });
    }
    bool on_double(double, json::string_view s, json::error_code& ec) {
        return zahl(s, ec, [&](std::string_view literal) { return aufbau_.kommazahl(literal); });
    }
    bool on_bool(bool b, json::error_code& ec) { return weiter(aufbau_.wahrheitswert(b), ec); }
    bool on_null(json::error_code& ec) { return weiter(aufbau_.null(), ec); }
    bool on_comment_part(json::string_view, json::error_code&) { return true; }
    bool on_comment(json::string_view, json::error_code&) { return true; }

private:
    static bool weiter(bool gut, json::error_code& ec) {
        if (!gut) [[unlikely]]
            ec = json::error::exception;
        return gut;
    }
    // A piece of a longer text, key or literal, within --max-value with the pieces before it.
    bool teil(json::string_view s, const char* was, json::error_code& ec) {
        if (teil_.size() + s.size() > grenzen_.maxWert) return weiter(aufbau_.zuLang(was), ec);
        teil_.append(s.data(), s.size());
        return true;
    }
    template <typename Melde>
    bool zahl(json::string_view rest, json::error_code& ec, const Melde& melde) {
        if (teil_.empty()) [[likely]]
            return weiter(melde(rest), ec);
        teil_.append(rest.data(), rest.size());
        const bool gut = melde(teil_);
        teil_.clear();
        return weiter(gut, ec);
    }

    DokumentAufbau& aufbau_;
    const Grenzen& grenzen_;
    std::string_view dokument_;
    std::string teil_;
    std::string name_;
};

}  // namespace

DokumentAufbau::DokumentAufbau(const Grenzen& grenzen, FeldEmpfaenger* felder)
    : grenzen_(grenzen), empfaenger_(felder) {
    // The document, its "fall" and the list in it: one allocation instead of one per level.
    constexpr std::size_t ueblicheTiefe = 4;
    offen_.reserve(ueblicheTiefe);
}

bool DokumentAufbau::felderDerWurzel() const {
    return offen_.size() == 1 && offen_[0]->art == JsonWert::Art::objekt && schluessel_ == "felder";
}

bool DokumentAufbau::objektAnfang() {
    if (empfaenger_ && !imFeldObjekt_ && !felderGesehen_ && felderDerWurzel()) {
        // The member stands in the tree, empty, so that the case reader sees it.
        neuerWert(JsonWert::Art::objekt);
        imFeldObjekt_ = true;
        felderGesehen_ = true;
        return true;
    }
    return oeffne(JsonWert::Art::objekt);
}

bool DokumentAufbau::objektEnde() {
    if (direktImFeldObjekt()) {
        imFeldObjekt_ = false;
        return zaehleWert();
    }
    return schliesse();
}

bool DokumentAufbau::listeAnfang() { return oeffne(JsonWert::Art::liste); }
bool DokumentAufbau::listeEnde() { return schliesse(); }

JsonWert& DokumentAufbau::neuerWert(JsonWert::Art art) {
    JsonWert* w = &wurzel;
    if (!offen_.empty()) {
        JsonWert& oben = *offen_.back();
        if (oben.art == JsonWert::Art::objekt) {
            // In place: a member moved in would build and destroy a value of its own.
            JsonMitglied& mitglied = oben.mitglieder.emplace_back();
            mitglied.name.swap(schluessel_);
            w = &mitglied.wert;
        } else
            w = &oben.elemente.emplace_back();
    }
    w->art = art;
    return *w;
}

bool DokumentAufbau::schluesselImBaum(std::string_view name) {
    schluessel_.assign(name.data(), name.size());
    return true;
}

bool DokumentAufbau::textImBaum(std::string_view text) {
    if (!zaehleWert()) return false;
    neuerWert(JsonWert::Art::text).text.assign(text.data(), text.size());
    return true;
}

bool DokumentAufbau::ganzzahlImBaum(std::int64_t wert, std::string_view literal) {
    if (!zaehleWert()) return false;
    JsonWert& w = neuerWert(JsonWert::Art::ganzzahl);
    w.text.assign(literal.data(), literal.size());
    w.ganzzahl = wert;
    return true;
}

bool DokumentAufbau::grosseGanzzahl(std::uint64_t wert, std::string_view literal) {
    if (!passt(literal, "Zahl")) return false;
    if (direktImFeldObjekt()) return fuegeFeldAn(JsonWert::Art::grosseGanzzahl, literal, 0, wert);
    if (!zaehleWert()) return false;
    JsonWert& w = neuerWert(JsonWert::Art::grosseGanzzahl);
    w.text.assign(literal.data(), literal.size());
    w.grosseGanzzahl = wert;
    return true;
}

bool DokumentAufbau::kommazahl(std::string_view literal) {
    if (!passt(literal, "Zahl")) return false;
    if (direktImFeldObjekt()) return fuegeFeldAn(JsonWert::Art::kommazahl, literal, 0, 0);
    if (!zaehleWert()) return false;
    neuerWert(JsonWert::Art::kommazahl).text.assign(literal.data(), literal.size());
    return true;
}

bool DokumentAufbau::wahrheitswert(bool wert) {
    if (direktImFeldObjekt()) return fuegeFeldAn(JsonWert::Art::wahrheitswert, {}, 0, 0);
    if (!zaehleWert()) return false;
    neuerWert(JsonWert::Art::wahrheitswert).wahrheitswert = wert;
    return true;
}

bool DokumentAufbau::null() {
    if (direktImFeldObjekt()) return fuegeFeldAn(JsonWert::Art::null, {}, 0, 0);
    if (!zaehleWert()) return false;
    neuerWert(JsonWert::Art::null);
    return true;
}

bool DokumentAufbau::zuLang(const char* was) {
    grenzFehler = std::string(was) + " länger als " + std::to_string(grenzen_.maxWert) + " Bytes";
    grenzAbhilfe = Abhilfe::maxWert;
    return false;
}

bool DokumentAufbau::zuTief() {
    grenzFehler = "tiefer als " + std::to_string(grenzen_.maxTiefe) + " Ebenen verschachtelt";
    grenzAbhilfe = Abhilfe::maxTiefe;
    return false;
}

bool DokumentAufbau::zuViele(const std::string& was) {
    grenzFehler = was;
    grenzAbhilfe = Abhilfe::maxFelder;
    return false;
}

// An object of the document's member "felder": the first, read flat, or a second one, which goes
// into the tree (and is refused as a duplicate member).
bool DokumentAufbau::imFeldObjekt() const {
    if (direktImFeldObjekt()) return true;
    if (!felderGesehen_) return false;
    return offen_.size() == 2 && offen_[0]->art == JsonWert::Art::objekt &&
           offen_[0]->mitglieder.back().name == "felder" && offen_[1]->art == JsonWert::Art::objekt;
}

bool DokumentAufbau::oeffne(JsonWert::Art art) {
    // The document and its "fall" hold a handful of members: room for them at once spares their
    // lists the first growths. Deeper values get none, so that many small ones cannot add up to
    // much memory.
    constexpr std::size_t einigeMitglieder = 16;
    // A field's value is no text or number, which the case reader refuses: it is gathered aside
    // and handed over as what it is.
    if (direktImFeldObjekt()) {
        feldWert_ = JsonWert{};
        feldWert_.art = art;
        offen_.push_back(&feldWert_);
        return true;
    }
    const bool oben = offen_.size() <= 1;
    JsonWert& w = neuerWert(art);
    if (art == JsonWert::Art::objekt && oben) w.mitglieder.reserve(einigeMitglieder);
    // The delivering party's list holds four texts: room for them at once.
    if (art == JsonWert::Art::liste && offen_.size() == 2 && offen_[1]->art == JsonWert::Art::objekt &&
        offen_[1]->mitglieder.back().name == "datenLieferant")
        w.elemente.reserve(4);
    offen_.push_back(&w);
    return true;
}

bool DokumentAufbau::schliesse() {
    const JsonWert::Art art = offen_.back()->art;
    offen_.pop_back();
    if (!direktImFeldObjekt()) return zaehleWert(true);
    if (!zaehleWert()) return false;
    empfaenger_->feld(JsonFeld{feldName_, art, {}, 0, 0, feldNameBleibt_});
    ++felder_;
    return true;
}

bool DokumentAufbau::zuVieleFelder() {
    --werte_;
    return zaehleWert();
}

bool DokumentAufbau::zaehleWert(bool schonImObjekt) {
    if (++werte_ > grenzen_.maxWerte()) [[unlikely]]
        return zuViele("mehr als " + std::to_string(grenzen_.maxWerte()) + " JSON-Werte");
    if (!imFeldObjekt()) return true;
    const std::size_t imObjekt =
        direktImFeldObjekt() ? felder_ : offen_.back()->mitglieder.size() - (schonImObjekt ? 1 : 0);
    if (imObjekt >= grenzen_.maxFelder) [[unlikely]]
        return zuViele("felder: mehr als " + std::to_string(grenzen_.maxFelder) + " Felder");
    return true;
}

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

void parseJsonFall(std::string_view dokument, const std::string& quelle, std::size_t ersteZeile, const Grenzen& grenzen,
                   DokumentAufbau& aufbau) {
    json::parse_options optionen;
    // Encoding errors are reported with the member they occur in, by the case reader.
    optionen.allow_invalid_utf8 = true;
    optionen.max_depth = grenzen.maxTiefe;
    json::basic_parser<JsonEreignisse> parser(optionen, aufbau, grenzen, dokument);
    json::error_code fehler;
    const std::size_t gelesen = parser.write_some(false, dokument.data(), dokument.size(), fehler);
    std::string grund;
    EingabeFehler::Art art = EingabeFehler::Art::json;
    Abhilfe abhilfe = Abhilfe::keine;
    if (!aufbau.grenzFehler.empty()) {
        grund = aufbau.grenzFehler;
        art = EingabeFehler::Art::grenze;
        abhilfe = aufbau.grenzAbhilfe;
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
}

JsonFallDokument leseJsonFall(std::string_view dokument, const std::string& quelle, std::size_t ersteZeile,
                              const Grenzen& grenzen, FeldEmpfaenger* felder) {
    DokumentAufbau aufbau(grenzen, felder);
    parseJsonFall(dokument, quelle, ersteZeile, grenzen, aufbau);
    return JsonFallDokument{std::move(aufbau.wurzel)};
}

}  // namespace pluvik::io
