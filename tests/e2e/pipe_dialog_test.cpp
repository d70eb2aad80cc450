#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

#include <string>
#include <vector>

// A producer that sends cases, waits for their results and only then sends more, through pipes
// into pluvik check --jsonl: each answer must come while the input is still open, however the
// results are buffered and however many jobs check them.
namespace pluvik::test {
namespace {

const std::string fall = R"({"unterfallart": 20, "zeitraum": 2008, "felder": {"4000101": "Holzbau"}})";

// pluvik check --jsonl --quiet [-j N] - as a child, its standard input and output pipes of ours.
class Dialog {
public:
    explicit Dialog(const char* jobs) {
        int hin[2];
        int zurueck[2];
        if (::pipe(hin) != 0 || ::pipe(zurueck) != 0) return;
        kind_ = ::fork();
        if (kind_ == 0) {
            ::dup2(hin[0], STDIN_FILENO);
            ::dup2(zurueck[1], STDOUT_FILENO);
            for (const int fd : {hin[0], hin[1], zurueck[0], zurueck[1]}) ::close(fd);
            if (jobs)
                ::execl(PLUVIK_BIN, PLUVIK_BIN, "check", "--jsonl", "--quiet", "-j", jobs, "-", nullptr);
            else
                ::execl(PLUVIK_BIN, PLUVIK_BIN, "check", "--jsonl", "--quiet", "-", nullptr);
            ::_exit(127);
        }
        ::close(hin[0]);
        ::close(zurueck[1]);
        schreibEnde_ = hin[1];
        leseEnde_ = zurueck[0];
    }
    ~Dialog() {
        schliesseEingabe();
        if (leseEnde_ >= 0) ::close(leseEnde_);
        if (kind_ > 0 && !beendet_) {
            ::kill(kind_, SIGKILL);
            ::waitpid(kind_, nullptr, 0);
        }
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    bool gestartet() const { return kind_ > 0; }

    bool schreibe(const std::string& text) {
        return ::write(schreibEnde_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    // One line within the time, "" when none came.
    std::string zeileBinnen(int millisekunden) {
        while (rest_.find('\n') == std::string::npos) {
            pollfd bereit{leseEnde_, POLLIN, 0};
            if (::poll(&bereit, 1, millisekunden) <= 0) return "";
            char puffer[4096];
            const ssize_t n = ::read(leseEnde_, puffer, sizeof puffer);
            if (n <= 0) return "";
            rest_.append(puffer, static_cast<std::size_t>(n));
        }
        const std::size_t ende = rest_.find('\n');
        std::string zeile = rest_.substr(0, ende);
        rest_.erase(0, ende + 1);
        return zeile;
    }

    void schliesseEingabe() {
        if (schreibEnde_ >= 0) ::close(schreibEnde_);
        schreibEnde_ = -1;
    }

    // True when the child exited on its own within the time; otherwise it is killed.
    bool endetVonSelbst(int sekunden) {
        for (int i = 0; i < sekunden * 100; ++i) {
            int status = 0;
            if (::waitpid(kind_, &status, WNOHANG) == kind_) {
                beendet_ = true;
                return WIFEXITED(status);
            }
            ::usleep(10000);
        }
        return false;
    }

private:
    pid_t kind_ = -1;
    int schreibEnde_ = -1;
    int leseEnde_ = -1;
    std::string rest_;
    bool beendet_ = false;
};

bool beginntMitQuelle(const std::string& antwort, std::size_t zeile) {
    return antwort.rfind("{\"quelle\":\"-:" + std::to_string(zeile) + "\"", 0) == 0;
}

TEST(PipeDialog, JedeAntwortKommtBevorDieNaechsteZeileGeschriebenIst) {
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        Dialog dialog(jobs);
        ASSERT_TRUE(dialog.gestartet());
        for (std::size_t zeile = 1; zeile <= 3; ++zeile) {
            ASSERT_TRUE(dialog.schreibe(fall + "\n"));
            const std::string antwort = dialog.zeileBinnen(20000);
            EXPECT_TRUE(beginntMitQuelle(antwort, zeile)) << antwort;
            if (antwort.empty()) break;
        }
        dialog.schliesseEingabe();
        EXPECT_EQ(dialog.zeileBinnen(20000), "");
        EXPECT_TRUE(dialog.endetVonSelbst(20));
    }
}

// Bundles of lines of different sizes, blank lines among and after them: a bundle's answers all
// come while the producer waits, also when the jobs are taken in blocks and the results are
// collected into large writes, and a blank line after the last case does not hold them back.
TEST(PipeDialog, BuendelMitLeerzeilenBekommenAlleAntwortenVorDemNaechsten) {
    for (const char* jobs : {"1", "4", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(jobs ? jobs : "default");
        Dialog dialog(jobs);
        ASSERT_TRUE(dialog.gestartet());
        std::size_t zeile = 0;
        for (const std::size_t groesse : {5u, 1u, 13u, 2u}) {
            std::string buendel;
            std::vector<std::size_t> erwartet;
            for (std::size_t i = 0; i < groesse; ++i) {
                buendel += fall + "\n";
                erwartet.push_back(++zeile);
                if (i % 3 == 1) {
                    buendel += " \t\n";
                    ++zeile;
                }
            }
            buendel += "\n";
            ++zeile;
            ASSERT_TRUE(dialog.schreibe(buendel));
            for (const std::size_t nummer : erwartet) {
                const std::string antwort = dialog.zeileBinnen(20000);
                ASSERT_TRUE(beginntMitQuelle(antwort, nummer)) << "answer for line " << nummer << ": " << antwort;
            }
        }
        dialog.schliesseEingabe();
        EXPECT_EQ(dialog.zeileBinnen(20000), "");
        EXPECT_TRUE(dialog.endetVonSelbst(20));
    }
}

}  // namespace
}  // namespace pluvik::test
