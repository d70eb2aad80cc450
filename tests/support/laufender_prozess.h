#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A program started as a process of its own that a test talks to while it runs: writes to its
// standard input, signals it, waits for it within a time.
namespace pluvik::test {

class LaufenderProzess {
public:
    struct Anschluesse {
        std::string eingabe = "/dev/null";  // standard input from this file, unless eingabeRohr
        bool eingabeRohr = false;           // standard input: a pipe the test writes to (schreibe)
        std::string ausgabe = "/dev/null";  // standard output into this file, unless ausgabeRohr
        bool ausgabeRohr = false;           // standard output: a pipe the test may leave unread
    };
    struct Ende {
        bool beendet = false;  // within the time; otherwise it was killed
        int status = -1;       // exit status when it exited
        int signal = 0;        // the signal that ended it, 0 when it exited
        std::string fehler;    // its standard error
    };

    // Throws std::runtime_error when it cannot be started.
    LaufenderProzess(const std::string& programm, const std::vector<std::string>& argumente, Anschluesse anschluesse);
    // Kills and reaps it when it still runs.
    ~LaufenderProzess();
    LaufenderProzess(const LaufenderProzess&) = delete;
    LaufenderProzess& operator=(const LaufenderProzess&) = delete;

    bool schreibe(std::string_view text);
    void schliesseEingabe();
    void signal(int nummer);
    // At most frist; a process still running then is killed (beendet false).
    Ende warte(std::chrono::milliseconds frist);
    // True while it has not ended (reaps it when it has).
    bool laeuft();
    // True when it has a handler of its own for the signal (the kernel's SigCgt of the process).
    bool faengt(int nummer) const;

private:
    pid_t pid_ = -1;
    int eingabe_ = -1;
    int ausgabe_ = -1;
    std::string fehlerDatei_;
    bool beendet_ = false;
    int rohStatus_ = 0;
};

// Polls the condition every few milliseconds for at most frist; answers its last value.
bool warteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist);

}  // namespace pluvik::test
