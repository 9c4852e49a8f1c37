#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/PrintfFormat.h"
#include "hub/log/LogLevel.h"
#include "hub/log/LogSource.h"

namespace ZyrSc {

// The two output streams of the hub's console.
enum class LogStream { Output, Error };

// Where the hub writes about its work: log lines, which carry a level and a
// source, and plain console text (prompts, the answers to console keys),
// written as it stands. The printf-style members format on the stack and
// hand the finished text to the sink.
class LogSink {
public:
    // A log line's message is cut to this many bytes.
    static constexpr std::size_t kMaxMessageLength = 1023;

    virtual ~LogSink() = default;

    // One log line of the hub's own; nothing for a level below kMinimumLogLevel.
    void Line(std::int32_t level, const char* format, ...) ZYR_PRINTF_FORMAT(3, 4);
    void LineV(std::int32_t level, const char* format, std::va_list arguments) ZYR_PRINTF_FORMAT(3, 0);
    // One log line whose message is ready (no line end, cut to
    // kMaxMessageLength), with no formatting to pay for.
    void Text(std::int32_t level, LogSource source, std::string_view message);
    // The same for text of another's (a library's, perhaps carrying a
    // peer's words): control bytes in it are written as \xNN, so that no
    // line of the log can begin inside it.
    void ForeignText(std::int32_t level, LogSource source, std::string_view message);

    // Plain text to one stream, uncut; the format carries its own line end.
    void Print(LogStream stream, const char* format, ...) ZYR_PRINTF_FORMAT(3, 4);
    // Plain text to one stream as it stands, with no formatting to pay for.
    void Write(LogStream stream, std::string_view text) { WritePlain(stream, text); }

protected:
    // The message holds no time stamp, label, source or line end.
    virtual void WriteLine(std::int32_t level, LogSource source, std::string_view message) = 0;
    virtual void WritePlain(LogStream stream, std::string_view text) = 0;
};

}  // namespace ZyrSc
