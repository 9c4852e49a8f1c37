#include "stack/db/BACnetStackCOVSubscription.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;

constexpr std::array<std::uint8_t, 4> kNormal{0, 0, 0, 0};
constexpr std::array<std::uint8_t, 4> kInAlarm{1, 0, 0, 0};

BACnetStackCOVSubscription Subscribed(const BACnetObjectBase& baseline) {
    return BACnetStackCOVSubscription(false, 0, kNormal.data(), 4, &baseline, BACnetNetworkParameters(), false, false,
                                      0, false, 0.0F);
}

// A holder of the value as the host hands values over: encoded octets.
BACnetAbstractSyntaxType Held(const BACnetObjectBase& value) {
    BACnetAbstractSyntaxType holder;
    holder.InsertEncodedObjectAndCleanUpMemory(value.Clone());
    return holder;
}

TEST(BACnetStackCOVSubscription, NumericPresentValueFollowsTheIncrement) {
    // Without an increment every check is a change, also of an equal value.
    BACnetStackCOVSubscription none = Subscribed(BACnetPrimitiveREAL(20.0F));
    const BACnetPrimitiveREAL same(20.0F);
    EXPECT_TRUE(
        none.HasValueChanged(ObjectType::kAnalogValue, Property::kPresentValue, kNormal.data(), 4, &same, nullptr));

    // With 1.0: 20.5 is no change and keeps the baseline, so 21.0 is one.
    BACnetStackCOVSubscription stepped = Subscribed(BACnetPrimitiveREAL(20.0F));
    const BACnetPrimitiveREAL step(1.0F);
    const BACnetAbstractSyntaxType half = Held(BACnetPrimitiveREAL(20.5F));
    const BACnetPrimitiveREAL whole(21.0F);
    EXPECT_FALSE(
        stepped.HasValueChanged(ObjectType::kAnalogValue, Property::kPresentValue, kNormal.data(), 4, &half, &step));
    EXPECT_TRUE(stepped.GetValue()->IsEqual(&same));
    EXPECT_TRUE(
        stepped.HasValueChanged(ObjectType::kAnalogValue, Property::kPresentValue, kNormal.data(), 4, &whole, &step));
    EXPECT_TRUE(stepped.GetValue()->IsEqual(&whole));

    // Signed Present_Value with increment 5: the difference is taken in 64 bits.
    struct Case {
        std::int32_t from;
        std::int32_t to;
        bool changed;
    };
    const BACnetPrimitiveUINT five(5);
    for (const Case& c :
         {Case{-3, 2, true}, Case{-3, 1, false},
          Case{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), true}}) {
        BACnetStackCOVSubscription signedValue = Subscribed(BACnetPrimitiveINT(c.from));
        const BACnetPrimitiveINT to(c.to);
        EXPECT_EQ(signedValue.HasValueChanged(ObjectType::kIntegerValue, Property::kPresentValue, kNormal.data(), 4,
                                              &to, &five),
                  c.changed)
            << c.from << " -> " << c.to;
    }
}

