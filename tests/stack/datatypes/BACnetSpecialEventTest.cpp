/*
 * Drives BACnetSpecialEvent through decoding, encoding, setters, comparison, copying and
 * rendering, with hex octet strings as the reference form. Two events recur: a decoded one whose
 * period is a calendar entry with one time value, and CalendarFive(), built through the setters
 * with a calendar reference and an empty time list. Round trips tie both to their octets, and the
 * refusal tables pin the code and log text for bad input or short buffers. The setter and copy
 * tests then check what an event still holds after a call that failed.
 */
#include "stack/datatypes/BACnetSpecialEvent.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetObjectType.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Christmas 2023 (any weekday), 08:00 Unsigned 1, priority 10.
constexpr const char* kChristmas = "0E 0C 7B 0C 19 FF 0F 2E B4 08 00 00 00 21 01 2F 39 0A";
// Calendar 5, no time values, priority 16.
constexpr const char* kCalendarFive = "1C 01 80 00 05 2E 2F 39 10";

// Builds the time value by decoding seven octets instead of using setters: a Time with seconds and
// hundredths at zero, then Unsigned 1. The caller owns the result, so a test can hand it over or
// keep it.
std::unique_ptr<BACnetTimeValue> At(std::uint8_t hour, std::uint8_t minute) {
    auto timeValue = std::make_unique<BACnetTimeValue>();
    const Octets octets = {0xB4, hour, minute, 0, 0, 0x21, 0x01};
    EXPECT_EQ(DecodeValue(*timeValue, octets).octets, octets.size());
    return timeValue;
}

// Both setters are needed for a valid event: a period alone leaves it invalid, as the Setters test
// shows.
BACnetSpecialEvent CalendarFive() {
    BACnetSpecialEvent event;
    EXPECT_TRUE(event.SetCalendarReference(BACnetObjectType::kCalendar, 5));
    EXPECT_TRUE(event.SetEventPriority(16));
    return event;
}

TEST(BACnetSpecialEvent, Codec) {
    ExpectRoundTrip(DecodedWhole<BACnetSpecialEvent>(kChristmas), kChristmas);
    ExpectRoundTrip(CalendarFive(), kCalendarFive);
    for (const char* hex : {kChristmas, kCalendarFive}) {
        ExpectEveryCutRefused<BACnetSpecialEvent>(FromHex(hex), BACnetObjectBase::kNoContextTag);
    }
    const auto christmas = DecodedWhole<BACnetSpecialEvent>(kChristmas);
    EXPECT_EQ(christmas.GetChoice(), BACnetSpecialEvent::kCalendarEntry);
    EXPECT_EQ(christmas.GetCalendarEntry().GetDate().GetDay(), 25);
    EXPECT_EQ(christmas.GetTimeValueCount(), 1u);
    EXPECT_EQ(christmas.GetEventPriority().GetValue(), 10u);
    // The chosen arm alone is counted.
    EXPECT_EQ(christmas.GetEncodedLength(), 18);
}

// An object identifier carries its type in the top ten bits: 00 80 00 01 gives type 2, analog
// value, while 01 80 00 05 gives type 6, calendar. Only context tags 0 and 1 start a period, so a
// leading 2E is reported as tag 2 and the application tag C4 as tag 12. F8 announces a tag number
// in a following octet, and none follows.
TEST(BACnetSpecialEvent, DecodeRefusals) {
    ExpectDecodeRefusals<BACnetSpecialEvent>({
        {"", 0, "Invalid parameters"},
        {"1C 00 80 00 01 2E 2F 39 10", 6, "calendar-reference objectType=[analogValue] is not Calendar"},
        {"1C 01 80 00 05 2E 2F 39 00", 6, "event-priority=[0] is outside the 1..16 domain"},
        {"1C 01 80 00 05 2E 2F 39 11", 6, "event-priority=[17] is outside the 1..16 domain"},
        {"2E 2F 39 01", 4, "Invalid BACnetSpecialEvent period tag=[2]"},
        {"C4 01 80 00 05 2E 2F 39 10", 4, "Invalid BACnetSpecialEvent period tag=[12]"},
        {"F8", 0, "Failed to decode the period tag"},
        {"0E 3A 01 02 0F 2E 2F 39 01", 4, "Failed to decode calendar-entry"},
        {"1E 1F 2E 2F 39 01", 4, "Failed to decode calendar-reference"},
        {"1C 01 80 00 05 39 01", 0, "Failed to decode list-of-time-values"},
        {"1C 01 80 00 05 2E 2F", 5, "Failed to decode event-priority"},
    });
}

TEST(BACnetSpecialEvent, EncodeRefusals) {
    const BACnetSpecialEvent empty;
    const BACnetSpecialEvent event = CalendarFive();
    // The number after the flag is the buffer size. The event needs nine octets: five for the
    // reference, two for the empty list and two for the priority. A size of 4 therefore cuts the
    // period, and 8 leaves one octet where the priority needs two.
    ExpectEncodeRefusals({
        {"no buffer", &event, false, 9, {kAbort, 0, nullptr}},
        {"no room", &event, true, 0, {kAbort, 4, nullptr}},
        {"not valid", &empty, true, 9, {kAbort, 0, "Invalid BACnetSpecialEvent object"}},
        {"period cut short", &event, true, 4, {kAbort, 4, "Failed to encode period"}},
        {"priority cut short", &event, true, 8, {kAbort, 4, "Failed to encode event-priority"}},
    });
}

