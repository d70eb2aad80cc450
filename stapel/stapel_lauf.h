#pragma once

#include <functional>

#include "stapel/auftrag.h"
#include "stapel/auftrags_quelle.h"

namespace pluvik::stapel {

// Receives a batch's results, in input order, always on the calling thread.
class Abgabe {
public:
    virtual ~Abgabe() = default;
    // The result stays the batch's, which fills it again for a later job: take what is needed now.
    virtual void abgeben(const Erledigt& erledigt) = 0;
    // Called before the batch waits for input that has not arrived, and at the end: pass on what
    // is buffered.
    virtual void leeren() = 0;
};

// Checks one job into erledigt, which comes cleared (Erledigt::leeren) with the room of an earlier
// result; runs on several threads at once. An exception becomes an input error of that job.
using Bearbeitung = std::function<void(const Auftrag&, Erledigt&)>;

// Jobs of JSON Lines taken together by one thread: the ring's shared counters then move once for
// this many cases (bench/README.md, the batch block size).
inline constexpr std::size_t zeilenJeBlock = 8;

// Runs every job of the source through bearbeite, up to `parallel` at once, and hands each result
// to abgabe in the order of the jobs; the calling thread is one of the `parallel`, checking jobs
// one at a time while the results it waits for are not ready. The source is read on the calling thread into
// blocks of up to jeBlock (1 to 32) consecutive jobs, each checked by one thread; a block is handed
// on early rather than held while the source waits for input. At most auftraegeImFlug(parallel)
// jobs are read but not yet handed on, and their lines (Auftrag::text) hold at most
// zeilenBytesImFlug(parallel) bytes, those longer than behaltenerPlatz at most langeZeilenImFlug,
// beyond the line read last. With parallel 1 everything runs on the calling thread.
void fuehreStapelAus(AuftragsQuelle& quelle, unsigned parallel, std::size_t jeBlock, const Bearbeitung& bearbeite,
                     Abgabe& abgabe);

std::size_t auftraegeImFlug(unsigned parallel);
// The window of typical lines (1.6 KB) is 100 KB per thread, of heavy ones (26 KB) 1.6 MB, so that
// this holds back none of them.
std::size_t zeilenBytesImFlug(unsigned parallel);
// Lines longer than behaltenerPlatz, far longer than real declarations, hold at most this together
// whatever the threads (one longer line alone): a batch of them is checked fewer at a time rather
// than costing their length several times over per thread.
inline constexpr std::size_t langeZeilenImFlug = std::size_t{4} << 20;

// The processors this process may run on.
unsigned verfuegbareKerne();

}  // namespace pluvik::stapel
