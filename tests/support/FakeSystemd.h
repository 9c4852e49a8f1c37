#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ZyrTest {

// The service manager's side of a notify service, for tests: a notify socket
// in a folder of the test's, the service started as a child process that
// finds the socket in NOTIFY_SOCKET, its reports read as they come, and the
// stop request sent as SIGTERM.
class FakeSystemd {
public:
    // The notify socket is made at `socketPath`.
    explicit FakeSystemd(std::string socketPath);
    ~FakeSystemd();
    FakeSystemd(const FakeSystemd&) = delete;
    FakeSystemd& operator=(const FakeSystemd&) = delete;

    // Starts a program (an argument vector, no shell); false when it could
    // not be started.
    bool Start(const std::vector<std::string>& arguments);
    // Starts a copy of this process that runs `service` and exits with its
    // result.
    bool Start(const std::function<int()>& service);

    // The next report of the service; nothing when none came within `wait`.
    std::optional<std::string> NextReport(std::chrono::milliseconds wait);
    // Sends SIGTERM, as `systemctl stop` does.
    void RequestStop() const;
    // Sends SIGHUP, as `systemctl kill -s HUP` (after a log rotation) does.
    void HangUp() const;
    // Waits for the service to end: its exit status, 128 plus the signal
    // number when a signal ended it, or nothing when it is still running
    // after `wait` (it is then killed).
    std::optional<int> WaitForExit(std::chrono::milliseconds wait);

private:
    std::string socketPath_;
    int socket_ = -1;
    pid_t child_ = -1;
};

}  // namespace ZyrTest
