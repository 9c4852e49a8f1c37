#pragma once

#include <cstdint>
#include <string>

namespace ZyrSc {

// The ways the hub writes a UTC time.
enum class UtcTimeStyle {
    LogLine,    // 2026-01-31 23:59:58
    Iso8601,    // 2026-01-31T23:59:58Z
    Readable,   // 2026-01-31 23:59:58 UTC
};

// The UTC time of whole seconds since 1970 in the given style.
std::string FormatUtcTime(std::int64_t secondsSince1970, UtcTimeStyle style);

}  // namespace ZyrSc
