#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "hub/log/LogLinePeer.h"
#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"

namespace ZyrSc {

// The stack's log-line sink of the hub: `log` is the LogSink the lines go
// to, each a line of the stack's with the stack's message (an error line at
// ERROR, a notice at INFO, a debug line at DEBUG, which is never written);
// the whole line, with the class, method and source file it comes from, is
// a DEBUG line before it. A message that names the stack's code (a C++
// function, a callback, the function API) is for the stack's developers
// and is a DEBUG line too. Numbers of object types and properties are
// written as their names ("objectType=[10]" as "objectType=[File]").
// Control bytes in the text (a peer's words carried in it) are written as
// \xNN, so that no line of the log can begin inside it. Main thread, where
// the stack runs.
void WriteStackLogLine(void* log, std::uint8_t level, const char* line, std::uint32_t length);

// What the running hub's stack lines are written with. While the stack
// works on a frame a peer sent (`framePeer` names the peer), every line is
// about that frame (a request the stack refuses, most often), not an error
// of the hub: it is written at INFO, and counted in `lines` by the place it
// comes from and that peer's address and certificate identity. The stack's
// other lines are counted by their place alone.
struct StackLogLineContext {
    LogSink& log;
    LogRepeatLimiter& lines;
    std::function<std::optional<LogLinePeerCopy>()> framePeer;
};
// WriteStackLogLine with `context` a StackLogLineContext.
void WriteStackLogLineInContext(void* context, std::uint8_t level, const char* line, std::uint32_t length);

}  // namespace ZyrSc
