/*
 * Starts the command with its standard error on a pseudo terminal and checks what a person would
 * see there: the progress line, error lines and the summary. mitTerminal opens the terminal pair,
 * spawns the command, reads the master side until the process ends and hands back status, terminal
 * text and standard output. The tests vary the options, the input and whether standard output goes
 * to a file or to the same terminal.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <termios.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/prozess.h"

extern char** environ;

// Progress line and summary on a terminal: the command's stderr on a pseudo terminal.
namespace pluvik::test {
namespace {

const std::string programm = PLUVIK_BIN;

std::string fixture(const std::string& name) { return std::string(PLUVIK_FIXTURES) + "/cli/" + name; }

struct TerminalLauf {
    // Stays -1 when the command did not exit normally, for example when a signal ended it.
    int status = -1;
    std::string terminal;  // what the command wrote to the terminal, unchanged (raw mode)
    std::string aus;       // standard output when it went to a file
};

// Throws so that the test fails at once instead of going on with an invalid descriptor.
void pruefe(bool ok, const char* was) {
    if (!ok) throw std::runtime_error(std::string(was) + " failed");
}

TerminalLauf mitTerminal(const std::vector<std::string>& argumente, const std::string& eingabe, bool ausAmTerminal) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The slave side can be opened only after grantpt and unlockpt. O_NOCTTY keeps the terminal
    // from becoming the controlling terminal of the test process.
    pruefe(master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0, "posix_openpt");
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    char name[128];
    pruefe(::ptsname_r(master, name, sizeof name) == 0, "ptsname_r");
    // Held open by the test too, so that reading never ends before the command has started.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    pruefe(slave >= 0, "open slave");
    // Raw mode switches off output processing; otherwise "\n" would arrive as "\r\n" and the exact
    // comparisons below would fail.
    termios einstellung{};
    ::tcgetattr(slave, &einstellung);
    ::cfmakeraw(&einstellung);
    ::tcsetattr(slave, TCSANOW, &einstellung);

    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    const std::string ausDatei = ::testing::TempDir() + "pluvik_terminal_" + std::to_string(::getpid()) + ".txt";
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 0, eingabe.c_str(), O_RDONLY, 0);
    if (ausAmTerminal)
        posix_spawn_file_actions_adddup2(&aktionen, slave, 1);
    else
        posix_spawn_file_actions_addopen(&aktionen, 1, ausDatei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The duplicated descriptor does not inherit close-on-exec, so the child keeps the terminal as
    // its standard error while the original slave descriptor closes on exec.
    posix_spawn_file_actions_adddup2(&aktionen, slave, 2);
    std::vector<char*> argv{const_cast<char*>(programm.c_str())};
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number directly. The file actions are destroyed before the
    // check so that a throw does not skip the cleanup.
    const int start = ::posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    pruefe(start == 0, "posix_spawn");

    TerminalLauf lauf;
    // Waits up to warten milliseconds for the first data, then takes whatever else is ready
    // without waiting.
    const auto lies = [&](int warten) {
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, warten) > 0 && (p.revents & POLLIN)) {
            char puffer[4096];
            const ssize_t n = ::read(master, puffer, sizeof puffer);
            if (n <= 0) break;
            lauf.terminal.append(puffer, static_cast<std::size_t>(n));
            warten = 0;
        }
    };
    int status = 0;
    // Reading and waiting alternate because a terminal buffers only a limited amount: if nobody
    // read, the command could block on a write and never end.
    while (true) {
        lies(20);
        const pid_t fertig = ::waitpid(pid, &status, WNOHANG);
        if (fertig == pid) break;
        if (fertig < 0 && errno != EINTR) break;
    }
    // Fetches what was written between the last read and the exit. The slave is still open here,
    // so an empty terminal shows as no data rather than as a hangup.
    lies(0);
    ::close(slave);
    ::close(master);
    lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!ausAmTerminal) {
        std::ifstream ein(ausDatei, std::ios::binary);
        std::ostringstream inhalt;
        inhalt << ein.rdbuf();
        lauf.aus = inhalt.str();
        std::remove(ausDatei.c_str());
    }
    return lauf;
}

bool enthaelt(const std::string& text, const std::string& teil) { return text.find(teil) != std::string::npos; }

// Carriage return and the escape sequence that erases to the end of the line: this is how a
// progress line is wiped before something else is written over it.
const std::string loeschen = "\r\x1b[K";

TEST(PluvikTerminal, FortschrittUndZusammenfassungBeiEinemStapel) {
    const TerminalLauf lauf = mitTerminal({"check", "--jsonl", "-"}, fixture("stapel.jsonl"), false);
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(zeilen(lauf.aus).size(), 7u);
    // Drawn after the first case, with the share and the time left: standard input is a file here.
    EXPECT_EQ(lauf.terminal.rfind(loeschen + "pluvik: 1 Fall, ", 0), 0u) << lauf.terminal;
    EXPECT_TRUE(enthaelt(lauf.terminal, "%, ")) << lauf.terminal;
    EXPECT_TRUE(enthaelt(lauf.terminal, ", noch ")) << lauf.terminal;
    // An error line clears the progress line first; the summary starts on a line of its own.
    EXPECT_TRUE(enthaelt(lauf.terminal, loeschen + "pluvik: -:5:39: kein gültiges JSON: Syntaxfehler\n"))
        << lauf.terminal;
    const std::string summe = "Zusammenfassung: 7 Fälle, 2 bestanden, 2 nicht bestanden, 3 Eingabefehler\n";
    const std::size_t stelle = lauf.terminal.find(summe);
    ASSERT_NE(stelle, std::string::npos) << lauf.terminal;
    // The text before the summary must end with a line break or with a wiped progress line,
    // otherwise the summary would be stuck to the end of a progress line.
    const std::string davor = lauf.terminal.substr(0, stelle);
    EXPECT_TRUE(davor.ends_with("\n") || davor.ends_with(loeschen)) << lauf.terminal;
    EXPECT_TRUE(enthaelt(lauf.terminal, "\nZeit: ")) << lauf.terminal;
}

// Even the lines for bad input are silent with --quiet; the exit status and the seven results
// still carry that information.
TEST(PluvikTerminal, NichtsMitQuiet) {
    const TerminalLauf lauf = mitTerminal({"check", "--jsonl", "--quiet", "-"}, fixture("stapel.jsonl"), false);
    EXPECT_EQ(lauf.status, 2);
    EXPECT_EQ(lauf.terminal, "");
    EXPECT_EQ(zeilen(lauf.aus).size(), 7u);
}

// Results on the same terminal are progress enough: only the summary comes at the end.
TEST(PluvikTerminal, KeinFortschrittWennDieErgebnisseAmTerminalErscheinen) {
    // With true, standard output goes to the terminal too, so results and summary are both looked
    // for in lauf.terminal and lauf.aus stays empty.
    const TerminalLauf lauf = mitTerminal({"check", "--jsonl", "-"}, fixture("stapel.jsonl"), true);
    EXPECT_EQ(lauf.status, 2);
    EXPECT_FALSE(enthaelt(lauf.terminal, loeschen)) << lauf.terminal;
    EXPECT_FALSE(enthaelt(lauf.terminal, ", noch ")) << lauf.terminal;
    EXPECT_TRUE(enthaelt(lauf.terminal, "Zusammenfassung: 7 Fälle, 2 bestanden, 2 nicht bestanden, 3 Eingabefehler\n"));
    EXPECT_TRUE(enthaelt(lauf.terminal, "{\"quelle\":\"-:1\",\"ergebnis\":0,"));
}

// A single file without --jsonl gets neither progress nor summary, even though standard error is a
// terminal.
TEST(PluvikTerminal, EinzelneDateiIstKeinStapel) {
    const TerminalLauf lauf = mitTerminal({"check", fixture("sauber.json")}, "/dev/null", false);
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(lauf.terminal, "");
    EXPECT_EQ(lauf.aus, fixture("sauber.json") + ": bestanden\n");
}

}  // namespace
}  // namespace pluvik::test
