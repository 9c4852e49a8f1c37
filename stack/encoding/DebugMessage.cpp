#include "stack/encoding/DebugMessage.h"

#include <cstdarg>
#include <cstdio>

// The format check of DebugMessage.h holds only with mingw-w64's own printf.
#if defined(__MINGW32__) && !__USE_MINGW_ANSI_STDIO
#error "The stack's log lines need mingw-w64's C99 printf (__USE_MINGW_ANSI_STDIO=1)"
#endif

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

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

DebugMessageGate g_gate = nullptr;
void* g_gateContext = nullptr;
DebugMessageSink g_sink = nullptr;
void* g_sinkContext = nullptr;

}  // namespace

void SetDebugMessageGate(DebugMessageGate gate, void* context) {
    g_gate = gate;
    g_gateContext = context;
}

void SetDebugMessageSink(DebugMessageSink sink, void* context) {
    g_sink = sink;
    g_sinkContext = context;
}

void DebugMessage(std::uint8_t level, BACnetLogSite site, const char* file, std::int32_t line, const char* format,
                  ...) {
    if (g_gate != nullptr && !g_gate(g_gateContext, level, OrEmpty(site.scope), OrEmpty(site.method), line)) {
        return;
    }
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

    // vsnprintf has already cut the message to 255 characters.
    if (g_sink == nullptr) {
        std::printf("::%s::%s() in file: %s(%d) - %s%s\n", OrEmpty(site.scope), OrEmpty(site.method), OrEmpty(file),
                    static_cast<int>(line), LevelText(level), text);
        return;
    }
    constexpr std::size_t kLineBuffer = 1024;
    char whole[kLineBuffer];
    const int length =
        std::snprintf(whole, sizeof whole, "::%s::%s() in file: %s(%d) - %s%s", OrEmpty(site.scope),
                      OrEmpty(site.method), OrEmpty(file), static_cast<int>(line), LevelText(level), text);
    if (length >= 0) {
        const auto kept =
            static_cast<std::size_t>(length) < sizeof whole ? static_cast<std::size_t>(length) : sizeof whole - 1;
        g_sink(g_sinkContext, level, whole, static_cast<std::uint32_t>(kept));
    }
}

}  // namespace ZyrBACnetStack
