#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetAccessDoorObjects.h"
#include "stack/objects/BACnetStackAccessDoor.h"
#include "tests/stack/support/LoopDeviceBed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The Access Door objects of a device: their states made from the host's
// configuration, commands through the write path, the timers run by the
// device loop on a clock the test moves, and what the device reports.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Door = BACnetDoorValue;
using Status = BACnetDoorStatus;
using Processes = std::vector<std::uint32_t>;
using Enum = FakePropertyHost::Enum;
using UInt = FakePropertyHost::UInt;

constexpr std::uint32_t kAlarmWatcher = 1;
constexpr std::uint32_t kValueWatcher = 2;

class DeviceAccessDoors : public LoopDeviceBed {
protected:
    void SetUp() override {
        LoopDeviceBed::SetUp();
        host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorPulseTime, UInt{50});
        host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorUnlockDelayTime, UInt{0});
        host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorOpenTooLongTime, UInt{50});
        host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorStatus, Enum{Status::kClosed});
        host_.Hold(ObjectType::kAccessDoor, 1, Property::kOutOfService, false);
        host_.Hold(ObjectType::kAccessDoor, 1, Property::kEventState, Enum{0});
        AddDoor();
    }

    void AddDoor() {
        const std::uint32_t door = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessDoor, 1);
        ASSERT_TRUE(Device()->AddObject(door));
        for (const std::uint32_t property : {Property::kDoorAlarmState, Property::kDoorStatus, Property::kSecuredStatus,
                                             Property::kDoorUnlockDelayTime}) {
            ASSERT_TRUE(Device()->SetPropertyEnabled(door, property, true));
        }
        Pass(0);
    }

    const BACnetStackAccessDoor& State() { return *BACnetAccessDoorObjects::Get(*Device(), 1); }
    std::string ReadDoor(std::uint32_t property) { return Read(ObjectType::kAccessDoor, 1, property); }
    std::string Command(BACnetObjectBase* written, std::uint8_t priority) {
        return Write(ObjectType::kAccessDoor, 1, Property::kPresentValue, written, priority);
    }
};

TEST_F(DeviceAccessDoors, AddedDoorsTakeTheirConfigurationFromTheHost) {
    host_.Hold(ObjectType::kAccessDoor, 2, Property::kRelinquishDefault, Enum{Door::kUnlock});
    host_.Hold(ObjectType::kAccessDoor, 2, Property::kDoorPulseTime, UInt{20});
    host_.Hold(ObjectType::kAccessDoor, 2, Property::kMaskedAlarmValues, UInt{1}, 0);
    host_.Hold(ObjectType::kAccessDoor, 2, Property::kMaskedAlarmValues, Enum{BACnetDoorAlarmState::kTamper}, 1);
    const std::uint32_t door = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessDoor, 2);
    ASSERT_TRUE(Device()->AddObject(door));
    ASSERT_TRUE(Device()->SetPropertyEnabled(door, Property::kMaskedAlarmValues, true));
    EXPECT_EQ(Read(ObjectType::kAccessDoor, 2, Property::kRelinquishDefault), "91 01");
    EXPECT_EQ(Read(ObjectType::kAccessDoor, 2, Property::kDoorPulseTime), "21 14");
    // What the host does not give is the state's own.
    EXPECT_EQ(Read(ObjectType::kAccessDoor, 2, Property::kDoorExtendedPulseTime), "22 01 2C");
    EXPECT_EQ(Read(ObjectType::kAccessDoor, 2, Property::kMaskedAlarmValues), "91 04");
    EXPECT_EQ(Read(ObjectType::kAccessDoor, 2, Property::kCurrentCommandPriority), "00");
    EXPECT_TRUE(Device()->DeleteObject(door));
    EXPECT_EQ(BACnetAccessDoorObjects::Get(*Device(), 2), nullptr);
}

// A pulse written at priority 8 is timed by the loop: the door is due when
// it ends, not before, and its slot is given up then.
TEST_F(DeviceAccessDoors, APulseEndsInTheLoopAndGivesItsSlotUp) {
    Subscribe(kValueWatcher, ObjectType::kAccessDoor, 1, Property::kPresentValue);
    ASSERT_EQ(Command(new BACnetPrimitiveENUM(Door::kPulseUnlock), 8), "ok");
    EXPECT_EQ(ReadDoor(Property::kCurrentCommandPriority), "21 08");
    EXPECT_EQ(ReadDoor(Property::kPresentValue), "91 02");
    Notified();
    Pass(1);
    const std::uint32_t door = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessDoor, 1);
    EXPECT_EQ(Device()->GetObjectStateDueTime(door), std::optional<std::uint64_t>(5000));
    PassSeconds(4998);
    EXPECT_EQ(ReadDoor(Property::kCurrentCommandPriority), "21 08");
    EXPECT_EQ(State().GetEffectiveValue(), Door::kPulseUnlock);
    EXPECT_TRUE(Notified().empty());
    Pass(1);
    EXPECT_EQ(ReadDoor(Property::kCurrentCommandPriority), "00");
    EXPECT_EQ(ReadDoor(Property::kPresentValue), "91 00");
    EXPECT_EQ(Notified(), Processes{kValueWatcher});

    // A pulse held back by priority 5 is given up at once.
    ASSERT_EQ(Command(new BACnetPrimitiveENUM(Door::kUnlock), 5), "ok");
    ASSERT_EQ(Command(new BACnetPrimitiveENUM(Door::kPulseUnlock), 8), "ok");
    EXPECT_EQ(ReadDoor(Property::kCurrentCommandPriority), "21 05");
    EXPECT_EQ(State().GetCommandedValue(), Door::kUnlock);
}

