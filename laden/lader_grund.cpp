/*
 * Translates the loader's message by matching it against a few fixed patterns. laderGrund tries
 * the failed open first, whose reason systemGrund turns back into an errno number, then a table of
 * other refusals, and wraps what is left unchanged.
 */
#include "laden/lader_grund.h"

#include <cerrno>
#include <cstring>
#include <regex>

#include "io/systemfehler.h"

namespace pluvik::laden {

namespace {

// The loader names the reason of a failed open in the system's words; the number behind them.
std::string systemGrund(const std::string& englisch) {
    // Each number listed has a text of its own in systemFehlerText, so the numbered fallback there
    // is not reached from here.
    for (const int nummer : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENAMETOOLONG, ELOOP, EIO, ENOMEM, EMFILE, ENFILE})
        if (englisch == std::strerror(nummer)) return io::systemFehlerText(nummer);
    return {};
}

}  // namespace

std::string laderGrund(std::string_view dlerror) {
    // The matches in m are iterators into this string, so it has to outlive them.
    const std::string text(dlerror);
    std::smatch m;
    static const std::regex oeffnen(R"((.*): cannot open shared object file: (.*))");
    if (std::regex_match(text, m, oeffnen))
        if (const std::string grund = systemGrund(m[2].str()); !grund.empty()) return m[1].str() + ": " + grund;
    struct Muster {
        std::regex muster;
        const char* grund;
    };
    static const Muster muster[] = {
        {std::regex(R"((.*): (invalid ELF header|file too short|only ET_DYN and ET_EXEC can be loaded))"),
         "keine ladbare Bibliothek"},
        {std::regex(R"((.*): wrong ELF class: ELFCLASS32)"), "eine 32-Bit-Bibliothek; pluvik braucht 64 Bit"},
        {std::regex(R"((.*): undefined symbol: (.*))"),
         "das Symbol $2 fehlt (eine Bibliothek, die das Plug-in braucht, fehlt oder ist zu alt)"},
        {std::regex(R"((.*): cannot allocate memory in static TLS block)"), "kein Platz im statischen TLS-Block"},
    };
    // format puts the second group in for $2: "a.so: undefined symbol: foo" becomes "a.so: das
    // Symbol foo fehlt ...".
    for (const Muster& eintrag : muster)
        if (std::regex_match(text, m, eintrag.muster)) return m[1].str() + ": " + m.format(eintrag.grund);
    return "der dynamische Lader lehnt ab (seine Meldung: " + text + ")";
}

}  // namespace pluvik::laden
