#include "stack/objects/BACnetStackAccessDoor.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/CommandTrackingRecord.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The Access Door's state on its own: commands through the priority array,
// the pulse, unlock-delay and open-too-long timers, Door_Alarm_State and the
// reads of what it holds.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using Door = BACnetDoorValue;
using Alarm = BACnetDoorAlarmState;
using Status = BACnetDoorStatus;

BACnetStackAccessDoor::Configuration Times(std::uint32_t pulse, std::uint32_t unlockDelay, std::uint32_t openTooLong) {
    BACnetStackAccessDoor::Configuration configuration;
    configuration.doorPulseTime = pulse;
    configuration.doorExtendedPulseTime = 2 * pulse;
    configuration.doorUnlockDelayTime = unlockDelay;
    configuration.doorOpenTooLongTime = openTooLong;
    return configuration;
}

bool Command(BACnetStackAccessDoor& door, std::uint8_t value, std::uint8_t priority) {
    return door.WritePresentValue(false, value, priority, nullptr, 0);
}
bool Relinquish(BACnetStackAccessDoor& door, std::uint8_t priority) {
    return door.WritePresentValue(true, 0, priority, nullptr, 0);
}

// The slot of `priority` as the priority array holds it: "NULL", "empty" or
// its door value.
std::string Slot(const BACnetStackAccessDoor& door, std::uint8_t priority) {
    const BACnetObjectBase* held = door.GetPriorityArray()->GetPriorityValue(static_cast<std::uint8_t>(priority - 1));
    if (held == nullptr) {
        return "empty";
    }
    const auto* value = dynamic_cast<const BACnetPrimitiveENUM*>(held);
    return value == nullptr ? "NULL" : std::to_string(value->GetValue());
}

std::string Read(const BACnetStackAccessDoor& door, std::uint32_t property,
                 std::optional<std::uint32_t> index = std::nullopt) {
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    if (!door.GetProperty(property, index.has_value(), index.value_or(0), &error, &value)) {
        return error.IsSet() ? "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode())
                             : "not held";
    }
    return EncodeValue(value).hex;
}

TEST(AccessDoor, APulseHeldBackByAHigherPriorityIsTakenOutAtOnce) {
    BACnetStackAccessDoor door(Times(50, 0, 300));
    ASSERT_TRUE(Command(door, Door::kUnlock, 5));
    EXPECT_TRUE(Command(door, Door::kPulseUnlock, 8));
    EXPECT_EQ(Slot(door, 8), "NULL");
    EXPECT_EQ(door.GetCommandedValue(), Door::kUnlock);
    EXPECT_EQ(door.GetEffectiveValue(), Door::kUnlock);
    EXPECT_EQ(GetCurrentCommandPriority(*door.GetPriorityArray()), 5);
    EXPECT_FALSE(door.IsTimerRunning());
}

// A pulse holds for its time, counted over several calls; the call that
// reaches the time exactly ends it and gives its slot up, and the door
// follows the next command, then Relinquish_Default.
TEST(AccessDoor, APulseRunsOutAndGivesItsSlotUp) {
    BACnetStackAccessDoor door(Times(50, 0, 300));
    ASSERT_TRUE(Command(door, Door::kUnlock, 12));
    ASSERT_TRUE(Command(door, Door::kPulseUnlock, 8));
    EXPECT_EQ(door.GetEffectiveValue(), Door::kPulseUnlock);
    EXPECT_EQ(door.GetNextTimerEnd(), 5000U);
    EXPECT_FALSE(door.AdvanceTime(3000, false, 0));
    // The same pulse written again keeps its time left.
    ASSERT_TRUE(Command(door, Door::kPulseUnlock, 8));
    EXPECT_EQ(door.GetNextTimerEnd(), 2000U);
    door.AdvanceTime(1999, false, 0);
    EXPECT_EQ(Slot(door, 8), "2");
    door.AdvanceTime(1, false, 0);
    EXPECT_EQ(Slot(door, 8), "NULL");
    EXPECT_EQ(door.GetCommandedValue(), Door::kUnlock);
    EXPECT_EQ(door.GetEffectiveValue(), Door::kUnlock);
    ASSERT_TRUE(Relinquish(door, 12));
    EXPECT_EQ(door.GetCommandedValue(), Door::kLock);

    // An extended pulse at a new priority starts a pulse of its own time.
    ASSERT_TRUE(Command(door, Door::kExtendedPulseUnlock, 3));
    EXPECT_EQ(door.GetNextTimerEnd(), 10000U);
    door.AdvanceTime(10000, false, 0);
    EXPECT_EQ(Slot(door, 3), "NULL");
    EXPECT_EQ(door.GetCommandedValue(), Door::kLock);
}

