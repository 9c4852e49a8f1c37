/*
 * Checks the encodings of a prescale, a scale and an accumulator record by the same course. A
 * value is decoded from hex, read through its getters, written back to the same octets, and then
 * refused in decoding and encoding for one fault at a time. The scale is a choice, so its test
 * goes through both arms and the state in which none is chosen. The record's cases are put
 * together from one shared head and a status, which keeps their difference to the last two octets.
 */
#include "stack/datatypes/BACnetAccumulatorRecord.h"
#include "stack/datatypes/BACnetPrescale.h"
#include "stack/datatypes/BACnetScale.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// 2023-11-14 (Tuesday) 12:00:00.00, present value 100, accumulated 1000.
constexpr const char* kRecordHead = "0E A4 7B 0B 0E 02 B4 0C 00 00 00 0F 19 64 2A 03 E8";

TEST(BACnetPrescale, Codec) {
    const auto prescale = DecodedWhole<BACnetPrescale>("09 01 19 0A");
    EXPECT_EQ(prescale.GetMultiplier(), 1u);
    EXPECT_EQ(prescale.GetModuloDivide(), 10u);
    ExpectRoundTrip(prescale, "09 01 19 0A");
    // Both members are required, so no shorter run of these octets is a complete prescale.
    ExpectEveryCutRefused<BACnetPrescale>(FromHex("09 01 19 0A"), BACnetObjectBase::kNoContextTag);
    // A divisor of 0 is well formed and refused for its value, with code 6. A wrong tag gives 4
    // and a member missing at the end gives 5.
    ExpectDecodeRefusals<BACnetPrescale>({
        {"", 0, "Error: Invalid parameters"},
        {"09 01 19 00", 6, "Error: Decoded moduloDivide=0 is out of domain (cl. 12.61)"},
        {"09 01", 5, "Error: Failed to decode modulo-divide"},
        {"19 01 19 0A", 4, "Error: Failed to decode multiplier"},
    });
    const auto other = DecodedWhole<BACnetPrescale>("09 02 19 0A");
    EXPECT_FALSE(prescale.IsEqual(&other));
    const BACnetPrescale empty;
    // The number after the buffer flag is the room in octets. With 3, the multiplier takes two and
    // the single octet left cannot hold the two of modulo-divide, so the error names the second
    // member.
    ExpectEncodeRefusals({
        {"no buffer", &prescale, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &prescale, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 8, {kAbort, 0, "Invalid BACnetPrescale object"}},
        {"cut short", &prescale, true, 3, {kAbort, 4, "Failed to encode modulo-divide"}},
    });
    EXPECT_EQ(ElementNames(prescale), (std::vector<std::string>{"Multiplier", "ModuloDivide"}));
}

TEST(BACnetScale, Arms) {
    const auto real = DecodedWhole<BACnetScale>("0C 3F 80 00 00");
    EXPECT_EQ(real.GetChoice(), BACnetScale::kFloatScale);
    ExpectRoundTrip(real, "0C 3F 80 00 00");
    const auto integer = DecodedWhole<BACnetScale>("19 05");
    // The tag number selects the arm: `19` is context tag 1, the integer, while `0C` above is
    // context tag 0, the real.
    EXPECT_EQ(integer.GetChoice(), BACnetScale::kIntegerScale);
    EXPECT_EQ(integer.GetIntegerScale().GetValue(), 5);
    ExpectRoundTrip(integer, "19 05");
    EXPECT_EQ(integer.GetEncodedLength(), 2);
    ExpectEveryCutRefused<BACnetScale>(FromHex("0C 3F 80 00 00"), BACnetObjectBase::kNoContextTag);
    // `44` is a plain application-tagged real, whose tag number 4 matches no arm. `F8` says that
    // the tag number stands in the next octet, and there is none. `0D` picks the right arm, but
    // gives a length of 0x3F = 63 with fewer octets behind it.
    ExpectDecodeRefusals<BACnetScale>({
        {"", 0, "Error: Invalid parameters"},
        {"44 3F 80 00 00", 4, "Error: Invalid BACnetScale choice tag=[4]"},
        {"29 05", 4, "Error: Invalid BACnetScale choice tag=[2]"},
        {"F8", 0, "Error: Failed to decode the choice tag"},
        {"0D 3F 80 00 00 00", 4, "Error: Failed to decode float-scale"},
        {"1E 1F", 4, "Error: Failed to decode integer-scale"},
    });
    EXPECT_FALSE(real.IsEqual(&integer));
    EXPECT_EQ(ElementNames(real), std::vector<std::string>{"FloatScale"});
    EXPECT_EQ(ElementNames(integer), std::vector<std::string>{"IntegerScale"});

    // A copy of an empty scale is empty.
    const BACnetScale empty;
    const std::unique_ptr<BACnetObjectBase> clone(empty.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsValid());
    // Two scales without a choice do not count as equal, so `IsEqual` cannot be used to check a
    // copy of an empty one.
    EXPECT_FALSE(clone->IsEqual(&empty));
    EXPECT_TRUE(ElementNames(*clone).empty());
    ExpectEncodeRefused(empty, true, 8, {kAbort, 0, "Invalid BACnetScale object"});
}

