#include "hub/host/StackLogLineSink.h"

#include <string_view>

#include "hub/log/LogSink.h"
#include "stack/api/BACnetStackConstants.h"

namespace ZyrSc {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

std::int32_t HubLevel(std::uint8_t level) {
    switch (level) {
        case Constants::kLogLineError:
            return kLogError;
        case Constants::kLogLineDebug:
            return kLogDebug;
        default:
            return kLogInfo;
    }
}

}  // namespace

void WriteStackLogLine(void* log, std::uint8_t level, const char* line, std::uint32_t length) {
    if (log != nullptr && line != nullptr) {
        static_cast<LogSink*>(log)->ForeignText(HubLevel(level), LogSource::Stack, std::string_view(line, length));
    }
}

}  // namespace ZyrSc
