#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "io/feldnamen.h"
#include "io/grenzen.h"
#include "io/hinweise.h"

namespace pluvik::http {

enum class ProtokollForm { text, json, aus };

// Everything `pluvik serve` is set up with; every limit has a default far above a real declaration.
struct DienstOptionen {
    std::vector<std::string> lauschen;  // ADDR:PORT each; none: 127.0.0.1:8080
    unsigned threads = 0;               // threads that serve requests and check cases; 0: the cores
    std::string tokenDatei;             // empty: no access control
    bool ohneRegistrierung = false;
    io::Grenzen grenzen;                                // one case document; maxEingabe is also /v1/check's body limit
    std::size_t maxZeile = std::size_t{64} << 20;       // one line of a batch
    std::uint64_t maxStapel = std::uint64_t{16} << 30;  // the whole body of a batch
    std::size_t maxKopf = std::size_t{64} << 10;        // request line and header fields
    double kopfZeit = 10;       // seconds from a request's first byte (or the accept) to its last header
    double koerperZeit = 60;    // a check's whole body; a batch's stretch for --min-body-rate; each piece of an answer
    double leerlaufZeit = 30;   // a kept-alive connection waiting for its next request
    double abschlussZeit = 30;  // after SIGTERM/SIGINT, for requests in flight
    std::size_t maxVerbindungen = 4096;
    std::size_t maxImFlug = 1024;  // checks and pieces of batches being checked at once; past it 503
    // Room for request bodies in memory at once, across every connection; past it 503.
    std::uint64_t maxKoerperSpeicher = std::uint64_t{256} << 20;
    // Bytes per second a batch's body must bring, over each stretch of koerperZeit spent waiting for it.
    std::uint64_t minKoerperRate = 1024;
    ProtokollForm protokoll = ProtokollForm::text;
    // The field-format table in force, as the notices read it; none: the bundled one.
    const io::Feldformate* feldformate = nullptr;
    // The user's field labels, beside the keys in every answer; none: keys alone.
    const io::Feldnamen* feldnamen = nullptr;
};

}  // namespace pluvik::http
