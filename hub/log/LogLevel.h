#pragma once

#include <cstdint>

namespace ZyrSc {

// Levels of a hub log line.
enum LogLevel : std::int32_t {
    kLogDebug = 0,
    kLogInfo = 1,
    kLogOk = 2,
    kLogWarning = 3,
    kLogError = 4,
};

// Lines below this level are never written.
inline constexpr std::int32_t kMinimumLogLevel = kLogInfo;

// The label of a level: DEBUG, INFO, OK, WARNING, ERROR, else UNKNOWN.
const char* LogLevelLabel(std::int32_t level);

// The syslog priority the journal files a line of the level under: 3
// (error), 4 (warning), 6 (informational; also OK and unknown levels), 7
// (debug).
int JournalPriority(std::int32_t level);

}  // namespace ZyrSc
