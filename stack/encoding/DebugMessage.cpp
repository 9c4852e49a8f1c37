#include "stack/encoding/DebugMessage.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace ZyrBACnetStack {

namespace {

const char* LevelText(std::uint8_t level) {
    switch (level) {
        case kDebugLevelError: return "Error: ";
        case kDebugLevelFyi: return "FYI: ";
        case kDebugLevelDebug: return "DEBUG: ";
        default: return "";
    }
}

}  // namespace

void DebugMessage(std::uint8_t level, const char* function, const char* file, std::int32_t line,
                  const char* format, ...) {
    constexpr std::size_t kMessageBuffer = 256;
    char message[kMessageBuffer];
    const char* text = message;

    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = format != nullptr ? std::vsnprintf(message, sizeof message, format, args) : -1;
#pragma GCC diagnostic pop
    va_end(args);
    if (n < 0) {
        text = "<debug message formatting failed>";
    }

    std::string out;
    out.reserve(64 + kMessageBuffer);
    out += "::";
    out += function != nullptr ? function : "";
    out += "() in file: ";
    out += file != nullptr ? file : "";
    out += '(';
    out += std::to_string(line);
    out += ") - ";
    out += LevelText(level);
    out += text;  // vsnprintf has already cut the message to 255 characters
    out += '\n';
    std::printf("%s", out.c_str());
}

}  // namespace ZyrBACnetStack
