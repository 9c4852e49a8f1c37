#pragma once

#include <optional>
#include <string>

namespace ZyrPlatform {

// The three standard streams of the process.
enum class ConsoleStream { Input, Output, Error };

// One key press read from the console without waiting.
struct KeyPress {
    enum class Kind {
        Character,     // an ordinary character, in `character`
        ArrowUp,
        ArrowDown,
        OtherSpecial,  // a function or cursor key other than up and down
    };
    Kind kind = Kind::Character;
    char character = 0;
};

// The console the hub runs in: whether its streams are terminals or the
// journal of the system's service manager, whether they show colour escape
// sequences, key presses without waiting and reading a line without echo
// (for passwords).
class Console {
public:
    virtual ~Console() = default;

    // True when the stream is connected to a terminal.
    virtual bool IsTerminal(ConsoleStream stream) = 0;

    // True when the stream is the one the service manager connected to its
    // journal (a line there may begin with its priority, "<3>").
    virtual bool IsJournal(ConsoleStream stream) = 0;

    // True when the process has a controlling terminal, whose closing hangs
    // it up.
    virtual bool HasControllingTerminal() = 0;

    // True when the terminal of the stream processes VT escape sequences
    // (colours) afterwards; switches the processing on where that is needed.
    virtual bool EnableVtProcessing(ConsoleStream stream) = 0;

    // The next key press when one is waiting, else nothing. Never waits.
    virtual std::optional<KeyPress> ReadKey() = 0;

    // Reads one line from the console input without showing what is typed,
    // after flushing standard output (so a prompt written there shows). The
    // line end is not part of the result. False at the end of the input, and
    // when a signal the process handles (Ctrl+C) interrupts the wait. The
    // terminal is as it was before on every way out.
    virtual bool ReadLineWithoutEcho(std::string& line) = 0;
};

// The console of this process (standard input, output and error).
Console& ProcessConsole();

}  // namespace ZyrPlatform
