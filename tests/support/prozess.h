#pragma once

#include <string>
#include <vector>

// Runs the built command as a child process, for the end-to-end tests.
namespace pluvik::test {

struct Lauf {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string aus;
    std::string fehler;
    long spitzeKb = 0;  // with eigenerSpeicher: the program's peak resident memory, in KB
};

// Runs the program with these arguments (not including argv[0]); standard input comes from
// the file eingabe ("/dev/null" unless given).
Lauf fuehreAus(const std::string& programm, const std::vector<std::string>& argumente,
               const std::string& eingabe = "/dev/null");
// The same under GNU time, which also gives spitzeKb. (The kernel's figure for a child of ours
// would include our own peak: a spawned child shares our memory until it runs the program.)
Lauf eigenerSpeicher(const std::string& programm, const std::vector<std::string>& argumente,
                     const std::string& eingabe = "/dev/null");

// The lines of a text without their newlines.
std::vector<std::string> zeilen(const std::string& text);

}  // namespace pluvik::test
