#include "hub/log/StackLogLineGate.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "hub/log/LogRepeatLimiter.h"

namespace ZyrSc {

bool AdmitStackLogLine(void* limiter, std::uint8_t /*level*/, const char* scope, const char* method,
                       std::int32_t line) {
    if (limiter == nullptr) {
        return true;
    }
    char site[256];
    const int length = std::snprintf(site, sizeof site, "%s::%s:%d", scope != nullptr ? scope : "",
                                     method != nullptr ? method : "", static_cast<int>(line));
    const std::size_t kept = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof site - 1);
    return static_cast<LogRepeatLimiter*>(limiter)->Admit(LogLineKind::kStackLine, std::string_view(site, kept));
}

}  // namespace ZyrSc
