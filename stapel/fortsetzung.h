#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "stapel/auftrag.h"
#include "stapel/auftrags_quelle.h"

// A batch that goes on where an earlier run over the same inputs stopped: the jobs whose results
// are whole in its output file (and in its CSV report) are not checked again, the files are cut
// back to those results, and the run appends the rest, so that the files then hold byte for byte
// what one run over the inputs writes.
namespace pluvik::stapel {

// The files do not belong to these inputs; the text is the line for stderr (without "pluvik: ").
class FortsetzungsFehler : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Fortsetzung {
    std::string ergebnisse;  // the output file, which the run appends to
    std::string csv;         // the CSV report, which the run appends to; empty: none
    bool streng = false;     // a result with notices counts as not passed
    // Each job taken over, as the summary counts it (ausgang, fehlernummern, hinweise).
    std::function<void(const Erledigt&)> uebernommen;
};

// The jobs of innen that the files have no whole result for. Taking jobs over, it matches each with
// the next line of the output file by its "quelle" (and with the CSV report's next records by
// their first cell) and throws FortsetzungsFehler at the first that differs, before anything is
// cut or written; a file with more results than the inputs have cases is refused too. A job with
// a read error (it has no result line) is checked again, and so is every job after it; so is the
// last job of the CSV report, whose records may not all be there. When it hands out its first job,
// or the inputs end, it cuts the files back to what it took over (an incomplete last line goes)
// and gives a CSV report without its header line the header. A stop while it takes jobs over
// leaves the files as they are. Throws io::EingabeFehler when a file cannot be read.
std::unique_ptr<AuftragsQuelle> fortgesetzteAuftraege(std::unique_ptr<AuftragsQuelle> innen, Fortsetzung fortsetzung);

}  // namespace pluvik::stapel
