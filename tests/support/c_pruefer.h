#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pluvik/pluvik.h"

// The C interface in the tests' terms: a checker that closes itself, results as texts.
namespace pluvik::test {

struct CAntwort {
    int code = PLUVIK_AUFRUFFEHLER;
    std::string text;  // the result, empty when the call handed none out
    bool ohneText = true;
};

class CPruefer {
public:
    // Opens with these options; fehler receives the reason when that fails (then ok() is false).
    explicit CPruefer(const char* optionen = nullptr);
    ~CPruefer();
    CPruefer(const CPruefer&) = delete;
    CPruefer& operator=(const CPruefer&) = delete;

    bool ok() const { return p_ != nullptr; }
    const std::string& fehler() const { return fehler_; }
    pluvik_pruefer* roh() const { return p_; }

    CAntwort pruefe(std::string_view dokument) const;
    CAntwort pruefeZeile(std::string_view zeile, const std::string& datei, std::uint64_t nummer) const;

private:
    pluvik_pruefer* p_ = nullptr;
    std::string fehler_;
};

// Takes over a text the C interface handed out.
CAntwort uebernimm(int code, char* text, std::size_t laenge);

// A file's whole content.
std::string leseDatei(const std::string& pfad);

}  // namespace pluvik::test
