#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/befund.h"
#include "io/grenzen.h"
#include "quor/data/steuerfall.h"
#include "quor/data/unterfallart.h"
#include "quor/data/veranlagungszeitraum.h"

namespace pluvik::io {

class DokumentAufbau;

// A case document as the command checks it: the case with its fields in document order, and the
// case type and period to validate it under (the same the case's Fallkennung carries).
struct GelesenerFall {
    std::unique_ptr<quor::data::QuorErklSteuerFall> fall;
    quor::data::Unterfallart unterfallart;
    quor::data::Veranlagungszeitraum zeitraum;
    std::optional<FallId> id;  // the document's "id", echoed in its result
};

// Reads a case document (JSON, UTF-8, a byte order mark allowed). Throws EingabeFehler naming the
// source and what is wrong: "case.json:3:7: kein gültiges JSON: ...", "case.json: fall.angabeF: muss
// eine ganze Zahl sein, ist aber ein Text", "case.json: felder.\"40x1\": kein gültiger
// Feldschlüssel ...". Past a limit of grenzen the document is an input error naming the limit's
// option.
GelesenerFall leseFall(std::string_view dokument, const std::string& quelle, const Grenzen& grenzen = {});

// Reads one line of JSON Lines as a case document; errors name "datei:zeile" ("cases.jsonl:7:
// fall.angabeF: ...", and "cases.jsonl:7:15: invalid JSON: ..." with the column).
GelesenerFall leseFallZeile(std::string_view zeile, const std::string& datei, std::size_t zeilenNummer,
                            const Grenzen& grenzen = {});

// Reads a case document from the events of a walk over values already in memory (Python's dicts
// and lists): liefere(aufbau) hands aufbau every event of the document in order and answers false
// as soon as one of them does (a limit; the error then names quelle without a position). Every
// other error is the one leseFall gives for the same document as JSON. erwarteteFelder: how many
// members "felder" likely has, so that the store is made at its size (0: grown as they come).
GelesenerFall leseFallAus(const std::function<bool(DokumentAufbau&)>& liefere, const std::string& quelle,
                          const Grenzen& grenzen = {}, std::size_t erwarteteFelder = 0);

}  // namespace pluvik::io
