#include "python/kern/bauplan.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace pluvik::kern {

namespace {

// How far ahead of the last own field found the next one is looked for: the store keeps the
// fields in the case's order, the computed ones after them, so they come one after the other.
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

bool gleich(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// The case's key names the result's field "Feldkennung/Zeile/Instanz": the same, or written short
// (without the line and the instance 1, or without the instance 1).
bool nenntDasFeld(std::string_view eigener, std::string_view adresse) {
    if (eigener.size() > adresse.size() || std::memcmp(eigener.data(), adresse.data(), eigener.size()) != 0)
        return false;
    const std::string_view rest = adresse.substr(eigener.size());
    if (rest.empty()) return true;
    const bool ohneZeile = eigener.find('/') == std::string_view::npos;
    return rest == (ohneZeile ? "/1/1" : "/1");
}

}  // namespace

void Bauplan::plane(const io::ErgebnisBand& band, const EigeneFelder* eigene) {
    teile_.clear();
    puffer_.clear();
    offen_.clear();
    nameDa_ = false;
    letzterName_ = {};
    eigene_ = eigene != nullptr && eigene->da() ? eigene : nullptr;
    felderTeil_ = 0;
    felderGesehen_ = false;
    eigenerWert_ = keins;
    // The views into puffer_ stay valid: nothing in it is longer than its piece of the band (and
    // a NUL), and the room for all of them is made first.
    puffer_.reserve(band.textBytes() + band.stuecke().size());
    teile_.reserve(band.stuecke().size() + 8);

    using Art = io::ErgebnisBand::Art;
    for (const io::ErgebnisBand::Stueck& s : band.stuecke()) {
        const std::string_view t = band.textVon(s);
        switch (s.art) {
            case Art::objektAnfang: oeffne(Bauteil::Art::objekt); break;
            case Art::listeAnfang: oeffne(Bauteil::Art::liste); break;
            case Art::objektEnde:
            case Art::listeEnde: schliesse(); break;
            case Art::name: name(t, false); break;
            // A text where an object expects a name is the name.
            case Art::text: imObjekt() && !nameDa_ ? name(t, false) : wert(t, false); break;
            case Art::latin1Text: imObjekt() && !nameDa_ ? name(t, true) : wert(t, true); break;
            case Art::zahl:
                zaehle();
                if (inFeldern()) inFolge_ = false;
                neu(Bauteil::Art::zahl).zahl = s.zahl;
                break;
            case Art::roh: roh(t); break;
        }
    }
}

void Bauplan::zaehle() {
    if (!offen_.empty()) ++teile_[offen_.back().teil].laenge;
    nameDa_ = false;
}

void Bauplan::oeffne(Bauteil::Art art) {
    zaehle();
    // A field's value is a text; a container there is taken as it is.
    if (inFeldern()) inFolge_ = false;
    const bool objekt = art == Bauteil::Art::objekt;
    const bool felder = objekt && offen_.size() == 1 && !felderGesehen_ && gleich(letzterName_, "felder");
    offen_.push_back(Offen{teile_.size(), objekt});
    neu(art);
    if (!felder) return;
    felderGesehen_ = true;
    felderTeil_ = teile_.size() - 1;
    andereWerte_.clear();
    inFolgeTeile_ = 0;
    naechstesEigenes_ = 0;
    eigenerWert_ = keins;
    inFolge_ = eigene_ != nullptr && eigene_->kopierbar();
}

void Bauplan::schliesse() {
    if (inFeldern()) schliesseFelder();
    neu(Bauteil::Art::ende);
    offen_.pop_back();
    nameDa_ = false;
}

// With all of the case's own fields first, in its order, each key its own str, the result's
// "felder" starts as a copy of the case's: the steps of those fields are left out then, and those
// whose value differs are set again after the others.
void Bauplan::schliesseFelder() {
    const std::size_t felder = felderTeil_;
    felderTeil_ = 0;
    if (!inFolge_ || naechstesEigenes_ != eigene_->felder().size()) return;
    teile_[felder].art = Bauteil::Art::kopie;
    teile_[felder].index = static_cast<std::uint32_t>(inFolgeTeile_);
    neu(Bauteil::Art::flicken).laenge = static_cast<std::uint32_t>(2 * andereWerte_.size());
    for (const std::size_t w : andereWerte_) {
        const Bauteil schluessel = teile_[w - 1];
        const Bauteil wert = teile_[w];
        teile_.push_back(schluessel);
        teile_.push_back(wert);
    }
}

std::size_t Bauplan::eigenesFeld(std::string_view t) {
    const std::vector<EigeneFelder::Feld>& felder = eigene_->felder();
    const std::size_t bis = std::min(felder.size(), naechstesEigenes_ + vorausHoechstens);
    for (std::size_t i = naechstesEigenes_; i < bis; ++i) {
        if (!felder[i].schluesselEinByte || !nenntDasFeld(eigene_->schluesselVon(felder[i]), t)) continue;
        if (i > naechstesEigenes_) inFolge_ = false;
        naechstesEigenes_ = i + 1;
        eigenerWert_ = i;
        return i;
    }
    return keins;
}

void Bauplan::name(std::string_view t, bool ausLatin1) {
    nameDa_ = true;
    eigenerWert_ = keins;
    if (offen_.size() == 1) letzterName_ = t;
    Bauteil& b = neu(Bauteil::Art::name);
    text(b, t, ausLatin1);
    if (b.art == Bauteil::Art::utf8Text) {
        b.art = Bauteil::Art::utf8Name;
        return;
    }
    b.art = Bauteil::Art::name;
    b.hash = namensHash(b.zeichen());
    if (!inFeldern() || eigene_ == nullptr || !ausLatin1) return;
    const std::size_t eigenes = eigenesFeld(t);
    if (eigenes == keins) {
        // A field the case did not have: after all of its own, as computed fields come.
        if (naechstesEigenes_ != eigene_->felder().size()) inFolge_ = false;
    } else if (eigene_->felder()[eigenes].schluessel == nullptr ||
               !gleich(eigene_->schluesselVon(eigene_->felder()[eigenes]), t)) {
        // The value may still be the case's own.
        inFolge_ = false;
    } else {
        if (inFolge_) inFolgeTeile_ += 2;
        // Its hash goes: the characters are the case's key's, whose str has its own.
        b.art = Bauteil::Art::eigenerName;
        b.index = static_cast<std::uint32_t>(eigenes);
    }
}

void Bauplan::wert(std::string_view t, bool ausLatin1) {
    const std::size_t eigenes = eigenerWert_;
    eigenerWert_ = keins;
    zaehle();
    Bauteil& b = neu(Bauteil::Art::text);
    text(b, t, ausLatin1);
    if (eigenes == keins) return;
    const EigeneFelder::Feld& f = eigene_->felder()[eigenes];
    if (ausLatin1 && f.wert != nullptr && gleich(eigene_->wertVon(f), t)) {
        b.art = Bauteil::Art::eigenerText;
        b.index = static_cast<std::uint32_t>(eigenes);
    } else if (inFolge_ && teile_[teile_.size() - 2].art == Bauteil::Art::eigenerName) {
        // A value of the copied fields that is not the case's own is set again after the copy.
        andereWerte_.push_back(teile_.size() - 1);
    }
}

void Bauplan::roh(std::string_view t) {
    zaehle();
    if (inFeldern()) inFolge_ = false;
    if (t == "null") return static_cast<void>(neu(Bauteil::Art::null));
    if (t == "true") return static_cast<void>(neu(Bauteil::Art::wahr));
    if (t == "false") return static_cast<void>(neu(Bauteil::Art::falsch));
    long long zahl = 0;
    const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), zahl);
    if (fehler == std::errc() && ende == t.data() + t.size()) {
        neu(Bauteil::Art::zahl).zahl = zahl;
        return;
    }
    Bauteil& b = neu(Bauteil::Art::grosseZahl);
    b.daten = puffer_.data() + puffer_.size();
    b.laenge = static_cast<std::uint32_t>(t.size());
    puffer_.append(t);
    puffer_ += '\0';
}