TEST(AccessDoor, TheUnlockDelayKeepsTheDoorLockedUntilItEnds) {
    BACnetStackAccessDoor door(Times(50, 30, 0));
    ASSERT_TRUE(Command(door, Door::kUnlock, 8));
    EXPECT_EQ(door.GetCommandedValue(), Door::kUnlock);
    EXPECT_EQ(door.GetEffectiveValue(), Door::kLock);
    door.AdvanceTime(2999, false, 0);
    EXPECT_EQ(door.GetEffectiveValue(), Door::kLock);
    door.AdvanceTime(1, false, 0);
    EXPECT_EQ(door.GetEffectiveValue(), Door::kUnlock);

    // A LOCK written while the delay runs ends it: the door never unlocks.
    ASSERT_TRUE(Command(door, Door::kLock, 8));
    ASSERT_TRUE(Command(door, Door::kUnlock, 8));
    door.AdvanceTime(1000, false, 0);
    ASSERT_TRUE(Command(door, Door::kLock, 8));
    door.AdvanceTime(5000, false, 0);
    EXPECT_EQ(door.GetEffectiveValue(), Door::kLock);
}

// Open-too-long timing starts when the door is commanded to LOCK and ends
// at the first look that does not find the door open; one that runs out
// with the door open raises DOOR_OPEN_TOO_LONG until the door is closed.
TEST(AccessDoor, ADoorLeftOpenAfterLockingRaisesItsAlarmUntilClosed) {
    BACnetStackAccessDoor door(Times(50, 0, 50));
    ASSERT_TRUE(Command(door, Door::kUnlock, 8));
    ASSERT_TRUE(Relinquish(door, 8));
    EXPECT_TRUE(door.IsOpenTooLongRunning());
    EXPECT_FALSE(door.AdvanceTime(4999, true, Status::kOpened));
    EXPECT_TRUE(door.AdvanceTime(1, true, Status::kOpened));
    EXPECT_EQ(door.GetDoorAlarmState(), Alarm::kDoorOpenTooLong);
    EXPECT_FALSE(door.AdvanceTime(1000, true, Status::kOpened));
    EXPECT_TRUE(door.AdvanceTime(1000, true, Status::kClosed));
    EXPECT_EQ(door.GetDoorAlarmState(), Alarm::kNormal);

    // Closed in time, or its status not known: no alarm, and timing ends.
    for (const std::optional<std::uint8_t> status :
         {std::optional<std::uint8_t>(Status::kClosed), std::optional<std::uint8_t>()}) {
        ASSERT_TRUE(Command(door, Door::kUnlock, 8));
        ASSERT_TRUE(Relinquish(door, 8));
        EXPECT_FALSE(door.AdvanceTime(10, status.has_value(), status.value_or(0)));
        EXPECT_FALSE(door.IsOpenTooLongRunning());
        EXPECT_FALSE(door.AdvanceTime(10000, true, Status::kOpened));
        EXPECT_EQ(door.GetDoorAlarmState(), Alarm::kNormal);
    }
}

