/*
 * Tests BACnetTimerStateChangeValue, a choice between no value, a primitive, a constructed value,
 * a date-time and a lighting command. The first tag decides the arm: application tags lead to the
 * primitive arm, and context tags 0 to 3 select the others. All arms are read through GetValue()
 * as a held object, which SetNoValue() and copying replace. The tests therefore also check what is
 * left in place when an allocation fails.
 */
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetTimerStateChangeValue.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using Value = BACnetTimerStateChangeValue;

TEST(BACnetTimerStateChangeValue, Codec) {
    const struct {
        const char* hex;
        std::uint8_t choice;
        const char* decodeLog;
    } cases[] = {
        {"08", Value::kNoValue, nullptr},
        {"44 42 C8 00 00", Value::kPrimitive, nullptr},  // REAL 100
        {"11", Value::kPrimitive, nullptr},              // BOOLEAN true
        {"00", Value::kPrimitive, nullptr},              // NULL
        {"1E 21 05 1F", Value::kConstructedValue, nullptr},
        {"1E 1F", Value::kConstructedValue, nullptr},
        {"2E A4 7B 0B 0E 02 B4 17 3B 3B 63 2F", Value::kDatetime, nullptr},
        {"3E 09 01 1C 42 C8 00 00 3F", Value::kLightingCommand, nullptr},  // fade to 100 %
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        // The log text expected from decoding is null in these rows; it is handed to the round
        // trip as well, which gets it for the same octets.
        const auto value = DecodedWhole<Value>(c.hex, c.decodeLog);
        EXPECT_EQ(value.GetChoice(), c.choice);
        ExpectRoundTrip(value, c.hex, c.decodeLog);
        ExpectEveryCutRefused<Value>(FromHex(c.hex), BACnetObjectBase::kNoContextTag, kAnyKind);
    }
    // The no-value NULL and an application NULL both hold a NULL, but differ.
    const auto noValue = DecodedWhole<Value>("08");
    const auto null = DecodedWhole<Value>("00");
    // Equality has to look at the choice and not only at the held object; it is checked in both
    // directions.
    EXPECT_FALSE(noValue.IsEqual(&null));
    EXPECT_FALSE(null.IsEqual(&noValue));
}

// The lighting-command arm is a lighting command, with its ranges.
TEST(BACnetTimerStateChangeValue, LightingCommandArm) {
    const auto value = DecodedWhole<Value>("3E 09 01 1C 42 C8 00 00 3F");
    // GetValue() returns a general pointer, so the cast shows that the arm built a real
    // BACnetLightingCommand and not just a stored run of octets.
    const auto* command = dynamic_cast<const BACnetLightingCommand*>(value.GetValue());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetTargetLevel(), 100.0F);

    Value tooBright;
    // 42 CA 00 00 is 101.0, just over the limit of 100. The range check belongs to the lighting
    // command, and its refusal arrives as kError, where the other refusals use kAbort.
    ExpectDecodeRefused(tooBright, FromHex("3E 09 01 1C 42 CA 00 00 3F"),
                        {BACnetStackErrorContainer::kError, 37, "Decoded target-level out of range 0.0..100.0"});
}

TEST(BACnetTimerStateChangeValue, DecodeRefusals) {
    // Each arm insists on its form: no value must be primitive and of length zero, so 0E 0F and 09
    // 01 both fail, and a constructed value needs an opening tag, so 19 05 fails. In the last row
    // a REAL announces four octets and brings two.
    ExpectDecodeRefusals<Value>({
        {"", 0, "Invalid parameters"},
        {"48", 4, "Invalid BACnetTimerStateChangeValue context tag=[4]"},
        {"D1 00", 4, "Unsupported application primitive tag=[13]"},
        {"F8", 0, "Failed to decode the choice tag"},
        {"0E 0F", 4, "Failed to decode context-tagged value"},
        {"09 01", 4, "Failed to decode context-tagged value"},
        {"2E A4 7B 0B 0E 02 2F", 4, "Failed to decode context-tagged value"},
        {"19 05", 0, "Failed to decode context-tagged value"},
        {"44 42 C8", 4, "Failed to decode application value"},
    });
}

TEST(BACnetTimerStateChangeValue, EncodeRefusals) {
    const Value empty;
    const auto datetime = DecodedWhole<Value>("2E A4 7B 0B 0E 02 B4 17 3B 3B 63 2F");
    // The date-time arm takes 12 octets with its tags, so a buffer of 11 is one short.
    ExpectEncodeRefusals({
        {"no buffer", &datetime, false, 12, {kAbort, 0, nullptr}},
        {"no room", &datetime, true, 0, {kAbort, 4, nullptr}},
        {"not set", &empty, true, 12, {kAbort, 0, "Invalid BACnetTimerStateChangeValue object"}},
        {"cut short", &datetime, true, 11, {kAbort, 4, "Failed to encode the BACnetTimerStateChangeValue"}},
    });
    EXPECT_EQ(empty.GetEncodedLength(), 0);
}

TEST(BACnetTimerStateChangeValue, SetNoValueReplacesWhatWasHeld) {
    auto value = DecodedWhole<Value>("2E A4 7B 0B 0E 02 B4 17 3B 3B 63 2F");
    ASSERT_TRUE(value.SetNoValue());
    EXPECT_EQ(value.GetChoice(), Value::kNoValue);
    EXPECT_TRUE(value.IsValid());
    ExpectRoundTrip(value, "08");
    {
        Value other = DecodedWhole<Value>("11");
        StackLogCapture log;
        // Starts after the value is decoded, so that only the allocation inside SetNoValue()
        // fails.
        const FailNothrowAllocations failAll;
        EXPECT_FALSE(other.SetNoValue());
        EXPECT_TRUE(log.Contains("failed to allocate the no-value Null"));
        // The new NULL has to exist before the old value is given up: after the failure the
        // BOOLEAN is still chosen and still held.
        EXPECT_EQ(other.GetChoice(), Value::kPrimitive);
        EXPECT_NE(other.GetValue(), nullptr);
    }
}

TEST(BACnetTimerStateChangeValue, CopiesAndRendering) {
    for (const char* hex : {"08", "1E 21 05 1F", "2E A4 7B 0B 0E 02 B4 17 3B 3B 63 2F", "21 07"}) {
        const auto source = DecodedWhole<Value>(hex);
        Value copy;
        copy = source;
        ExpectSameAsOriginal(source, copy);
        EXPECT_EQ(copy.GetChoice(), source.GetChoice());
    }
    const auto datetime = DecodedWhole<Value>("2E A4 7B 0B 0E 02 B4 17 3B 3B 63 2F");
    {
        StackLogCapture log;
        // The first allocation, for the copy itself, succeeds and the next one, for its value,
        // fails. Clone() then returns an object that is not null but not valid.
        const FailNothrowAllocations failAfterCopy(1);
        const std::unique_ptr<BACnetObjectBase> copy(datetime.Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsValid());
        EXPECT_TRUE(log.Contains("failed to clone value"));
    }
    RenderableElementList elements;
    EXPECT_TRUE(datetime.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 1u);
    EXPECT_EQ(elements.GetElements()[0].name, "Value");
    RenderableElementList none;
    // An unset value renders as nothing, and that counts as success.
    EXPECT_TRUE(Value().GetElements(none));
    EXPECT_EQ(none.GetCount(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack
