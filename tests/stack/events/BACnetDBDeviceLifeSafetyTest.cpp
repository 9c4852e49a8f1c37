/*
 * Builds a device with Life Safety Points and Zones and checks how a state travels from the points
 * into the zones, and how a point's Mode reaches the fault algorithm of its alarm record. The
 * fixture registers an identifier and then attaches a state object, which the device controls from
 * there on while the tests keep a plain pointer to it. A setter changes that one object;
 * ReconcileZone, NotifyObjectChanged, PropagateZones or HandleChange must follow before a zone or
 * an algorithm takes the change over. The fake host supplies Out_Of_Service through its callbacks.
 */
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetLifeSafetyFaultAlgorithm.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/objects/BACnetLifeSafetyObjects.h"
#include "stack/objects/BACnetStackLifeSafetyObject.h"
#include "stack/objects/BACnetStackLifeSafetyZone.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// What the device hands the algorithms of a record when a life-safety
// object changes, and the Life Safety Zones that follow their members.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using State = BACnetLifeSafetyState;

constexpr std::uint32_t kSelf = 5;

std::uint32_t Point(std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLifeSafetyPoint, instance);
}
std::uint32_t Zone(std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLifeSafetyZone, instance);
}
// With otherDevice false the reference is still given device 6 (kSelf + 1), so a lookup that
// ignored the flag would miss the local object. With true, the same type and instance must not be
// matched to this device's own object.
BACnetDeviceObjectReference Member(std::uint32_t objectIdentifier, bool otherDevice = false) {
    return BACnetDeviceObjectReference(otherDevice, kSelf + 1, BACnetDBDevice::ObjectTypeOf(objectIdentifier),
                                       BACnetDBDevice::InstanceOf(objectIdentifier));
}

class LifeSafetyOfADevice : public testing::Test {
protected:
    // Present and tracking value start equal, so a test that later sets one of them can tell which
    // of the two a zone followed. The device takes control of the point; the returned pointer is
    // for access and must not be deleted.
    BACnetStackLifeSafetyObject* AddPoint(std::uint32_t instance, std::uint32_t state) {
        EXPECT_TRUE(device_.AddObject(Point(instance)));
        auto* point = new BACnetStackLifeSafetyObject();
        point->SetPresentValue(state);
        point->SetTrackingValue(state);
        EXPECT_TRUE(device_.SetObjectStateAndTakeControl(Point(instance), point));
        return point;
    }
    // The order of the members matters, since a zone takes its state from the first one that is
    // not quiet. Nothing is reconciled here: the zone follows its members once a test asks for it.
    BACnetStackLifeSafetyZone* AddZone(std::uint32_t instance, std::vector<BACnetDeviceObjectReference> members) {
        EXPECT_TRUE(device_.AddObject(Zone(instance)));
        auto* zone = new BACnetStackLifeSafetyZone();
        zone->SetZoneMembers(std::move(members));
        EXPECT_TRUE(device_.SetObjectStateAndTakeControl(Zone(instance), zone));
        return zone;
    }

    BACnetDBDevice device_{kSelf, TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    FakePropertyHost host_;
};

TEST_F(LifeSafetyOfADevice, AZoneTakesTheFirstMemberThatIsNotQuiet) {
    BACnetStackLifeSafetyObject* first = AddPoint(1, State::kQuiet);
    AddPoint(2, State::kAlarm);
    AddPoint(3, State::kFault);
    // Point 4 of another device and an object that is no life-safety object
    // here are passed over.
    ASSERT_TRUE(device_.AddObject(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 1)));
    // This local point shares type and instance with the foreign reference that heads the zone's
    // list. Were that reference resolved in this device, the zone would show kTamper instead of
    // kAlarm.
    AddPoint(4, State::kTamper);
    BACnetStackLifeSafetyZone* zone =
        AddZone(1, {Member(Point(4), true), Member(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 1)),
                    Member(Point(1)), Member(Point(2)), Member(Point(3))});
    EXPECT_EQ(BACnetLifeSafetyObjects::GetPointOrZone(device_, Point(1)), first);
    // The Analog Input exists in the device, yet the lookup gives null because its type is neither
    // point nor zone.
    EXPECT_EQ(BACnetLifeSafetyObjects::GetPointOrZone(
                  device_, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 1)),
              nullptr);

    // The result tells whether the zone changed: true on the step to kAlarm, false on the repeat
    // below with the same members.
    EXPECT_TRUE(BACnetLifeSafetyObjects::ReconcileZone(device_, 1, &host_.Callbacks()));
    EXPECT_EQ(zone->GetPresentValue(), State::kAlarm);
    EXPECT_EQ(zone->GetTrackingValue(), State::kAlarm);
    EXPECT_FALSE(BACnetLifeSafetyObjects::ReconcileZone(device_, 1, &host_.Callbacks()));

    // Out of service, the zone keeps its values while its members change.
    first->SetPresentValue(State::kPreAlarm);
    host_.Hold(ObjectType::kLifeSafetyZone, 1, BACnetPropertyIdentifier::kOutOfService, true);
    // Point 1 heads the local members and is now in kPreAlarm, so this call would change the zone
    // if Out_Of_Service were ignored.
    BACnetLifeSafetyObjects::NotifyObjectChanged(device_, Point(1), &host_.Callbacks());
    EXPECT_EQ(zone->GetPresentValue(), State::kAlarm);
    host_.Hold(ObjectType::kLifeSafetyZone, 1, BACnetPropertyIdentifier::kOutOfService, false);
    // Clearing Out_Of_Service in the host does not touch the zone; another notification brings in
    // the member's state.
    BACnetLifeSafetyObjects::NotifyObjectChanged(device_, Point(1), &host_.Callbacks());
    EXPECT_EQ(zone->GetPresentValue(), State::kPreAlarm);
    // The two values are searched separately. Point 1 has a new present value but still tracks
    // kQuiet, so the tracking value comes from point 2, the next member that is not quiet.
    EXPECT_EQ(zone->GetTrackingValue(), State::kAlarm);

    // No member that is not quiet, or none at all: quiet.
    zone->SetZoneMembers({});
    EXPECT_TRUE(BACnetLifeSafetyObjects::ReconcileZone(device_, 1, &host_.Callbacks()));
    EXPECT_EQ(zone->GetPresentValue(), State::kQuiet);
    // There is no zone 2 in this test; an unknown instance counts as no change.
    EXPECT_FALSE(BACnetLifeSafetyObjects::ReconcileZone(device_, 2, &host_.Callbacks()));
}

