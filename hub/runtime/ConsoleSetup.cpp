/*
 * Examines the standard streams once, keeps the answers in one shared state and passes the colour
 * and journal choices on to the log. InitConsole has to run before the queries are used, since
 * until then the state says false throughout. The state has no lock, so it is meant to be filled
 * before other threads read it.
 */
#include "hub/runtime/ConsoleSetup.h"

#include <cstdlib>
#include <cstring>

#include "hub/log/LogMessage.h"

namespace ZyrSc {

namespace {

ConsoleState g_console;

}  // namespace

bool ColoursAllowed(const char* noColor, const char* term) {
    const bool noColorSet = noColor != nullptr && noColor[0] != '\0';
    const bool dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
    return !noColorSet && !dumb;
}

void InitConsole(ZyrPlatform::Console& console, const char* noColor, const char* term) {
    using ZyrPlatform::ConsoleStream;
    g_console.stdinIsConsole = console.IsTerminal(ConsoleStream::Input);
    g_console.stdoutIsConsole = console.IsTerminal(ConsoleStream::Output);
    const bool stderrIsConsole = console.IsTerminal(ConsoleStream::Error);
    const bool allowed = ColoursAllowed(noColor, term);

    // The order matters: a stream's mode is changed only when colours are allowed and it is a
    // terminal, so redirected output is left alone.
    g_console.stdoutColour = allowed && g_console.stdoutIsConsole &&
                             console.EnableVtProcessing(ConsoleStream::Output);
    g_console.stderrColour =
        allowed && stderrIsConsole && console.EnableVtProcessing(ConsoleStream::Error);
    SetLogColours(g_console.stdoutColour, g_console.stderrColour);
    g_console.stdoutIsJournal = console.IsJournal(ConsoleStream::Output);
    g_console.stderrIsJournal = console.IsJournal(ConsoleStream::Error);
    SetLogJournalPriorities(g_console.stdoutIsJournal, g_console.stderrIsJournal);
}

void InitConsole() {
    InitConsole(ZyrPlatform::ProcessConsole(), std::getenv("NO_COLOR"), std::getenv("TERM"));
}

bool IsInteractiveConsole() { return g_console.stdinIsConsole && g_console.stdoutIsConsole; }

const ConsoleState& CurrentConsoleState() { return g_console; }

}  // namespace ZyrSc
