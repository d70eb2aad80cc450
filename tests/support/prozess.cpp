/*
 * Runs a program to its end and collects its two output streams and exit status. fuehreAus does
 * the work: it spawns the child, drains both pipes until they close, and only then reaps it.
 * eigenerSpeicher wraps the same call in GNU time and reads the peak from a temporary file, so the
 * program's own output stays unmixed.
 */
#include "support/prozess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace pluvik::test {

namespace {

void pruefe(int ergebnis, const char* was) {
    if (ergebnis != 0) throw std::runtime_error(std::string(was) + " failed");
}

}  // namespace

Lauf fuehreAus(const std::string& programm, const std::vector<std::string>& argumente, const std::string& eingabe) {
    int ausRohr[2];
    int fehlerRohr[2];
    if (::pipe2(ausRohr, O_CLOEXEC) != 0 || ::pipe2(fehlerRohr, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t aktionen;
    pruefe(posix_spawn_file_actions_init(&aktionen), "posix_spawn_file_actions_init");
    pruefe(posix_spawn_file_actions_addopen(&aktionen, 0, eingabe.c_str(), O_RDONLY, 0), "addopen");
    pruefe(posix_spawn_file_actions_adddup2(&aktionen, ausRohr[1], 1), "adddup2");
    pruefe(posix_spawn_file_actions_adddup2(&aktionen, fehlerRohr[1], 2), "adddup2");

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int start = posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    // The write ends have to be closed here, since read reports end of file only when no process
    // holds one any more.
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(ausRohr[1]);
    ::close(fehlerRohr[1]);
    if (start != 0) {
        ::close(ausRohr[0]);
        ::close(fehlerRohr[0]);
        throw std::runtime_error("cannot start " + programm);
    }

    Lauf lauf;
    // Both pipes are read side by side: draining one to its end first could hang, with the child
    // blocked on the other once that is full.
    pollfd offen[2] = {{ausRohr[0], POLLIN, 0}, {fehlerRohr[0], POLLIN, 0}};
    std::string* ziele[2] = {&lauf.aus, &lauf.fehler};
    int nochOffen = 2;
    while (nochOffen > 0) {
        if (::poll(offen, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up also sets revents; the read then returns 0 and the pipe is closed.
            if (offen[i].fd < 0 || offen[i].revents == 0) continue;
            char puffer[4096];
            const ssize_t n = ::read(offen[i].fd, puffer, sizeof puffer);
            if (n > 0) {
                ziele[i]->append(puffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(offen[i].fd);
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                offen[i].fd = -1;
                --nochOffen;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // An exit with 3 gives 3, death by a signal gives -1.
    lauf.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lauf;
}

Lauf eigenerSpeicher(const std::string& programm, const std::vector<std::string>& argumente,
                     const std::string& eingabe) {
    char messung[] = "/tmp/pluvik_spitze_XXXXXX";
    const int fd = ::mkstemp(messung);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    ::close(fd);
    // %M is the peak resident size in KB. Without -q, a non-zero exit would put a message line
    // before the number, and the extraction into spitzeKb would fail.
    std::vector<std::string> unterTime{"-q", "-f", "%M", "-o", messung, programm};
    unterTime.insert(unterTime.end(), argumente.begin(), argumente.end());
    Lauf lauf = fuehreAus("/usr/bin/time", unterTime, eingabe);
    std::ifstream gemessen(messung);
    gemessen >> lauf.spitzeKb;
    ::unlink(messung);
    return lauf;
}

// A final newline opens no further line, but empty lines in between count: "a\n\nb\n" gives "a",
// "", "b", and an empty text gives none.
std::vector<std::string> zeilen(const std::string& text) {
    std::vector<std::string> ergebnis;
    std::size_t anfang = 0;
    while (anfang < text.size()) {
        const std::size_t ende = text.find('\n', anfang);
        if (ende == std::string::npos) {
            ergebnis.push_back(text.substr(anfang));
            break;
        }
        ergebnis.push_back(text.substr(anfang, ende - anfang));
        anfang = ende + 1;
    }
    return ergebnis;
}

}  // namespace pluvik::test
