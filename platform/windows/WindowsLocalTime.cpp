/*
 * Breaks Unix seconds down into local calendar time, falling back to UTC when the local conversion
 * fails.
 */
#include <time.h>

#include "platform/LocalTime.h"

namespace ZyrPlatform {

std::tm LocalCalendarTime(std::int64_t unixSeconds) {
    const auto seconds = static_cast<time_t>(unixSeconds);
    std::tm local{};
    if (localtime_s(&local, &seconds) != 0) {
        gmtime_s(&local, &seconds);
    }
    return local;
}

}  // namespace ZyrPlatform
