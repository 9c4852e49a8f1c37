#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// Levels of a stack log line.
enum : std::uint8_t {
    kDebugLevelError = 0,
    kDebugLevelFyi = 1,
    kDebugLevelDebug = 2,
};

// Writes one diagnostic line to standard output:
//   ::<function>() in file: <file>(<line>) - <level text><message>\n
// The message is cut to 255 characters. Never fails towards the caller.
// `function` is the qualified name of the caller written out by hand
// ("ZyrBACnetStack::BACnetTag::Decode"), so the line reads the same whatever
// the compiler.
void DebugMessage(std::uint8_t level, const char* function, const char* file, std::int32_t line,
                  const char* format, ...) __attribute__((format(printf, 5, 6)));

}  // namespace ZyrBACnetStack

// Convenience forms that fill in the caller's file and line.
#define BACNET_LOG_ERROR(function, ...) \
    ::ZyrBACnetStack::DebugMessage(::ZyrBACnetStack::kDebugLevelError, function, __FILE__, __LINE__, __VA_ARGS__)
#define BACNET_LOG_FYI(function, ...) \
    ::ZyrBACnetStack::DebugMessage(::ZyrBACnetStack::kDebugLevelFyi, function, __FILE__, __LINE__, __VA_ARGS__)
