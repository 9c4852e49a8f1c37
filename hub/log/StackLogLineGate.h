#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hub/log/LogRepeatLimiter.h"

namespace ZyrSc {

// The stack's log-line gate of the hub: `limiter` decides, and a line is
// counted by the place it comes from, "<scope>::<method>:<line>", and by
// whom it is for, the source `source` names (the remote host whose request
// the stack is processing, say; empty for none): a peer who makes the stack
// repeat a complaint gets the first few lines of it and then a summary,
// while the same complaint about another peer is still written. Main thread.
class StackLogLineGate {
public:
    StackLogLineGate(LogRepeatLimiter& limiter, std::function<std::string()> source)
        : limiter_(limiter), source_(std::move(source)) {}

    bool Admit(std::uint8_t level, const char* scope, const char* method, std::int32_t line);

private:
    LogRepeatLimiter& limiter_;
    std::function<std::string()> source_;
};

// The gate as the stack's function API calls it: `gate` is a
// StackLogLineGate; none writes every line.
bool AdmitStackLogLine(void* gate, std::uint8_t level, const char* scope, const char* method, std::int32_t line);

}  // namespace ZyrSc
