#include "tests/support/FakeSystemd.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/support/ChildExit.h"

namespace ZyrTest {

FakeSystemd::FakeSystemd(std::string socketPath) : socketPath_(std::move(socketPath)) {
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    std::strncpy(local.sun_path, socketPath_.c_str(), sizeof local.sun_path - 1);
    bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

FakeSystemd::~FakeSystemd() {
    if (child_ > 0) {
        WaitForExit(std::chrono::milliseconds(0));
    }
    close(socket_);
    unlink(socketPath_.c_str());
}

bool FakeSystemd::Start(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    child_ = fork();
    if (child_ == 0) {
        setenv("NOTIFY_SOCKET", socketPath_.c_str(), 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child_ > 0;
}

bool FakeSystemd::Start(const std::function<int()>& service) {
    child_ = fork();
    if (child_ == 0) {
        setenv("NOTIFY_SOCKET", socketPath_.c_str(), 1);
        std::exit(service());
    }
    return child_ > 0;
}

std::optional<std::string> FakeSystemd::NextReport(std::chrono::milliseconds wait) {
    pollfd ready{socket_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(wait.count())) != 1) {
        return std::nullopt;
    }
    char buffer[512];
    const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
    if (got < 0) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<std::size_t>(got));
}

void FakeSystemd::RequestStop() const {
    if (child_ > 0) {
        kill(child_, SIGTERM);
    }
}

void FakeSystemd::HangUp() const {
    if (child_ > 0) {
        kill(child_, SIGHUP);
    }
}

std::optional<int> FakeSystemd::WaitForExit(std::chrono::milliseconds wait) { return WaitForChild(child_, wait); }

}  // namespace ZyrTest
