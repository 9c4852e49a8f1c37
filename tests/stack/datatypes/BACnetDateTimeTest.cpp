/*
 * Tests the date-time value and its pattern variant: conversion to and from time_t, wildcards,
 * order, encoding, setters and rendering. The helpers turn four-octet arrays into values and back,
 * so expectations read as plain fields. Conversion from time_t accepts local times from 1970 to
 * the end of 2154, while the way back also yields times before the epoch. Unspecified fields may
 * be stored and encoded, but a value with an unspecified year or hour has no time_t.
 */
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDateTimePattern.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <limits>
#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using Fields = std::array<std::uint8_t, 4>;

// Takes the octets as BACnet stores them: year less 1900, month, day and weekday (Monday is 1),
// then hour, minute, second and hundredths. {123, 11, 14, 2} is Tuesday 2023-11-14, and 255 leaves
// a field unspecified.
BACnetDateTime Make(const Fields& date, const Fields& time) {
    return BACnetDateTime(BACnetPrimitiveDATE(date[0], date[1], date[2], date[3]),
                          BACnetPrimitiveTIME(time[0], time[1], time[2], time[3]));
}

// Reads through the base type and in the order Make takes, so results compare directly with the
// arrays in the tables.
Fields DateFields(const BACnetDateAndTime& value) {
    const BACnetPrimitiveDATE& d = value.GetDate();
    return {d.GetYear(), d.GetMonth(), d.GetDay(), d.GetWeekday()};
}

// The C library's UTC breakdown of seconds, under the name each system gives it.
bool UtcBreakdown(std::time_t seconds, std::tm& out) {
#if defined(_WIN32)
    // The two calls take their arguments in opposite order and report success differently:
    // gmtime_s returns zero, gmtime_r a non-null pointer.
    return gmtime_s(&out, &seconds) == 0;
#else
    return gmtime_r(&seconds, &out) != nullptr;
#endif
}

Fields TimeFields(const BACnetDateAndTime& value) {
    const BACnetPrimitiveTIME& t = value.GetTime();
    return {t.GetHour(), t.GetMinute(), t.GetSecond(), t.GetHundredths()};
}

// 2023-11-14, a Tuesday, 23:59:59.99.
constexpr const char* kLateEvening = "A4 7B 0B 0E 02 B4 17 3B 3B 63";

TEST(BACnetDateTime, FromTimeT) {
    // The offset is in minutes and is positive west of Greenwich, so local time is seconds -
    // offset * 60. First row: 86400 - 300 * 60 = 68400, which is 19:00 on Thursday 1970-01-01. The
    // way back adds the same offset. The later rows need a time_t wider than 32 bits.
    const struct {
        std::time_t seconds;
        std::int32_t offset;
        Fields date;
        Fields time;
    } cases[] = {
        {86400, 300, {70, 1, 1, 4}, {19, 0, 0, 0}},
        {86400, -60, {70, 1, 2, 5}, {1, 0, 0, 0}},
        {3 * 86400, 0, {70, 1, 4, 7}, {0, 0, 0, 0}},              // a Sunday is 7, never 0
        {951782400 + 3723, 0, {100, 2, 29, 2}, {1, 2, 3, 0}},     // 2000-02-29, a Tuesday
        {1709208000, -120, {124, 2, 29, 4}, {14, 0, 0, 0}},       // 2024-02-29 12:00 UTC, two hours east
        {5838047999, 0, {254, 12, 31, 2}, {23, 59, 59, 0}},       // the last second of 2154
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const BACnetDateTime value(c.seconds, c.offset);
        ASSERT_TRUE(value.IsValid());
        EXPECT_EQ(DateFields(value), c.date);
        EXPECT_EQ(TimeFields(value), c.time);
        std::time_t back = 0;
        EXPECT_TRUE(value.TimeTFromDateTime(&back, c.offset));
        EXPECT_EQ(back, c.seconds);
    }
}

