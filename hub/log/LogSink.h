#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hub/log/LogLevel.h"

namespace ZyrSc {

// The two output streams of the hub's console.
enum class LogStream { Output, Error };

// Where the hub writes about its own work: log lines, which carry a level,
// and plain console text, written as it stands. The printf-style members
// format on the stack and hand the finished text to the sink.
class LogSink {
public:
    // A log line's message is cut to this many bytes.
    static constexpr std::size_t kMaxMessageLength = 1023;

    virtual ~LogSink() = default;

    // One log line; nothing for a level below kMinimumLogLevel.
    void Line(std::int32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void LineV(std::int32_t level, const char* format, std::va_list arguments) __attribute__((format(printf, 3, 0)));

    // Plain text to one stream, uncut; the format carries its own line end.
    void Print(LogStream stream, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Plain text to one stream as it stands, with no formatting to pay for.
    void Write(LogStream stream, std::string_view text) { WritePlain(stream, text); }

protected:
    // The message holds no time stamp, label or line end.
    virtual void WriteLine(std::int32_t level, std::string_view message) = 0;
    virtual void WritePlain(LogStream stream, std::string_view text) = 0;
};

}  // namespace ZyrSc
