#include "python/kern/bauplan.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace pluvik::kern {

namespace {

constexpr std::size_t keinWert = static_cast<std::size_t>(-1);
// How far ahead of the last echoed field the next one is looked for among the case's fields: the
// store keeps them in the case's order, so they come one after the other, the computed ones after
// all of them.
constexpr std::size_t vorausHoechstens = 16;

bool istAscii(std::string_view t) {
    std::size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
        std::uint64_t wort = 0;
        std::memcpy(&wort, t.data() + i, 8);
        if (wort & 0x8080808080808080ULL) return false;
    }
    for (; i < t.size(); ++i)
        if (static_cast<unsigned char>(t[i]) >= 0x80) return false;
    return true;
}

}  // namespace

void Bauplan::plane(const io::ErgebnisBand& band, const Abbild* abbild) {
    teile_.clear();
    puffer_.clear();
    offen_.clear();
    eigene_.clear();
    nameDa_ = false;
    letzterName_ = {};
    abbild_ = abbild;
    naechstesEigenes_ = 0;
    eigenerWert_ = nullptr;
    // The views into puffer_ stay valid: nothing in it is longer than its piece of the band, and
    // the room for all of them is made first.
    std::size_t bytes = 0;
    for (const io::ErgebnisBand::Stueck& s : band.stuecke()) bytes += s.laenge + 1;
    puffer_.reserve(bytes);
    teile_.reserve(band.stuecke().size());
    if (abbild != nullptr) sammleEigeneFelder(*abbild);

    using Art = io::ErgebnisBand::Art;
    for (const io::ErgebnisBand::Stueck& s : band.stuecke()) {
        const std::string_view t = band.textVon(s);
        // A text where an object expects a name is the name.
        const bool alsName = !offen_.empty() && offen_.back().objekt && !nameDa_;
        switch (s.art) {
            case Art::objektAnfang: oeffne(Bauteil::Art::objekt); break;
            case Art::listeAnfang: oeffne(Bauteil::Art::liste); break;
            case Art::objektEnde:
            case Art::listeEnde:
                teile_.push_back(Bauteil{Bauteil::Art::ende});
                offen_.pop_back();
                nameDa_ = false;
                break;
            case Art::name: name(t, false); break;
            case Art::text: alsName ? name(t, false) : wert(t, false); break;
            case Art::latin1Text: alsName ? name(t, true) : wert(t, true); break;
            case Art::zahl: {
                zaehle();
                Bauteil b{Bauteil::Art::zahl};
                b.zahl = s.zahl;
                teile_.push_back(b);
                break;
            }
            case Art::roh: roh(t); break;
        }
    }
}

void Bauplan::zaehle() {
    if (!offen_.empty()) ++teile_[offen_.back().teil].laenge;
    nameDa_ = false;
    eigenerWert_ = nullptr;
}

void Bauplan::oeffne(Bauteil::Art art) {
    zaehle();
    const bool objekt = art == Bauteil::Art::objekt;
    const bool felder = objekt && offen_.size() == 1 && letzterName_ == "felder";
    offen_.push_back(Offen{teile_.size(), objekt, felder});
    teile_.push_back(Bauteil{art});
}

void Bauplan::name(std::string_view t, bool ausLatin1) {
    nameDa_ = true;
    eigenerWert_ = nullptr;
    if (offen_.size() == 1) letzterName_ = t;
    if (ausLatin1 && !offen_.empty() && offen_.back().felder) {
        if (const Knoten* k = eigenerSchluessel(t); k != nullptr && k->wiederverwendbar) {
            Bauteil b{Bauteil::Art::vorhandenerName};
            b.objekt = k->objekt;
            teile_.push_back(b);
            return;
        }
    }
    Bauteil b = text(t, ausLatin1);
    if (b.art == Bauteil::Art::utf8Text) {
        b.art = Bauteil::Art::utf8Name;
    } else {
        b.art = Bauteil::Art::name;
        b.hash = namensHash(b.zeichen());
    }
    teile_.push_back(b);
}

void Bauplan::wert(std::string_view t, bool ausLatin1) {
    const Knoten* eigener = eigenerWert_;
    zaehle();
    if (ausLatin1 && eigener != nullptr && eigener->wiederverwendbar && eigener->bytes() == t) {
        Bauteil b{Bauteil::Art::vorhandenerText};
        b.objekt = eigener->objekt;
        teile_.push_back(b);
        return;
    }
    teile_.push_back(text(t, ausLatin1));
}

