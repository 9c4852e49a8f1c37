#pragma once

#include <deque>
#include <string>

#include "platform/Console.h"

namespace ZyrPlatform {

// A console for tests: which streams are terminals or the journal, which
// take colours, and the key presses and lines it will hand out.
class FakeConsole final : public Console {
public:
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    bool errorIsTerminal = false;
    bool outputTakesVt = true;
    bool errorTakesVt = true;
    bool outputIsJournal = false;
    bool errorIsJournal = false;
    bool controllingTerminal = false;
    std::deque<KeyPress> keys;
    std::deque<std::string> lines;

    bool IsTerminal(ConsoleStream stream) override;
    bool EnableVtProcessing(ConsoleStream stream) override;
    bool IsJournal(ConsoleStream stream) override;
    bool HasControllingTerminal() override { return controllingTerminal; }
    std::optional<KeyPress> ReadKey() override;
    bool ReadLineWithoutEcho(std::string& line) override;
};

}  // namespace ZyrPlatform
