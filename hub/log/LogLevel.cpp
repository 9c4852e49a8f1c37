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

}  // namespace ZyrSc
