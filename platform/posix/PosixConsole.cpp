#include "platform/posix/PosixConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace ZyrPlatform {

namespace {

// The terminal settings found before this process changed them, kept where a
// signal handler and an exit handler can reach them. One terminal at a time.
struct SavedTerminal {
    volatile sig_atomic_t saved = 0;
    int fd = -1;
    termios settings{};
};
SavedTerminal g_saved;

void RestoreSavedTerminal() {
    if (g_saved.saved != 0) {
        tcsetattr(g_saved.fd, TCSANOW, &g_saved.settings);
    }
}

void RestoreAtExit() { RestoreSavedTerminal(); }

// Puts the terminal back and lets the signal take its default course.
void RestoreOnSignal(int signalNumber) {
    RestoreSavedTerminal();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void InstallRestoreHandlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    std::atexit(RestoreAtExit);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue;  // the program handles this signal itself and exits normally
        }
        struct sigaction restore {};
        restore.sa_handler = RestoreOnSignal;
        sigemptyset(&restore.sa_mask);
        sigaction(signalNumber, &restore, nullptr);
    }
}

// Remembers the terminal's settings before the first change.
bool SaveTerminal(int fd) {
    if (g_saved.saved != 0 && g_saved.fd == fd) {
        return true;
    }
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    g_saved.saved = 0;
    g_saved.fd = fd;
    g_saved.settings = settings;
    g_saved.saved = 1;
    InstallRestoreHandlers();
    return true;
}

void ForgetTerminal(int fd) {
    if (g_saved.saved != 0 && g_saved.fd == fd) {
        RestoreSavedTerminal();
        g_saved.saved = 0;
    }
}

// Puts the terminal back as it was before a line was read, on every way out
// of the read.
class QuietTerminal {
public:
    explicit QuietTerminal(int fd) : fd_(fd) {
        terminal_ = isatty(fd) == 1 && tcgetattr(fd, &before_) == 0;
        if (!terminal_) {
            return;
        }
        SaveTerminal(fd);
        termios quiet = before_;
        quiet.c_lflag |= ICANON | ECHONL;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_cc[VMIN] = 1;
        quiet.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    ~QuietTerminal() {
        if (terminal_) {
            tcsetattr(fd_, TCSANOW, &before_);
        }
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    bool IsTerminal() const { return terminal_; }

private:
    int fd_;
    bool terminal_ = false;
    termios before_{};
};

bool IsFinalCsiByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

constexpr unsigned char kEscape = 0x1B;

}  // namespace

PosixConsole::PosixConsole(int inputFd, int outputFd, int errorFd)
    : inputFd_(inputFd), outputFd_(outputFd), errorFd_(errorFd) {}

PosixConsole::~PosixConsole() {
    if (keyMode_) {
        ForgetTerminal(inputFd_);
    }
}

int PosixConsole::FdOf(ConsoleStream stream) const {
    switch (stream) {
        case ConsoleStream::Input:
            return inputFd_;
        case ConsoleStream::Output:
            return outputFd_;
        case ConsoleStream::Error:
            return errorFd_;
    }
    return -1;
}

bool PosixConsole::IsTerminal(ConsoleStream stream) { return isatty(FdOf(stream)) == 1; }

// A POSIX terminal shows VT escape sequences without being asked.
bool PosixConsole::EnableVtProcessing(ConsoleStream stream) { return IsTerminal(stream); }

bool PosixConsole::EnterKeyMode() {
    if (keyMode_) {
        return true;
    }
    if (isatty(inputFd_) != 1) {
        return false;  // a pipe or file: read as it comes
    }
    if (!SaveTerminal(inputFd_)) {
        return false;
    }
    termios raw = g_saved.settings;
    // Single key presses, no echo; Ctrl+C still raises SIGINT.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(inputFd_, TCSANOW, &raw) != 0) {
        return false;
    }
    keyMode_ = true;
    return true;
}

