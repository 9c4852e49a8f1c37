#include "stack/encoding/BACnetDateUtils.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

std::int32_t BACnetDateUtils::DateToNumber(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    return (static_cast<std::int32_t>(year) * 100 + month) * 100 + day;
}

std::uint8_t BACnetDateUtils::DayOfWeek(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return 255;
    }
    // Sakamoto's method: offsets of the months from a year that starts in March.
    static constexpr std::int32_t kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    std::int32_t y = year;
    if (month < 3) {
        y -= 1;
    }
    // Never negative: y is -1 only for January and February of year 0, and
    // then the day (at least 1) makes up for it.
    const std::int32_t sundayBased = (y + y / 4 - y / 100 + y / 400 + kMonthOffset[month - 1] + day) % 7;
    return static_cast<std::uint8_t>((sundayBased + 6) % 7);
}

bool BACnetDateUtils::IsLeapYear(std::uint16_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::uint8_t BACnetDateUtils::LastDayOfMonth(std::uint8_t month, std::uint16_t year) {
    static constexpr std::uint8_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        BACNET_LOG_ERROR("BACnetDateUtils::LastDayOfMonth - month out of range [%u]", static_cast<unsigned>(month));
        return 31;
    }
    if (month == 2 && IsLeapYear(year)) {
        return 29;
    }
    return kDaysInMonth[month - 1];
}

}  // namespace ZyrBACnetStack
