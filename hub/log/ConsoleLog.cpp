#include "hub/log/ConsoleLog.h"

#include <cstdio>
#include <string>

#include "hub/log/UtcTime.h"

namespace ZyrSc {
namespace {

const char* LogLevelColour(std::int32_t level) {
    switch (level) {
        case kLogOk:
            return "\x1b[32m";
        case kLogWarning:
            return "\x1b[33m";
        case kLogError:
            return "\x1b[31m";
        default:
            return nullptr;
    }
}

}  // namespace

void ConsoleLog::SetColours(bool stdoutColour, bool stderrColour) {
    stdoutColour_ = stdoutColour;
    stderrColour_ = stderrColour;
}

void ConsoleLog::WriteLine(std::int32_t level, std::string_view message) {
    const std::string stamp =
        FormatUtcTime(ZyrPlatform::UnixSeconds(clock_.UnixTime100ns()), UtcTimeStyle::LogLine);
    const bool toStderr = level == kLogWarning || level == kLogError;
    std::FILE* stream = toStderr ? stderr : stdout;
    const bool colour = toStderr ? stderrColour_.load() : stdoutColour_.load();
    const char* colourCode = LogLevelColour(level);
    const int length = static_cast<int>(message.size());
    if (!toStderr) {
        const bool coloured = colour && colourCode != nullptr;
        std::string text;
        text.reserve(message.size() + stamp.size() + 24);
        text.append(coloured ? colourCode : "").append(stamp).append(" [").append(LogLevelLabel(level)).append("] ");
        text.append(message).append(coloured ? "\x1b[0m\n" : "\n");
        if (stdoutWriter_.Append(text)) {
            return;
        }
    }
    if (colour && colourCode != nullptr) {
        std::fprintf(stream, "%s%s [%s] %.*s\x1b[0m\n", colourCode, stamp.c_str(), LogLevelLabel(level), length,
                     message.data());
    } else {
        std::fprintf(stream, "%s [%s] %.*s\n", stamp.c_str(), LogLevelLabel(level), length, message.data());
    }
}

void ConsoleLog::WritePlain(LogStream stream, std::string_view text) {
    if (stream == LogStream::Output && stdoutWriter_.Append(text)) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream == LogStream::Error ? stderr : stdout);
}

ConsoleLog& ProcessLog() {
    static ConsoleLog log(ZyrPlatform::ProcessClock());
    return log;
}

}  // namespace ZyrSc