TEST(BACnetDateTime, FromTimeTRefusesTimesADateCannotHold) {
    using Limits = std::numeric_limits<std::time_t>;
    // The limit applies to the shifted time, not to the input: 0 with offset 300 gives -18000,
    // before the epoch, and 5838047999 with offset -1 gains 60 seconds and lands in 2155. With the
    // extreme time_t values the plain subtraction could overflow, and these rows demand an
    // ordinary refusal there too.
    const struct {
        std::time_t seconds;
        std::int32_t offset;
        const char* log;
    } cases[] = {
        {0, 300, "Failed to get the timeinfo"},
        {-1, 0, "Failed to get the timeinfo"},
        {Limits::min(), 60, "Failed to get the timeinfo"},
        {Limits::min(), std::numeric_limits<std::int32_t>::min(), "Failed to get the timeinfo"},
        {5838048000, 0, "Failed to get the timeinfo: the year is after 2154"},  // 2155-01-01 would read as unspecified
        {5838047999, -1, "the year is after 2154"},
        {Limits::max(), -60, "the year is after 2154"},
        {Limits::max(), std::numeric_limits<std::int32_t>::max(), "the year is after 2154"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Capturing must begin before the constructor runs, because a constructor has no result
        // and reports its failure through the log and IsValid().
        StackLogCapture log;
        const BACnetDateTime constructed(c.seconds, c.offset);
        EXPECT_FALSE(constructed.IsValid());
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_TRUE(log.Contains("Failed to set datetime"));

        // On an existing value the conversion changes nothing.
        BACnetDateTime existing(86400, 0);
        EXPECT_FALSE(existing.DateTimeFromTimeT(c.seconds, c.offset));
        EXPECT_TRUE(existing.IsValid());
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(DateFields(existing), (Fields{70, 1, 2, 5}));
    }
}

// The step adds 17 seconds to the whole minutes so that the seconds field varies too; whole
// minutes alone would always give second 0. ASSERT ends the run at the first mismatch instead of
// repeating it for thousands of steps.
TEST(BACnetDateTime, TimeTConversionsAgreeWithCivilTimeEverywhere) {
    // Every 9973 minutes from 1970 to 2154, against the UTC breakdown.
    for (std::int64_t t = 0; t < 5838048000; t += 9973 * 60 + 17) {
        const auto seconds = static_cast<std::time_t>(t);
        std::tm expected{};
        ASSERT_TRUE(UtcBreakdown(seconds, expected)) << t;
        const BACnetDateTime value(seconds, 0);
        ASSERT_TRUE(value.IsValid()) << t;
        // tm_year counts from 1900 just as the date octet does, but tm_mon starts at 0 and needs
        // one added, and the C library's Sunday 0 becomes 7.
        ASSERT_EQ(DateFields(value),
                  (Fields{static_cast<std::uint8_t>(expected.tm_year), static_cast<std::uint8_t>(expected.tm_mon + 1),
                          static_cast<std::uint8_t>(expected.tm_mday),
                          static_cast<std::uint8_t>(expected.tm_wday == 0 ? 7 : expected.tm_wday)}))
            << t;
        ASSERT_EQ(TimeFields(value), (Fields{static_cast<std::uint8_t>(expected.tm_hour),
                                             static_cast<std::uint8_t>(expected.tm_min),
                                             static_cast<std::uint8_t>(expected.tm_sec), 0}))
            << t;
        std::time_t back = 0;
        ASSERT_TRUE(value.TimeTFromDateTime(&back, 0));
        ASSERT_EQ(back, seconds);
    }
}

TEST(BACnetDateTime, ToTimeT) {
    std::time_t out = 0;
    // Neither the weekday nor the hundredths take part.
    EXPECT_TRUE(Make({70, 1, 1, 255}, {19, 0, 0, 99}).TimeTFromDateTime(&out, 300));
    // 19:00 is 68400 seconds, and 300 minutes add 18000. The unspecified weekday does not prevent
    // the conversion.
    EXPECT_EQ(out, 86400);
    // A year before 1970 is a time before the epoch.
    EXPECT_TRUE(Make({0, 1, 1, 1}, {0, 0, 0, 0}).TimeTFromDateTime(&out, 0));
    // 1900-01-01 lies 70 * 365 + 17 leap days = 25567 days before the epoch, times 86400 seconds.
    // The constructor would refuse this same number.
    EXPECT_EQ(out, -2208988800);

    // Month 13 and day 32 are patterns that name no single day. Unspecified hundredths are refused
    // as well, although specific hundredths do not change the result.
    const struct {
        const char* what;
        Fields date;
        Fields time;
    } refused[] = {
        {"odd months", {123, 13, 1, 1}, {0, 0, 0, 0}},
        {"last day", {123, 1, 32, 1}, {0, 0, 0, 0}},
        {"unspecified year", {255, 1, 1, 1}, {0, 0, 0, 0}},
        {"unspecified hour", {123, 1, 1, 1}, {255, 0, 0, 0}},
        {"unspecified hundredths", {123, 1, 1, 1}, {0, 0, 0, 255}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // A marker value that shows a refused conversion leaves the caller's variable alone.
        std::time_t untouched = 42;
        EXPECT_FALSE(Make(c.date, c.time).TimeTFromDateTime(&untouched, 0));
        EXPECT_EQ(untouched, 42);
    }
    EXPECT_FALSE(BACnetDateTime().TimeTFromDateTime(&out, 0));
    EXPECT_FALSE(Make({123, 1, 1, 1}, {0, 0, 0, 0}).TimeTFromDateTime(nullptr, 0));
}

TEST(BACnetDateTime, Wildcards) {
    // An unspecified weekday does not count as a wildcard, since the other fields already fix the
    // day.
    EXPECT_FALSE(Make({123, 1, 1, 255}, {1, 2, 3, 4}).HasWildcard());
    // Besides 255, the patterns for even months (14) and even days (34) count as wildcards.
    for (const auto& date : {Fields{255, 1, 1, 1}, Fields{123, 14, 1, 1}, Fields{123, 1, 34, 1}}) {
        EXPECT_TRUE(Make(date, {1, 2, 3, 4}).HasWildcard());
    }
    EXPECT_TRUE(Make({123, 1, 1, 1}, {1, 2, 255, 4}).HasWildcard());
}

TEST(BACnetDateTime, Order) {
    const BACnetDateTime evening = Make({123, 11, 14, 2}, {23, 59, 59, 99});
    const BACnetDateTime midnight = Make({123, 11, 15, 3}, {0, 0, 0, 0});
    EXPECT_TRUE(evening < midnight);
    EXPECT_FALSE(midnight < evening);

    // Values that differ only in the weekday are neither before nor after each other, yet IsEqual
    // tells them apart. Equivalence in this order therefore must not be taken for equality.
    const BACnetDateTime otherWeekday = Make({123, 11, 14, 255}, {23, 59, 59, 99});
    EXPECT_FALSE(evening < otherWeekday);
    EXPECT_FALSE(otherWeekday < evening);
    EXPECT_FALSE(evening.IsEqual(&otherWeekday));

    // An unspecified year sorts after a real one, as its octet 255 is the larger number.
    EXPECT_TRUE(midnight < Make({255, 1, 1, 1}, {0, 0, 0, 0}));
    EXPECT_TRUE(Make({123, 11, 14, 2}, {23, 59, 59, 98}) < evening);
}

TEST(BACnetDateTime, Codec) {
    ExpectRoundTrip(Make({123, 11, 14, 2}, {23, 59, 59, 99}), kLateEvening);
    ExpectRoundTrip(Make({255, 255, 255, 255}, {255, 255, 255, 255}), "A4 FF FF FF FF B4 FF FF FF FF");
    ExpectEveryCutRefused<BACnetDateTime>(FromHex(kLateEvening), BACnetObjectBase::kNoContextTag);

    // Both members are required, date first, each under its application tag: A4 for the date and
    // B4 for the time. Swapped members and context tags are refused, as is a month above 14.
    ExpectDecodeRefusals<BACnetDateTime>({
        {"", 0, "Error: Invalid parameters"},
        {"A4 7B 0B 0E 02", 0, "Error: Failed to decode time"},
        {"B4 17 3B 3B 63 A4 7B 0B 0E 02", 4, "Error: Failed to decode date"},
        {"0C 7B 0B 0E 02 B4 17 3B 3B 63", 4, "Error: Failed to decode date"},  // a context tag is no Date
        {"A4 7B 0B 0E 02 1C 17 3B 3B 63", 4, "Error: Failed to decode time"},
        {"A4 7B 0F 0E 02 B4 17 3B 3B 63", 6, "Error: Failed to decode date"},  // month 15
    });

    // Inside a constructed value.
    BACnetDateTime wrapped;
    // Tags 3E and 3F enclose the ten octets of the value, which makes twelve.
    EXPECT_EQ(DecodeValueWithContext(wrapped, std::string("3E ") + kLateEvening + " 3F", 3).octets, 12);
    EXPECT_EQ(EncodeValueWithContext(wrapped, 3).hex, std::string("3E ") + kLateEvening + " 3F");
}

TEST(BACnetDateTime, EncodeRefusals) {
    const BACnetDateTime value = Make({123, 11, 14, 2}, {23, 59, 59, 99});
    const BACnetDateTime empty;
    // The encoding takes ten octets. Room for seven holds the date's five and leaves two, too few
    // for the time.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid DateTime object"}},
        {"room for the date only", &value, true, 7, {kAbort, 4, "Failed to encode time"}},
    });
}

