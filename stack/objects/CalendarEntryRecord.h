#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetCalendarEntry;
class BACnetPrimitiveDATE;

// A calendar entry flattened for matching: a date, a date range or a
// week-and-day (and, in a schedule's special event, a calendar reference),
// with full years (0 for any year) and 255 for any month, day or weekday.
// Weekdays are BACnet weekdays, 1 Monday to 7 Sunday.
struct CalendarEntryRecord {
    enum Kind : std::uint16_t { kDate = 0, kDateRange = 1, kWeekNDay = 2, kCalendarReference = 3 };
    static constexpr std::uint8_t kAny = 255;

    std::uint16_t kind = kDate;
    std::uint16_t year = 0;
    // For a week-and-day: month, week of the month and weekday.
    std::uint8_t month = kAny;
    std::uint8_t day = kAny;
    std::uint8_t weekday = kAny;
    // The end of a date range; the fields above are then its start.
    std::uint16_t endYear = 0;
    std::uint8_t endMonth = kAny;
    std::uint8_t endDay = kAny;
    std::uint8_t endWeekday = kAny;

    // The record of a date: year byte y becomes 1900 + y, 255 any year (0).
    static CalendarEntryRecord FromDate(const BACnetPrimitiveDATE& date);
    // The record of an entry's chosen arm; false for an entry without a
    // choice or with a malformed week-and-day.
    static bool FromCalendarEntry(const BACnetCalendarEntry& entry, CalendarEntryRecord& record);
};

// Whether the date (full year, month, day, weekday 0 Monday to 6 Sunday)
// is one the entry names: odd and even months (13, 14), the last, odd and
// even days of a month (32, 33, 34), the weeks of a month 1 to 5 and the
// blocks of seven days counted back from its end (6 the last seven, 7 to 9
// the blocks before), open ends of a date range. A calendar reference
// matches nothing here: its calendar decides.
bool CalendarEntryMatchesDate(const CalendarEntryRecord& entry, std::uint16_t year, std::uint8_t month,
                              std::uint8_t day, std::uint8_t weekdayIndex);
// Whether every field of the entry lies within its values: years 1900 to
// 2154 or any, and the wildcards its kind allows.
bool CalendarEntryIsValid(const CalendarEntryRecord& entry);

}  // namespace ZyrBACnetStack
