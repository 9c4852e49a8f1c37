/*
 * Turns printf-style or ready text into calls of the two virtual writers. Log lines pass the
 * minimum level and the length cut before WriteLine; Print and Write have neither and go to
 * WritePlain.
 */
#include "hub/log/LogSink.h"

#include <cstdio>
#include <string>

#include "hub/log/LogText.h"

namespace ZyrSc {

void LogSink::Line(std::int32_t level, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    LineV(level, format, arguments);
    va_end(arguments);
}

void LogSink::LineV(std::int32_t level, const char* format, std::va_list arguments) {
    if (level < kMinimumLogLevel) {
        return;
    }
    // The extra byte holds the terminator, so vsnprintf cuts the message at kMaxMessageLength.
    char message[kMaxMessageLength + 1];
    std::vsnprintf(message, sizeof(message), format, arguments);
    WriteLine(level, LogSource::Hub, message);
}

void LogSink::Text(std::int32_t level, LogSource source, std::string_view message) {
    if (level < kMinimumLogLevel) {
        return;
    }
    WriteLine(level, source, message.substr(0, kMaxMessageLength));
}

void LogSink::ForeignText(std::int32_t level, LogSource source, std::string_view message) {
    if (level < kMinimumLogLevel) {
        return;
    }
    // Text without control bytes takes the path that builds no string.
    if (!HoldsControlBytes(message)) {
        WriteLine(level, source, message.substr(0, kMaxMessageLength));
        return;
    }
    const std::string escaped = EscapeForLog(message, kMaxMessageLength);
    // Escaping lengthens the text, one control byte becoming the four characters of \xNN, so this
    // cut holds the bound on the result.
    WriteLine(level, source, std::string_view(escaped).substr(0, kMaxMessageLength));
}

void LogSink::Print(LogStream stream, const char* format, ...) {
    char text[1024];
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    // The first vsnprintf uses up `arguments`, so a second pass needs its own copy, which each way
    // out must end.
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    // 1023 bytes still fit beside the terminator; from 1024 on the text is formatted again on the
    // heap.
    if (static_cast<std::size_t>(length) < sizeof(text)) {
        va_end(again);
        WritePlain(stream, std::string_view(text, static_cast<std::size_t>(length)));
        return;
    }
    std::string longer(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(longer.data(), longer.size(), format, again);
    va_end(again);
    // Drops the terminator's byte, so the sink gets exactly `length` bytes.
    longer.pop_back();
    WritePlain(stream, longer);
}

}  // namespace ZyrSc
