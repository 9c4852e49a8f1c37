/*
 * Checks, on a device database holding one notification class and two inputs, when an event record
 * exists and what it adds to its object. The first test follows the notification class's record
 * through a rename, a repeated add and a delete. The second switches intrinsic reporting on and
 * off for an input and reads back the record, the property list, the write access and the pending
 * queues. Records come and go with these calls, so the tests look them up again after a change.
 */
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/events/BACnetIntrinsicReporting.h"
#include "stack/events/BACnetNotificationClassObjects.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

// The records a device keeps for intrinsic reporting: a Notification
// Class's, made with its object, and the alarm-and-event record the host
// enables for an object, with the properties it brings.
namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kSelf = 5;
const std::uint32_t kClass = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNotificationClass, 1);
const std::uint32_t kInput = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 1);
const std::uint32_t kBinary = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kBinaryInput, 1);

// GoogleTest builds a new fixture for each test, so a rename or delete in one test can't reach the
// next. The ASSERTs in SetUp stop a test whose objects could not be added.
class DeviceAlarmRecords : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device_.AddObject(kClass));
        ASSERT_TRUE(device_.AddObject(kInput));
        ASSERT_TRUE(device_.AddObject(kBinary));
    }
    // Null means either that the object has no record or that its record is of another type, so
    // callers test for null before looking inside.
    const BACnetStackAlarmAndEventObject* Record(std::uint32_t object) const {
        return dynamic_cast<const BACnetStackAlarmAndEventObject*>(device_.GetAlarmAndEventObject(object));
    }
    bool Listed(std::uint32_t object, std::uint32_t property) const {
        std::set<std::uint32_t> properties;
        device_.GetPropertyList(object, properties);
        return properties.contains(property);
    }
    // False both for a property without a profile and for one with a read-only profile. A false
    // answer alone doesn't show that the property exists, which is why the test pairs it with
    // Listed.
    bool Writable(std::uint32_t object, std::uint32_t property) const {
        BACnetDBPropertyProfile profile;
        return device_.GetPropertyProfile(object, property, profile) && profile.IsWritable();
    }

    BACnetDBDevice device_{kSelf, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    ZyrTest::FakePropertyHost host_;
};

TEST_F(DeviceAlarmRecords, ANotificationClassHasItsRecordUnderItsIdentifier) {
    ASSERT_NE(BACnetNotificationClassObjects::Get(device_, 1), nullptr);
    EXPECT_EQ(BACnetNotificationClassObjects::Get(device_, 1)->GetNotificationClass(), 1u);
    // Renamed, the record follows and answers to its new number.
    const std::uint32_t renamed = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNotificationClass, 8);
    // The instance number goes from 1 to 8, so the lookup must fail under 1 and succeed under 8; a
    // record left under the old number would answer for an object that is gone.
    ASSERT_TRUE(device_.UpdateObjectIdentifier(kClass, renamed));
    EXPECT_EQ(BACnetNotificationClassObjects::Get(device_, 1), nullptr);
    ASSERT_NE(BACnetNotificationClassObjects::Get(device_, 8), nullptr);
    EXPECT_EQ(BACnetNotificationClassObjects::Get(device_, 8)->GetNotificationClass(), 8u);
    // Added again, an object keeps the record it has.
    BACnetStackNotificationClass* record = BACnetNotificationClassObjects::Get(device_, 8);
    // AddObject also succeeds for an object that already exists, and the pointer comparison shows
    // that it makes no second record.
    ASSERT_TRUE(device_.AddObject(renamed));
    EXPECT_EQ(BACnetNotificationClassObjects::Get(device_, 8), record);
    ASSERT_TRUE(device_.DeleteObject(renamed));
    EXPECT_EQ(BACnetNotificationClassObjects::Get(device_, 8), nullptr);
}

