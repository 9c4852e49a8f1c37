#include "hub/web/WebRefusalLines.h"

#include <cstdarg>
#include <string>

namespace ZyrSc {

WebRefusalLines::WebRefusalLines(LogSink& log, const ZyrPlatform::Clock& clock)
    : log_(log), limiter_(clock, log, kBurst, kIntervalNs) {}

void WebRefusalLines::Line(std::int32_t level, std::string_view client, std::string_view cause, const char* format,
                           ...) {
    std::string source;
    source.reserve(client.size() + cause.size() + 3);
    source.append(client).append(" (").append(cause).append(")");
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!limiter_.Admit(LogLineKind::kWebRefused, source)) {
            return;
        }
    }
    std::va_list arguments;
    va_start(arguments, format);
    log_.LineV(level, format, arguments);
    va_end(arguments);
}

void WebRefusalLines::Flush() {
    const std::lock_guard<std::mutex> guard(lock_);
    limiter_.Flush();
}

void WebRefusalLines::FlushAll() {
    const std::lock_guard<std::mutex> guard(lock_);
    limiter_.FlushAll();
}

}  // namespace ZyrSc
