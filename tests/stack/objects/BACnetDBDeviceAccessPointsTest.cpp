#include "stack/datatypes/BACnetDateTime.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetAccessPointObjects.h"
#include "stack/objects/BACnetStackAccessPoint.h"
#include "tests/stack/support/LoopDeviceBed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

// The Access Point objects of a device: their states made from the host's
// configuration, the writes through the write path, the lockout relinquished
// and Out_Of_Service followed by the device loop on a clock the test moves,
// and the properties reported for each access event, in order.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Processes = std::vector<std::uint32_t>;
using UInt = FakePropertyHost::UInt;

// One subscriber per reported property, numbered in the order the device
// reports them.
enum Watcher : std::uint32_t { kLockout = 1, kEvent, kTag, kTime, kCredential, kFailedAttempts };

class DeviceAccessPoints : public LoopDeviceBed {
protected:
    void SetUp() override {
        LoopDeviceBed::SetUp();
        host_.Hold(ObjectType::kAccessPoint, 1, Property::kLockoutRelinquishTime, UInt{5});
        host_.Hold(ObjectType::kAccessPoint, 1, Property::kPriorityForWriting, UInt{9});
        host_.Hold(ObjectType::kAccessPoint, 1, Property::kOutOfService, false);
        const std::uint32_t point = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessPoint, 1);
        ASSERT_TRUE(Device()->AddObject(point));
        for (const std::uint32_t property :
             {Property::kLockoutRelinquishTime, Property::kPriorityForWriting, Property::kFailedAttempts}) {
            ASSERT_TRUE(Device()->SetPropertyEnabled(point, property, true));
        }
        for (const auto& [watcher, property] :
             {std::pair{kLockout, Property::kLockout}, std::pair{kEvent, Property::kAccessEvent},
              std::pair{kTag, Property::kAccessEventTag}, std::pair{kTime, Property::kAccessEventTime},
              std::pair{kCredential, Property::kAccessEventCredential},
              std::pair{kFailedAttempts, Property::kFailedAttempts}}) {
            Subscribe(watcher, ObjectType::kAccessPoint, 1, property);
        }
        Pass(0);
    }

    std::string ReadPoint(std::uint32_t property) { return Read(ObjectType::kAccessPoint, 1, property); }
    std::string WritePoint(std::uint32_t property, BACnetObjectBase* written) {
        return Write(ObjectType::kAccessPoint, 1, property, written);
    }
};

TEST_F(DeviceAccessPoints, AddedPointsTakeTheirConfigurationFromTheHost) {
    EXPECT_EQ(ReadPoint(Property::kLockoutRelinquishTime), "21 05");
    EXPECT_EQ(ReadPoint(Property::kPriorityForWriting), "21 09");
    EXPECT_EQ(ReadPoint(Property::kLockout), "10");
    EXPECT_EQ(ReadPoint(Property::kAccessEvent), "91 00");
    EXPECT_EQ(ReadPoint(Property::kAuthenticationStatus), "91 01");
    EXPECT_EQ(ReadPoint(Property::kOutOfService), "10");
    EXPECT_EQ(WritePoint(Property::kThreatLevel, new BACnetPrimitiveUINT(101)), "2/37");
    EXPECT_EQ(WritePoint(Property::kActiveAuthenticationPolicy, new BACnetPrimitiveUINT(0)), "2/37");
    EXPECT_EQ(WritePoint(Property::kThreatLevel, new BACnetPrimitiveUINT(40)), "ok");
    EXPECT_EQ(ReadPoint(Property::kThreatLevel), "21 28");
    const std::uint32_t point = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAccessPoint, 1);
    EXPECT_TRUE(Device()->DeleteObject(point));
    EXPECT_EQ(BACnetAccessPointObjects::Get(*Device(), 1), nullptr);
    EXPECT_FALSE(BACnetAccessPointObjects::Run(*Device(), 1, nullptr, 0, BACnetDateTime()));
}

// A Lockout written TRUE makes its access event, reported after Lockout;
// the loop clears it when its relinquish time has passed and reports that
// event with Lockout first.
TEST_F(DeviceAccessPoints, ALockoutIsRelinquishedByTheLoopAndReported) {
    Pass(3000);
    EXPECT_EQ(Notified(), Processes{});
    ASSERT_EQ(WritePoint(Property::kLockout, new BACnetPrimitiveBOOL(true)), "ok");
    EXPECT_EQ(Notified(), (Processes{kLockout, kEvent, kTag, kTime, kFailedAttempts}));
    EXPECT_EQ(ReadPoint(Property::kAccessEvent), "91 07");
    EXPECT_EQ(ReadPoint(Property::kAccessEventTag), "21 01");
    EXPECT_EQ(ReadPoint(Property::kAccessEventCredential), "1C 08 3F FF FF");
    // 2026-12-27 (a Sunday) 10:00:03.
    EXPECT_EQ(ReadPoint(Property::kAccessEventTime), "2E A4 7E 0C 1B 07 B4 0A 00 03 00 2F");
    PassSeconds(4999);
    EXPECT_EQ(ReadPoint(Property::kLockout), "11");
    EXPECT_EQ(Notified(), Processes{});
    Pass(1);
    EXPECT_EQ(ReadPoint(Property::kLockout), "10");
    EXPECT_EQ(ReadPoint(Property::kAccessEvent), "91 08");
    EXPECT_EQ(ReadPoint(Property::kAccessEventTag), "21 02");
    EXPECT_EQ(Notified(), (Processes{kLockout, kEvent, kTag, kTime, kCredential}));

    // A write that changes nothing makes no event: only the written
    // property is reported.
    ASSERT_EQ(WritePoint(Property::kLockout, new BACnetPrimitiveBOOL(false)), "ok");
    EXPECT_EQ(Notified(), Processes{});
    EXPECT_EQ(ReadPoint(Property::kAccessEventTag), "21 02");
}

// The host's Out_Of_Service is looked at every second: the first look only
// records it, each change after makes its access event.
TEST_F(DeviceAccessPoints, OutOfServiceChangesMakeAccessEvents) {
    Pass(1000);
    host_.Hold(ObjectType::kAccessPoint, 1, Property::kOutOfService, true);
    EXPECT_EQ(ReadPoint(Property::kAuthenticationStatus), "91 02");
    EXPECT_EQ(Notified(), Processes{});
    Pass(1000);
    EXPECT_EQ(ReadPoint(Property::kAccessEvent), "91 0A");
    EXPECT_EQ(Notified(), (Processes{kEvent, kTag, kTime, kCredential}));
    Pass(1000);
    EXPECT_EQ(Notified(), Processes{});

    // A host that does not answer leaves the point as it was.
    host_.Forget(ObjectType::kAccessPoint, 1, Property::kOutOfService);
    Pass(1000);
    EXPECT_EQ(Notified(), Processes{});
    host_.Hold(ObjectType::kAccessPoint, 1, Property::kOutOfService, false);
    Pass(1000);
    EXPECT_EQ(ReadPoint(Property::kAccessEvent), "91 0B");
    EXPECT_EQ(ReadPoint(Property::kAccessEventTag), "21 02");
    // The credential is the unknown one again: its subscriber hears nothing.
    EXPECT_EQ(Notified(), (Processes{kEvent, kTag, kTime}));
}

}  // namespace
}  // namespace ZyrBACnetStack
