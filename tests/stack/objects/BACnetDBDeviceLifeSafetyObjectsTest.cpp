#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/objects/BACnetLifeSafetyObjects.h"
#include "stack/objects/BACnetStackLifeSafetyObject.h"
#include "stack/objects/BACnetStackLifeSafetyZone.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/stack/support/PropertyPaths.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The Life Safety Points and Zones of a device: their states made from the
// host when they are added, and their reads and writes through the stack's
// property paths.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using State = BACnetLifeSafetyState;
using Mode = BACnetLifeSafetyMode;
using Host = FakePropertyHost;

constexpr std::uint32_t kDevice = 5;
// Two writers, by their addresses.
constexpr const char* kOperator = "2E 21 00 61 05 2F";
constexpr const char* kOther = "2E 21 00 61 06 2F";

std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(type, instance);
}

class DeviceLifeSafetyObjects : public testing::Test {
protected:
    void SetUp() override {
        *stack_.GetCallbacks() = host_.Callbacks();
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        for (const std::uint16_t type :
             {std::uint16_t{ObjectType::kLifeSafetyPoint}, std::uint16_t{ObjectType::kLifeSafetyZone}}) {
            host_.Hold(type, 1, Property::kTrackingValue, Host::Enum{State::kPreAlarm});
            host_.Hold(type, 1, Property::kMode, Host::Enum{Mode::kOn});
            host_.Hold(type, 1, Property::kAcceptedModes, Host::EnumList{{Mode::kOn, Mode::kTest}});
            host_.Hold(type, 1, Property::kAlarmValues, Host::EnumList{{State::kAlarm}});
            host_.Hold(type, 1, Property::kOutOfService, false);
            host_.Hold(type, 1, Property::kSilenced, Host::Enum{BACnetSilencedState::kVisibleSilenced});
            ASSERT_TRUE(Device()->AddObject(Id(type, 1)));
            ASSERT_TRUE(Device()->SetPropertyEnabled(Id(type, 1), Property::kValueSource, true));
        }
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }

    // A write by `writer` (a value source, encoded), when given.
    std::string Write(std::uint16_t type, std::uint32_t property, BACnetObjectBase* written,
                      const char* writer = nullptr) {
        BACnetValueSource source;
        if (writer != nullptr) {
            const Octets octets = FromHex(writer);
            BACnetStackErrorContainer decodeError;
            EXPECT_EQ(source.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &decodeError),
                      octets.size());
        }
        return WriteThroughStack(Device(), stack_.GetCallbacks(), type, 1, property, BACnetAbstractSyntaxType(written),
                                 false, 0, 16, writer != nullptr ? &source : nullptr);
    }
    std::string Read(std::uint16_t type, std::uint32_t property) {
        return ReadThroughStack(Device(), stack_.GetCallbacks(), type, 1, property);
    }

    Host host_;
    BACnetInterface stack_;
};

TEST_F(DeviceLifeSafetyObjects, StatesStartFromWhatTheHostGives) {
    for (const std::uint16_t type :
         {std::uint16_t{ObjectType::kLifeSafetyPoint}, std::uint16_t{ObjectType::kLifeSafetyZone}}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Read(type, Property::kPresentValue), "91 01");
        EXPECT_EQ(Read(type, Property::kTrackingValue), "91 01");
        EXPECT_EQ(Read(type, Property::kMode), "91 01");
        EXPECT_EQ(Read(type, Property::kAcceptedModes), "91 01 91 02");
        // An optional list is the state's once the host enables it.
        EXPECT_EQ(Read(type, Property::kAlarmValues), "error 2/32");
        ASSERT_TRUE(Device()->SetPropertyEnabled(Id(type, 1), Property::kAlarmValues, true));
        EXPECT_EQ(Read(type, Property::kAlarmValues), "91 02");
        EXPECT_EQ(Read(type, Property::kSilenced), "91 02");
        EXPECT_EQ(Read(type, Property::kOperationExpected), "91 00");
    }
    EXPECT_EQ(Read(ObjectType::kLifeSafetyZone, Property::kZoneMembers), "");
    // What the host does not give starts quiet and empty.
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kLifeSafetyPoint, 2)));
    const BACnetStackLifeSafetyObject* bare = BACnetLifeSafetyObjects::GetPoint(*Device(), 2);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetPresentValue(), State::kQuiet);
    EXPECT_TRUE(bare->GetAcceptedModes().empty());
    EXPECT_TRUE(Device()->DeleteObject(Id(ObjectType::kLifeSafetyPoint, 2)));
    EXPECT_EQ(BACnetLifeSafetyObjects::GetPoint(*Device(), 2), nullptr);
}

