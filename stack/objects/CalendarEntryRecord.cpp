/*
 * Turns calendar entries into flat records, then tests records against dates and checks their
 * fields. FromCalendarEntry fills one record layout for each of three kinds, and for a
 * week-and-day the day field carries the week of the month. CalendarEntryMatchesDate and
 * CalendarEntryIsValid switch on that kind, so the same field is read differently from kind to
 * kind. The helpers above them hold no state and expect a real date on the tested side; wildcards
 * belong only in the record.
 */
#include "stack/objects/CalendarEntryRecord.h"

#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/encoding/BACnetDateUtils.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::uint16_t kYearBase = 1900;
// The highest year a date byte can give: 1900 + 254, as byte 255 stands for any year.
constexpr std::uint16_t kLastYear = 2154;
constexpr std::uint8_t kLastMonth = 12;
constexpr std::uint8_t kLastDay = 31;
constexpr std::uint8_t kSunday = 7;
constexpr std::uint8_t kDaysPerWeek = 7;
constexpr std::uint8_t kLastNumberedWeek = 5;
constexpr std::uint8_t kLastSevenDays = 6;
constexpr std::uint8_t kLastBlockBack = 9;

// The odd and even patterns lie above 12, so they cannot be mistaken for a literal month. Pattern
// 13 accepts month 3, since 3 % 2 is 1.
bool MonthMatches(std::uint8_t pattern, std::uint8_t month) {
    switch (pattern) {
        case CalendarEntryRecord::kAny:
            return true;
        case BACnetPrimitiveDATE::kOddMonths:
            return month % 2 == 1;
        case BACnetPrimitiveDATE::kEvenMonths:
            return month % 2 == 0;
        default:
            return pattern == month;
    }
}

bool DayMatches(std::uint8_t pattern, std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    switch (pattern) {
        case CalendarEntryRecord::kAny:
            return true;
        case BACnetPrimitiveDATE::kLastDayOfMonth:
            // The year matters for February: the 29th is the last day in 2024, the 28th in 2023.
            return day == BACnetDateUtils::LastDayOfMonth(month, year);
        case BACnetPrimitiveDATE::kOddDays:
            return day % 2 == 1;
        case BACnetPrimitiveDATE::kEvenDays:
            return day % 2 == 0;
        default:
            return pattern == day;
    }
}

// Two ways of counting weeks share one number: 1 to 5 count from the first of the month, 6 to 9
// count back from its end. Any other number but the wildcard matches no day.
bool WeekOfMonthMatches(std::uint8_t week, std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    if (week == CalendarEntryRecord::kAny) {
        return true;
    }
    if (week >= 1 && week <= kLastNumberedWeek) {
        // Days 1 to 7 give week 1 and days 29 to 31 week 5; day 15 gives 14 / 7 + 1 = 3.
        return (day - 1) / kDaysPerWeek + 1 == week;
    }
    if (week >= kLastSevenDays && week <= kLastBlockBack) {
        const int last = BACnetDateUtils::LastDayOfMonth(month, year);
        const int back = week - kLastSevenDays;
        // In a month of 31 days, week 7 has back = 1, so the day must be above 31 - 14 = 17 and at
        // most 24: the 18th to the 24th. The blocks do not overlap, as the lower bound is
        // exclusive.
        return last - kDaysPerWeek * (back + 1) < day && day <= last - kDaysPerWeek * back;
    }
    return false;
}

// All three fields must be wildcards; a date with only some of them open is not an open end. The
// weekday is not looked at.
bool IsOpenEnd(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    return year == 0 && month == CalendarEntryRecord::kAny && day == CalendarEntryRecord::kAny;
}

bool IsYearValid(std::uint16_t year) {
    return year == 0 || (year >= kYearBase && year <= kLastYear);
}

bool IsWeekdayValid(std::uint8_t weekday) {
    return weekday == CalendarEntryRecord::kAny || (weekday >= 1 && weekday <= kSunday);
}

bool IsInRange(std::uint8_t value, std::uint8_t last) {
    return value == CalendarEntryRecord::kAny || (value >= 1 && value <= last);
}

// Unlike a single date, a range end takes no wildcard month or day and no odd, even or last-day
// pattern unless it is wholly open, because it has to be turned into a number for comparing. A
// year of 0 is still accepted.
bool IsRangeEndValid(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday) {
    return IsOpenEnd(year, month, day) || (IsYearValid(year) && month >= 1 && month <= kLastMonth && day >= 1 &&
                                           day <= kLastDay && IsWeekdayValid(weekday));
}

}  // namespace

