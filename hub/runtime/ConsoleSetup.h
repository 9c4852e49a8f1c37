#pragma once

#include "platform/Console.h"

namespace ZyrSc {

// What the start-up found out about the console.
struct ConsoleState {
    bool stdinIsConsole = false;
    bool stdoutIsConsole = false;
    bool stdoutColour = false;
    bool stderrColour = false;
    bool stdoutIsJournal = false;
    bool stderrIsJournal = false;
};

// Colours are allowed unless NO_COLOR is set to a non-empty value or TERM is
// exactly "dumb". Either argument may be null (unset).
bool ColoursAllowed(const char* noColor, const char* term);

// Finds out which standard streams are consoles and whether log lines on
// them are coloured (NO_COLOR, TERM), and which are the journal's (where
// lines begin with their priority), and hands the choice to the log line.
// Called first thing at start-up, before anything is logged.
void InitConsole();
// The same for a given console and environment values.
void InitConsole(ZyrPlatform::Console& console, const char* noColor, const char* term);

// Standard input and standard output are both consoles.
bool IsInteractiveConsole();

const ConsoleState& CurrentConsoleState();

}  // namespace ZyrSc
