#pragma once

#include <string>
#include <vector>

#include "support/prozess.h"

// Shared by the tests that feed the command hostile inputs: a scratch directory per test and
// the clean case the hostile ones are varied from.
namespace pluvik::test {

// A fresh directory, removed with everything in it when the object goes.
class TempOrdner {
public:
    TempOrdner();
    ~TempOrdner();
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;

    const std::string& pfad() const { return pfad_; }
    // Writes the bytes into the directory and answers the file's path.
    std::string datei(const std::string& name, const std::string& inhalt) const;

private:
    std::string pfad_;
};

// A case that passes, as one line of JSON; its last member is "felder", whose object ends the
// text with "}}", so a test can add members with mitFeldern.
std::string sauberesDokument();
// The clean case with these members (JSON text, without braces) added at the end of "felder".
std::string mitFeldern(const std::string& zusatz);

// pluvik check with these arguments.
Lauf pruefe(const std::vector<std::string>& argumente, const std::string& eingabe = "/dev/null");

}  // namespace pluvik::test
