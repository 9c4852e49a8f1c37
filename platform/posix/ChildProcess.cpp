#include "platform/posix/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

extern char** environ;

namespace ZyrPlatform {
namespace {

std::vector<char*> ArgumentPointers(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program; the process id, or -1 with `error` set.
pid_t Spawn(const std::vector<std::string>& arguments, bool quiet, int& error) {
    if (arguments.empty()) {
        error = EINVAL;
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // A signal the hub ignores (SIGPIPE) has its default effect in the program again.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv = ArgumentPointers(arguments);
    pid_t child = -1;
    const int result = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        error = result;
        return -1;
    }
    return child;
}

// The exit status of the child, once it has ended; -1 when it cannot be awaited.
int AwaitChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

int RunAndWait(const std::vector<std::string>& arguments, int& error) {
    const pid_t child = Spawn(arguments, false, error);
    if (child < 0) {
        return -1;
    }
    const int status = AwaitChild(child);
    if (status < 0) {
        error = errno;
    }
    return status;
}

bool StartDetached(const std::vector<std::string>& arguments, int& error) {
    const pid_t child = Spawn(arguments, true, error);
    if (child < 0) {
        return false;
    }
    // An opener may stay until the page it opened is closed: it is awaited
    // aside, so it neither holds up the caller nor stays behind as a zombie.
    try {
        std::thread([child] { AwaitChild(child); }).detach();
    } catch (const std::system_error&) {
        // No thread for the wait: the ended child stays a zombie until exit.
    }
    return true;
}

}  // namespace ZyrPlatform
