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

// Writes one log line: UTC date and time, the level in square brackets and
// the message (cut to 1023 bytes). WARNING and ERROR go to standard error,
// every other level to standard output; OK, WARNING and ERROR are coloured
// when colours are on for that stream. Safe from any thread.
void LogMessage(std::int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The colour choice LogMessage uses for each stream.
void SetLogColours(bool stdoutColour, bool stderrColour);

// The label of a level: DEBUG, INFO, OK, WARNING, ERROR, else UNKNOWN.
const char* LogLevelLabel(std::int32_t level);

// The log emitter for libwebsockets: passes its lines into the hub log with
// the prefix "lws: ".
void OnLwsLog(int level, const char* line);

// Sets the libwebsockets log level to errors, warnings and notices and
// installs OnLwsLog as its emitter.
void RegisterLwsLogEmitter();

}  // namespace ZyrSc