std::optional<unsigned char> PosixConsole::ReadWaitingByte() const {
    pollfd waiting{inputFd_, POLLIN, 0};
    if (poll(&waiting, 1, 0) != 1 || (waiting.revents & POLLIN) == 0) {
        return std::nullopt;
    }
    unsigned char byte = 0;
    ssize_t got = 0;
    do {
        got = read(inputFd_, &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1) {
        return std::nullopt;
    }
    return byte;
}

KeyPress PosixConsole::ReadEscapeSequence() const {
    KeyPress special{KeyPress::Kind::OtherSpecial, 0};
    std::optional<unsigned char> introducer = ReadWaitingByte();
    if (!introducer) {
        return special;  // the Escape key on its own
    }
    if (*introducer == 'O') {  // SS3: cursor keys in application mode, F1 to F4
        std::optional<unsigned char> final = ReadWaitingByte();
        if (final == 'A') {
            return {KeyPress::Kind::ArrowUp, 0};
        }
        if (final == 'B') {
            return {KeyPress::Kind::ArrowDown, 0};
        }
        return special;
    }
    if (*introducer != '[') {
        return special;  // Alt with a key
    }
    // CSI: parameter bytes up to a final byte.
    bool hasParameters = false;
    for (int i = 0; i < 16; ++i) {
        std::optional<unsigned char> byte = ReadWaitingByte();
        if (!byte) {
            return special;
        }
        if (IsFinalCsiByte(*byte)) {
            if (!hasParameters && *byte == 'A') {
                return {KeyPress::Kind::ArrowUp, 0};
            }
            if (!hasParameters && *byte == 'B') {
                return {KeyPress::Kind::ArrowDown, 0};
            }
            return special;
        }
        hasParameters = true;
    }
    return special;
}

std::optional<KeyPress> PosixConsole::ReadKey() {
    EnterKeyMode();
    std::optional<unsigned char> byte = ReadWaitingByte();
    if (!byte) {
        return std::nullopt;
    }
    if (*byte == kEscape) {
        return ReadEscapeSequence();
    }
    return KeyPress{KeyPress::Kind::Character, static_cast<char>(*byte)};
}

bool PosixConsole::IsJournal(ConsoleStream stream) {
    const char* named = std::getenv("JOURNAL_STREAM");
    unsigned long long device = 0;
    unsigned long long inode = 0;
    char end = 0;
    if (named == nullptr || std::sscanf(named, "%llu:%llu%c", &device, &inode, &end) != 2) {
        return false;
    }
    struct stat status {};
    return fstat(FdOf(stream), &status) == 0 && static_cast<unsigned long long>(status.st_dev) == device &&
           static_cast<unsigned long long>(status.st_ino) == inode;
}

bool PosixConsole::HasControllingTerminal() {
    const int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool PosixConsole::ReadLineWithoutEcho(std::string& line) {
    line.clear();
    std::fflush(stdout);  // the prompt before the line is shown before the wait
    bool gotLine = false;
    bool wasTerminal = false;
    {
        const QuietTerminal quiet(inputFd_);
        wasTerminal = quiet.IsTerminal();
        for (;;) {
            // A poll is never resumed after a signal handler ran, whatever
            // the handler asked for: a handled signal (Ctrl+C) ends the wait.
            pollfd waiting{inputFd_, POLLIN, 0};
            if (poll(&waiting, 1, -1) < 0) {
                gotLine = false;
                line.clear();
                break;
            }
            char byte = 0;
            ssize_t got = 0;
            do {
                got = read(inputFd_, &byte, 1);
            } while (got < 0 && errno == EINTR);
            if (got != 1) {
                break;
            }
            gotLine = true;
            if (byte == '\n') {
                break;
            }
            line.push_back(byte);
        }
    }
    if (wasTerminal && !keyMode_) {
        g_saved.saved = 0;  // put back as it was: nothing is left to restore at exit
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return gotLine;
}

Console& ProcessConsole() {
    static PosixConsole console(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
    return console;
}

void RestoreConsoleTerminal() {
    RestoreSavedTerminal();
}

}  // namespace ZyrPlatform
