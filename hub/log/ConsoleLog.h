#pragma once

#include <atomic>

#include "hub/log/BackgroundOutput.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The hub's log on the console. A log line is the UTC date and time, the
// level in square brackets and the message; WARNING and ERROR go to standard
// error, every other level to standard output; OK, WARNING and ERROR are
// coloured when colours are on for that stream. Plain text goes to its stream
// as it stands. Each line is one formatted write, so lines of different
// threads never mix. Safe from any thread.
//
// Between StartBackgroundOutput and StopBackgroundOutput what goes to
// standard output (lines and plain text, in their order) is written by a
// thread of its own, so that a busy loop is never held up by the console.
class ConsoleLog final : public LogSink {
public:
    explicit ConsoleLog(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    void SetColours(bool stdoutColour, bool stderrColour);
    void StartBackgroundOutput() { stdoutWriter_.Start(); }
    // Writes what waits for standard output; from then on it is written at once again.
    void StopBackgroundOutput() { stdoutWriter_.Stop(); }

protected:
    void WriteLine(std::int32_t level, std::string_view message) override;
    void WritePlain(LogStream stream, std::string_view text) override;

private:
    const ZyrPlatform::Clock& clock_;
    std::atomic<bool> stdoutColour_{false};
    std::atomic<bool> stderrColour_{false};
    BackgroundOutput stdoutWriter_{stdout};
};

// The console log of this process, on the system clock.
ConsoleLog& ProcessLog();

}  // namespace ZyrSc
