/*
 * Runs a child program on a pseudo-terminal and keeps all that the terminal shows in one growing
 * string. Start forks the child; after that the waiting calls and Output go through Drain, the one
 * place that reads the terminal, so output met while waiting for something else is not lost. The
 * destructor kills and reaps a child still on record, then closes the terminal.
 */
#include "tests/support/TerminalProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tests/support/ChildEnvironment.h"
#include "tests/support/ChildExit.h"
#include "tests/support/WaitForText.h"

namespace ZyrTest {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TerminalProcess::~TerminalProcess() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    Close();
}

bool TerminalProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder, const std::vector<std::string>& environment) {
    std::vector<std::string> entries = ChildEnvironment(environment);
    std::vector<char*> envp = EnvironmentPointers(entries);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // execve needs the closing null. The pointers lead into the caller's strings, and both arrays
    // are built before the fork, so the child only has to change folder and execute.
    argv.push_back(nullptr);
    char name[128] = {};
    child_ = forkpty(&terminal_, name, nullptr, nullptr);
    if (child_ == 0) {
        if (chdir(folder.c_str()) != 0) {
            // The parent's Start has already succeeded by then, so a folder that cannot be entered
            // shows only as exit status 126, and a program that cannot be executed as 127.
            _exit(126);
        }
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (child_ < 0) {
        terminal_ = -1;
        return false;
    }
    terminalName_ = name;
    // Programs the test starts later must not inherit this descriptor: a copy held by them would
    // keep the terminal open after Close.
    fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    return true;
}

// True means that more may still come, so a wait that ran out also gives true; callers need their
// own deadline. One call reads at most 4096 octets.
bool TerminalProcess::Drain(std::chrono::milliseconds wait) {
    if (terminal_ < 0) {
        return false;
    }
    pollfd ready{terminal_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) {
        return true;
    }
    char chunk[4096];
    const ssize_t got = read(terminal_, chunk, sizeof chunk);
    if (got > 0) {
        output_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
    // EIO: every process has let go of the terminal.
    return got < 0 && errno == EINTR;
}

bool TerminalProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout, std::size_t from) {
    return WaitForText(output_, text, timeout, from, [this](std::chrono::milliseconds wait) { return Drain(wait); });
}

const std::string& TerminalProcess::Output() {
    // Starting one above the current size forces a first pass; the loop then ends at the first
    // pass that adds nothing or finds the terminal closed.
    for (std::size_t before = output_.size() + 1; before != output_.size();) {
        before = output_.size();
        if (!Drain(std::chrono::milliseconds(0))) {
            break;
        }
    }
    return output_;
}

bool TerminalProcess::Type(const std::string& text) {
    return terminal_ >= 0 && write(terminal_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<bool> TerminalProcess::Echoes() const {
    // O_NOCTTY keeps the child's terminal from becoming the test's own controlling terminal.
    const int fd = open(terminalName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    termios settings{};
    const bool read = tcgetattr(fd, &settings) == 0;
    close(fd);
    if (!read) {
        return std::nullopt;
    }
    return (settings.c_lflag & ECHO) != 0;
}

bool TerminalProcess::WaitForEcho(bool echoes, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Unreadable settings compare unequal to both true and false, so they count as not there yet
    // and the wait goes on.
    while (Echoes() != std::optional<bool>(echoes)) {
        if (Clock::now() >= deadline) {
            return false;
        }
        Drain(std::chrono::milliseconds(10));  // what the terminal shows meanwhile is kept
    }
    return true;
}

void TerminalProcess::Signal(int signalNumber) const {
    if (child_ > 0) {
        kill(child_, signalNumber);
    }
}

void TerminalProcess::Close() {
    if (terminal_ >= 0) {
        close(terminal_);
        terminal_ = -1;
    }
}

std::optional<int> TerminalProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Output is read while waiting because a child that fills the terminal's buffer would block in
    // its write and never exit. Once the terminal closes, WaitForChild gets the time that is left.
    while (Clock::now() < deadline && Drain(std::chrono::milliseconds(50))) {
    }
    return WaitForChild(child_, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

}  // namespace ZyrTest