TEST_F(DeviceAccessDoors, TheUnlockDelayRunsInTheLoop) {
    const std::uint32_t door = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessDoor, 1);
    ASSERT_TRUE(Device()->DeleteObject(door));
    host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorUnlockDelayTime, UInt{30});
    AddDoor();
    EXPECT_EQ(ReadDoor(Property::kDoorUnlockDelayTime), "21 1E");
    // The loop clock moves before the write: the delay counts from it.
    PassSeconds(7000);
    ASSERT_EQ(Command(new BACnetPrimitiveENUM(Door::kUnlock), 8), "ok");
    PassSeconds(2999);
    EXPECT_EQ(State().GetEffectiveValue(), Door::kLock);
    EXPECT_EQ(ReadDoor(Property::kSecuredStatus), "91 00");
    Pass(1);
    EXPECT_EQ(State().GetEffectiveValue(), Door::kUnlock);
    EXPECT_EQ(ReadDoor(Property::kSecuredStatus), "91 01");
}

// A door locked while it stands open raises DOOR_OPEN_TOO_LONG when its
// open-too-long time runs out, and returns to NORMAL once the host reports
// it closed; each change of Door_Alarm_State is reported.
TEST_F(DeviceAccessDoors, ADoorLeftOpenAfterLockingRaisesItsAlarm) {
    Subscribe(kAlarmWatcher, ObjectType::kAccessDoor, 1, Property::kDoorAlarmState);
    host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorStatus, Enum{Status::kOpened});
    ASSERT_EQ(Command(new BACnetPrimitiveENUM(Door::kUnlock), 8), "ok");
    Pass(1000);
    ASSERT_EQ(Command(new BACnetPrimitiveNULL(), 8), "ok");
    PassSeconds(4000);
    EXPECT_EQ(ReadDoor(Property::kDoorAlarmState), "91 00");
    EXPECT_TRUE(Notified().empty());
    // The door is looked at every second while it may be too long open.
    PassSeconds(1000);
    EXPECT_EQ(ReadDoor(Property::kDoorAlarmState), "91 02");
    EXPECT_EQ(Notified(), Processes{kAlarmWatcher});
    PassSeconds(3000);
    EXPECT_TRUE(Notified().empty());
    host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorStatus, Enum{Status::kClosed});
    Pass(1000);
    EXPECT_EQ(ReadDoor(Property::kDoorAlarmState), "91 00");
    EXPECT_EQ(Notified(), Processes{kAlarmWatcher});
    const std::uint32_t door = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessDoor, 1);
    EXPECT_EQ(Device()->GetObjectStateDueTime(door), std::nullopt);

    // Closed within its time: no alarm.
    ASSERT_EQ(Command(new BACnetPrimitiveENUM(Door::kUnlock), 8), "ok");
    ASSERT_EQ(Command(new BACnetPrimitiveNULL(), 8), "ok");
    PassSeconds(10000);
    EXPECT_EQ(ReadDoor(Property::kDoorAlarmState), "91 00");
    EXPECT_TRUE(Notified().empty());
}

TEST_F(DeviceAccessDoors, DoorAlarmStateIsWrittenOutOfServiceOnly) {
    Subscribe(kAlarmWatcher, ObjectType::kAccessDoor, 1, Property::kDoorAlarmState);
    const auto writeAlarm = [&](BACnetObjectBase* written) {
        return Write(ObjectType::kAccessDoor, 1, Property::kDoorAlarmState, written);
    };
    EXPECT_EQ(writeAlarm(new BACnetPrimitiveENUM(BACnetDoorAlarmState::kForcedOpen)), "2/40");
    host_.Hold(ObjectType::kAccessDoor, 1, Property::kOutOfService, true);
    EXPECT_EQ(writeAlarm(new BACnetPrimitiveENUM(BACnetDoorAlarmState::kForcedOpen)), "ok");
    EXPECT_EQ(ReadDoor(Property::kDoorAlarmState), "91 03");
    EXPECT_EQ(Notified(), Processes{kAlarmWatcher});
    EXPECT_EQ(writeAlarm(new BACnetPrimitiveENUM(9)), "2/37");
    EXPECT_EQ(writeAlarm(new BACnetPrimitiveBOOL(true)), "2/9");
    EXPECT_EQ(ReadDoor(Property::kDoorAlarmState), "91 03");
    // Door_Status goes to the host.
    EXPECT_EQ(Write(ObjectType::kAccessDoor, 1, Property::kDoorStatus, new BACnetPrimitiveENUM(Status::kOpened)), "ok");
    EXPECT_EQ(ReadDoor(Property::kDoorStatus), "91 01");
}

