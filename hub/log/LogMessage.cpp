/*
 * Forwards to the process's one console log, so a caller needs no sink at hand; the arguments
 * travel as a va_list because C++ cannot pass a `...` on directly.
 */
#include "hub/log/LogMessage.h"

#include <cstdarg>

#include "hub/log/ConsoleLog.h"

namespace ZyrSc {

void LogMessage(std::int32_t level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    ProcessLog().LineV(level, format, arguments);
    va_end(arguments);
}

void SetLogColours(bool stdoutColour, bool stderrColour) { ProcessLog().SetColours(stdoutColour, stderrColour); }

void SetLogJournalPriorities(bool stdoutJournal, bool stderrJournal) {
    ProcessLog().SetJournalPriorities(stdoutJournal, stderrJournal);
}

}  // namespace ZyrSc
