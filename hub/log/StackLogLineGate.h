#pragma once

#include <cstdint>

namespace ZyrSc {

// The stack's log-line gate of the hub: `limiter` is the LogRepeatLimiter
// that decides, and the source of a line is the place it comes from,
// "<scope>::<method>:<line>", so that a peer who makes the stack repeat a
// complaint gets the first few lines of it and then a summary. Main thread.
bool AdmitStackLogLine(void* limiter, std::uint8_t level, const char* scope, const char* method, std::int32_t line);

}  // namespace ZyrSc
