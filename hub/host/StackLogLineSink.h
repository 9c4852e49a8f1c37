#pragma once

#include <cstdint>

namespace ZyrSc {

// The stack's log-line sink of the hub: `log` is the LogSink the lines go
// to, each a line of the stack's with the stack's text as it stands; an
// error line at ERROR, a notice at INFO, a debug line at DEBUG (never
// written). Control bytes in the text (a peer's words carried in it) are
// written as \xNN, so that no line of the log can begin inside it. Main
// thread, where the stack runs.
void WriteStackLogLine(void* log, std::uint8_t level, const char* line, std::uint32_t length);

}  // namespace ZyrSc