TEST(BACnetDateTime, Setters) {
    BACnetDateTime value = Make({123, 11, 14, 2}, {23, 59, 59, 99});
    BACnetPrimitiveTIME invalidTime(24, 0, 0, 0);
    ASSERT_FALSE(invalidTime.IsValid());
    // The date is valid, but the invalid time makes the whole call fail and neither member
    // changes, as the unchanged encoding shows.
    EXPECT_FALSE(value.SetDateTime(BACnetPrimitiveDATE(124, 1, 1, 1), invalidTime));
    EXPECT_EQ(EncodeValue(value).hex, kLateEvening);

    BACnetPrimitiveDATE invalidDate(124, 15, 1, 1);
    // Unlike SetDateTime, this setter stores the invalid date although it returns false. The valid
    // date set further down replaces it before the value is encoded again.
    EXPECT_FALSE(value.SetDate(invalidDate));
    EXPECT_FALSE(value.GetDate().IsValid());
    EXPECT_TRUE(value.IsValid());  // the object's own flag stays

    // A member taken from a context field is written in application form.
    BACnetPrimitiveDATE contextDate(124, 1, 2, 2);
    contextDate.SetContextTag(3);
    BACnetPrimitiveTIME contextTime(1, 2, 3, 4);
    contextTime.SetContextTag(0);
    EXPECT_TRUE(value.SetDate(contextDate));
    EXPECT_TRUE(value.SetTime(contextTime));
    EXPECT_EQ(EncodeValue(value).hex, "A4 7C 01 02 02 B4 01 02 03 04");

    BACnetDateTime copy;
    copy = value;
    ExpectSameAsOriginal(value, copy);
    // The date is valid here, so the time alone makes the constructed value invalid.
    const BACnetDateTime invalid(contextDate, invalidTime);
    EXPECT_FALSE(invalid.IsValid());
}

