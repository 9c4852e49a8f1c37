#pragma once

#include "platform/Console.h"

namespace ZyrPlatform {

// The console on POSIX terminals. Key input switches the input terminal to
// non-canonical mode without echo on first use; the terminal's own settings
// come back when this object goes, at process exit, and when the process is
// ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT while their handling is still
// the default one (or by the stop signals' second signal, which puts them
// back itself). The journal's stream is the one JOURNAL_STREAM names
// ("<device>:<inode>").
class PosixConsole final : public Console {
public:
    PosixConsole(int inputFd, int outputFd, int errorFd);
    ~PosixConsole() override;
    PosixConsole(const PosixConsole&) = delete;
    PosixConsole& operator=(const PosixConsole&) = delete;

    bool IsTerminal(ConsoleStream stream) override;
    bool EnableVtProcessing(ConsoleStream stream) override;
    bool IsJournal(ConsoleStream stream) override;
    bool HasControllingTerminal() override;
    std::optional<KeyPress> ReadKey() override;
    bool ReadLineWithoutEcho(std::string& line) override;

private:
    int FdOf(ConsoleStream stream) const;
    bool EnterKeyMode();
    // One byte of input when one is waiting; never waits.
    std::optional<unsigned char> ReadWaitingByte() const;
    KeyPress ReadEscapeSequence() const;

    int inputFd_;
    int outputFd_;
    int errorFd_;
    bool keyMode_ = false;
};

// Puts back the settings of the terminal this process changed, if any; safe
// in a signal handler.
void RestoreConsoleTerminal();

}  // namespace ZyrPlatform
