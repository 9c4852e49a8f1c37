/*
 * Two mappings from a level's number, one to the label shown in a line and one to a syslog
 * priority; a number outside the enum gets a fallback from each instead of an error.
 */
#include "hub/log/LogLevel.h"

namespace ZyrSc {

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

int JournalPriority(std::int32_t level) {
    switch (level) {
        case kLogDebug:
            return 7;
        case kLogWarning:
            return 4;
        case kLogError:
            return 3;
        default:
            return 6;
    }
}

}  // namespace ZyrSc
