/*
 * Checks how result lines reach a file descriptor or, with -1 in its place, a stream: in whole
 * blocks or line by line, with write errors raised as AusgabeFehler. The file tests compare the
 * size and content on disk with the text handed over so far, which shows what is still held back.
 * In block mode the rest goes out at leere(), so the tests call it before they compare the full
 * text. The last test sends about 3 MB through a pipe to a slow reader.
 */
#include "cli/ergebnis_puffer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

namespace pluvik::cli {
namespace {

class ErgebnisPufferInDatei : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing one file.
        pfad_ = ::testing::TempDir() + "pluvik_puffer_" + std::to_string(::getpid());
        fd_ = ::open(pfad_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        ::close(fd_);
        std::remove(pfad_.c_str());
    }
    // Asks the file system by path, so it counts only bytes already written to the descriptor and
    // not those waiting in the buffer.
    std::size_t groesse() const {
        struct stat info {};
        ::stat(pfad_.c_str(), &info);
        return static_cast<std::size_t>(info.st_size);
    }
    std::string inhalt() const {
        std::string text(groesse(), '\0');
        const int fd = ::open(pfad_.c_str(), O_RDONLY);
        const ssize_t n = ::read(fd, text.data(), text.size());
        ::close(fd);
        // A failed read returns -1 and gives an empty text here; a short read drops the unused
        // zero bytes.
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return text;
    }

    std::string pfad_;
    int fd_ = -1;
    std::ostringstream strom_;
};

// Lines collect until the next would overflow the block; the block goes out whole, the rest at
// leere(); nothing is lost or reordered, and a line longer than a block goes out as it is.
TEST_F(ErgebnisPufferInDatei, SchreibtGanzeBloecke) {
    ErgebnisPuffer puffer(fd_, strom_, false);
    std::string erwartet;
    std::size_t geschrieben = 0;
    std::size_t bloecke = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string zeile = std::to_string(i) + std::string(1000, 'x') + "\n";
        puffer.schreibe(zeile);
        erwartet += zeile;
        const std::size_t jetzt = groesse();
        // The file grows only when a line no longer fits. That line is then still in the buffer,
        // so the file ends just before it.
        if (jetzt != geschrieben) {
            ++bloecke;
            // Everything before this line, and more than a block less one line.
            EXPECT_EQ(jetzt, erwartet.size() - zeile.size());
            EXPECT_GT(jetzt - geschrieben, ErgebnisPuffer::blockGroesse - zeile.size());
            geschrieben = jetzt;
        }
    }
    // The 3000 lines come to 3013890 bytes. Two blocks are out by now, and the remainder is still
    // in the buffer.
    EXPECT_EQ(bloecke, 2u);
    const std::string riesig = std::string(ErgebnisPuffer::blockGroesse + 4, 'r') + "\n";
    puffer.schreibe(riesig);
    erwartet += riesig;
    // The remainder and the oversized line are both on disk without a call to leere(), the
    // remainder first, as the content check below confirms.
    EXPECT_EQ(groesse(), erwartet.size());
    puffer.schreibe("ende\n");
    erwartet += "ende\n";
    // The five bytes of "ende" and its line end fit into the emptied buffer and wait there.
    EXPECT_EQ(groesse(), erwartet.size() - 5);
    puffer.leere();
    EXPECT_EQ(inhalt(), erwartet);
    EXPECT_TRUE(strom_.str().empty());
}

TEST_F(ErgebnisPufferInDatei, ZeilenweiseSofort) {
    ErgebnisPuffer puffer(fd_, strom_, true);
    puffer.schreibe("eins\n");
    EXPECT_EQ(inhalt(), "eins\n");
    puffer.schreibe("zwei\n");
    EXPECT_EQ(inhalt(), "eins\nzwei\n");
}

// Without a file descriptor the stream gets the same text, what it held before first.
TEST_F(ErgebnisPufferInDatei, OhneDeskriptorInDenStrom) {
    strom_ << "vorher\n";
    ErgebnisPuffer puffer(-1, strom_, false);
    puffer.schreibe("eins\n");
    puffer.schreibe("zwei\n");
    EXPECT_EQ(strom_.str(), "vorher\n");
    puffer.leere();
    EXPECT_EQ(strom_.str(), "vorher\neins\nzwei\n");
    EXPECT_EQ(groesse(), 0u);
}

