#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ZyrTest {

// The built hub program run by a test on a pseudo-terminal of its own: the
// terminal is its controlling terminal and all three of its standard
// streams, as when someone runs it in a terminal window. The test types on
// the terminal (Ctrl+C included), reads what it shows, and sees the
// terminal's settings; closing it hangs the program up.
class TerminalProcess {
public:
    TerminalProcess() = default;
    ~TerminalProcess();
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    // Starts the program in `folder` with the arguments (no shell) and the
    // test's environment with the "NAME=value" entries of `environment` in
    // place of its own; false when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
               const std::vector<std::string>& environment = {});

    // Waits until what the terminal showed holds `text` at or after `from`,
    // or the program ended, or the time is up; true when the text came.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                       std::size_t from = 0);
    // What the terminal showed so far.
    const std::string& Output();

    // Typed on the terminal; "\x03" is Ctrl+C.
    bool Type(const std::string& text);
    // Whether the terminal shows what is typed; nothing when its settings
    // cannot be read.
    std::optional<bool> Echoes() const;
    // Waits until the terminal echoes, or does not, as `echoes` says, or
    // the time is up; true when it came to that.
    bool WaitForEcho(bool echoes, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    void Signal(int signalNumber) const;
    // Closes the terminal, as closing its window does.
    void Close();
    // The exit status, 128 plus the signal number when a signal ended it,
    // nothing when it still runs after `timeout` (it is then killed).
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    // Reads what is waiting, at most `wait` long; false once the terminal closed.
    bool Drain(std::chrono::milliseconds wait);

    pid_t child_ = -1;
    int terminal_ = -1;  // the terminal's other side
    std::string terminalName_;
    std::string output_;
};

}  // namespace ZyrTest
