#pragma once

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

// Running fixture cases through `pluvik check --json` and reading the result objects.
namespace pluvik::test {

// One result object per file, keyed by the file's name relative to the folder. Runs with
// --ignore-registration and the given field-format table (an empty one when none is given).
std::map<std::string, boost::json::object> pruefeFixtures(const std::string& verzeichnis,
                                                          const std::vector<std::string>& dateien,
                                                          const std::string& feldformate = "");

// The reports as "40083 4001601/1/1" (several fields separated by blanks).
std::vector<std::string> meldungenKurz(const boost::json::object& ergebnis);

}  // namespace pluvik::test
