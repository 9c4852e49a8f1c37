#pragma once

#include <deque>
#include <string>

#include "platform/Console.h"

namespace ZyrPlatform {

// A console for tests: which streams are terminals, which take colours, and
// the key presses and lines it will hand out.
class FakeConsole final : public Console {
public:
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    bool errorIsTerminal = false;
    bool outputTakesVt = true;
    bool errorTakesVt = true;
    std::deque<KeyPress> keys;
    std::deque<std::string> lines;

    bool IsTerminal(ConsoleStream stream) override;
    bool EnableVtProcessing(ConsoleStream stream) override;
    std::optional<KeyPress> ReadKey() override;
    bool ReadLineWithoutEcho(std::string& line) override;
};

}  // namespace ZyrPlatform