TEST(BACnetAccumulatorRecord, Codec) {
    const std::string failed = std::string(kRecordHead) + " 39 04";
    const auto record = DecodedWhole<BACnetAccumulatorRecord>(failed);
    EXPECT_EQ(record.GetPresentValue(), 100u);
    EXPECT_EQ(record.GetAccumulatedValue(), 1000u);
    EXPECT_EQ(record.GetAccumulatorStatus(), BACnetAccumulatorRecord::kFailed);
    // The timestamp stands between `0E` and `0F`, and the decoded member keeps that context tag 0,
    // which it needs to be written back the same way.
    EXPECT_EQ(record.GetTimestamp().GetContextTag(), 0);
    ExpectRoundTrip(record, failed);
    ExpectEveryCutRefused<BACnetAccumulatorRecord>(FromHex(failed), BACnetObjectBase::kNoContextTag, kAnyKind);

    const std::string head = kRecordHead;
    // Leaving out a middle member gives 4, because the tag of the next one stands in its place;
    // leaving out the status at the end gives 5. Status 5 is one above the highest value accepted
    // in this test, `kFailed` = 4.
    ExpectDecodeRefusals<BACnetAccumulatorRecord>({
        {"", 0, "Error: Invalid parameters"},
        {head + " 39 05", 0, "Error: accumulatorStatus is out of the defined ENUMERATED domain: 5"},
        {"A4 7B 0B 0E 02 B4 0C 00 00 00 19 64 2A 03 E8 39 00", 0, "Error: Failed to decode timestamp"},
        {"0E A4 7B 0B 0E 02 B4 0C 00 00 00 0F 2A 03 E8 39 00", 4, "Error: Failed to decode present-value"},
        {"0E A4 7B 0B 0E 02 B4 0C 00 00 00 0F 19 64 39 00", 4, "Error: Failed to decode accumulated-value"},
        {head, 5, "Error: Failed to decode accumulator-status"},
    });
    const auto normal = DecodedWhole<BACnetAccumulatorRecord>(head + " 39 00");
    EXPECT_FALSE(record.IsEqual(&normal));
    const BACnetAccumulatorRecord empty;
    // The head is 17 octets and the status 2. Room for 18 therefore lets everything but the status
    // through, and the error has to name it.
    ExpectEncodeRefusals({
        {"no buffer", &record, false, 32, {kAbort, 0, "Invalid parameters"}},
        {"no room", &record, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 32, {kAbort, 0, "Invalid BACnetAccumulatorRecord object"}},
        {"cut short", &record, true, 18, {kAbort, 4, "Failed to encode accumulator-status"}},
    });
    EXPECT_EQ(ElementNames(record),
              (std::vector<std::string>{"Timestamp", "PresentValue", "AccumulatedValue", "AccumulatorStatus"}));
}

}  // namespace
}  // namespace ZyrBACnetStack
