#include "stack/datatypes/BACnetCalendarEntry.h"
#include "stack/datatypes/BACnetDateRange.h"
#include "stack/datatypes/BACnetWeekNDay.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// 2023-01-01 (a Sunday) to 2023-12-31 (a Sunday).
constexpr const char* kYear2023 = "A4 7B 01 01 07 A4 7B 0C 1F 07";

BACnetDateRange Year2023() {
    return BACnetDateRange(BACnetPrimitiveDATE(123, 1, 1, 7), BACnetPrimitiveDATE(123, 12, 31, 7));
}

BACnetCalendarEntry DateEntry(const BACnetPrimitiveDATE& date) {
    BACnetCalendarEntry entry;
    entry.SetDate(date);
    return entry;
}

BACnetCalendarEntry RangeEntry() {
    BACnetCalendarEntry entry;
    entry.SetDateRange(Year2023());
    return entry;
}

BACnetCalendarEntry WeekNDayEntry(std::uint8_t month, std::uint8_t week, std::uint8_t day) {
    BACnetCalendarEntry entry;
    entry.SetWeekNDay(month, week, day);
    return entry;
}

TEST(BACnetDateRange, Codec) {
    ExpectRoundTrip(Year2023(), kYear2023);
    // Wildcards are taken as they are, and the start need not come first.
    ExpectRoundTrip(BACnetDateRange(BACnetPrimitiveDATE(124, 255, 32, 255), BACnetPrimitiveDATE(123, 13, 1, 1)),
                    "A4 7C FF 20 FF A4 7B 0D 01 01");
    ExpectEveryCutRefused<BACnetDateRange>(FromHex(kYear2023), BACnetObjectBase::kNoContextTag);
    ExpectDecodeRefusals<BACnetDateRange>({
        {"", 0, "Invalid parameters"},
        {"0C 7B 01 01 07 A4 7B 0C 1F 07", 4, "Failed to decode start date"},
        {"A4 7B 01 01 07 C4 00 00 00 01", 4, "Failed to decode end date"},
    });
    const BACnetDateRange empty;
    const BACnetDateRange range = Year2023();
    ExpectEncodeRefusals({
        {"no buffer", &range, false, 10, {kAbort, 0, "Invalid parameters"}},
        {"no room", &range, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 10, {kAbort, 0, "Invalid BACnetDateRange object"}},
        {"end cut short", &range, true, 7, {kAbort, 4, "Failed to encode end date"}},
    });
}

TEST(BACnetDateRange, AnInvalidDateKeepsBothDatesButNotTheRange) {
    StackLogCapture log;
    const BACnetDateRange range(BACnetPrimitiveDATE(123, 1, 1, 7), BACnetPrimitiveDATE(123, 15, 1, 1));
    EXPECT_TRUE(log.Contains("Failed to set date range"));
    EXPECT_FALSE(range.IsValid());
    EXPECT_TRUE(range.GetStartDate().IsValid());
    EXPECT_EQ(range.GetStartDate().GetMonth(), 1);
    EXPECT_FALSE(range.GetEndDate().IsValid());

    BACnetDateRange copy;
    copy = Year2023();
    ExpectSameAsOriginal(Year2023(), copy);
    RenderableElementList elements;
    ASSERT_TRUE(Year2023().GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "StartDate");
    EXPECT_EQ(elements.GetElements()[1].name, "EndDate");
}