TEST(BACnetDateTime, Rendering) {
    const BACnetDateTime value = Make({123, 11, 14, 2}, {23, 59, 59, 99});
    EXPECT_EQ(value.GetName(), "DateTime");
    RenderableElementList elements;
    EXPECT_TRUE(value.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    // The list points at the value's own members rather than at copies, so the value must outlive
    // the list.
    EXPECT_EQ(elements.GetElements()[0].value, &value.GetDate());
    EXPECT_EQ(elements.GetElements()[0].name, "");
    EXPECT_EQ(elements.GetElements()[1].value, &value.GetTime());
    EXPECT_EQ(elements.GetElements()[1].contextTag, RenderableElement::kNoContextTag);
}

TEST(BACnetDateTimePattern, Codec) {
    BACnetDateTimePattern pattern;
    // Odd days (hex 21 is 33) of odd months (hex 0D is 13) in an unspecified year, at minute 0 of
    // an unspecified hour.
    ASSERT_EQ(DecodeValue(pattern, "A4 FF 0D 21 FF B4 FF 00 FF FF").octets, 10);
    EXPECT_TRUE(pattern.IsValid());
    EXPECT_EQ(pattern.GetDatatype(), 224);
    EXPECT_EQ(EncodeValue(pattern).hex, "A4 FF 0D 21 FF B4 FF 00 FF FF");
    ExpectRoundTrip(pattern, "A4 FF 0D 21 FF B4 FF 00 FF FF");

    // A date-time with the same octets is another value.
    BACnetDateTime dateTime;
    ASSERT_EQ(DecodeValue(dateTime, "A4 FF 0D 21 FF B4 FF 00 FF FF").octets, 10);
    EXPECT_FALSE(pattern.IsEqual(&dateTime));
    EXPECT_FALSE(dateTime.IsEqual(&pattern));

    // Quiet about missing buffers and failing members.
    ExpectDecodeRefusals<BACnetDateTimePattern>({
        {"", 0, ""},
        {"A4 FF 0D 21 FF", 0, "Error: decode time"},
    });
    const BACnetDateTimePattern empty;
    // Five octets fit the date exactly, so the time's own encoder finds no room, and its message
    // is the one expected.
    ExpectEncodeRefusals({
        {"no buffer", &pattern, false, 16, {kAbort, 0, nullptr}},
        {"no room", &pattern, true, 0, {kAbort, 4, nullptr}},
        {"room for the date only", &pattern, true, 5, {kAbort, 4, "BACnetPrimitiveTIME::Encode"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetDateTimePattern"}},
    });

    BACnetDateTimePattern copy;
    copy = pattern;
    ExpectSameAsOriginal(pattern, copy);

    EXPECT_EQ(pattern.GetName(), "DateTimePattern");
    RenderableElementList elements;
    EXPECT_TRUE(pattern.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    // Here the elements carry names, whereas those of BACnetDateTime are left empty.
    EXPECT_EQ(elements.GetElements()[0].name, "Date");
    EXPECT_EQ(elements.GetElements()[1].name, "Time");
}

}  // namespace
}  // namespace ZyrBACnetStack
