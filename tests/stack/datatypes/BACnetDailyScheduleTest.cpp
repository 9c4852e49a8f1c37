/*
 * Tests a BACnet daily schedule, a list of times with values held between an opening and a closing
 * tag 0. Decoding takes well-formed entries as they come and leaves duplicates and unspecific
 * times for HasDuplicateTimes and HasInvalidTimeValue to report, while
 * InsertTimeValueAndTakeControl refuses them at once. Insertion also moves ownership of a heap
 * object, so the helpers hold time values in smart pointers and give them up only on success.
 */
#include "stack/datatypes/BACnetDailySchedule.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// A heap time value of an Unsigned 1 at the time of the four octets.
std::unique_ptr<BACnetTimeValue> At(std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                                    std::uint8_t hundredths) {
    auto timeValue = std::make_unique<BACnetTimeValue>();
    const Octets octets = {0xB4, hour, minute, second, hundredths, 0x21, 0x01};
    // Fills the object through the decoder. The check is EXPECT because gtest's ASSERT macros
    // return without a value and cannot stand in a function that returns one.
    EXPECT_EQ(DecodeValue(*timeValue, octets).octets, octets.size());
    return timeValue;
}

// Inserts; the day takes the time value exactly when it says so.
bool Insert(BACnetDailySchedule& day, std::unique_ptr<BACnetTimeValue> timeValue) {
    // Lends the bare pointer first. On refusal the smart pointer still owns the object and deletes
    // it; on success release() must follow, or two owners would delete it.
    if (!day.InsertTimeValueAndTakeControl(timeValue.get())) {
        return false;
    }
    timeValue.release();
    return true;
}

// 08:00:00.00 with Unsigned 1, then 17:00:00.00 (hex 11) with Unsigned 0: two entries of seven
// octets plus two tags, sixteen octets in all.
constexpr const char* kTwoTimes = "0E B4 08 00 00 00 21 01 B4 11 00 00 00 21 00 0F";

TEST(BACnetDailySchedule, Codec) {
    ExpectRoundTrip(DecodedWhole<BACnetDailySchedule>(kTwoTimes), kTwoTimes);
    ExpectEveryCutRefused<BACnetDailySchedule>(FromHex(kTwoTimes), BACnetObjectBase::kNoContextTag);
    // An empty day: two octets both ways, and valid.
    const auto empty = DecodedWhole<BACnetDailySchedule>("0E 0F");
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.GetTimeValueCount(), 0u);
    ExpectRoundTrip(BACnetDailySchedule(), "0E 0F");
    // The factory builds an empty day, which is valid.
    const std::unique_ptr<BACnetObjectBase> made(
        BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kDailySchedule));
    ASSERT_NE(dynamic_cast<const BACnetDailySchedule*>(made.get()), nullptr);
    EXPECT_TRUE(made->IsValid());

    // The second row opens with tag 1 where the list needs tag 0; the third has a time with no
    // value before the closing tag.
    ExpectDecodeRefusals<BACnetDailySchedule>({
        {"", 0, "BACnetDailySchedule::Decode - Invalid parameters"},
        {"1E 1F", 0, "BACnetDailySchedule::Decode - Failed to decode the day-schedule"},
        {"0E B4 08 00 00 00 0F", 4, "BACnetDailySchedule::Decode - Failed to decode the day-schedule"},
    });
    const auto day = DecodedWhole<BACnetDailySchedule>(kTwoTimes);
    // Fifteen octets are one less than this day needs, so only the closing tag lacks room.
    ExpectEncodeRefusals({
        {"no buffer", &day, false, 16, {kAbort, 0, "BACnetDailySchedule::Encode - Invalid parameters"}},
        {"no room",
         &day,
         true,
         0,
         {kAbort, 4, "BACnetDailySchedule::Encode - Out of buffer space, segmentation not supported"}},
        {"cut short", &day, true, 15, {kAbort, 4, "BACnetDailySchedule::Encode - Failed to encode the day-schedule"}},
    });
}