TEST(BACnetWeekNDay, FieldsAndTheirValues) {
    const struct {
        std::uint8_t month, week, day;
        bool accepted;
    } cases[] = {
        {14, 6, 7, true}, {255, 255, 255, true}, {1, 9, 1, true},  {13, 1, 1, true}, {15, 1, 1, false},
        {0, 1, 1, false}, {1, 10, 1, false},     {1, 0, 1, false}, {1, 1, 0, false}, {1, 1, 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + " " + std::to_string(c.week) + " " + std::to_string(c.day));
        BACnetWeekNDay weekNDay;
        ASSERT_TRUE(weekNDay.SetValue(3, 2, 1));
        EXPECT_EQ(weekNDay.SetValue(c.month, c.week, c.day), c.accepted);
        EXPECT_EQ(weekNDay.GetMonth(), c.accepted ? c.month : 3);  // a refusal changes nothing
        EXPECT_EQ(weekNDay.GetWeekOfMonth(), c.accepted ? c.week : 2);
        EXPECT_EQ(weekNDay.GetDayOfWeek(), c.accepted ? c.day : 1);
        EXPECT_TRUE(weekNDay.IsWeekNDayValid());
    }
    const BACnetWeekNDay empty;
    EXPECT_EQ(empty.GetMonth(), 255);
    EXPECT_FALSE(empty.IsWeekNDayValid());
    EXPECT_EQ(empty.GetDatatype(), BACnetStackDatatype::kOctetString);

    BACnetWeekNDay weekNDay;
    weekNDay.SetValue(14, 6, 7);
    const std::unique_ptr<BACnetObjectBase> clone(weekNDay.Clone());
    const auto* typed = dynamic_cast<const BACnetWeekNDay*>(clone.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetWeekOfMonth(), 6);
}

TEST(BACnetCalendarEntry, Codec) {
    ExpectRoundTrip(DateEntry(BACnetPrimitiveDATE(123, 11, 14, 2)), "0C 7B 0B 0E 02");
    ExpectRoundTrip(RangeEntry(), std::string("1E ") + kYear2023 + " 1F");
    ExpectRoundTrip(WeekNDayEntry(14, 6, 7), "2B 0E 06 07");
    EXPECT_EQ(DateEntry(BACnetPrimitiveDATE(123, 11, 14, 2)).GetEncodedLength(), 5);
    EXPECT_EQ(BACnetCalendarEntry().GetEncodedLength(), 0);
    for (const char* hex : {"0C 7B 0B 0E 02", "1E A4 7B 01 01 07 A4 7B 0C 1F 07 1F", "2B 0E 06 07"}) {
        ExpectEveryCutRefused<BACnetCalendarEntry>(FromHex(hex), BACnetObjectBase::kNoContextTag);
    }

    // A received week-n-day is kept as it came, whatever its length and codes.
    const auto shortWeekNDay = DecodedWhole<BACnetCalendarEntry>("2A 0E 06");
    EXPECT_EQ(shortWeekNDay.GetChoice(), BACnetCalendarEntry::kWeekNDay);
    EXPECT_EQ(shortWeekNDay.GetWeekNDay().GetMonth(), 255);
    EXPECT_FALSE(shortWeekNDay.GetWeekNDay().IsWeekNDayValid());
    EXPECT_EQ(EncodeValue(shortWeekNDay).hex, "2A 0E 06");
    EXPECT_FALSE(DecodedWhole<BACnetCalendarEntry>("2B 0F 00 63").GetWeekNDay().IsWeekNDayValid());
}

TEST(BACnetCalendarEntry, DecodeRefusals) {
    ExpectDecodeRefusals<BACnetCalendarEntry>({
        {"", 0, "Invalid parameters"},
        {"3A 01 02", 4, "Invalid BACnetCalendarEntry choice tag=[3]"},
        {"A4 7B 0B 0E 02", 4, "Invalid BACnetCalendarEntry choice tag=[10]"},
        {"F8", 0, "Failed to decode the choice tag"},
        {"0E 0C 7B 0B 0E 02 0F", 4, "Failed to decode date"},
        {"0C 7B 0F 0E 02", 6, "Failed to decode date"},  // month 15
        {"19 05", 0, "Failed to decode date-range"},
        {"1E A4 7B 01 01 07 1F", 4, "Failed to decode date-range"},
        {"2E 2F", 4, "Failed to decode weekNDay"},
    });
}

