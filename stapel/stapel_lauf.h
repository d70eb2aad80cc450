#pragma once

#include <functional>

#include "stapel/auftrag.h"
#include "stapel/auftrags_quelle.h"

namespace pluvik::stapel {

// Receives a batch's results, in input order, always on the calling thread.
class Abgabe {
public:
    virtual ~Abgabe() = default;
    virtual void abgeben(Erledigt&& erledigt) = 0;
    // Called before the batch may wait (for input or for a result): pass on what is buffered.
    virtual void leeren() = 0;
};

// Checks one job; runs on several threads at once and must not throw.
using Bearbeitung = std::function<Erledigt(const Auftrag&)>;

// Runs every job of the source through bearbeite, up to `parallel` at once, and hands each result
// to abgabe in the order of the jobs; the calling thread is one of the `parallel`, checking jobs
// while the results it waits for are not ready. The source is read on the calling thread; at most
// auftraegeImFlug(parallel) jobs are read but not yet handed on, so memory stays bounded. With
// parallel 1 everything runs on the calling thread. An exception from bearbeite becomes an input
// error of that job.
void fuehreStapelAus(AuftragsQuelle& quelle, unsigned parallel, const Bearbeitung& bearbeite, Abgabe& abgabe);

std::size_t auftraegeImFlug(unsigned parallel);

// The processors this process may run on.
unsigned verfuegbareKerne();

}  // namespace pluvik::stapel
