/*
 * Wraps the C interface so that tests handle neither raw result buffers nor the close call. The
 * constructor opens a checker and keeps the reason of a failure. Both check methods collect a
 * code, a text and its length, and uebernimm turns these into a CAntwort and gives the buffer
 * back.
 */
#include "support/c_pruefer.h"

#include <fstream>
#include <sstream>

namespace pluvik::test {

CPruefer::CPruefer(const char* optionen) {
    char* fehler = nullptr;
    p_ = pluvik_oeffnen(optionen, &fehler);
    if (fehler != nullptr) fehler_ = fehler;
    pluvik_freigeben(fehler);
}

CPruefer::~CPruefer() { pluvik_schliessen(p_); }

// Takes ownership of text: it is copied first and then released, so the caller's pointer must not
// be used afterwards.
CAntwort uebernimm(int code, char* text, std::size_t laenge) {
    CAntwort antwort;
    antwort.code = code;
    antwort.ohneText = text == nullptr;
    if (text != nullptr) antwort.text.assign(text, laenge);
    pluvik_freigeben(text);
    return antwort;
}

CAntwort CPruefer::pruefe(std::string_view dokument) const {
    char* text = nullptr;
    std::size_t laenge = 0;
    const int code = pluvik_pruefen(p_, dokument.data(), dokument.size(), &text, &laenge);
    return uebernimm(code, text, laenge);
}

CAntwort CPruefer::pruefeZeile(std::string_view zeile, const std::string& datei, std::uint64_t nummer) const {
    char* text = nullptr;
    std::size_t laenge = 0;
    const int code = pluvik_pruefen_zeile(p_, zeile.data(), zeile.size(), datei.c_str(), nummer, &text, &laenge);
    return uebernimm(code, text, laenge);
}

std::string leseDatei(const std::string& pfad) {
    // A file that cannot be opened yields an empty string, just like an empty file.
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    return inhalt.str();
}

}  // namespace pluvik::test