void Bauplan::roh(std::string_view t) {
    zaehle();
    if (t == "null") return teile_.push_back(Bauteil{Bauteil::Art::null});
    if (t == "true") return teile_.push_back(Bauteil{Bauteil::Art::wahr});
    if (t == "false") return teile_.push_back(Bauteil{Bauteil::Art::falsch});
    long long zahl = 0;
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), zahl);
    if (fehler == std::errc() && ende == t.data() + t.size()) {
        Bauteil b{Bauteil::Art::zahl};
        b.zahl = zahl;
        return teile_.push_back(b);
    }
    Bauteil b{Bauteil::Art::grosseZahl};
    b.daten = puffer_.data() + puffer_.size();
    b.laenge = t.size();
    puffer_.append(t);
    puffer_ += '\0';
    teile_.push_back(b);
}

Bauteil Bauplan::text(std::string_view t, bool ausLatin1) {
    Bauteil b{Bauteil::Art::text};
    b.daten = t.data();
    b.laenge = t.size();
    if (istAscii(t)) return b;
    b.latin1 = true;
    if (ausLatin1) return b;
    // UTF-8 beyond ASCII: Latin-1 when every character is, so one byte a character does.
    const std::size_t anfang = puffer_.size();
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            puffer_ += static_cast<char>(c);
            continue;
        }
        const auto folge = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
        if (c < 0xC2 || c > 0xC3 || (folge & 0xC0) != 0x80) {
            puffer_.resize(anfang);
            b.art = Bauteil::Art::utf8Text;
            b.latin1 = false;
            return b;
        }
        puffer_ += static_cast<char>(((c & 0x1F) << 6) | (folge & 0x3F));
        ++i;
    }
    b.daten = puffer_.data() + anfang;
    b.laenge = puffer_.size() - anfang;
    return b;
}

void Bauplan::sammleEigeneFelder(const Abbild& abbild) {
    const std::vector<Knoten>& k = abbild.knoten();
    std::size_t tiefe = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        switch (k[i].art) {
            case Knoten::Art::objektAnfang:
            case Knoten::Art::listeAnfang: ++tiefe; continue;
            case Knoten::Art::objektEnde:
            case Knoten::Art::listeEnde: --tiefe; continue;
            default: break;
        }
        if (tiefe != 1 || k[i].art != Knoten::Art::schluessel || k[i].bytes() != "felder" || i + 1 >= k.size() ||
            k[i + 1].art != Knoten::Art::objektAnfang)
            continue;
        // The members of "felder", up to its end; values that are no text (an error) are skipped.
        std::size_t innen = 0;
        for (std::size_t j = i + 2; j < k.size(); ++j) {
            const Knoten::Art art = k[j].art;
            if (art == Knoten::Art::objektAnfang || art == Knoten::Art::listeAnfang) {
                ++innen;
            } else if (art == Knoten::Art::objektEnde || art == Knoten::Art::listeEnde) {
                if (innen-- == 0) return;
            } else if (innen == 0 && art == Knoten::Art::schluessel && k[j].einByte) {
                const bool text = j + 1 < k.size() && k[j + 1].art == Knoten::Art::text;
                eigene_.push_back(EigenesFeld{j, text ? j + 1 : keinWert});
            }
        }
        return;
    }
}

const Knoten* Bauplan::eigenerSchluessel(std::string_view t) {
    const std::vector<Knoten>& k = abbild_->knoten();
    const std::size_t bis = std::min(eigene_.size(), naechstesEigenes_ + vorausHoechstens);
    for (std::size_t i = naechstesEigenes_; i < bis; ++i) {
        const Knoten& schluessel = k[eigene_[i].schluessel];
        if (schluessel.bytes() != t) continue;
        naechstesEigenes_ = i + 1;
        eigenerWert_ = eigene_[i].wert == keinWert ? nullptr : &k[eigene_[i].wert];
        return &schluessel;
    }
    return nullptr;
}

namespace {

PyObject* neuesDict(std::size_t mitglieder) {
#if PY_VERSION_HEX < 0x030D0000
    // The smallest dict holds five; a bigger one made at its size never grows.
    if (mitglieder > 5) return _PyDict_NewPresized(static_cast<Py_ssize_t>(mitglieder));
#endif
    return PyDict_New();
}

}  // namespace

