#include "http/zeilen_zerleger.h"

namespace pluvik::http {

namespace {

// The room a line keeps for the next one; a longer line's room is given back once it is handed on.
constexpr std::size_t behaltenBis = std::size_t{1} << 20;

}  // namespace

void ZeilenZerleger::haengeAn(std::string_view teil) {
    angefangen_ = true;
    if (zuLang_) return;
    if (rest_.groesse() + teil.size() > maxLaenge_) {
        zuLang_ = true;
        rest_.gibFrei();
        return;
    }
    if (!rest_.haengeAn(teil, maxLaenge_)) ohneSpeicher_ = true;
}

void ZeilenZerleger::naechsteZeile() {
    if (rest_.kapazitaet() > behaltenBis)
        rest_.gibFrei();
    else
        rest_.leere();
    zuLang_ = false;
    angefangen_ = false;
}

}  // namespace pluvik::http
