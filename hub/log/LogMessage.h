#pragma once

#include <cstdint>

#include "common/PrintfFormat.h"
#include "hub/log/LogLevel.h"

namespace ZyrSc {

// Writes one log line of the hub's to the console log of the process
// (ProcessLog): UTC date and time, the level in square brackets, the source
// and the message (cut to 1023 bytes). WARNING and ERROR go to standard
// error, every other level to standard output; OK, WARNING and ERROR are
// coloured when colours are on for that stream. Safe from any thread.
void LogMessage(std::int32_t level, const char* format, ...) ZYR_PRINTF_FORMAT(2, 3);

// The colour choice of the process's console log for each stream.
void SetLogColours(bool stdoutColour, bool stderrColour);
// Which of the process's streams are the journal's.
void SetLogJournalPriorities(bool stdoutJournal, bool stderrJournal);

}  // namespace ZyrSc
