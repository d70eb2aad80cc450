#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Inputs for the end-to-end tests of batches.
namespace pluvik::test {

// A file in the test's temporary folder, removed again at the end of its scope.
class TempDatei {
public:
    TempDatei(const std::string& name, const std::string& inhalt);
    ~TempDatei();
    TempDatei(const TempDatei&) = delete;
    TempDatei& operator=(const TempDatei&) = delete;
    const std::string& pfad() const { return pfad_; }

private:
    std::string pfad_;
};

// A file's bytes ("" when it cannot be read), and its size (0 then).
std::string liesDatei(const std::string& pfad);
std::size_t dateiGroesse(const std::string& pfad);
void schreibeDatei(const std::string& pfad, const std::string& inhalt);
// A path in the test's temporary folder, apart from those of tests running at the same time.
std::string tempPfad(const std::string& name);

// JSON Lines of `anzahl` generated case documents: every year, clean declarations and ones with
// findings across the catalogue, header errors, cases identified by an Ordnungsbegriff, and now
// and then a blank line, a cut-off line, an unknown member or an unregistered year. The same
// seed gives the same text.
std::string erzeugeFaelle(std::size_t anzahl, std::uint32_t saat);

// The fixture's case document on one line.
std::string alsZeile(const std::string& fixturePfad);

}  // namespace pluvik::test