TEST_F(DeviceAlarmRecords, TheRecordBringsItsPropertiesAndTakesThemAway) {
    // Taken before the switch, this shows that Event_Enable comes with the record and is not part
    // of the plain analog input.
    EXPECT_FALSE(Listed(kInput, Property::kEventEnable));
    ASSERT_TRUE(BACnetIntrinsicReporting::SetEnabled(device_, kInput, true, &host_.Callbacks()));
    ASSERT_TRUE(BACnetIntrinsicReporting::SetEnabled(device_, kBinary, true, &host_.Callbacks()));
    const BACnetStackAlarmAndEventObject* input = Record(kInput);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->IsEventDetectionEnabled());
    ASSERT_NE(input->GetFaultAlgorithm(), nullptr);
    EXPECT_EQ(input->GetFaultAlgorithm()->GetFaultType(), BACnetFaultType::kFaultOutOfRange);
    const BACnetStackAlarmAndEventObject* binary = Record(kBinary);
    ASSERT_NE(binary, nullptr);
    // A record can do without a fault algorithm: the analog input gets the out-of-range one, the
    // binary input none, so a null here is a normal answer.
    EXPECT_EQ(binary->GetFaultAlgorithm(), nullptr);
    // Enabled twice, the record stays the one it was.
    ASSERT_TRUE(BACnetIntrinsicReporting::SetEnabled(device_, kInput, true, &host_.Callbacks()));
    EXPECT_EQ(Record(kInput), input);

    // Configuration is the peers' to write; what the record finds is not.
    EXPECT_TRUE(Listed(kInput, Property::kEventEnable));
    EXPECT_TRUE(Writable(kInput, Property::kEventEnable));
    EXPECT_TRUE(Listed(kInput, Property::kAckedTransitions));
    EXPECT_FALSE(Writable(kInput, Property::kAckedTransitions));
    // The limits belong to the out-of-range algorithm.
    EXPECT_TRUE(Listed(kInput, Property::kFaultHighLimit));
    EXPECT_TRUE(Writable(kInput, Property::kFaultLowLimit));
    EXPECT_FALSE(Listed(kBinary, Property::kFaultHighLimit));

    // Both queues get an entry for the input first, so that the empty queues below prove that
    // disabling removes them. An entry left behind would name an object that has no record any
    // more.
    device_.AddAlarmAndEventToPendingQueue(kInput, device_.GetAlarmAndEventObject(kInput));
    device_.AddToPendingReliabilityQueue(kInput);
    ASSERT_TRUE(BACnetIntrinsicReporting::SetEnabled(device_, kInput, false, &host_.Callbacks()));
    EXPECT_EQ(device_.GetAlarmAndEventObject(kInput), nullptr);
    EXPECT_TRUE(device_.GetAlarmAndEventPendingQueue().empty());
    EXPECT_TRUE(device_.TakePendingReliabilityQueue().empty());
    // Event_Enable stands for the record's own properties and the high limit for those of its
    // algorithm; both kinds must leave the list together.
    for (const std::uint32_t property : {Property::kEventEnable, Property::kFaultHighLimit, Property::kReliability}) {
        SCOPED_TRACE(property);
        EXPECT_FALSE(Listed(kInput, property));
    }
    // Event_State is the type's own.
    EXPECT_TRUE(Listed(kInput, Property::kEventState));
    // Disabling works on one object: the binary input keeps its record.
    EXPECT_NE(Record(kBinary), nullptr);

    // Instance 2 was not added to the device. Switching fails for it in both directions, so
    // disabling an unknown object is a failure too, not a silent success.
    const std::uint32_t missing = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 2);
    EXPECT_FALSE(BACnetIntrinsicReporting::SetEnabled(device_, missing, true, &host_.Callbacks()));
    EXPECT_FALSE(BACnetIntrinsicReporting::SetEnabled(device_, missing, false, &host_.Callbacks()));
}

}  // namespace
}  // namespace ZyrBACnetStack