// A move into or out of NaN is a change whatever the increment; NaN to NaN
// (a NaN equals nothing, itself included) is none, as equal infinities are
// with an increment.
TEST(BACnetStackCOVSubscription, NotANumberChangesOnlyIntoOrOutOf) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNone = -1.0;
    struct Case {
        std::uint16_t objectType;  // Analog Value: REAL; Large Analog Value: DOUBLE
        std::uint32_t property;
        double from;
        double to;
        double increment;  // kNone: no increment
        bool changed;
    };
    const Case cases[] = {
        {ObjectType::kAnalogValue, Property::kPresentValue, 20.0, kNaN, kNone, true},
        {ObjectType::kAnalogValue, Property::kPresentValue, kNaN, 20.0, kNone, true},
        {ObjectType::kAnalogValue, Property::kPresentValue, kNaN, kNaN, kNone, false},
        {ObjectType::kAnalogValue, Property::kPresentValue, 20.0, kNaN, 1.0, true},
        {ObjectType::kAnalogValue, Property::kPresentValue, kNaN, 20.0, 1.0, true},
        {ObjectType::kAnalogValue, Property::kPresentValue, kNaN, kNaN, 1.0, false},
        {ObjectType::kAnalogValue, Property::kPresentValue, kInfinity, kInfinity, 1.0, false},
        {ObjectType::kAnalogValue, Property::kPresentValue, 20.0, kInfinity, 1.0, true},
        {ObjectType::kLargeAnalogValue, Property::kPresentValue, 20.0, kNaN, 1.0, true},
        {ObjectType::kLargeAnalogValue, Property::kPresentValue, kNaN, kNaN, kNone, false},
        // A REAL that is not Present_Value, compared by value.
        {ObjectType::kAnalogValue, Property::kHighLimit, 20.0, kNaN, kNone, true},
        {ObjectType::kAnalogValue, Property::kHighLimit, kNaN, kNaN, kNone, false},
    };
    const auto make = [](std::uint16_t objectType, double value) -> std::unique_ptr<BACnetObjectBase> {
        if (objectType == ObjectType::kLargeAnalogValue) {
            return std::make_unique<BACnetPrimitiveDOUBLE>(value);
        }
        return std::make_unique<BACnetPrimitiveREAL>(static_cast<float>(value));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objectType << "/" << c.property << ": " << c.from << " -> " << c.to
                                        << " by " << c.increment);
        const auto from = make(c.objectType, c.from);
        const auto to = make(c.objectType, c.to);
        BACnetStackCOVSubscription subscription = Subscribed(*from);
        const BACnetPrimitiveREAL increment(static_cast<float>(c.increment));
        EXPECT_EQ(subscription.HasValueChanged(c.objectType, c.property, kNormal.data(), 4, to.get(),
                                               c.increment == kNone ? nullptr : &increment),
                  c.changed);
    }
}

TEST(BACnetStackCOVSubscription, OtherValuesAndStatusFlags) {
    // A multistate Present_Value is not numeric: only a different value counts.
    BACnetStackCOVSubscription state = Subscribed(BACnetPrimitiveUINT(2));
    const BACnetPrimitiveUINT two(2);
    const BACnetPrimitiveUINT three(3);
    EXPECT_FALSE(
        state.HasValueChanged(ObjectType::kMultiStateValue, Property::kPresentValue, kNormal.data(), 4, &two, nullptr));
    EXPECT_TRUE(state.HasValueChanged(ObjectType::kMultiStateValue, Property::kPresentValue, kNormal.data(), 4, &three,
                                      nullptr));

    // A change of the status flags alone is a change and keeps the baseline.
    BACnetStackCOVSubscription flags = Subscribed(BACnetPrimitiveUINT(2));
    EXPECT_TRUE(flags.HasValueChanged(ObjectType::kMultiStateValue, Property::kPresentValue, kInAlarm.data(), 4, &two,
                                      nullptr));
    EXPECT_TRUE(flags.GetValue()->IsEqual(&two));
    const std::uint8_t* statusFlags = flags.GetStatusFlags();
    ASSERT_NE(statusFlags, nullptr);
    EXPECT_EQ(statusFlags[0], 1);
    EXPECT_FALSE(flags.HasValueChanged(ObjectType::kMultiStateValue, Property::kPresentValue, kInAlarm.data(), 4, &two,
                                       nullptr));

    // A missing updated value is never a change.
    EXPECT_FALSE(flags.HasValueChanged(ObjectType::kMultiStateValue, Property::kPresentValue, kNormal.data(), 4,
                                       nullptr, nullptr));
}

TEST(BACnetStackCOVSubscription, DoorAlarmStateAndStage) {
    BACnetStackCOVSubscription door = Subscribed(BACnetPrimitiveENUM(1));
    const BACnetPrimitiveENUM normal(0);
    const BACnetPrimitiveENUM alarm(1);
    EXPECT_FALSE(door.HasAccessDoorValueChanged(&alarm));  // no baseline stored yet
    EXPECT_FALSE(door.SetDoorAlarmState(nullptr));
    ASSERT_TRUE(door.SetDoorAlarmState(&normal));
    EXPECT_FALSE(door.HasAccessDoorValueChanged(&normal));
    EXPECT_TRUE(door.HasAccessDoorValueChanged(&alarm));
    EXPECT_FALSE(door.HasAccessDoorValueChanged(&alarm));

    BACnetStackCOVSubscription stage = Subscribed(BACnetPrimitiveUINT(1));
    const BACnetPrimitiveUINT first(1);
    const BACnetPrimitiveUINT second(2);
    ASSERT_TRUE(stage.SetPresentStage(&first));
    EXPECT_FALSE(stage.HasStagingPresentStageChanged(&first));
    EXPECT_TRUE(stage.HasStagingPresentStageChanged(&second));
    EXPECT_TRUE(stage.SetPresentStage(nullptr));
    EXPECT_FALSE(stage.HasPresentStage());
}

