/*
 * Plays a console from values a test has set: questions about a stream are answered from flags,
 * and key presses and lines are handed out from the front of their queues until these run dry.
 */
#include "platform/fake/FakeConsole.h"

namespace ZyrPlatform {

bool FakeConsole::IsTerminal(ConsoleStream stream) {
    switch (stream) {
        case ConsoleStream::Input:
            return inputIsTerminal;
        case ConsoleStream::Output:
            return outputIsTerminal;
        case ConsoleStream::Error:
            return errorIsTerminal;
    }
    return false;
}

// The stream must be a terminal too, so `outputTakesVt`, true by default, has no effect until
// `outputIsTerminal` is set.
bool FakeConsole::EnableVtProcessing(ConsoleStream stream) {
    switch (stream) {
        case ConsoleStream::Input:
            return false;
        case ConsoleStream::Output:
            return outputIsTerminal && outputTakesVt;
        case ConsoleStream::Error:
            return errorIsTerminal && errorTakesVt;
    }
    return false;
}

bool FakeConsole::IsJournal(ConsoleStream stream) {
    return (stream == ConsoleStream::Output && outputIsJournal) || (stream == ConsoleStream::Error && errorIsJournal);
}

std::optional<KeyPress> FakeConsole::ReadKey() {
    if (keys.empty()) {
        return std::nullopt;
    }
    KeyPress key = keys.front();
    keys.pop_front();
    return key;
}

bool FakeConsole::ReadLineWithoutEcho(std::string& line) {
    // With no line left `line` keeps its old value; a queued empty string still counts as a line
    // read.
    if (lines.empty()) {
        return false;
    }
    line = lines.front();
    lines.pop_front();
    return true;
}

}  // namespace ZyrPlatform
