#include "platform/posix/PosixConsole.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

namespace ZyrPlatform {
namespace {

// A pseudo-terminal: the test types on the master side, the console reads
// from the slave side as from a real terminal.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            return;
        }
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool Ok() const { return master_ >= 0 && slave_ >= 0; }
    int Slave() const { return slave_; }

    // Types the keys; unless a reader is already waiting for them, waits
    // until they have reached the slave side.
    void Type(const std::string& keys, bool readerWaiting = false) const {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        if (!readerWaiting) {
            pollfd ready{slave_, POLLIN, 0};
            ASSERT_EQ(poll(&ready, 1, 2000), 1);
        }
    }
    // What the terminal showed (echo) within a short time.
    std::string Shown() const {
        std::string shown;
        pollfd ready{master_, POLLIN, 0};
        while (poll(&ready, 1, 100) == 1) {
            char buffer[256];
            const ssize_t got = read(master_, buffer, sizeof(buffer));
            if (got <= 0) break;
            shown.append(buffer, static_cast<std::size_t>(got));
        }
        return shown;
    }
    tcflag_t LocalFlags() const {
        termios settings{};
        tcgetattr(slave_, &settings);
        return settings.c_lflag;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

using Kind = KeyPress::Kind;

TEST(PosixConsoleTest, ReadsKeysWithArrowsAndOtherSequences) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.Ok());
    PosixConsole console(tty.Slave(), tty.Slave(), tty.Slave());
    EXPECT_FALSE(console.ReadKey().has_value());  // nothing waiting: returns at once

    struct Case {
        const char* typed;
        Kind kind;
        char character;
    };
    const Case cases[] = {
        {"m", Kind::Character, 'm'},      {"M", Kind::Character, 'M'},
        {"\x1b[A", Kind::ArrowUp, 0},     {"\x1b[B", Kind::ArrowDown, 0},
        {"\x1bOA", Kind::ArrowUp, 0},     {"\x1bOB", Kind::ArrowDown, 0},
        {"\x1bOP", Kind::OtherSpecial, 0}, {"\x1b[11~", Kind::OtherSpecial, 0},
        {"\x1b[1;5A", Kind::OtherSpecial, 0}, {"\x1b[C", Kind::OtherSpecial, 0},
    };
    for (const Case& c : cases) {
        tty.Type(c.typed);
        std::optional<KeyPress> key = console.ReadKey();
        ASSERT_TRUE(key.has_value()) << c.typed + 1;
        EXPECT_EQ(key->kind, c.kind) << c.typed + 1;
        EXPECT_EQ(key->character, c.character) << c.typed + 1;
        EXPECT_FALSE(console.ReadKey().has_value()) << "sequence not fully consumed: " << c.typed + 1;
    }
    EXPECT_EQ(tty.Shown(), "");  // key presses are not echoed
}

