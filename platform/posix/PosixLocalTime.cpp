/*
 * Splits Unix seconds into local calendar fields, falling back to UTC when localtime_r fails.
 */
#include "platform/LocalTime.h"

#include <time.h>

namespace ZyrPlatform {

std::tm LocalCalendarTime(std::int64_t unixSeconds) {
    const auto seconds = static_cast<time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        gmtime_r(&seconds, &local);
    }
    return local;
}

}  // namespace ZyrPlatform
