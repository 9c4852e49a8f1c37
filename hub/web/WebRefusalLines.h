#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "common/PrintfFormat.h"
#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The log lines of refused web requests, from any thread: per client and
// cause the first kBurst lines are written, then at most one line a minute
// tells how many were left out (LogRepeatLimiter), so that a flood of
// refused requests writes a handful of lines, not one each. The cause is a
// fixed text of the caller's, never one a request chose, and the table of
// clients is bounded as LogRepeatLimiter's is.
class WebRefusalLines {
public:
    static constexpr std::uint32_t kBurst = 5;
    static constexpr std::int64_t kIntervalNs = 60'000'000'000;

    WebRefusalLines(LogSink& log, const ZyrPlatform::Clock& clock);
    WebRefusalLines(const WebRefusalLines&) = delete;
    WebRefusalLines& operator=(const WebRefusalLines&) = delete;

    // Writes the line, as LogSink::Line does, when the client's lines of
    // `cause` are admitted; else counts it for the summary.
    void Line(std::int32_t level, std::string_view client, std::string_view cause, const char* format, ...)
        ZYR_PRINTF_FORMAT(5, 6);
    // Writes the summaries that are due; called regularly, so that one also
    // comes when its client has stopped.
    void Flush();
    // Writes every summary, due or not: at a stop.
    void FlushAll();

private:
    LogSink& log_;
    std::mutex lock_;
    LogRepeatLimiter limiter_;
};

}  // namespace ZyrSc
