#include "tests/support/HubProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tests/support/ChildEnvironment.h"
#include "tests/support/ChildExit.h"
#include "tests/support/WaitForText.h"

namespace ZyrTest {
namespace {

using Clock = std::chrono::steady_clock;

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

HubProcess::~HubProcess() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    CloseIfOpen(input_);
    CloseIfOpen(outputPipe_);
    CloseIfOpen(errorPipe_);
}

bool HubProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                       const HubProcessOptions& options) {
    int in[2];
    int out[2];
    int err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        return false;
    }
    std::vector<std::string> environment = ChildEnvironment(options.environment);
    // The Windows build of the hub in its stead, under wine, when the test
    // run names one: the tests drive it as they drive the native program.
    std::string launched = program;
    std::vector<std::string> prefix;
    const char* windowsHub = std::getenv("ZYR_E2E_WINDOWS_HUB");
    const char* wine = std::getenv("ZYR_E2E_WINE");
    if (windowsHub != nullptr && wine != nullptr && program.ends_with("/hub/bacnet-sc-hub")) {
        launched = wine;
        prefix.emplace_back(windowsHub);
        environment.emplace_back("WINEDEBUG=-all");
        environment.emplace_back("WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d");
    }
    std::vector<char*> argv{const_cast<char*>(launched.c_str())};
    for (std::string& argument : prefix) {
        argv.push_back(argument.data());
    }
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp = EnvironmentPointers(environment);

    const int null = options.discardOutput ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    child_ = fork();
    if (child_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(null >= 0 ? null : out[1], STDOUT_FILENO);
        dup2(null >= 0 ? null : options.mergeStreams ? out[1] : err[1], STDERR_FILENO);
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) {
            _exit(126);
        }
        execve(launched.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (null >= 0) {
        close(null);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    outputPipe_ = out[0];
    errorPipe_ = err[0];
    if (child_ < 0) {
        CloseIfOpen(input_);
        CloseIfOpen(outputPipe_);
        CloseIfOpen(errorPipe_);
        return false;
    }
    return true;
}

bool HubProcess::Drain(std::chrono::milliseconds wait) {
    pollfd fds[2] = {{outputPipe_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
    if (outputPipe_ < 0 && errorPipe_ < 0) {
        return false;
    }
    // After the first wait, everything the pipes hold already is read too.
    for (int timeout = static_cast<int>(wait.count()); poll(fds, 2, timeout) > 0; timeout = 0) {
        std::string* buffers[2] = {&output_, &error_};
        int* pipes[2] = {&outputPipe_, &errorPipe_};
        for (int i = 0; i < 2; ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t got = read(*pipes[i], chunk, sizeof chunk);
            if (got > 0) {
                buffers[i]->append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                CloseIfOpen(*pipes[i]);
                fds[i].fd = -1;
            }
        }
        if (outputPipe_ < 0 && errorPipe_ < 0) {
            break;
        }
    }
    return outputPipe_ >= 0 || errorPipe_ >= 0;
}

bool HubProcess::WaitFor(const std::string& text, const std::string& buffer, std::chrono::milliseconds timeout,
                         std::size_t from) {
    return WaitForText(buffer, text, timeout, from, [this](std::chrono::milliseconds wait) { return Drain(wait); });
}

bool HubProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout, std::size_t from) {
    return WaitFor(text, output_, timeout, from);
}

bool HubProcess::WaitForError(const std::string& text, std::chrono::milliseconds timeout, std::size_t from) {
    return WaitFor(text, error_, timeout, from);
}

bool HubProcess::Type(const std::string& text) {
    return input_ >= 0 && write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void HubProcess::Signal(int signalNumber) const {
    if (child_ > 0) {
        kill(child_, signalNumber);
    }
}

std::optional<int> HubProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline && Drain(std::chrono::milliseconds(50))) {
    }
    return WaitForChild(child_, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

}  // namespace ZyrTest
