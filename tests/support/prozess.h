#pragma once

#include <string>
#include <vector>

// Runs the built command as a child process, for the end-to-end tests.
namespace pluvik::test {

struct Lauf {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string aus;
    std::string fehler;
};

// Runs the program with these arguments (not including argv[0]); standard input comes from
// the file eingabe ("/dev/null" unless given).
Lauf fuehreAus(const std::string& programm, const std::vector<std::string>& argumente,
               const std::string& eingabe = "/dev/null");

// The lines of a text without their newlines.
std::vector<std::string> zeilen(const std::string& text);

}  // namespace pluvik::test
