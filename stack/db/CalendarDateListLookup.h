#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// Answers whether a date lies in the Date_List of a Calendar object, named
// by instance; what a schedule's special event that refers to a calendar
// asks.
class CalendarDateListLookup {
public:
    virtual ~CalendarDateListLookup() = default;
    // The full year, month, day and weekday 0 Monday to 6 Sunday; false for
    // a calendar that is not there.
    virtual bool IsDateInCalendar(std::uint32_t calendarInstance, std::uint16_t year, std::uint8_t month,
                                  std::uint8_t day, std::uint8_t weekdayIndex) const = 0;

protected:
    CalendarDateListLookup() = default;
    CalendarDateListLookup(const CalendarDateListLookup&) = default;
    CalendarDateListLookup& operator=(const CalendarDateListLookup&) = default;
};

}  // namespace ZyrBACnetStack