TEST_F(DeviceLifeSafetyObjects, ValueSourceIsWrittenOnlyByTheLastModeWriter) {
    const auto chosen = DecodedWhole<BACnetValueSource>("1E 1C 05 00 00 01 1F");
    StackLogCapture log;
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kMode, new BACnetPrimitiveENUM(Mode::kArmed), kOperator),
              "2/37");
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kMode, new BACnetPrimitiveENUM(Mode::kTest), kOperator),
              "ok");
    EXPECT_EQ(Read(ObjectType::kLifeSafetyPoint, Property::kMode), "91 02");
    EXPECT_EQ(Read(ObjectType::kLifeSafetyPoint, Property::kValueSource), kOperator);
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kValueSource, chosen.Clone(), kOther), "2/40");
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kValueSource, chosen.Clone()), "2/40");
    EXPECT_EQ(Read(ObjectType::kLifeSafetyPoint, Property::kValueSource), kOperator);
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kValueSource, chosen.Clone(), kOperator), "ok");
    EXPECT_EQ(Read(ObjectType::kLifeSafetyPoint, Property::kValueSource), "1E 1C 05 00 00 01 1F");
    // The zone keeps a commander of its own.
    EXPECT_EQ(Write(ObjectType::kLifeSafetyZone, Property::kValueSource, chosen.Clone(), kOperator), "2/40");
}

TEST_F(DeviceLifeSafetyObjects, AZoneFollowsItsPointAndCatchesUpWhenBackInService) {
    BACnetStackLifeSafetyZone* zone = BACnetLifeSafetyObjects::GetZone(*Device(), 1);
    ASSERT_NE(zone, nullptr);
    zone->SetZoneMembers({BACnetDeviceObjectReference(false, 0, ObjectType::kLifeSafetyPoint, 1)});
    // Tracking_Value is written while the point is out of service.
    host_.Hold(ObjectType::kLifeSafetyPoint, 1, Property::kOutOfService, true);
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kTrackingValue, new BACnetPrimitiveENUM(State::kAlarm)),
              "ok");
    EXPECT_EQ(Read(ObjectType::kLifeSafetyZone, Property::kPresentValue), "91 02");
    // The point's alarm is latched: back to quiet, the zone still sees it.
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kTrackingValue, new BACnetPrimitiveENUM(State::kQuiet)),
              "ok");
    EXPECT_EQ(Read(ObjectType::kLifeSafetyPoint, Property::kPresentValue), "91 02");
    EXPECT_EQ(zone->GetTrackingValue(), State::kQuiet);
    EXPECT_EQ(zone->GetPresentValue(), State::kAlarm);

    // Out of service, the zone holds still; written back in service, it
    // takes its members' values at once.
    host_.Hold(ObjectType::kLifeSafetyZone, 1, Property::kOutOfService, true);
    zone->SetZoneMembers({});
    EXPECT_EQ(Write(ObjectType::kLifeSafetyPoint, Property::kTrackingValue, new BACnetPrimitiveENUM(State::kFault)),
              "ok");
    EXPECT_EQ(zone->GetPresentValue(), State::kAlarm);
    ASSERT_TRUE(Device()->SetPropertyWritable(Id(ObjectType::kLifeSafetyZone, 1), Property::kOutOfService, true));
    host_.ClearCalls();
    EXPECT_EQ(Write(ObjectType::kLifeSafetyZone, Property::kOutOfService, new BACnetPrimitiveBOOL(false)), "ok");
    EXPECT_EQ(host_.CallsStartingWith("Set").size(), 1U);
    EXPECT_EQ(zone->GetPresentValue(), State::kQuiet);
}

}  // namespace
}  // namespace ZyrBACnetStack