TEST_F(DeviceAccessDoors, PresentValueWritesAreCheckedAndTracked) {
    EXPECT_EQ(Command(new BACnetPrimitiveENUM(4), 8), "2/37");
    EXPECT_EQ(Command(new BACnetPrimitiveBOOL(true), 8), "2/9");
    EXPECT_EQ(ReadDoor(Property::kCurrentCommandPriority), "00");
    // A writer with a value source is recorded with the time of its command.
    const std::uint32_t door = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessDoor, 1);
    ASSERT_TRUE(Device()->SetPropertyEnabled(door, Property::kValueSource, true));
    ASSERT_TRUE(Device()->SetPropertyEnabled(door, Property::kLastCommandTime, true));
    BACnetValueSource source = DecodedWhole<BACnetValueSource>("1E 0C 02 00 00 09 1C 08 40 00 02 1F");
    ASSERT_EQ(
        Write(ObjectType::kAccessDoor, 1, Property::kPresentValue, new BACnetPrimitiveENUM(Door::kUnlock), 4, &source),
        "ok");
    EXPECT_EQ(ReadDoor(Property::kValueSource), "1E 0C 02 00 00 09 1C 08 40 00 02 1F");
    // 2026-12-27 10:00:00.00, a Sunday.
    EXPECT_EQ(ReadDoor(Property::kLastCommandTime), "2E A4 7E 0C 1B 07 B4 0A 00 00 00 2F");
    ASSERT_EQ(Command(new BACnetPrimitiveNULL(), 4), "ok");
    EXPECT_EQ(ReadDoor(Property::kValueSource), "08");
}

// Secured_Status from the door's status and lock as the host reports them,
// its event state, alarm values and the value it is driven to.
TEST_F(DeviceAccessDoors, SecuredStatusFollowsTheDoorAndItsLock) {
    const std::uint32_t door = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessDoor, 1);
    struct Case {
        std::optional<std::uint32_t> doorStatus;
        std::optional<std::uint32_t> lockStatus;  // none: Lock_Status not enabled
        bool unlocked;
        std::uint32_t eventState;
        const char* expected;
    };
    for (const Case& c : {
             Case{Status::kClosed, std::nullopt, false, 0, "91 00"},
             Case{Status::kUnused, BACnetLockStatus::kUnused, false, 0, "91 00"},
             Case{Status::kClosed, std::nullopt, true, 0, "91 01"},
             Case{Status::kOpened, std::nullopt, false, 0, "91 01"},
             Case{Status::kClosed, BACnetLockStatus::kLockFault, false, 0, "91 01"},
             Case{Status::kClosed, std::nullopt, false, 2, "91 01"},
             Case{std::nullopt, std::nullopt, false, 0, "91 02"},
         }) {
        if (c.doorStatus.has_value()) {
            host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorStatus, Enum{*c.doorStatus});
        } else {
            host_.Forget(ObjectType::kAccessDoor, 1, Property::kDoorStatus);
        }
        ASSERT_TRUE(Device()->SetPropertyEnabled(door, Property::kLockStatus, c.lockStatus.has_value()));
        if (c.lockStatus.has_value()) {
            host_.Hold(ObjectType::kAccessDoor, 1, Property::kLockStatus, Enum{*c.lockStatus});
        }
        host_.Hold(ObjectType::kAccessDoor, 1, Property::kEventState, Enum{c.eventState});
        ASSERT_EQ(Command(c.unlocked ? static_cast<BACnetObjectBase*>(new BACnetPrimitiveENUM(Door::kUnlock))
                                     : new BACnetPrimitiveNULL(),
                          8),
                  "ok");
        EXPECT_EQ(ReadDoor(Property::kSecuredStatus), c.expected)
            << c.doorStatus.value_or(99) << " " << c.lockStatus.value_or(99) << " " << c.unlocked;
    }
    // A Lock_Status the host cannot give: unknown.
    host_.Hold(ObjectType::kAccessDoor, 1, Property::kDoorStatus, Enum{Status::kClosed});
    ASSERT_TRUE(Device()->SetPropertyEnabled(door, Property::kLockStatus, true));
    host_.Forget(ObjectType::kAccessDoor, 1, Property::kLockStatus);
    EXPECT_EQ(ReadDoor(Property::kSecuredStatus), "91 02");
}

}  // namespace
}  // namespace ZyrBACnetStack
