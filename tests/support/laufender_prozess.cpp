/*
 * Starts a child with posix_spawn and keeps hold of its pid, its raw wait status and our ends of
 * its pipes while a test works with it. Reaping goes through laeuft, or through a blocking waitpid
 * after SIGKILL in warte and the destructor, and rohStatus_ receives the result. Once beendet_ is
 * set, no more signals are sent, because the kernel may give a reaped pid to another process.
 */
#include "support/laufender_prozess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace pluvik::test {

LaufenderProzess::LaufenderProzess(const std::string& programm, const std::vector<std::string>& argumente,
                                   Anschluesse anschluesse) {
    // Standard error goes to a file rather than a pipe, so the child cannot block on it while
    // nobody reads, and warte can fetch the text after the end.
    char vorlage[] = "/tmp/pluvik_fehler_XXXXXX";
    const int fehlerFd = ::mkstemp(vorlage);
    if (fehlerFd < 0) throw std::runtime_error("mkstemp failed");
    fehlerDatei_ = vorlage;
    // A write to the input of a process that has ended would end the test.
    if (anschluesse.eingabeRohr) ::signal(SIGPIPE, SIG_IGN);
    // With O_CLOEXEC the original pipe ends vanish in the child at exec, while the copies on 0 and
    // 1 stay. Otherwise the child would itself hold the write end of its input and wait forever
    // for end of file.
    int eingabeRohr[2] = {-1, -1};
    int ausgabeRohr[2] = {-1, -1};
    if ((anschluesse.eingabeRohr && ::pipe2(eingabeRohr, O_CLOEXEC) != 0) ||
        (anschluesse.ausgabeRohr && ::pipe2(ausgabeRohr, O_CLOEXEC) != 0))
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    if (anschluesse.eingabeRohr)
        posix_spawn_file_actions_adddup2(&aktionen, eingabeRohr[0], 0);
    else
        posix_spawn_file_actions_addopen(&aktionen, 0, anschluesse.eingabe.c_str(), O_RDONLY, 0);
    if (anschluesse.ausgabeRohr)
        posix_spawn_file_actions_adddup2(&aktionen, ausgabeRohr[1], 1);
    else
        posix_spawn_file_actions_addopen(&aktionen, 1, anschluesse.ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&aktionen, fehlerFd, 2);
    std::vector<char*> argv{const_cast<char*>(programm.c_str())};
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int start = posix_spawn(&pid_, programm.c_str(), &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(fehlerFd);
    // Our copies of the child's ends must go: while we held the read end, a write after the
    // child's death would not fail.
    for (const int fd : {eingabeRohr[0], ausgabeRohr[1]})
        if (fd >= 0) ::close(fd);
    eingabe_ = eingabeRohr[1];
    ausgabe_ = ausgabeRohr[0];
    if (start != 0) throw std::runtime_error("cannot start " + programm);
}

LaufenderProzess::~LaufenderProzess() {
    if (laeuft()) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &rohStatus_, 0) < 0 && errno == EINTR) {}
    }
    schliesseEingabe();
    if (ausgabe_ >= 0) ::close(ausgabe_);
    std::remove(fehlerDatei_.c_str());
}

// One write may take only part of the text, so the rest is offered again; a full pipe blocks until
// the child reads.
bool LaufenderProzess::schreibe(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(eingabe_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void LaufenderProzess::schliesseEingabe() {
    if (eingabe_ >= 0) ::close(eingabe_);
    eingabe_ = -1;
}

void LaufenderProzess::signal(int nummer) {
    if (!beendet_) ::kill(pid_, nummer);
}

// With WNOHANG, waitpid answers 0 while the child runs and its pid just once after the end.
bool LaufenderProzess::laeuft() {
    if (beendet_) return false;
    const pid_t fertig = ::waitpid(pid_, &rohStatus_, WNOHANG);
    if (fertig == pid_) beendet_ = true;
    return !beendet_;
}

// Signal n is bit n - 1 of the hexadecimal mask: SIGTERM, 15, is tested with 0x4000.
bool LaufenderProzess::faengt(int nummer) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("SigCgt:", 0) == 0) return (std::stoull(zeile.substr(7), nullptr, 16) >> (nummer - 1)) & 1;
    return false;
}

LaufenderProzess::Ende LaufenderProzess::warte(std::chrono::milliseconds frist) {
    Ende ende;
    ende.beendet = warteBis([this] { return !laeuft(); }, frist);
    // Out of time: status and signal keep their defaults, -1 and 0, so our SIGKILL is not reported
    // as the child's own end.
    if (!ende.beendet) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &rohStatus_, 0) < 0 && errno == EINTR) {}
        beendet_ = true;
    } else if (WIFEXITED(rohStatus_)) {
        ende.status = WEXITSTATUS(rohStatus_);
    } else if (WIFSIGNALED(rohStatus_)) {
        ende.signal = WTERMSIG(rohStatus_);
    }
    std::ostringstream fehler;
    fehler << std::ifstream(fehlerDatei_, std::ios::binary).rdbuf();
    ende.fehler = fehler.str();
    return ende;
}

// The last look after the deadline counts a condition that came true during the final sleep.
bool warteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist) {
    const auto bis = std::chrono::steady_clock::now() + frist;
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() >= bis) return bedingung();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace pluvik::test
