#pragma once

namespace ZyrSc {

// Who wrote a log line: the hub itself, the protocol stack, or the
// WebSocket library. A line names its source after the level.
enum class LogSource { Hub, Stack, Library };

// "hub", "stack" and "lws".
constexpr const char* LogSourceName(LogSource source) {
    switch (source) {
        case LogSource::Hub:
            return "hub";
        case LogSource::Stack:
            return "stack";
        case LogSource::Library:
            return "lws";
    }
    return "hub";
}

}  // namespace ZyrSc