void Bauplan::text(Bauteil& b, std::string_view t, bool ausLatin1) {
    b.art = Bauteil::Art::text;
    b.daten = t.data();
    b.laenge = static_cast<std::uint32_t>(t.size());
    if (istAscii(t)) return;
    b.latin1 = true;
    if (ausLatin1) return;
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
            return;
        }
        puffer_ += static_cast<char>(((c & 0x1F) << 6) | (folge & 0x3F));
        ++i;
    }
    b.daten = puffer_.data() + anfang;
    b.laenge = static_cast<std::uint32_t>(puffer_.size() - anfang);
}

namespace {

PyObject* neuesDict(std::size_t mitglieder) {
#if PY_VERSION_HEX < 0x030D0000
    // The smallest dict holds five; a bigger one made at its size never grows.
    if (mitglieder > 5) return _PyDict_NewPresized(static_cast<Py_ssize_t>(mitglieder));
#endif
    return PyDict_New();
}

PyObject* nameAus(Namensvorrat& namen, std::string_view zeichen, bool latin1, bool& eigen) {
    return namen.name(zeichen, latin1, namensHash(zeichen), eigen);
}

}  // namespace

PyObject* Bauplan::baue(Namensvorrat& namen) const {
    struct Ebene {
        PyObject* behaelter;  // borrowed: held by its parent, the first by wurzel
        bool dict;
        bool kopiert;
        Py_ssize_t gefuellt;
    };
    Ebene ebenenFeld[8];
    std::vector<Ebene> ebenenMehr;
    std::size_t tiefe = 0;
    const auto oben = [&]() -> Ebene& { return tiefe <= 8 ? ebenenFeld[tiefe - 1] : ebenenMehr[tiefe - 9]; };
    // The case's own strs only while its "felder" holds them as they were read. Making a dict or a
    // list may start the garbage collector, which may run any code, which may change the case: after
    // each the case is looked at again.
    bool eigene = eigene_ != nullptr && eigene_->unveraendert();
    const auto nochEigene = [&] { eigene = eigene && eigene_->unveraendert(); };
    PyObject* wurzel = nullptr;
    PyObject* name = nullptr;
    bool nameEigen = false;
    const auto fehlschlag = [&](const char* grund = nullptr) -> PyObject* {
        if (grund != nullptr) PyErr_Format(PyExc_SystemError, "pluvik._kern: %s", grund);
        if (nameEigen) Py_XDECREF(name);
        Py_XDECREF(wurzel);
        return nullptr;
    };
    for (std::size_t i = 0; i < teile_.size(); ++i) {
        const Bauteil& b = teile_[i];
        PyObject* wert = nullptr;
        bool geliehen = false;
        bool kopiert = false;
        switch (b.art) {
            case Bauteil::Art::objekt:
                wert = neuesDict(b.laenge);
                nochEigene();
                break;
            case Bauteil::Art::kopie:
                if (eigene && eigene_->kopierbar()) {
                    wert = PyDict_Copy(eigene_->dict());
                    if (wert == nullptr) return fehlschlag();
                    // Changed while it was copied: the copy may be of neither state.
                    nochEigene();
                    kopiert = eigene;
                    if (!kopiert) Py_CLEAR(wert);
                }
                if (!kopiert) {
                    wert = neuesDict(b.laenge);
                    nochEigene();
                }
                break;
            case Bauteil::Art::flicken:
                if (tiefe == 0) return fehlschlag("ein Flicken ohne Objekt im Ergebnis");
                if (!oben().kopiert) i += b.laenge;
                continue;
            case Bauteil::Art::liste:
                wert = PyList_New(static_cast<Py_ssize_t>(b.laenge));
                nochEigene();
                break;
            case Bauteil::Art::ende:
                if (tiefe == 0) return fehlschlag("ein Ende ohne Anfang im Ergebnis");
                if (!oben().dict && oben().gefuellt != PyList_GET_SIZE(oben().behaelter))
                    return fehlschlag("eine Liste des Ergebnisses ist nicht voll");
                if (--tiefe >= 8) ebenenMehr.pop_back();
                continue;
            case Bauteil::Art::name:
            case Bauteil::Art::utf8Name:
            case Bauteil::Art::eigenerName:
                if (nameEigen) Py_XDECREF(name);
                nameEigen = false;
                if (b.art == Bauteil::Art::eigenerName && eigene) {
                    name = eigene_->felder()[b.index].schluessel;
                } else if (b.art == Bauteil::Art::utf8Name) {
                    name = PyUnicode_DecodeUTF8(b.daten, static_cast<Py_ssize_t>(b.laenge), nullptr);
                    nameEigen = true;
                } else if (b.art == Bauteil::Art::name) {
                    name = namen.name(b.zeichen(), b.latin1, b.hash, nameEigen);
                } else {
                    name = nameAus(namen, b.zeichen(), b.latin1, nameEigen);
                }
                if (name == nullptr) return fehlschlag();
                continue;
            case Bauteil::Art::text: wert = neuerText(b.zeichen(), b.latin1); break;
            case Bauteil::Art::utf8Text:
                wert = PyUnicode_DecodeUTF8(b.daten, static_cast<Py_ssize_t>(b.laenge), nullptr);
                break;
            case Bauteil::Art::eigenerText:
                geliehen = eigene;
                wert = eigene ? eigene_->felder()[b.index].wert : neuerText(b.zeichen(), b.latin1);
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
        if (tiefe == 0) {
            if (wurzel != nullptr) {
                if (!geliehen) Py_DECREF(wert);
                return fehlschlag("mehr als ein Wert an der Wurzel des Ergebnisses");
            }
            if (geliehen) Py_INCREF(wert);
            wurzel = wert;
        } else if (Ebene& e = oben(); e.dict) {
            if (name == nullptr) {
                if (!geliehen) Py_DECREF(wert);
                return fehlschlag("ein Wert des Ergebnisses ohne Namen");
            }
            const int rc = PyDict_SetItem(e.behaelter, name, wert);
            if (nameEigen) Py_DECREF(name);
            name = nullptr;
            nameEigen = false;
            if (!geliehen) Py_DECREF(wert);
            if (rc != 0) return fehlschlag();
        } else {
            if (e.gefuellt >= PyList_GET_SIZE(e.behaelter)) {
                if (!geliehen) Py_DECREF(wert);
                return fehlschlag("eine Liste des Ergebnisses läuft über");
            }
            if (geliehen) Py_INCREF(wert);
            PyList_SET_ITEM(e.behaelter, e.gefuellt++, wert);
        }
        if (b.art == Bauteil::Art::objekt || b.art == Bauteil::Art::kopie || b.art == Bauteil::Art::liste) {
            const Ebene neu{wert, b.art != Bauteil::Art::liste, kopiert, 0};
            if (tiefe < 8)
                ebenenFeld[tiefe] = neu;
            else
                ebenenMehr.push_back(neu);
            ++tiefe;
        }
        if (kopiert) i += b.index;
    }
    if (nameEigen) Py_XDECREF(name);
    return wurzel;
}

}  // namespace pluvik::kern
