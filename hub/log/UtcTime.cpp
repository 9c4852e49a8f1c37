/*
 * Splits a count of seconds into a calendar date and a time of day with std::chrono, then prints
 * both in the chosen style. The array overload does the work without allocating a string; the
 * string overload calls it on a local buffer and copies the result.
 */
#include "hub/log/UtcTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace ZyrSc {

std::string FormatUtcTime(std::int64_t secondsSince1970, UtcTimeStyle style) {
    char text[kUtcTimeTextSize];
    const std::size_t length = FormatUtcTime(secondsSince1970, style, text);
    return std::string(text, length);
}

std::size_t FormatUtcTime(std::int64_t secondsSince1970, UtcTimeStyle style, char (&text)[kUtcTimeTextSize]) {
    using namespace std::chrono;
    const sys_seconds time{seconds{secondsSince1970}};
    // floor goes to the earlier midnight, also before 1970: -1 gives 1969-12-31 and 23:59:59,
    // where truncation would give 1970-01-01 and a negative time of day.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    const int year = static_cast<int>(date.year());
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned dayOfMonth = static_cast<unsigned>(date.day());
    const auto hour = static_cast<unsigned>(clock.hours().count());
    const auto minute = static_cast<unsigned>(clock.minutes().count());
    const auto second = static_cast<unsigned>(clock.seconds().count());

    const int length = style == UtcTimeStyle::Iso8601
                           ? std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%02uZ", year, month, dayOfMonth,
                                           hour, minute, second)
                           : std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u UTC", year, month,
                                           dayOfMonth, hour, minute, second);
    if (length < 0) {
        text[0] = '\0';
        return 0;
    }
    // snprintf reports the untruncated length, so it is capped at what the buffer holds before the
    // zero.
    return std::min(static_cast<std::size_t>(length), sizeof text - 1);
}

}  // namespace ZyrSc
