/*
 * Builds one log line in a fixed buffer on the caller's stack and offers it to the background
 * writer, which answers false when the caller must write the text itself with fwrite. Plain text
 * takes the same path unformatted. The stream settings are separate atomics that are read anew for
 * each line, so a change applies to lines put together after it.
 */
#include "hub/log/ConsoleLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hub/log/UtcTime.h"

namespace ZyrSc {
namespace {

constexpr std::string_view kColourReset = "\x1b[0m";

std::string_view LogLevelColour(std::int32_t level) {
    switch (level) {
        case kLogOk:
            return "\x1b[32m";
        case kLogWarning:
            return "\x1b[33m";
        case kLogError:
            return "\x1b[31m";
        default:
            // The view is empty for other levels, and WriteLine then leaves out the colour reset
            // too.
            return {};
    }
}

// One line put together in place: what does not fit is cut.
class LineBuffer {
public:
    LineBuffer& Append(std::string_view text) {
        const std::size_t count = std::min(text.size(), sizeof text_ - size_);
        // Besides a full buffer, this catches an empty view, whose data pointer may be null and
        // must not reach memcpy.
        if (count == 0) {
            return *this;
        }
        std::memcpy(text_ + size_, text.data(), count);
        size_ += count;
        return *this;
    }
    LineBuffer& Append(char c) { return Append(std::string_view(&c, 1)); }
    std::string_view View() const { return {text_, size_}; }

private:
    // The mark, the priority, the colours, the time, the label, the source
    // and the longest message.
    char text_[LogSink::kMaxMessageLength + 128];
    std::size_t size_ = 0;
};

}  // namespace

void ConsoleLog::SetColours(bool stdoutColour, bool stderrColour) {
    stdoutColour_ = stdoutColour;
    stderrColour_ = stderrColour;
}

void ConsoleLog::SetJournalPriorities(bool stdoutJournal, bool stderrJournal) {
    stdoutJournal_ = stdoutJournal;
    stderrJournal_ = stderrJournal;
}

void ConsoleLog::WriteLine(std::int32_t level, LogSource source, std::string_view message) {
    char stamp[kUtcTimeTextSize];
    const std::size_t stampLength =
        FormatUtcTime(ZyrPlatform::UnixSeconds(clock_.UnixTime100ns()), UtcTimeStyle::Iso8601, stamp);
    const bool toStderr = level == kLogWarning || level == kLogError;
    const std::string_view colour =
        (toStderr ? stderrColour_.load() : stdoutColour_.load()) ? LogLevelColour(level) : std::string_view();

    LineBuffer line;
    // The mark has to come before the priority and the colour, because the pipe's reader looks for
    // it in the line's first octet.
    if (toStderr && markErrorLines_.load()) {
        line.Append(kErrorLineMark);
    }
    if (toStderr ? stderrJournal_.load() : stdoutJournal_.load()) {
        // The sum yields a single digit, so priority 4 becomes "<4>"; a priority above 9 would not
        // come out as a number.
        line.Append('<').Append(static_cast<char>('0' + JournalPriority(level))).Append('>');
    }
    line.Append(colour).Append(std::string_view(stamp, stampLength)).Append(" [").Append(LogLevelLabel(level));
    line.Append("] ").Append(LogSourceName(source)).Append(": ").Append(message);
    // The reset stands before the line feed, so the colour ends within its own line.
    line.Append(colour.empty() ? std::string_view() : kColourReset).Append('\n');

    const std::string_view text = line.View();
    if (writer_.Append(text, toStderr)) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), toStderr ? stderr : stdout);
}

void ConsoleLog::WritePlain(LogStream stream, std::string_view text) {
    if (writer_.Append(text, stream == LogStream::Error)) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream == LogStream::Error ? stderr : stdout);
}

ConsoleLog& ProcessLog() {
    static ConsoleLog log(ZyrPlatform::ProcessClock());
    return log;
}

}  // namespace ZyrSc
