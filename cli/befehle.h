#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pluvik::cli {

struct CheckOptionen {
    std::vector<std::string> dateien;  // "-" is standard input
    bool json = false;
    std::string feldformate;  // empty: the bundled table
    bool trace = false;
    bool dialog = false;
    bool ohneRegistrierung = false;
    std::string plugin;  // empty: next to the executable
};

struct InfoOptionen {
    std::string plugin;
};

// Exit status: 0 every case passed, 1 some case did not, 2 an input could not be used.
int fuehreCheckAus(const CheckOptionen& optionen, std::ostream& aus, std::ostream& fehler);
int fuehreInfoAus(const InfoOptionen& optionen, std::ostream& aus, std::ostream& fehler);

// The command line: parses the options and runs the subcommand.
int pluvikHaupt(int argc, char** argv);

}  // namespace pluvik::cli