PyObject* Bauplan::baue(Namensvorrat& namen) const {
    struct Ebene {
        PyObject* behaelter;  // borrowed: held by its parent, the first by wurzel
        bool dict;
        Py_ssize_t gefuellt;
    };
    std::vector<Ebene> ebenen;
    ebenen.reserve(8);
    PyObject* wurzel = nullptr;
    PyObject* name = nullptr;
    bool nameEigen = false;
    const auto fehlschlag = [&]() -> PyObject* {
        if (nameEigen) Py_XDECREF(name);
        Py_XDECREF(wurzel);
        return nullptr;
    };
    for (const Bauteil& b : teile_) {
        PyObject* wert = nullptr;
        bool geliehen = false;
        switch (b.art) {
            case Bauteil::Art::objekt: wert = neuesDict(b.laenge); break;
            case Bauteil::Art::liste: wert = PyList_New(static_cast<Py_ssize_t>(b.laenge)); break;
            case Bauteil::Art::ende:
                if (!ebenen.back().dict && ebenen.back().gefuellt != PyList_GET_SIZE(ebenen.back().behaelter)) {
                    PyErr_SetString(PyExc_SystemError, "pluvik._kern: eine Liste des Ergebnisses ist nicht voll");
                    return fehlschlag();
                }
                ebenen.pop_back();
                continue;
            case Bauteil::Art::name:
                if (nameEigen) Py_XDECREF(name);
                name = namen.name(b.zeichen(), b.latin1, b.hash, nameEigen);
                if (name == nullptr) return fehlschlag();
                continue;
            case Bauteil::Art::utf8Name:
            case Bauteil::Art::vorhandenerName:
                if (nameEigen) Py_XDECREF(name);
                nameEigen = b.art == Bauteil::Art::utf8Name;
                name = nameEigen ? PyUnicode_DecodeUTF8(b.daten, static_cast<Py_ssize_t>(b.laenge), nullptr) : b.objekt;
                if (name == nullptr) return fehlschlag();
                continue;
            case Bauteil::Art::text: wert = neuerText(b.zeichen(), b.latin1); break;
            case Bauteil::Art::utf8Text:
                wert = PyUnicode_DecodeUTF8(b.daten, static_cast<Py_ssize_t>(b.laenge), nullptr);
                break;
            case Bauteil::Art::vorhandenerText:
                wert = b.objekt;
                geliehen = true;
                break;
            case Bauteil::Art::zahl: wert = PyLong_FromLongLong(b.zahl); break;
            case Bauteil::Art::grosseZahl: wert = PyLong_FromString(b.daten, nullptr, 10); break;
            case Bauteil::Art::null:
                wert = Py_None;
                geliehen = true;
                break;
            case Bauteil::Art::wahr:
            case Bauteil::Art::falsch:
                wert = b.art == Bauteil::Art::wahr ? Py_True : Py_False;
                geliehen = true;
                break;
        }
        if (wert == nullptr) return fehlschlag();
        if (ebenen.empty()) {
            if (geliehen) Py_INCREF(wert);
            wurzel = wert;
        } else if (Ebene& oben = ebenen.back(); oben.dict) {
            const int rc = name == nullptr ? -1 : PyDict_SetItem(oben.behaelter, name, wert);
            if (nameEigen) Py_DECREF(name);
            name = nullptr;
            nameEigen = false;
            if (!geliehen) Py_DECREF(wert);
            if (rc != 0) {
                if (!PyErr_Occurred())
                    PyErr_SetString(PyExc_SystemError, "pluvik._kern: ein Wert des Ergebnisses ohne Namen");
                return fehlschlag();
            }
        } else {
            if (oben.gefuellt >= PyList_GET_SIZE(oben.behaelter)) {
                if (!geliehen) Py_DECREF(wert);
                PyErr_SetString(PyExc_SystemError, "pluvik._kern: eine Liste des Ergebnisses läuft über");
                return fehlschlag();
            }
            if (geliehen) Py_INCREF(wert);
            PyList_SET_ITEM(oben.behaelter, oben.gefuellt++, wert);
        }
        if (b.art == Bauteil::Art::objekt || b.art == Bauteil::Art::liste)
            ebenen.push_back(Ebene{wert, b.art == Bauteil::Art::objekt, 0});
    }
    if (nameEigen) Py_XDECREF(name);
    return wurzel;
}

}  // namespace pluvik::kern
