/*
 * Tests BACnetTimeValue, a time of day paired with one primitive application value. Most tests
 * obtain their objects by decoding hex octets and then check the round trip, the refusals,
 * equality and cloning. The value is held through a pointer that can be null after Reset() or
 * after a clone that ran out of memory, and the two cases differ in what IsValid() reports. The
 * last test covers the static helpers that turn a time into hundredths of a day.
 */
#include "stack/datatypes/BACnetTimeValue.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetTimeValue, Codec) {
    // 08:00 Unsigned 1; 17:30:15.50 REAL 21.5; 23:59 an object identifier.
    for (const char* hex : {"B4 08 00 00 00 21 01", "B4 11 1E 0F 32 44 41 AC 00 00", "B4 17 3B FF FF C4 00 80 00 05",
                            "B4 00 00 00 00 00", "B4 06 00 00 00 91 00"}) {
        const auto decoded = DecodedWhole<BACnetTimeValue>(hex);
        ExpectRoundTrip(decoded, hex);
        ExpectEveryCutRefused<BACnetTimeValue>(FromHex(hex), BACnetObjectBase::kNoContextTag);
    }
    const auto real = DecodedWhole<BACnetTimeValue>("B4 11 1E 0F 32 44 41 AC 00 00");
    EXPECT_EQ(real.GetTime().GetMinute(), 30);
    ASSERT_NE(real.GetValue(), nullptr);
    EXPECT_EQ(real.GetValue()->GetDatatype(), BACnetStackDatatype::kReal);
}

TEST(BACnetTimeValue, DecodeRefusals) {
    // The value must carry an application tag, so both the primitive context tag 09 and the
    // opening tag 2E are refused. D1 has application tag number 13, which is not accepted. The
    // last row has a good tag but a date with month 15, so the failure comes from the value's own
    // decoding.
    ExpectDecodeRefusals<BACnetTimeValue>({
        {"", 0, "BACnetTimeValue::Decode - Invalid parameters"},
        {"0C 08 00 00 00 21 01", 4, "BACnetTimeValue::Decode - Failed to decode the Time"},
        {"B4 08 00 00 00", 0, "BACnetTimeValue::Decode - Failed to decode the value tag"},
        {"B4 08 00 00 00 09 01", 4, "value must be a primitive application type, got a context tag"},
        {"B4 08 00 00 00 2E 21 01 2F", 4, "value must be a primitive application type, got a context tag"},
        {"B4 08 00 00 00 D1 00", 4, "BACnetTimeValue::Decode - invalid application tag number=[13]"},
        {"B4 08 00 00 00 A4 7B 0F 01 01", 6, "Failed to decode the value primitive datatype=[10]"},
    });
}

TEST(BACnetTimeValue, AResetTimeValueStaysValidButNoLongerEncodes) {
    auto timeValue = DecodedWhole<BACnetTimeValue>("B4 08 00 00 00 21 01");
    timeValue.Reset();
    // Reset() drops the value but not the valid flag, so IsValid() alone does not promise a
    // non-null GetValue(). Encoding has to look at the value too.
    EXPECT_TRUE(timeValue.IsValid());
    EXPECT_EQ(timeValue.GetValue(), nullptr);
    ExpectEncodeRefused(timeValue, true, 16, {kAbort, 0, "BACnetTimeValue::Encode - Invalid TimeValue object"});
    // The same emptied object gives another message here and in the next call, because the buffer
    // is checked before the object.
    ExpectEncodeRefused(timeValue, false, 16, {kAbort, 0, "BACnetTimeValue::Encode - Invalid parameters"});
    ExpectEncodeRefused(timeValue, true, 0,
                        {kAbort, 4, "BACnetTimeValue::Encode - Out of buffer space, segmentation not supported"});
    const auto full = DecodedWhole<BACnetTimeValue>("B4 08 00 00 00 21 01");
    // The time takes five octets and the value two, so six leaves room for the tag of the value
    // but not for its content.
    ExpectEncodeRefused(full, true, 6, {kAbort, 4, "BACnetTimeValue::Encode - Failed to encode the value"});
}

TEST(BACnetTimeValue, EqualityAndCopies) {
    const auto one = DecodedWhole<BACnetTimeValue>("B4 08 00 00 00 21 01");
    const auto same = DecodedWhole<BACnetTimeValue>("B4 08 00 00 00 21 01");
    const auto other = DecodedWhole<BACnetTimeValue>("B4 08 00 00 00 21 02");
    // The same number 1 as in the base value, but Enumerated instead of Unsigned: the datatype is
    // part of the comparison.
    const auto enumerated = DecodedWhole<BACnetTimeValue>("B4 08 00 00 00 91 01");
    // The last time octet is the hundredths, so this moment is just 0.01 s later.
    const auto later = DecodedWhole<BACnetTimeValue>("B4 08 00 00 01 21 01");
    EXPECT_TRUE(one.IsEqual(&same));
    EXPECT_FALSE(one.IsEqual(&other));
    EXPECT_FALSE(one.IsEqual(&enumerated));
    EXPECT_FALSE(one.IsEqual(&later));
    BACnetTimeValue emptied = DecodedWhole<BACnetTimeValue>("B4 08 00 00 00 21 01");
    emptied.Reset();
    EXPECT_FALSE(one.IsEqual(&emptied));

    // Clone() returns a new object that the caller owns, so the unique_ptr has to take it.
    const std::unique_ptr<BACnetObjectBase> clone(one.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&one));
    {
        // The copy of the time value is made, its value's is not.
        const FailNothrowAllocations failAfter(1);
        const std::unique_ptr<BACnetObjectBase> partial(one.Clone());
        // The caller still gets an object when its inner value could not be cloned. Checking a
        // clone for null is therefore not enough; IsValid() tells whether it is complete.
        ASSERT_NE(partial, nullptr);
        EXPECT_FALSE(partial->IsValid());
        EXPECT_EQ(static_cast<const BACnetTimeValue&>(*partial).GetValue(), nullptr);
    }

    RenderableElementList elements;
    EXPECT_TRUE(one.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(one.GetName(), "BACnetTimeValue");
}

TEST(BACnetTimeValue, MomentsOfTheDay) {
    const struct {
        BACnetPrimitiveTIME time;
        std::uint32_t hundredths;
        bool specific;
    } cases[] = {
        {BACnetPrimitiveTIME(0, 0, 0, 0), 0, true},
        {BACnetPrimitiveTIME(8, 0, 0, 1), 2880001, true},
        {BACnetPrimitiveTIME(8, 0, 255, 255), 2880000, true},
        {BACnetPrimitiveTIME(23, 59, 59, 99), 8639999, true},
        {BACnetPrimitiveTIME(8, 255, 0, 0), 0, false},
        {BACnetPrimitiveTIME(255, 0, 0, 0), 0, false},
        {BACnetPrimitiveTIME(), 0, false},  // not valid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hundredths);
        // For times that are not specific the 0 in the table is only a filler, so no result is
        // compared.
        if (c.specific) {
            EXPECT_EQ(BACnetTimeValue::CalculateHundredthsOfDay(c.time), c.hundredths);
        }
        EXPECT_EQ(BACnetTimeValue::IsTimeSpecific(c.time), c.specific);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
