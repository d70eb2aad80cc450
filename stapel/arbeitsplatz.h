#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "stapel/auftrag.h"
#include "stapel/stapel_lauf.h"

namespace pluvik::stapel {

// After this much of long lines' and results' rooms given back, the heaps give their free memory
// to the system.
inline constexpr std::size_t heapZurueckAb = std::size_t{16} << 20;

// Checks a job into erledigt, which it empties first; an exception becomes the job's error.
void bearbeiteSicher(const Bearbeitung& bearbeite, const Auftrag& auftrag, Erledigt& erledigt);

// The results of one block.
using Ergebnisse = std::vector<Erledigt>;

// What one thread of the ring checks with: a copy of the job and room for its result, and the
// results of the blocks it checked. A job is checked in the copy and its result then copied out in
// one go: a line in the ring was written by the reading thread and a result read by it, so that
// the parser's reads and the writer's many small stores would each wait for another core's cache
// (on the typical case 10% more CPU than processes); a copy moves the same bytes at once.
// The results' memory is allocated and freed by this thread alone: memory freed by another thread
// goes to that thread's cache of free blocks and from there into its own objects, and every later
// free of it reads the allocating thread's heap header, which that thread keeps writing (on the
// mix a quarter of all frees, 20% more CPU than processes).
class Arbeitsplatz {
public:
    Arbeitsplatz(std::size_t jeBlock, std::size_t behalten) : jeBlock_(jeBlock), behalten_(behalten) {}

    // Room for the results of block `nummer`, from one whose results were handed on (those of the
    // blocks before `abgegeben`) when there is one.
    Ergebnisse& fuer(std::size_t nummer, std::size_t abgegeben);

    void bearbeite(const Bearbeitung& bearbeite, const Auftrag& auftrag, Erledigt& erledigt);

private:
    struct Belegt {
        std::size_t nummer;
        std::unique_ptr<Ergebnisse> ergebnisse;
    };

    std::size_t jeBlock_;
    std::size_t behalten_;
    std::deque<Belegt> belegt_;  // in the order of their blocks
    std::size_t freigegeben_ = 0;
    Auftrag auftrag_;
    Erledigt erledigt_;
};

}  // namespace pluvik::stapel