TEST(ErgebnisPuffer, SchreibfehlerNennenDenGrund) {
    std::ostringstream strom;
    // /dev/full can be opened for writing but refuses each write with ENOSPC. The number 9999
    // further down stands for a descriptor that is not open, which gives EBADF.
    const int voll = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(voll, 0);
    struct Fall {
        int fd;
        bool zeilenweise;
        std::string text;
    };
    for (const Fall& f :
         {Fall{voll, false, "die Ergebnisse lassen sich nicht schreiben: kein Platz mehr auf dem Gerät"},
          Fall{voll, true, "die Ergebnisse lassen sich nicht schreiben: kein Platz mehr auf dem Gerät"},
          Fall{9999, false, "die Ergebnisse lassen sich nicht schreiben: ungültiger Dateideskriptor"}}) {
        SCOPED_TRACE(f.text);
        ErgebnisPuffer puffer(f.fd, strom, f.zeilenweise);
        try {
            // The error may come from either call, depending on whether the line is written at
            // once or held until leere(), so both stand inside the try.
            puffer.schreibe("eins\n");
            puffer.leere();
            ADD_FAILURE() << "no error";
        } catch (const AusgabeFehler& e) {
            EXPECT_EQ(std::string(e.what()), f.text);
        }
    }
    ::close(voll);
    std::ostringstream kaputt;
    // With badbit set the stream takes no more text, and the stream path has to report that as
    // well.
    kaputt.setstate(std::ios::badbit);
    ErgebnisPuffer puffer(-1, kaputt, false);
    puffer.schreibe("eins\n");
    EXPECT_THROW(puffer.leere(), AusgabeFehler);
}

// A non-blocking descriptor (as a parent may leave standard output) still gets every byte: a full
// pipe is waited for, not an error.
TEST(ErgebnisPuffer, NichtBlockierendeAusgabeBekommtAlles) {
    int enden[2];
    ASSERT_EQ(::pipe(enden), 0);
    // Only the writing end is non-blocking. The reader still sleeps in read() until data arrives
    // or the writing end is closed.
    ASSERT_EQ(::fcntl(enden[1], F_SETFL, O_NONBLOCK), 0);
    std::string empfangen;
    // The reader needs its own thread: a pipe holds far less than the 3004890 bytes sent, so a
    // writer waiting for room in the same thread would wait forever.
    std::thread leser([&] {
        char stueck[4096];
        // Slowly at first, so that the pipe fills.
        for (int i = 0; i < 20; ++i) {
            ::usleep(2000);
            // Twenty reads of at most 4096 bytes with a pause before each take no more than 81920
            // bytes, while the writer goes much faster.
            const ssize_t n = ::read(enden[0], stueck, sizeof stueck);
            if (n <= 0) return;
            empfangen.append(stueck, static_cast<std::size_t>(n));
        }
        while (true) {
            const ssize_t n = ::read(enden[0], stueck, sizeof stueck);
            if (n <= 0) return;
            empfangen.append(stueck, static_cast<std::size_t>(n));
        }
    });
    std::string gesendet;
    {
        std::ostringstream strom;
        ErgebnisPuffer puffer(enden[1], strom, false);
        for (int i = 0; i < 3000; ++i) {
            const std::string zeile = std::to_string(i) + std::string(997, 'y') + "\n";
            puffer.schreibe(zeile);
            gesendet += zeile;
        }
        puffer.leere();
    }
    ::close(enden[1]);
    // The join must follow the closing of the writing end, since the reader leaves its loop only
    // when read() returns 0 or fails.
    leser.join();
    ::close(enden[0]);
    EXPECT_EQ(empfangen.size(), gesendet.size());
    // Compared as a plain truth value, so a failure does not print megabytes of text.
    EXPECT_TRUE(empfangen == gesendet);
}

}  // namespace
}  // namespace pluvik::cli