CalendarEntryRecord CalendarEntryRecord::FromDate(const BACnetPrimitiveDATE& date) {
    CalendarEntryRecord record;
    record.kind = kDate;
    // Byte 124 becomes 2024. Any year is stored as 0, which no converted byte can produce, since
    // those start at 1900.
    record.year = date.GetYear() == kAny ? 0 : static_cast<std::uint16_t>(kYearBase + date.GetYear());
    record.month = date.GetMonth();
    record.day = date.GetDay();
    record.weekday = date.GetWeekday();
    return record;
}

bool CalendarEntryRecord::FromCalendarEntry(const BACnetCalendarEntry& entry, CalendarEntryRecord& record) {
    switch (entry.GetChoice()) {
        case BACnetCalendarEntry::kDate:
            record = FromDate(entry.GetDate());
            return true;
        case BACnetCalendarEntry::kDateRange: {
            const CalendarEntryRecord start = FromDate(entry.GetDateRange().GetStartDate());
            const CalendarEntryRecord end = FromDate(entry.GetDateRange().GetEndDate());
            // The start supplies the main fields and the kind is then overwritten, as FromDate
            // marks its result as a single date.
            record = start;
            record.kind = kDateRange;
            record.endYear = end.year;
            record.endMonth = end.month;
            record.endDay = end.day;
            record.endWeekday = end.weekday;
            return true;
        }
        case BACnetCalendarEntry::kWeekNDay: {
            const BACnetWeekNDay& weekNDay = entry.GetWeekNDay();
            if (!weekNDay.IsWeekNDayValid()) {
                return false;
            }
            // Starting from a fresh record clears any year or range end the caller's record still
            // held. The check above comes first, so a refused entry leaves that record unchanged.
            record = CalendarEntryRecord{};
            record.kind = kWeekNDay;
            record.month = weekNDay.GetMonth();
            record.day = weekNDay.GetWeekOfMonth();
            record.weekday = weekNDay.GetDayOfWeek();
            return true;
        }
        default:
            return false;
    }
}

bool CalendarEntryMatchesDate(const CalendarEntryRecord& entry, std::uint16_t year, std::uint8_t month,
                              std::uint8_t day, std::uint8_t weekdayIndex) {
    // The caller counts weekdays from 0 while records count from 1, so index 6 becomes 7, Sunday.
    const auto weekday = static_cast<std::uint8_t>(weekdayIndex + 1);
    const bool weekdayMatches = entry.weekday == CalendarEntryRecord::kAny || entry.weekday == weekday;
    switch (entry.kind) {
        case CalendarEntryRecord::kDate:
            return (entry.year == 0 || entry.year == year) && MonthMatches(entry.month, month) &&
                   DayMatches(entry.day, year, month, day) && weekdayMatches;
        case CalendarEntryRecord::kDateRange: {
            // Both ends are inclusive, and the weekdays stored with them play no part. An end with
            // year 0 borrows the tested year: a start of 1 March in any year is compared as 1
            // March 2024 for a date in 2024. The open-end test runs first, so its wildcards never
            // reach DateToNumber.
            const std::int32_t key = BACnetDateUtils::DateToNumber(year, month, day);
            const bool afterStart =
                IsOpenEnd(entry.year, entry.month, entry.day) ||
                key >= BACnetDateUtils::DateToNumber(entry.year == 0 ? year : entry.year, entry.month, entry.day);
            const bool beforeEnd = IsOpenEnd(entry.endYear, entry.endMonth, entry.endDay) ||
                                   key <= BACnetDateUtils::DateToNumber(entry.endYear == 0 ? year : entry.endYear,
                                                                        entry.endMonth, entry.endDay);
            return afterStart && beforeEnd;
        }
        case CalendarEntryRecord::kWeekNDay:
            return MonthMatches(entry.month, month) && weekdayMatches &&
                   WeekOfMonthMatches(entry.day, year, month, day);
        default:
            return false;
    }
}

bool CalendarEntryIsValid(const CalendarEntryRecord& entry) {
    switch (entry.kind) {
        case CalendarEntryRecord::kDate:
            // The upper limits are the highest patterns, not 12 and 31, so the special months and
            // days pass along with the literal ones.
            return IsYearValid(entry.year) && IsInRange(entry.month, BACnetPrimitiveDATE::kEvenMonths) &&
                   IsInRange(entry.day, BACnetPrimitiveDATE::kEvenDays) && IsWeekdayValid(entry.weekday);
        case CalendarEntryRecord::kDateRange:
            return IsRangeEndValid(entry.year, entry.month, entry.day, entry.weekday) &&
                   IsRangeEndValid(entry.endYear, entry.endMonth, entry.endDay, entry.endWeekday);
        case CalendarEntryRecord::kWeekNDay:
            return IsInRange(entry.month, BACnetPrimitiveDATE::kEvenMonths) &&
                   IsInRange(entry.day, BACnetWeekNDay::kLastWeekOfMonth) && IsWeekdayValid(entry.weekday);
        default:
            return false;
    }
}

}  // namespace ZyrBACnetStack
