#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrSc {

// The ways the hub writes a UTC time.
enum class UtcTimeStyle {
    Iso8601,   // 2026-01-31T23:59:58Z (log lines, connection events)
    Readable,  // 2026-01-31 23:59:58 UTC
};

// Room for the time in any style, with its terminating zero.
inline constexpr std::size_t kUtcTimeTextSize = 40;

// The UTC time of whole seconds since 1970 in the given style.
std::string FormatUtcTime(std::int64_t secondsSince1970, UtcTimeStyle style);
// The same into `text`, zero-terminated; the length of the time.
std::size_t FormatUtcTime(std::int64_t secondsSince1970, UtcTimeStyle style, char (&text)[kUtcTimeTextSize]);

}  // namespace ZyrSc
