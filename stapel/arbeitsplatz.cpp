#include "stapel/arbeitsplatz.h"

#include <malloc.h>

#include <exception>

namespace pluvik::stapel {

void bearbeiteSicher(const Bearbeitung& bearbeite, const Auftrag& auftrag, Erledigt& erledigt) {
    erledigt.leeren();
    if (erledigt.aus.capacity() > behaltenerPlatz) erledigt.aus.gibFrei();
    try {
        bearbeite(auftrag, erledigt);
    } catch (const std::exception& e) {
        erledigt.leeren();
        erledigt.fehler = auftrag.quelle() + ": interner Fehler: " + e.what();
    } catch (...) {
        erledigt.leeren();
        erledigt.fehler = auftrag.quelle() + ": interner Fehler";
    }
}

Ergebnisse& Arbeitsplatz::fuer(std::size_t nummer, std::size_t abgegeben) {
    std::unique_ptr<Ergebnisse> frei;
    if (!belegt_.empty() && belegt_.front().nummer < abgegeben) {
        frei = std::move(belegt_.front().ergebnisse);
        belegt_.pop_front();
    }
    // More than this thread's share of the window stays only while it is in use.
    while (belegt_.size() >= behalten_ && belegt_.front().nummer < abgegeben) belegt_.pop_front();
    if (!frei) frei = std::make_unique<Ergebnisse>(jeBlock_);
    for (Erledigt& erledigt : *frei) freigegeben_ += erledigt.gibGrossenPlatzFrei();
    // The heaps keep what they were given back, each thread's as much as its cases took at
    // most.
    if (freigegeben_ >= heapZurueckAb) {
        ::malloc_trim(0);
        freigegeben_ = 0;
    }
    belegt_.push_back({nummer, std::move(frei)});
    return *belegt_.back().ergebnisse;
}

void Arbeitsplatz::bearbeite(const Bearbeitung& bearbeite, const Auftrag& auftrag, Erledigt& erledigt) {
    // A long line is checked in place: its copy would only double what it holds.
    if (auftrag.text.size() > behaltenerPlatz) {
        bearbeiteSicher(bearbeite, auftrag, erledigt);
        return;
    }
    auftrag_ = auftrag;
    bearbeiteSicher(bearbeite, auftrag_, erledigt_);
    erledigt.uebernimm(erledigt_);
    erledigt_.gibGrossenPlatzFrei();
}

}  // namespace pluvik::stapel