TEST_F(LifeSafetyOfADevice, ZonesListingEachOtherSettleWithinTheirPasses) {
    AddPoint(1, State::kAlarm);
    BACnetStackLifeSafetyZone* a = AddZone(1, {Member(Zone(2))});
    BACnetStackLifeSafetyZone* b = AddZone(2, {Member(Zone(1)), Member(Point(1))});
    // Zone 1 lists nothing but zone 2, so it can take the alarm only after zone 2 has taken it
    // from point 1. If zone 1 is visited first, that needs a second pass.
    BACnetLifeSafetyObjects::PropagateZones(device_, &host_.Callbacks());
    EXPECT_EQ(b->GetPresentValue(), State::kAlarm);
    EXPECT_EQ(a->GetPresentValue(), State::kAlarm);
    // Each holds the other's alarm: the passes end, as many as there are
    // zones and one more.
    BACnetLifeSafetyObjects::GetPointOrZone(device_, Point(1))->SetPresentValue(State::kQuiet);
    // The point no longer supports the alarm, but each zone still finds the other one not quiet.
    // Two zones give three passes, and that bound is what stops the loop, not the states.
    BACnetLifeSafetyObjects::PropagateZones(device_, &host_.Callbacks());
    EXPECT_EQ(a->GetPresentValue(), State::kAlarm);
    EXPECT_EQ(b->GetPresentValue(), State::kAlarm);
}

TEST_F(LifeSafetyOfADevice, TheRecordsAlgorithmsTakeWhatTheyCan) {
    BACnetStackLifeSafetyObject* point = AddPoint(1, State::kQuiet);
    // Without a record there is no context to hand over.
    {
        // Captured in a block of its own, so the message expected further down cannot be satisfied
        // by this one.
        StackLogCapture log;
        EXPECT_FALSE(
            BACnetStackAlarmAndEventObject::SetAccessEventContext(device_, Point(1), 0, 126, 1, 1, 4, 10, 0, 0, 0));
        EXPECT_TRUE(
            log.Contains("has no alarm/event configuration - call "
                         "BACnetStack_SetAlarmsAndEventsForObjectEnabled for it first"));
    }
    auto* record = new BACnetStackAlarmAndEventObject();
    // Held by a unique_ptr until the handover, because a failing ASSERT_TRUE returns from the test
    // at once.
    auto algorithm = std::make_unique<BACnetLifeSafetyFaultAlgorithm>();
    ASSERT_TRUE(algorithm->ApplyFaultParameters(
        FaultParameters("3E 0E 91 02 91 03 0F 1E 0C 05 40 00 01 19 A0 1F 3F")->GetArm()));
    ASSERT_TRUE(record->SetFaultAlgorithmAndTakeControl(algorithm.release()));
    ASSERT_TRUE(device_.SetAlarmAndEventObjectAndTakeControl(Point(1), record));
    {
        // The record has no event algorithm.
        StackLogCapture log;
        // A record alone is not enough: the refusal now comes from the search for the event
        // algorithm and has its own message.
        EXPECT_FALSE(
            BACnetStackAlarmAndEventObject::SetAccessEventContext(device_, Point(1), 0, 126, 1, 1, 4, 10, 0, 0, 0));
        EXPECT_TRUE(
            log.Contains("ACCESS_EVENT algorithm not found for objectType=[lifeSafetyPoint], objectInstance=[1]"));
    }
    // Nothing is asserted about this call. It has to return normally for a record that holds a
    // fault algorithm but no event algorithm.
    device_.ResetBufferReadyCounts(Point(1), 10, 0);

    // The fault algorithm learns the Mode: its values carry it.
    point->SetMode(BACnetLifeSafetyMode::kTest);
    // SetMode changed just the point; this call carries the Mode on to the fault algorithm of the
    // point's record, and so has to come before Run.
    BACnetLifeSafetyObjects::HandleChange(device_, Point(1));
    const BACnetAbstractSyntaxType fault(new BACnetPrimitiveENUM(State::kFault));
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values;
    ASSERT_EQ(record->GetFaultAlgorithm()->Run(&fault, ObjectType::kLifeSafetyPoint, true, &values, nullptr),
              AlarmAlgorithmResult::kToFault);
    // The same bytes are expected in the BACnetLifeSafetyFaultAlgorithm test, where SetMode is
    // called on the algorithm directly.
    EXPECT_EQ(EventValuesHex(values.get()), "09 09 1A 04 C0 2E 09 A0 2E 91 02 2F 2F");
}

}  // namespace
}  // namespace ZyrBACnetStack
