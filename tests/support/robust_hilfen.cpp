/*
 * Gives a test a private directory to write input files into, a clean JSON case to vary as text,
 * and a call that runs the built binary on the result. A test usually writes its document with
 * datei and hands the returned path to pruefe while the TempOrdner is still alive, because its
 * destructor deletes the file.
 */
#include "support/robust_hilfen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace pluvik::test {

TempOrdner::TempOrdner() {
    std::string muster = (std::filesystem::temp_directory_path() / "pluvik-robust.XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs the writable buffer, and muster then
    // holds the real name.
    if (::mkdtemp(muster.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    pfad_ = muster;
}

TempOrdner::~TempOrdner() {
    std::error_code ignoriert;
    // A test may have taken rights away from the directory; without them remove_all could not
    // empty it. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(pfad_, std::filesystem::perms::owner_all, ignoriert);
    std::filesystem::remove_all(pfad_, ignoriert);
}

std::string TempOrdner::datei(const std::string& name, const std::string& inhalt) const {
    const std::string ziel = pfad_ + "/" + name;
    std::ofstream aus(ziel, std::ios::binary);
    aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    if (!aus) throw std::runtime_error("cannot write " + ziel);
    return ziel;
}

std::string sauberesDokument() {
    return "{\"unterfallart\": 20, \"zeitraum\": 2008, \"fall\": {\"vorsatzCode\": \"1\", \"finanzamtsnummer\": 2801, "
           "\"ordnungsbegriffArt\": \"S\", \"teil1\": \"2801012345678\"}, \"felder\": {\"4000101\": \"Holzbau GmbH\", "
           "\"4000201\": \"Hauptstra\xC3\x9F"
           "e 1\", \"4000401\": \"12345\", \"4000402\": \"Musterstadt\", "
           "\"4000501\": \"11\", \"4004202\": \"1\"}}";
}

std::string mitFeldern(const std::string& zusatz) {
    std::string dokument = sauberesDokument();
    // size() - 2 is the position just before the closing "}}", so the text lands inside "felder".
    // A key already present there stays in the document twice.
    dokument.insert(dokument.size() - 2, ", " + zusatz);
    return dokument;
}

Lauf pruefe(const std::vector<std::string>& argumente, const std::string& eingabe) {
    std::vector<std::string> alle{"check"};
    alle.insert(alle.end(), argumente.begin(), argumente.end());
    return fuehreAus(PLUVIK_BIN, alle, eingabe);
}

}  // namespace pluvik::test
