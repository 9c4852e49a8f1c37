/*
 * Polls for the child's end without blocking until the deadline, then kills it and waits once more
 * so that no zombie process stays behind.
 */
#include "tests/support/ChildExit.h"

#include <signal.h>
#include <sys/wait.h>

#include <thread>

namespace ZyrTest {

std::optional<int> WaitForChild(pid_t& child, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            child = -1;
            // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (ended < 0 || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        child = -1;
    }
    return std::nullopt;
}

}  // namespace ZyrTest
