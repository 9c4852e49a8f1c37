/*
 * Checks how a flattened calendar entry is matched against a date, judged valid and filled from a
 * decoded BACnetCalendarEntry. Small builders make records of one kind each, and tables of named
 * rows feed them to CalendarEntryMatchesDate and CalendarEntryIsValid, so a failing row prints its
 * name. The last test starts from encoded octets instead, and expects the conversion either to
 * give the same kind of record values or to fail.
 */
#include "stack/objects/CalendarEntryRecord.h"

#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/encoding/BACnetDateUtils.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZyrBACnetStack {
namespace {

using Kind = CalendarEntryRecord::Kind;
constexpr std::uint8_t kAny = CalendarEntryRecord::kAny;

// A year of 0 means any year, while the other fields use kAny for that. The weekday defaults to
// kAny, so a row that leaves it out puts no limit on the day of the week.
CalendarEntryRecord Date(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t weekday = kAny) {
    CalendarEntryRecord entry;
    entry.kind = Kind::kDate;
    entry.year = year;
    entry.month = month;
    entry.day = day;
    entry.weekday = weekday;
    return entry;
}

CalendarEntryRecord Range(std::uint16_t startYear, std::uint8_t startMonth, std::uint8_t startDay,
                          std::uint16_t endYear, std::uint8_t endMonth, std::uint8_t endDay) {
    CalendarEntryRecord entry = Date(startYear, startMonth, startDay);
    // Date has already set kDate, so the kind must be replaced after that call. The weekday stays
    // kAny.
    entry.kind = Kind::kDateRange;
    entry.endYear = endYear;
    entry.endMonth = endMonth;
    entry.endDay = endDay;
    return entry;
}

CalendarEntryRecord WeekNDay(std::uint8_t month, std::uint8_t week, std::uint8_t weekday) {
    // The week is held in the day field. WeekNDay(5, 6, 1) stores month 5, day 6 and weekday 1,
    // and the kind is what tells it from a date of 6 May.
    CalendarEntryRecord entry = Date(0, month, week, weekday);
    entry.kind = Kind::kWeekNDay;
    return entry;
}

struct Day {
    std::uint16_t year;
    std::uint8_t month;
    std::uint8_t day;
};

// The weekday index (0 Monday) of a date, as the device computes it.
std::uint8_t WeekdayOf(const Day& d) {
    // This index starts at 0 for Monday, while an entry counts from 1 for Monday to 7 for Sunday.
    // Friday 15 March 2024 is thus 4 here and 5 in the entry that matches it.
    return BACnetDateUtils::DayOfWeek(d.year, d.month, d.day);
}

TEST(CalendarEntryRecord, MatchesDatesWithEveryWildcard) {
    struct Case {
        const char* name;
        CalendarEntryRecord entry;
        Day date;
        bool matches;
    };
    // Months 13 and 14 select odd and even months; days 32, 33 and 34 select the last, odd and
    // even days. The last day follows leap years: 29 in February 2024, 28 in 2100. Weeks 1 to 5
    // count from day 1, so week 5 begins on day 29. Weeks 6 to 9 count back from the end of the
    // month: in a 30-day April, week 6 is days 24 to 30 and week 9 is days 3 to 9.
    const Case cases[] = {
        {"exact date", Date(2024, 3, 15), {2024, 3, 15}, true},
        {"other year", Date(2024, 3, 15), {2025, 3, 15}, false},
        {"any year", Date(0, 3, 15), {2031, 3, 15}, true},
        {"odd month in March", Date(0, 13, kAny), {2024, 3, 2}, true},
        {"odd month in April", Date(0, 13, kAny), {2024, 4, 2}, false},
        {"even month in April", Date(0, 14, kAny), {2024, 4, 2}, true},
        {"last day, 29 Feb 2024", Date(0, 2, 32), {2024, 2, 29}, true},
        {"last day, 28 Feb 2024", Date(0, 2, 32), {2024, 2, 28}, false},
        {"last day, 28 Feb 2100", Date(0, 2, 32), {2100, 2, 28}, true},
        {"last day of any month, 30 April", Date(0, kAny, 32), {2024, 4, 30}, true},
        {"odd day", Date(0, kAny, 33), {2024, 4, 7}, true},
        {"even day", Date(0, kAny, 34), {2024, 4, 7}, false},
        {"every Friday", Date(0, kAny, kAny, 5), {2024, 3, 15}, true},
        {"every Friday, on a Saturday", Date(0, kAny, kAny, 5), {2024, 3, 16}, false},
        {"range with an open end", Range(2024, 3, 1, 0, kAny, kAny), {2099, 1, 1}, true},
        {"range with an open end, before it", Range(2024, 3, 1, 0, kAny, kAny), {2024, 2, 29}, false},
        {"range with an open start", Range(0, kAny, kAny, 2024, 3, 1), {1999, 6, 6}, true},
        {"range of any year from 24 Dec", Range(0, 12, 24, 0, 12, 26), {2031, 12, 24}, true},
        {"range of any year, after it", Range(0, 12, 24, 0, 12, 26), {2031, 12, 27}, false},
        {"range, last day inclusive", Range(2024, 3, 1, 2024, 3, 31), {2024, 3, 31}, true},
        {"week 1, day 7", WeekNDay(kAny, 1, kAny), {2024, 4, 7}, true},
        {"week 1, day 8", WeekNDay(kAny, 1, kAny), {2024, 4, 8}, false},
        {"week 5, day 29", WeekNDay(kAny, 5, kAny), {2024, 4, 29}, true},
        {"week 6 of a 30-day month, day 24", WeekNDay(4, 6, kAny), {2024, 4, 24}, true},
        {"week 6 of a 30-day month, day 23", WeekNDay(4, 6, kAny), {2024, 4, 23}, false},
        {"week 9 of a 30-day month, day 3", WeekNDay(4, 9, kAny), {2024, 4, 3}, true},
        {"week 9 of a 30-day month, day 10", WeekNDay(4, 9, kAny), {2024, 4, 10}, false},
        {"last Monday of May", WeekNDay(5, 6, 1), {2024, 5, 27}, true},
        {"last Monday of May, a week early", WeekNDay(5, 6, 1), {2024, 5, 20}, false},
        {"first Sunday of even months", WeekNDay(14, 1, 7), {2024, 6, 2}, true},
        {"week 10 never matches", WeekNDay(kAny, 10, kAny), {2024, 4, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalendarEntryMatchesDate(c.entry, c.date.year, c.date.month, c.date.day, WeekdayOf(c.date)),
                  c.matches)
            << c.name;
    }
    CalendarEntryRecord reference;
    reference.kind = Kind::kCalendarReference;
    EXPECT_FALSE(CalendarEntryMatchesDate(reference, 2024, 3, 15, 4));
}

TEST(CalendarEntryRecord, Validity) {
    struct Case {
        const char* name;
        CalendarEntryRecord entry;
        bool valid;
    };
    // A year is encoded in one octet counted from 1900, with 255 kept for unspecified, so 2154 is
    // the last that fits. The special months and days that a single date accepts are refused in a
    // range end, though an end left wholly open is accepted.
    const Case cases[] = {
        {"every day", Date(0, kAny, kAny), true},
        {"odd days of even months in 2154", Date(2154, 14, 33, 7), true},
        {"year 1899", Date(1899, 1, 1), false},
        {"year 2155", Date(2155, 1, 1), false},
        {"month 15", Date(0, 15, 1), false},
        {"day 35", Date(0, 1, 35), false},
        {"weekday 8", Date(0, 1, 1, 8), false},
        {"open range", Range(0, kAny, kAny, 0, kAny, kAny), true},
        {"range end of an odd month", Range(2024, 1, 1, 2024, 13, 1), false},
        {"range end on the last day", Range(2024, 1, 1, 2024, 2, 32), false},
        {"week 9 of odd months", WeekNDay(13, 9, 1), true},
        {"week 10", WeekNDay(kAny, 10, kAny), false},
        {"week 0", WeekNDay(kAny, 0, kAny), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalendarEntryIsValid(c.entry), c.valid) << c.name;
    }
    CalendarEntryRecord unknown;
    // The kind is held as a number, so a record can carry one that names no known kind.
    unknown.kind = 4;
    EXPECT_FALSE(CalendarEntryIsValid(unknown));
}

TEST(CalendarEntryRecord, FlattensTheChosenArm) {
    // A date of year byte 124 is 2024; an unspecified year any year.
    const auto date = ZyrTest::DecodedWhole<BACnetCalendarEntry>("0C 7C 03 0F FF");
    CalendarEntryRecord record;
    ASSERT_TRUE(CalendarEntryRecord::FromCalendarEntry(date, record));
    EXPECT_EQ(record.kind, Kind::kDate);
    EXPECT_EQ(record.year, 2024);
    const auto anyYear = ZyrTest::DecodedWhole<BACnetCalendarEntry>("0C FF 03 0F FF");
    // The same record is filled again, so the 2024 from the first conversion must be overwritten
    // with 0.
    ASSERT_TRUE(CalendarEntryRecord::FromCalendarEntry(anyYear, record));
    EXPECT_EQ(record.year, 0);
    // A range keeps both ends; a malformed week-n-day and no choice give none.
    const auto range = ZyrTest::DecodedWhole<BACnetCalendarEntry>("1E A4 7C 03 01 FF A4 FF FF FF FF 1F");
    ASSERT_TRUE(CalendarEntryRecord::FromCalendarEntry(range, record));
    EXPECT_EQ(record.kind, Kind::kDateRange);
    EXPECT_EQ(record.endYear, 0);
    EXPECT_EQ(record.endMonth, kAny);
    // The first value octet, 0F, is month 15, one past the highest special month. The octets still
    // decode; it is the conversion that fails.
    const auto malformed = ZyrTest::DecodedWhole<BACnetCalendarEntry>("2B 0F 01 01");
    EXPECT_FALSE(CalendarEntryRecord::FromCalendarEntry(malformed, record));
    EXPECT_FALSE(CalendarEntryRecord::FromCalendarEntry(BACnetCalendarEntry(), record));
}

}  // namespace
}  // namespace ZyrBACnetStack