TEST(BACnetSpecialEvent, Setters) {
    BACnetSpecialEvent event;
    {
        StackLogCapture log;
        EXPECT_FALSE(event.SetCalendarReference(BACnetObjectType::kAnalogValue, 1));
        EXPECT_TRUE(
            log.Contains("BACnetSpecialEvent::SetCalendarReference - objectType=[analogValue] is not Calendar"));
    }
    // 4194304 is 2 to the power of 22, one past the largest instance that the 22-bit field can
    // hold. After both refusals the choice is still the calendar entry, not the reference.
    EXPECT_FALSE(event.SetCalendarReference(BACnetObjectType::kCalendar, 4194304));
    EXPECT_EQ(event.GetChoice(), BACnetSpecialEvent::kCalendarEntry);
    for (const std::int32_t priority : {0, 17, -1}) {
        SCOPED_TRACE(priority);
        StackLogCapture log;
        EXPECT_FALSE(event.SetEventPriority(priority));
        EXPECT_TRUE(log.Contains("is outside the 1..16 domain"));
    }
    EXPECT_FALSE(event.IsValid());
    // The period setters leave the event's valid flag to the priority.
    BACnetCalendarEntry entry;
    // Month 12 with any week and any weekday, which shows up below as 2B 0C FF FF.
    entry.SetWeekNDay(12, 255, 255);
    EXPECT_TRUE(event.SetCalendarEntry(entry));
    EXPECT_FALSE(event.IsValid());
    EXPECT_TRUE(event.SetEventPriority(1));
    EXPECT_TRUE(event.IsValid());

    // release() hands the time value to the event, which owns it once the insertion succeeds.
    ASSERT_TRUE(event.InsertTimeValueAndTakeControl(At(8, 0).release()));
    {
        StackLogCapture log;
        const auto duplicate = At(8, 0);
        // This passes get(), not release(): a refused time value stays with the caller, and the
        // unique_ptr frees it. If the event kept it too, it would be deleted twice.
        EXPECT_FALSE(event.InsertTimeValueAndTakeControl(duplicate.get()));
        EXPECT_TRUE(
            log.Contains("BACnetSpecialEvent::InsertTimeValueAndTakeControl - duplicate time within the same event"));
    }
    // Null is refused silently, so the captured log must be empty.
    EXPECT_EQ(CaptureStackLog([&] { EXPECT_FALSE(event.InsertTimeValueAndTakeControl(nullptr)); }), "");
    // Just one time value is encoded, so the refused insertions left nothing behind.
    EXPECT_EQ(EncodeValue(event).hex, "0E 2B 0C FF FF 0F 2E B4 08 00 00 00 21 01 2F 39 01");
}

TEST(BACnetSpecialEvent, EqualityLooksAtTheChosenPeriodOnly) {
    BACnetSpecialEvent withEntry = CalendarFive();
    BACnetCalendarEntry entry;
    entry.SetWeekNDay(1, 1, 1);
    withEntry.SetCalendarEntry(entry);
    withEntry.SetCalendarReference(BACnetObjectType::kCalendar, 5);  // the entry stays, not chosen
    const BACnetSpecialEvent plain = CalendarFive();
    EXPECT_TRUE(withEntry.IsEqual(&plain));
    EXPECT_EQ(EncodeValue(withEntry).hex, kCalendarFive);

    const auto christmas = DecodedWhole<BACnetSpecialEvent>(kChristmas);
    EXPECT_FALSE(christmas.IsEqual(&plain));
    // Differs from Christmas in the priority alone, 11 instead of 10, while noTimes lacks only the
    // time value. Each part must count in the comparison by itself.
    const auto otherPriority =
        DecodedWhole<BACnetSpecialEvent>("0E 0C 7B 0C 19 FF 0F 2E B4 08 00 00 00 21 01 2F 39 0B");
    EXPECT_FALSE(christmas.IsEqual(&otherPriority));
    const auto noTimes = DecodedWhole<BACnetSpecialEvent>("0E 0C 7B 0C 19 FF 0F 2E 2F 39 0A");
    EXPECT_FALSE(christmas.IsEqual(&noTimes));
}

// A copy is all or nothing.
TEST(BACnetSpecialEvent, Copies) {
    const auto christmas = DecodedWhole<BACnetSpecialEvent>(kChristmas);
    for (const BACnetSpecialEvent& source : {christmas, CalendarFive()}) {
        BACnetSpecialEvent copy;
        copy = source;
        ExpectSameAsOriginal(source, copy);
    }
    BACnetSpecialEvent target = CalendarFive();
    {
        StackLogCapture log;
        // Allocations fail only until the end of this block, so the checks after it run normally.
        // Christmas has a time value to clone and the target has none; the failed clone must leave
        // the target's period, empty list and priority as they were.
        const FailNothrowAllocations failAll;
        target = christmas;
        EXPECT_TRUE(log.Contains("failed to clone/insert a TimeValue; leaving the previous list intact"));
    }
    const BACnetSpecialEvent calendarFive = CalendarFive();
    EXPECT_TRUE(target.IsEqual(&calendarFive));
    EXPECT_TRUE(target.IsValid());
}

TEST(BACnetSpecialEvent, Rendering) {
    RenderableElementList elements;
    EXPECT_TRUE(DecodedWhole<BACnetSpecialEvent>(kChristmas).GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[0].name, "CalendarEntry");
    EXPECT_EQ(elements.GetElements()[1].name, "TimeValue");
    EXPECT_EQ(elements.GetElements()[2].name, "EventPriority");
    RenderableElementList reference;
    EXPECT_TRUE(CalendarFive().GetElements(reference));
    EXPECT_EQ(reference.GetElements()[0].name, "CalendarReference");
    // The element carries no context tag, although the reference is encoded under context tag 1.
    EXPECT_EQ(reference.GetElements()[0].contextTag, RenderableElement::kNoContextTag);
}

}  // namespace
}  // namespace ZyrBACnetStack