TEST(AccessDoor, MaskedAlarmValuesAreNeverHeld) {
    BACnetStackAccessDoor::Configuration configuration = Times(50, 0, 50);
    configuration.maskedAlarmValues = {Alarm::kDoorOpenTooLong, Alarm::kTamper};
    BACnetStackAccessDoor door(std::move(configuration));
    ASSERT_TRUE(Command(door, Door::kUnlock, 8));
    ASSERT_TRUE(Relinquish(door, 8));
    EXPECT_FALSE(door.AdvanceTime(5000, true, Status::kOpened));
    EXPECT_EQ(door.GetDoorAlarmState(), Alarm::kNormal);
    EXPECT_FALSE(door.IsOpenTooLongRunning());

    EXPECT_TRUE(door.SetDoorAlarmState(Alarm::kTamper));
    EXPECT_EQ(door.GetDoorAlarmState(), Alarm::kNormal);
    EXPECT_TRUE(door.SetDoorAlarmState(Alarm::kEgressOpen));
    EXPECT_EQ(door.GetDoorAlarmState(), Alarm::kEgressOpen);
    const std::string log = CaptureStackLog([&] { EXPECT_FALSE(door.SetDoorAlarmState(9)); });
    EXPECT_NE(log.find("access door doorAlarmState=[9] is out of range"), std::string::npos);
    EXPECT_EQ(door.GetDoorAlarmState(), Alarm::kEgressOpen);
    EXPECT_EQ(Read(door, Property::kMaskedAlarmValues), "91 02 91 04");
    EXPECT_EQ(Read(door, Property::kMaskedAlarmValues, 2), "91 04");
}

TEST(AccessDoor, RefusedCommandsChangeNothing) {
    BACnetStackAccessDoor door(Times(50, 0, 50));
    ASSERT_TRUE(Command(door, Door::kUnlock, 8));
    struct Case {
        bool isNull;
        std::uint8_t value;
        std::uint8_t priority;
        const char* logged;
    };
    for (const Case& c :
         {Case{false, Door::kLock, 0, "access door priority=[0] is out of range"},
          Case{true, 0, 17, "access door priority=[17] is out of range"},
          Case{false, 4, 8, "access door presentValue=[4] is not a recognized BACnetDoorValue value"}}) {
        const std::string log =
            CaptureStackLog([&] { EXPECT_FALSE(door.WritePresentValue(c.isNull, c.value, c.priority, nullptr, 0)); });
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(Slot(door, 8), "1");
        EXPECT_EQ(door.GetCommandedValue(), Door::kUnlock);
    }
}

TEST(AccessDoor, ReadsWhatItHolds) {
    BACnetStackAccessDoor::Configuration configuration = Times(50, 30, 300);
    configuration.relinquishDefault = Door::kUnlock;
    configuration.doorMembers = {BACnetDeviceObjectReference(false, 0, BACnetObjectType::kAccessPoint, 2),
                                 BACnetDeviceObjectReference(true, 9, BACnetObjectType::kAccessPoint, 3)};
    BACnetStackAccessDoor door(std::move(configuration));
    EXPECT_EQ(door.GetEffectiveValue(), Door::kUnlock);
    EXPECT_EQ(Read(door, Property::kRelinquishDefault), "91 01");
    EXPECT_EQ(Read(door, Property::kDoorAlarmState), "91 00");
    EXPECT_EQ(Read(door, Property::kDoorPulseTime), "21 32");
    EXPECT_EQ(Read(door, Property::kDoorExtendedPulseTime), "21 64");
    EXPECT_EQ(Read(door, Property::kDoorUnlockDelayTime), "21 1E");
    EXPECT_EQ(Read(door, Property::kDoorOpenTooLongTime), "22 01 2C");
    EXPECT_EQ(Read(door, Property::kDoorMembers, 0), "21 02");
    EXPECT_EQ(Read(door, Property::kDoorMembers, 2), "0C 02 00 00 09 1C 08 40 00 03");
    EXPECT_EQ(Read(door, Property::kDoorMembers, 3), "error 2/42");
    EXPECT_EQ(Read(door, Property::kMaskedAlarmValues), "");
    EXPECT_EQ(Read(door, Property::kCommandTimeArray, 0), "21 10");
    EXPECT_EQ(Read(door, Property::kValueSource), "08");
    EXPECT_EQ(Read(door, Property::kPresentValue), "not held");
    EXPECT_EQ(Read(door, Property::kDoorStatus), "not held");
    const std::string log =
        CaptureStackLog([&] { EXPECT_FALSE(door.GetProperty(Property::kDoorPulseTime, false, 0, nullptr, nullptr)); });
    EXPECT_NE(log.find("BACnetStackAccessDoor::GetProperty() in file"), std::string::npos) << log;
    EXPECT_NE(log.find("AbstractSyntaxType to store the value does not exist"), std::string::npos) << log;
}

}  // namespace
}  // namespace ZyrBACnetStack