TEST(PosixConsoleTest, KeyModeIsUndoneWhenConsoleGoes) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.Ok());
    {
        PosixConsole console(tty.Slave(), tty.Slave(), tty.Slave());
        console.ReadKey();
        EXPECT_EQ(tty.LocalFlags() & (ICANON | ECHO), 0u);
    }
    EXPECT_EQ(tty.LocalFlags() & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

// Runs `body` in a child process that enters key mode on the terminal first;
// returns the child's wait status.
template <typename Body>
int RunChildInKeyMode(const PseudoTerminal& tty, Body body) {
    const pid_t child = fork();
    if (child == 0) {
        PosixConsole console(tty.Slave(), tty.Slave(), tty.Slave());
        console.ReadKey();
        body();
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(PosixConsoleTest, TerminalIsRestoredWhenEndedBySignal) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.Ok());
    const int status = RunChildInKeyMode(tty, [] { raise(SIGTERM); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(tty.LocalFlags() & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

TEST(PosixConsoleTest, TerminalIsRestoredAtExit) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.Ok());
    const int status = RunChildInKeyMode(tty, [] { std::exit(0); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(tty.LocalFlags() & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

TEST(PosixConsoleTest, ReadsLineWithoutEcho) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.Ok());
    PosixConsole console(tty.Slave(), tty.Slave(), tty.Slave());
    std::string line;
    auto reader = std::async(std::launch::async, [&] { return console.ReadLineWithoutEcho(line); });
    // Type only once echo is off, as a person would after the prompt.
    for (int i = 0; i < 200 && (tty.LocalFlags() & ECHO) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(tty.LocalFlags() & ECHO, 0u);
    tty.Type("s3cret pass\n", /*readerWaiting=*/true);
    ASSERT_TRUE(reader.get());
    EXPECT_EQ(line, "s3cret pass");
    EXPECT_EQ(tty.Shown().find("s3cret"), std::string::npos);
    EXPECT_NE(tty.LocalFlags() & ECHO, 0u);  // echo is back afterwards
}

void Ignore(int) {}

// A signal the process handles ends the wait for the line, even when its
// handler asks for calls to be resumed; the terminal echoes again.
TEST(PosixConsoleTest, AHandledSignalEndsTheReadOfALine) {
    PseudoTerminal tty;
    ASSERT_TRUE(tty.Ok());
    struct sigaction handled {
    }, before{};
    handled.sa_handler = Ignore;
    handled.sa_flags = SA_RESTART;
    sigemptyset(&handled.sa_mask);
    sigaction(SIGUSR1, &handled, &before);
    PosixConsole console(tty.Slave(), tty.Slave(), tty.Slave());
    std::string line;
    std::promise<pthread_t> thread;
    auto reader = std::async(std::launch::async, [&] {
        thread.set_value(pthread_self());
        return console.ReadLineWithoutEcho(line);
    });
    const pthread_t waiting = thread.get_future().get();
    for (int i = 0; i < 200 && (tty.LocalFlags() & ECHO) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(tty.LocalFlags() & ECHO, 0u);
    tty.Type("half", /*readerWaiting=*/true);
    // Again until it ends: a signal just before the wait begins is not one during it.
    for (int i = 0; i < 2000 && reader.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++i) {
        pthread_kill(waiting, SIGUSR1);
    }
    EXPECT_FALSE(reader.get());
    EXPECT_EQ(line, "");
    EXPECT_NE(tty.LocalFlags() & ECHO, 0u);
    sigaction(SIGUSR1, &before, nullptr);
}

// The journal's stream is the one JOURNAL_STREAM names by device and inode.
TEST(PosixConsoleTest, TheJournalsStreamIsTheOneItsVariableNames) {
    int journal[2];
    int other[2];
    ASSERT_EQ(pipe(journal), 0);
    ASSERT_EQ(pipe(other), 0);
    struct stat named {};
    ASSERT_EQ(fstat(journal[1], &named), 0);
    const std::string value = std::to_string(named.st_dev) + ":" + std::to_string(named.st_ino);
    PosixConsole console(other[0], other[1], journal[1]);
    for (const std::string& set : {value, value + "x", std::string("junk"), std::string()}) {
        setenv("JOURNAL_STREAM", set.c_str(), 1);
        EXPECT_EQ(console.IsJournal(ConsoleStream::Error), set == value) << set;
        EXPECT_FALSE(console.IsJournal(ConsoleStream::Output)) << set;
    }
    unsetenv("JOURNAL_STREAM");
    EXPECT_FALSE(console.IsJournal(ConsoleStream::Error));
    for (const int fd : {journal[0], journal[1], other[0], other[1]}) {
        close(fd);
    }
}

TEST(PosixConsoleTest, PipesAreNoTerminals) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    PosixConsole console(fds[0], fds[1], fds[1]);
    EXPECT_FALSE(console.IsTerminal(ConsoleStream::Input));
    EXPECT_FALSE(console.EnableVtProcessing(ConsoleStream::Output));
    ASSERT_EQ(write(fds[1], "q\r\nx", 4), 4);
    close(fds[1]);
    std::optional<KeyPress> key = console.ReadKey();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->character, 'q');
    std::string line;
    EXPECT_TRUE(console.ReadLineWithoutEcho(line));
    EXPECT_EQ(line, "");  // the rest of the first line
    EXPECT_TRUE(console.ReadLineWithoutEcho(line));
    EXPECT_EQ(line, "x");
    EXPECT_FALSE(console.ReadLineWithoutEcho(line));
    close(fds[0]);
}

}  // namespace
}  // namespace ZyrPlatform
