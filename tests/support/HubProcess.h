#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ZyrTest {

// How a test starts the built hub program.
struct HubProcessOptions {
    std::string folder;   // the working folder; empty: the test's own
    bool mergeStreams = false;  // standard error into the standard output pipe, as "2>&1" does
    std::vector<std::string> environment;  // "NAME=value" entries over the test's environment
    bool discardOutput = false;  // both streams to the null device, for programs that print much
};

// The built hub program run by a test as a child process: its standard
// input, output and error on pipes, read as they come, and its end.
class HubProcess {
public:
    HubProcess() = default;
    ~HubProcess();
    HubProcess(const HubProcess&) = delete;
    HubProcess& operator=(const HubProcess&) = delete;

    // Starts the program with the arguments (no shell); false when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const HubProcessOptions& options = {});

    // Waits until the output (or the error output) holds `text` at or after
    // position `from`, or the program ended, or the time is up; true when
    // the text came.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                       std::size_t from = 0);
    bool WaitForError(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                      std::size_t from = 0);
    // What the program wrote so far to each stream.
    const std::string& Output() { Drain(std::chrono::milliseconds(0)); return output_; }
    const std::string& Error() { Drain(std::chrono::milliseconds(0)); return error_; }

    // Writes to the program's standard input.
    bool Type(const std::string& text);
    void Signal(int signalNumber) const;
    // Waits for the end: the exit status, 128 plus the signal number when a
    // signal ended it, nothing when it still runs after `timeout` (it is then
    // killed). The rest of its output is read first.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    bool Running() const { return child_ > 0; }
    pid_t Pid() const { return child_; }

private:
    // Reads what is waiting, at most `wait` long; false once both pipes ended.
    bool Drain(std::chrono::milliseconds wait);
    bool WaitFor(const std::string& text, const std::string& buffer, std::chrono::milliseconds timeout,
                 std::size_t from);

    pid_t child_ = -1;
    int input_ = -1;
    int outputPipe_ = -1;
    int errorPipe_ = -1;
    std::string output_;
    std::string error_;
};

}  // namespace ZyrTest
