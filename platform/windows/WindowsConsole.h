#pragma once

#include <windows.h>

#include "platform/Console.h"

namespace ZyrPlatform {

// The console on Windows: a stream is a terminal when it is a console
// (GetConsoleMode succeeds on it). Key input reads console key events, or
// bytes of any other input (read by a thread of their own), without
// waiting; the line without echo switches the
// console's echo off while it reads. The input console's mode comes back when
// this object goes and on the stop signals' second Ctrl+C.
class WindowsConsole final : public Console {
public:
    WindowsConsole(HANDLE input, HANDLE output, HANDLE error);
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    bool IsTerminal(ConsoleStream stream) override;
    bool IsJournal(ConsoleStream stream) override;
    bool HasControllingTerminal() override;
    bool EnableVtProcessing(ConsoleStream stream) override;
    std::optional<KeyPress> ReadKey() override;
    bool ReadLineWithoutEcho(std::string& line) override;

private:
    HANDLE HandleOf(ConsoleStream stream) const;
    std::optional<KeyPress> ReadConsoleKey();
    std::optional<KeyPress> ReadPipeKey();

    HANDLE input_;
    HANDLE output_;
    HANDLE error_;
};

// Puts back the input console's mode this process changed, if any.
void RestoreConsoleModes();

}  // namespace ZyrPlatform
