#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// A producer that sends one case, waits for its result and only then sends the next, through
// pipes into pluvik check --jsonl with several jobs: each answer must come while the input is
// still open.
namespace pluvik::test {
namespace {

const std::string fall = R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "Holzbau"}})";

// One line from fd within the time, "" when none came.
std::string zeileBinnen(int fd, int millisekunden, std::string& rest) {
    while (rest.find('\n') == std::string::npos) {
        pollfd bereit{fd, POLLIN, 0};
        if (::poll(&bereit, 1, millisekunden) <= 0) return "";
        char puffer[4096];
        const ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n <= 0) return "";
        rest.append(puffer, static_cast<std::size_t>(n));
    }
    const std::size_t ende = rest.find('\n');
    std::string zeile = rest.substr(0, ende);
    rest.erase(0, ende + 1);
    return zeile;
}

TEST(PipeDialog, JedeAntwortKommtBevorDieNaechsteZeileGeschriebenIst) {
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        int hin[2];
        int zurueck[2];
        ASSERT_EQ(::pipe(hin), 0);
        ASSERT_EQ(::pipe(zurueck), 0);
        const pid_t kind = ::fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            ::dup2(hin[0], STDIN_FILENO);
            ::dup2(zurueck[1], STDOUT_FILENO);
            ::close(hin[0]);
            ::close(hin[1]);
            ::close(zurueck[0]);
            ::close(zurueck[1]);
            ::execl(PLUVIK_BIN, PLUVIK_BIN, "check", "--jsonl", "--quiet", "-j", jobs, "-", nullptr);
            ::_exit(127);
        }
        ::close(hin[0]);
        ::close(zurueck[1]);
        std::string rest;
        std::string antworten[3];
        for (std::string& antwort : antworten) {
            const std::string zeile = fall + "\n";
            ASSERT_EQ(::write(hin[1], zeile.data(), zeile.size()), static_cast<ssize_t>(zeile.size()));
            antwort = zeileBinnen(zurueck[0], 20000, rest);
            if (antwort.empty()) break;
        }
        ::close(hin[1]);
        const std::string danach = zeileBinnen(zurueck[0], 20000, rest);
        ::close(zurueck[0]);
        int status = 0;
        if (antworten[2].empty()) ::kill(kind, SIGKILL);
        ::waitpid(kind, &status, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(antworten[i].rfind("{\"quelle\":\"-:" + std::to_string(i + 1) + "\"", 0), 0u) << antworten[i];
        EXPECT_EQ(danach, "");
        EXPECT_TRUE(WIFEXITED(status));
    }
}

}  // namespace
}  // namespace pluvik::test
