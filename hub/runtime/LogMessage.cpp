#include "hub/runtime/LogMessage.h"

#include <libwebsockets.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "hub/runtime/UtcTime.h"

namespace ZyrSc {

namespace {

std::atomic<bool> g_stdoutColour{false};
std::atomic<bool> g_stderrColour{false};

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

const char* LogLevelLabel(std::int32_t level) {
    switch (level) {
        case kLogDebug:
            return "DEBUG";
        case kLogInfo:
            return "INFO";
        case kLogOk:
            return "OK";
        case kLogWarning:
            return "WARNING";
        case kLogError:
            return "ERROR";
        default:
            return "UNKNOWN";
    }
}

void SetLogColours(bool stdoutColour, bool stderrColour) {
    g_stdoutColour = stdoutColour;
    g_stderrColour = stderrColour;
}

void LogMessage(std::int32_t level, const char* format, ...) {
    if (level < kMinimumLogLevel) {
        return;
    }
    const std::string stamp = FormatUtcTime(CurrentUnixSeconds(), UtcTimeStyle::LogLine);

    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);

    const bool toStderr = level == kLogWarning || level == kLogError;
    std::FILE* stream = toStderr ? stderr : stdout;
    const bool colour = toStderr ? g_stderrColour.load() : g_stdoutColour.load();
    const char* colourCode = LogLevelColour(level);
    if (colour && colourCode != nullptr) {
        std::fprintf(stream, "%s%s [%s] %s\x1b[0m\n", colourCode, stamp.c_str(),
                     LogLevelLabel(level), message);
    } else {
        std::fprintf(stream, "%s [%s] %s\n", stamp.c_str(), LogLevelLabel(level), message);
    }
}

void OnLwsLog(int level, const char* line) {
    std::string_view text = line != nullptr ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return;
    }
    std::int32_t hubLevel = kLogInfo;
    if ((level & LLL_ERR) != 0) {
        hubLevel = kLogError;
    } else if ((level & LLL_WARN) != 0) {
        hubLevel = kLogWarning;
    }
    LogMessage(hubLevel, "lws: %.*s", static_cast<int>(text.size()), text.data());
}

void RegisterLwsLogEmitter() { lws_set_log_level(LLL_ERR | LLL_WARN | LLL_NOTICE, OnLwsLog); }

}  // namespace ZyrSc