// Decoding takes the times as they come; the checks tell what is wrong.
TEST(BACnetDailySchedule, DecodedDuplicatesAndUnspecificTimesAreReported) {
    // Noon twice with different Booleans (10 is false, 11 is true): duplicates are judged by time,
    // not by value.
    const auto twiceNoon = DecodedWhole<BACnetDailySchedule>("0E B4 0C 00 00 00 10 B4 0C 00 00 00 11 0F");
    EXPECT_TRUE(twiceNoon.HasDuplicateTimes());
    EXPECT_FALSE(twiceNoon.HasInvalidTimeValue());
    const auto anyMinute = DecodedWhole<BACnetDailySchedule>("0E B4 0C 00 00 00 10 B4 0D FF 00 00 11 0F");
    EXPECT_FALSE(anyMinute.HasDuplicateTimes());
    EXPECT_TRUE(anyMinute.HasInvalidTimeValue());
    const BACnetDailySchedule empty;
    EXPECT_FALSE(empty.HasDuplicateTimes());
    EXPECT_FALSE(empty.HasInvalidTimeValue());
}

TEST(BACnetDailySchedule, InsertionRefusesDuplicatesAndUnspecificTimesAndKeepsTheOrder) {
    BACnetDailySchedule day;
    ASSERT_TRUE(Insert(day, At(8, 0, 0, 0)));
    // 08:00 with unspecified seconds and hundredths is refused as a duplicate of 08:00:00.00,
    // whereas an unspecified minute is refused as not specific. The table keeps ownership of its
    // time values, which is right because the day takes none of them.
    const struct {
        std::unique_ptr<BACnetTimeValue> timeValue;
        const char* log;
    } refused[] = {
        {At(8, 0, 255, 255), "BACnetDailySchedule::InsertTimeValueAndTakeControl - duplicate time within the same day"},
        {At(8, 255, 0, 0), "InsertTimeValueAndTakeControl - the TimeValue is invalid or its time is not specific"},
        {std::make_unique<BACnetTimeValue>(), "the TimeValue is invalid or its time is not specific"},
        {nullptr, "BACnetDailySchedule::InsertTimeValueAndTakeControl - timeValue does not exist"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.log);
        bool inserted = true;
        const std::string log =
            CaptureStackLog([&] { inserted = day.InsertTimeValueAndTakeControl(r.timeValue.get()); });
        EXPECT_FALSE(inserted);  // the caller keeps it
        EXPECT_TRUE(Contains(log, r.log)) << log;
    }
    EXPECT_TRUE(Insert(day, At(8, 0, 0, 1)));
    EXPECT_TRUE(Insert(day, At(7, 0, 0, 0)));
    ASSERT_EQ(day.GetTimeValueCount(), 3u);
    EXPECT_EQ(day.GetTimeValueAt(2)->GetTime().GetHour(), 7);  // appended, not sorted
    EXPECT_EQ(day.GetTimeValueAt(3), nullptr);
    EXPECT_FALSE(day.HasDuplicateTimes());
    EXPECT_EQ(EncodeValue(day).hex, "0E B4 08 00 00 00 21 01 B4 08 00 00 01 21 01 B4 07 00 00 00 21 01 0F");
}

TEST(BACnetDailySchedule, CopiesAndRendering) {
    const auto day = DecodedWhole<BACnetDailySchedule>(kTwoTimes);
    BACnetDailySchedule copy;
    copy = day;
    ExpectSameAsOriginal(day, copy);
    {
        // Allocation fails only inside this block, so the decoding further down works again. The
        // assignment is not checked by a result; the failure shows in IsValid().
        const FailNothrowAllocations failAll;
        BACnetDailySchedule failed;
        failed = day;
        EXPECT_FALSE(failed.IsValid());
    }
    const auto other = DecodedWhole<BACnetDailySchedule>("0E B4 11 00 00 00 21 00 B4 08 00 00 00 21 01 0F");
    EXPECT_FALSE(day.IsEqual(&other));  // the order counts

    RenderableElementList elements;
    EXPECT_TRUE(day.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "");
    EXPECT_EQ(day.GetName(), "BACnetDailySchedule");
}

}  // namespace
}  // namespace ZyrBACnetStack
