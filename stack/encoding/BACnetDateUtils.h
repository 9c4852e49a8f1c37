#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Calendar arithmetic on full Gregorian dates (year 2024, not 124), for the
// calendar and schedule evaluation.
class BACnetDateUtils {
    BACNET_LOG_CLASS(BACnetDateUtils)
public:
    BACnetDateUtils() = delete;

    // (year * 100 + month) * 100 + day: a number that orders dates
    // (20240315 for 15 March 2024).
    static std::int32_t DateToNumber(std::uint16_t year, std::uint8_t month, std::uint8_t day);

    // 0 Monday to 6 Sunday; 255 when the month is not 1 to 12 or the day not
    // 1 to 31. A date's weekday field is this plus 1.
    static std::uint8_t DayOfWeek(std::uint16_t year, std::uint8_t month, std::uint8_t day);

    // Number of days of the month; 31 (with a log line) for a month outside 1 to 12.
    static std::uint8_t LastDayOfMonth(std::uint8_t month, std::uint16_t year);

private:
    static bool IsLeapYear(std::uint16_t year);
};

}  // namespace ZyrBACnetStack