TEST(BACnetCalendarEntry, EncodeRefusals) {
    const BACnetCalendarEntry empty;
    BACnetCalendarEntry refusedDate;
    EXPECT_FALSE(refusedDate.SetDate(BACnetPrimitiveDATE(123, 15, 1, 1)));
    const BACnetCalendarEntry range = RangeEntry();
    ExpectEncodeRefusals({
        {"no buffer", &range, false, 12, {kAbort, 0, "Invalid parameters"}},
        {"no room", &range, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"no choice", &empty, true, 12, {kAbort, 0, "Invalid BACnetCalendarEntry object"}},
        {"an invalid date", &refusedDate, true, 12, {kAbort, 0, "Invalid BACnetCalendarEntry object"}},
        {"range cut short", &range, true, 11, {kAbort, 4, "Failed to encode the BACnetCalendarEntry choice"}},
    });
}

// The setters choose their arm and leave the others; only the chosen arm
// counts.
TEST(BACnetCalendarEntry, OnlyTheChosenArmCounts) {
    BACnetCalendarEntry invalidDate;
    StackLogCapture log;
    EXPECT_FALSE(invalidDate.SetDate(BACnetPrimitiveDATE(123, 15, 1, 1)));
    EXPECT_EQ(invalidDate.GetChoice(), BACnetCalendarEntry::kDate);
    EXPECT_FALSE(invalidDate.IsValid());

    BACnetCalendarEntry withOldRange = RangeEntry();
    ASSERT_TRUE(withOldRange.SetDate(BACnetPrimitiveDATE(123, 11, 14, 2)));
    EXPECT_TRUE(withOldRange.GetDateRange().IsValid());  // kept, not chosen
    const BACnetCalendarEntry plainDate = DateEntry(BACnetPrimitiveDATE(123, 11, 14, 2));
    EXPECT_TRUE(withOldRange.IsEqual(&plainDate));
    EXPECT_EQ(EncodeValue(withOldRange).hex, "0C 7B 0B 0E 02");

    const BACnetCalendarEntry range = RangeEntry();
    EXPECT_FALSE(plainDate.IsEqual(&range));
    const BACnetCalendarEntry otherDate = DateEntry(BACnetPrimitiveDATE(123, 11, 14, 255));
    EXPECT_FALSE(plainDate.IsEqual(&otherDate));  // the weekday counts
    const BACnetCalendarEntry none;
    const BACnetCalendarEntry alsoNone;
    EXPECT_FALSE(none.IsEqual(&alsoNone));

    // A refused week-n-day changes nothing.
    BACnetCalendarEntry entry = RangeEntry();
    EXPECT_FALSE(entry.SetWeekNDay(1, 1, 8));
    EXPECT_EQ(entry.GetChoice(), BACnetCalendarEntry::kDateRange);
    EXPECT_TRUE(entry.IsValid());

    for (const BACnetCalendarEntry& source : {plainDate, range, WeekNDayEntry(255, 6, 5)}) {
        BACnetCalendarEntry copy;
        copy = source;
        ExpectSameAsOriginal(source, copy);
    }
}

TEST(BACnetCalendarEntry, Rendering) {
    const struct {
        BACnetCalendarEntry entry;
        const char* name;
    } cases[] = {{DateEntry(BACnetPrimitiveDATE(123, 1, 2, 1)), "Date"},
                 {RangeEntry(), "DateRange"},
                 {WeekNDayEntry(1, 1, 1), "WeekNDay"}};
    for (const auto& c : cases) {
        RenderableElementList elements;
        EXPECT_TRUE(c.entry.GetElements(elements));
        ASSERT_EQ(elements.GetCount(), 1u);
        EXPECT_EQ(elements.GetElements()[0].name, c.name);
        EXPECT_EQ(elements.GetElements()[0].contextTag, RenderableElement::kNoContextTag);
    }
    RenderableElementList rangeParts;
    ASSERT_TRUE(cases[1].entry.GetElements(rangeParts));
    RenderableElementList startAndEnd;
    ASSERT_TRUE(rangeParts.GetElements()[0].value->GetElements(startAndEnd));
    EXPECT_EQ(startAndEnd.GetElements()[0].name, "StartDate");
    RenderableElementList nothing;
    EXPECT_TRUE(BACnetCalendarEntry().GetElements(nothing));
    EXPECT_EQ(nothing.GetCount(), 0u);
    EXPECT_EQ(BACnetCalendarEntry().GetName(), "CalendarEntry");
}

}  // namespace
}  // namespace ZyrBACnetStack
