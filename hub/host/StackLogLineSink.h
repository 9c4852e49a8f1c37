#pragma once

#include <cstdint>
#include <functional>

#include "hub/log/LogSink.h"

namespace ZyrSc {

// The stack's log-line sink of the hub: `log` is the LogSink the lines go
// to, each a line of the stack's with the stack's message (an error line at
// ERROR, a notice at INFO, a debug line at DEBUG, which is never written);
// the whole line, with the class, method and source file it comes from, is
// a DEBUG line before it. Control bytes in the text (a peer's words carried
// in it) are written as \xNN, so that no line of the log can begin inside
// it. Main thread, where the stack runs.
void WriteStackLogLine(void* log, std::uint8_t level, const char* line, std::uint32_t length);

// What the running hub's stack lines are written with: while the stack
// processes a message that arrived from the network, what it calls an error
// is about that message (a peer's request it refuses, most often), not an
// error of the hub, and is written at INFO.
struct StackLogLineContext {
    LogSink& log;
    std::function<bool()> processingReceived;
};
// WriteStackLogLine with `context` a StackLogLineContext.
void WriteStackLogLineInContext(void* context, std::uint8_t level, const char* line, std::uint32_t length);

}  // namespace ZyrSc