TEST(BACnetStackCOVSubscription, RefreshAndRefusals) {
    BACnetStackCOVSubscription record = Subscribed(BACnetPrimitiveUINT(1));
    const BACnetPrimitiveUINT value(4);
    const std::array<std::uint8_t, 3> shortFlags{0, 0, 0};
    EXPECT_FALSE(record.SetCOVSubscription(true, 10, shortFlags.data(), 3, &value, BACnetNetworkParameters(), true,
                                           true, 2, true, 0.5F));
    EXPECT_EQ(record.GetStatusFlags(), nullptr);
    EXPECT_FALSE(
        record.SetCOVSubscription(true, 10, nullptr, 0, nullptr, BACnetNetworkParameters(), true, true, 2, true, 0.5F));
    ASSERT_TRUE(
        record.SetCOVSubscription(true, 10, nullptr, 0, &value, BACnetNetworkParameters(), true, true, 2, true, 0.5F));
    EXPECT_TRUE(record.IsConfirmed());
    EXPECT_TRUE(record.IsPropertySubscription());
    EXPECT_TRUE(record.UsesArrayIndex());
    EXPECT_EQ(record.GetPropertyArrayIndex(), 2u);
    EXPECT_FLOAT_EQ(record.GetCOVIncrement(), 0.5F);
    EXPECT_TRUE(record.GetValue()->IsEqual(&value));
    EXPECT_NE(record.GetValue(), &value);
    EXPECT_FALSE(record.SetValue(nullptr));
}

TEST(BACnetStackCOVSubscription, ShiftExpirationTimeSaturatesAndKeepsALifetime) {
    struct Case {
        std::uint64_t expiry;
        std::int32_t delta;
        std::uint64_t shifted;
    };
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
    for (const Case& c :
         {Case{7200, -3600, 3600}, Case{0, -3600, 0}, Case{0, 3600, 0}, Case{100, -3600, 1}, Case{3600, -3600, 1},
          Case{kLast - 10, 3600, kLast}, Case{5, std::numeric_limits<std::int32_t>::min(), 1}}) {
        const BACnetPrimitiveUINT value(1);
        BACnetStackCOVSubscription record(false, c.expiry, nullptr, 0, &value, BACnetNetworkParameters(), false, false,
                                          0, false, 0.0F);
        record.ShiftExpirationTime(c.delta);
        EXPECT_EQ(record.GetExpirationTime(), c.shifted) << c.expiry << " + " << c.delta;
    }
}

TEST(BACnetStackCOVSubscription, MonitoredPropertyAndIncrementDatatype) {
    struct Case {
        std::uint16_t objectType;
        std::int32_t property;
    };
    for (const Case& c :
         {Case{ObjectType::kAnalogInput, Property::kPresentValue},
          Case{ObjectType::kLoop, Property::kControlledVariableValue},
          Case{ObjectType::kAccessDoor, Property::kDoorAlarmState}, Case{ObjectType::kLift, Property::kPassengerAlarm},
          Case{ObjectType::kDevice, -1}, Case{ObjectType::kStaging, -1}, Case{200, -1}}) {
        EXPECT_EQ(GetMonitoredPropertyForObjectType(c.objectType), c.property) << c.objectType;
    }
    EXPECT_TRUE(IsMonitoredPropertyForObjectType(ObjectType::kAccumulator, Property::kPulseRate));
    EXPECT_FALSE(IsMonitoredPropertyForObjectType(ObjectType::kStaging, Property::kPresentValue));

    EXPECT_EQ(BACnetStackCOVSubscription::GetCOVIncrementDatatype(ObjectType::kAnalogInput, Property::kPresentValue,
                                                                  false, 0),
              4);
    EXPECT_EQ(BACnetStackCOVSubscription::GetCOVIncrementDatatype(ObjectType::kBinaryInput, Property::kPresentValue,
                                                                  false, 0),
              0);
    EXPECT_EQ(
        BACnetStackCOVSubscription::GetCOVIncrementDatatype(ObjectType::kAnalogInput, Property::kObjectName, false, 0),
        0);
}

}  // namespace
}  // namespace ZyrBACnetStack
