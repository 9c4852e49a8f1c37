#pragma once

#include <atomic>

#include "hub/log/BackgroundOutput.h"
#include "hub/log/LogSink.h"
#include "platform/Clock.h"

namespace ZyrSc {

// The hub's log on the console. A log line is
//   <UTC date and time, 2026-01-31T23:59:58Z> [<LEVEL>] <source>: <message>
// WARNING and ERROR go to standard error, every other level to standard
// output; OK, WARNING and ERROR are coloured when colours are on for that
// stream. On a stream that is the journal's, each line begins with its
// journal priority ("<3>", "<4>", "<6>"), so that the journal files it under
// that priority. While both streams share the log file's pipe, a line meant
// for standard error begins with kErrorLineMark, so that the pipe's reader
// hands it to standard error again. Plain text goes to its stream as it
// stands. Each line is one write, so lines of different threads never mix,
// and none costs an allocation. Safe from any thread.
//
// Between StartBackgroundOutput and StopBackgroundOutput what goes to
// either stream (lines and plain text) is written by a thread of its own,
// in the order it came, so that a busy loop is never held up by the console
// and a WARNING never overtakes the INFO lines written before it.
class ConsoleLog final : public LogSink {
public:
    // The first octet of a line meant for standard error while the two
    // streams share one pipe; it is never shown.
    static constexpr char kErrorLineMark = '\x1e';

    explicit ConsoleLog(const ZyrPlatform::Clock& clock) : clock_(clock) {}

    void SetColours(bool stdoutColour, bool stderrColour);
    // Which streams are the journal's.
    void SetJournalPriorities(bool stdoutJournal, bool stderrJournal);
    // Whether standard error shares standard output's pipe (the log file's).
    void SetErrorLinesMarked(bool marked) { markErrorLines_ = marked; }
    void StartBackgroundOutput() { writer_.Start(); }
    // Writes what waits; from then on text is written at once again.
    void StopBackgroundOutput() { writer_.Stop(); }

protected:
    void WriteLine(std::int32_t level, LogSource source, std::string_view message) override;
    void WritePlain(LogStream stream, std::string_view text) override;

private:
    const ZyrPlatform::Clock& clock_;
    std::atomic<bool> stdoutColour_{false};
    std::atomic<bool> stderrColour_{false};
    std::atomic<bool> stdoutJournal_{false};
    std::atomic<bool> stderrJournal_{false};
    std::atomic<bool> markErrorLines_{false};
    BackgroundOutput writer_{stdout, stderr};
};

// The console log of this process, on the system clock.
ConsoleLog& ProcessLog();

}  // namespace ZyrSc
