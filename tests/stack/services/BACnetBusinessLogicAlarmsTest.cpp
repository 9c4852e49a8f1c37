/*
 * Checks alarm evaluation by two routes: a direct call for one changed property, and the tick of a
 * whole stack working through its queue of objects pending for reliability. For the direct route a
 * fixture joins database, network layer and data link layer by hand, then gives the device a
 * Notification Class with one bound recipient and an Analog Input whose record has a range fault
 * algorithm. Tests change the host's value, run the check, and look at its result and the frames
 * that the send callback stored. The tick's test builds its own stack and reads the outcome from
 * the record instead.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The alarm check that follows a changed value: the object's record is
// evaluated and a transition goes to the recipients of its Notification
// Class.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr std::uint32_t kDevice = 1;
constexpr std::uint32_t kRecipient = 10;
constexpr std::uint64_t kNow = 1000;
const std::uint32_t kInput = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, 1);

// The callback table takes plain functions, so the host's state is static and outlives a test.
// Whoever uses it has to set it first, as the fixture does in SetUp and the tick's test does for
// the value.
struct Host {
    static inline std::vector<std::string> sent;
    static inline float presentValue = 15.0F;
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        // Frames are stored as hex text so that a test can search them for a run of octets.
        // Returning the full length reports success, so no send fails here.
        sent.push_back(Hex(message, length));
        return length;
    }
    static std::uint64_t Now() { return kNow; }
    static bool GetReal(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, float* value, bool,
                        std::uint32_t, std::uint32_t*) {
        // Only Present_Value is answered; false tells the stack that the host has no value for the
        // property.
        if (property != BACnetPropertyIdentifier::kPresentValue) {
            return false;
        }
        *value = presentValue;
        return true;
    }
};

class BACnetBusinessLogicAlarmsTest : public testing::Test {
protected:
    // Works from the bottom up: callbacks and device come first, then the network layer, then the
    // data link layer that is handed the network layer. The Notification Class is in place before
    // the record that refers to it by number.
    void SetUp() override {
        Host::sent.clear();
        Host::presentValue = 15.0F;
        callbacks_.CallbackSendMessageForPort = &Host::Send;
        callbacks_.CallbackGetSystemTime = &Host::Now;
        callbacks_.CallbackGetPropertyReal = &Host::GetReal;
        ASSERT_TRUE(database_.AddDevice(kDevice));
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(layer_.InitializeServices(&callbacks_, &database_, &networkLayer_, &services_));
        BACnetDBDevice* device = Device();

        const std::uint32_t classObject = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationClass, 1);
        ASSERT_TRUE(device->AddObject(classObject));
        // Filled in through the raw pointer while the test still owns it; the device owns it from
        // SetObjectStateAndTakeControl on.
        auto* notificationClass = new BACnetStackNotificationClass();
        notificationClass->SetNotificationClass(1);
        DABTable& bindings = device->GetAddressBindingTable();
        // The destination below names its recipient by device instance, not by address. This entry
        // binds instance 10 to an IPv4 address, which gives the notification somewhere to go.
        ASSERT_TRUE(bindings.Acquire(kRecipient));
        const std::uint8_t address[6] = {10, 0, 0, 10, 0xBA, 0xC0};
        bindings.BindFromIAm(kRecipient, 0, address, sizeof address, BACnetStackNetworkType::kIPv4, address,
                             sizeof address, kNow, 0);
        BACnetDestination destination;
        BACnetRecipient recipient;
        recipient.SetDevice(BACnetPrimitiveObjectIdentifier(BACnetObjectType::kDevice, kRecipient));
        destination.SetRecipient(recipient);
        // The recipient's process identifier comes back in the notification, where the first test
        // finds it as the octets 09 07.
        destination.SetProcessIdentifier(7);
        destination.SetIssueConfirmedNotifications(false);
        ASSERT_TRUE(notificationClass->GetRecipientList().Add(destination));
        ASSERT_TRUE(device->SetObjectStateAndTakeControl(classObject, notificationClass));

        ASSERT_TRUE(device->AddObject(kInput));
        auto* record = new BACnetStackAlarmAndEventObject();
        // The factory returns an owning pointer; release() further down passes the algorithm to
        // the record. The parameters set a range that holds 15 and 12 but not 25, the values the
        // tests use.
        auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(BACnetFaultType::kFaultOutOfRange);
        ASSERT_TRUE(algorithm->ApplyFaultParameters(
            FaultParameters("6E 0E 44 41 20 00 00 0F 1E 44 41 A0 00 00 1F 6F")->GetArm()));
        record->SetFaultAlgorithmAndTakeControl(algorithm.release());
        BACnetStackErrorContainer error;
        const BACnetAbstractSyntaxType one(new BACnetPrimitiveUINT(1));
        const BACnetAbstractSyntaxType on(new BACnetPrimitiveBOOL(true));
        record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kNotificationClass,
                            false, 0, &callbacks_, &error, &one);
        // The bits stand for TO-OFFNORMAL, TO-FAULT and TO-NORMAL in that order. The tests need
        // the last two: TO-FAULT when the value leaves the range and TO-NORMAL when it returns.
        const BACnetAbstractSyntaxType everyTransition = Bits({true, true, true});
        record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kEventEnable, false,
                            0, &callbacks_, &error, &everyTransition);
        // Detection is switched on last, once the record has its class, its algorithm and its
        // enabled transitions.
        record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kEventDetectionEnable,
                            false, 0, &callbacks_, &error, &on);
        // From here the device owns the record, which goes when the input is deleted.
        ASSERT_TRUE(device->SetAlarmAndEventObjectAndTakeControl(kInput, record));
    }

    BACnetDBDevice* Device() { return database_.GetMainDevice(); }
    // The defaults stand for the usual case, a changed Present_Value of Analog Input 1. The tests
    // expect true when the check makes a transition and false when it does not.
    bool Check(std::uint32_t object = kInput, std::uint32_t property = BACnetPropertyIdentifier::kPresentValue) {
        return BACnetBusinessLogic::CheckForAlarmsAndEvents(&callbacks_, Device(), &layer_, object, property);
    }

    // Members are destroyed in reverse order, so the data link layer goes before the services,
    // network layer, database and callbacks it was initialized with. Keep it last.
    BACnetStackCallbackTable callbacks_;
    BACnetDatabase database_{TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer_;
    const BACnetApplicationServicesBinding services_{};
    BACnetDataLinkLayer layer_;
};

TEST_F(BACnetBusinessLogicAlarmsTest, AValuePastTheLimitNotifiesTheRecipients) {
    // The starting value of 15 is in range, so the first evaluation makes no transition and the
    // record stays NORMAL.
    EXPECT_FALSE(Check());
    EXPECT_TRUE(Host::sent.empty());
    Host::presentValue = 25.0F;
    ASSERT_TRUE(Check());
    // One destination in the recipient list means one frame for each transition.
    ASSERT_EQ(Host::sent.size(), 1U);
    // An UnconfirmedEventNotification from Analog Input 1, event type
    // change-of-reliability, to FAULT from NORMAL.
    EXPECT_TRUE(Contains(Host::sent[0], "10 03 09 07 1C 02 00 00 01 2C 00 00 00 01")) << Host::sent[0];
    EXPECT_TRUE(Contains(Host::sent[0], "69 13 89 00 99 00 A9 00 B9 01")) << Host::sent[0];
    // Nothing more while the value stays out of range; back in range is
    // TO-NORMAL.
    EXPECT_FALSE(Check());
    Host::presentValue = 12.0F;
    ASSERT_TRUE(Check());
    EXPECT_EQ(Host::sent.size(), 2U);
}

// The value is out of range throughout, so each false below comes from the property or the object
// asked for and not from a harmless value. The deletion has to come last because the first check
// needs the input and its record.
TEST_F(BACnetBusinessLogicAlarmsTest, ChangesThatConcernNoRecord) {
    Host::presentValue = 25.0F;
    // A property the record does not watch, an object without a record, a
    // deleted object.
    EXPECT_FALSE(Check(kInput, BACnetPropertyIdentifier::kDescription));
    EXPECT_FALSE(Check(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, 2)));
    ASSERT_TRUE(Device()->DeleteObject(kInput));
    EXPECT_FALSE(Check());
    EXPECT_TRUE(Host::sent.empty());
}

// The input, its record and the out-of-range value stay as in the first test; only the class is
// removed. The check must then report no transition and log which object lacks its class.
TEST_F(BACnetBusinessLogicAlarmsTest, WithoutItsNotificationClassNothingIsSent) {
    ASSERT_TRUE(Device()->DeleteObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationClass, 1)));
    Host::presentValue = 25.0F;
    // Capturing has to begin before the check, which is what writes the message.
    StackLogCapture log;
    EXPECT_FALSE(Check());
    EXPECT_TRUE(log.Contains(
        "There is no notificationClass assigned to this alarmAndEvent object with objectType=[analogInput], "
        "objectInstance=[1]"));
}

// What the host reports as the Reliability of Analog Input 1.
struct ReliabilityHost {
    // Zero until a test sets it. Like the other host's state it is static and keeps its value
    // between tests.
    static inline std::uint32_t reliability = 0;
    static bool GetEnum(std::uint32_t, std::uint16_t, std::uint32_t instance, std::uint32_t property,
                        std::uint32_t* value, bool, std::uint32_t, std::uint32_t*) {
        // Only instance 1 has a Reliability here, so Analog Input 2, which the test queues and
        // deletes, would get no value from the host.
        if (property != BACnetPropertyIdentifier::kReliability || instance != 1) {
            return false;
        }
        *value = reliability;
        return true;
    }
};

// Does without the fixture because the tick belongs to BACnetInterface, which brings its own
// database and callback table. No fault algorithm is set, so the fault can come only from the
// Reliability that the host reports.
TEST(BACnetInterfaceAlarms, TheTickEvaluatesObjectsQueuedForReliability) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(kDevice));
    BACnetStackCallbackTable* callbacks = stack.GetCallbacks();
    callbacks->CallbackGetSystemTime = &Host::Now;
    callbacks->CallbackGetPropertyReal = &Host::GetReal;
    callbacks->CallbackGetPropertyEnum = &ReliabilityHost::GetEnum;
    Host::presentValue = 15.0F;
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(kDevice);
    const std::uint32_t classObject = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationClass, 1);
    ASSERT_TRUE(device->AddObject(classObject));
    // The class has no recipients and no send callback is set, so the test looks at the record and
    // not at frames.
    ASSERT_TRUE(device->SetObjectStateAndTakeControl(classObject, new BACnetStackNotificationClass()));
    ASSERT_TRUE(device->AddObject(kInput));
    // The pointer is still used after the device has taken the record over. That holds as long as
    // Analog Input 1 is not deleted.
    auto* record = new BACnetStackAlarmAndEventObject();
    BACnetStackErrorContainer error;
    const BACnetAbstractSyntaxType one(new BACnetPrimitiveUINT(1));
    const BACnetAbstractSyntaxType on(new BACnetPrimitiveBOOL(true));
    record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kNotificationClass, false,
                        0, callbacks, &error, &one);
    record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kEventDetectionEnable,
                        false, 0, callbacks, &error, &on);
    ASSERT_TRUE(device->SetAlarmAndEventObjectAndTakeControl(kInput, record));

    ReliabilityHost::reliability = BACnetReliability::kOverRange;
    device->AddToPendingReliabilityQueue(kInput);
    // An object deleted after it was queued is passed over.
    const std::uint32_t deleted = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, 2);
    // The object has to exist when it is queued and be gone before the tick, which leaves a queued
    // identifier with no object behind it.
    ASSERT_TRUE(device->AddObject(deleted));
    device->AddToPendingReliabilityQueue(deleted);
    ASSERT_TRUE(device->DeleteObject(deleted));
    stack.Tick();
    EXPECT_EQ(record->GetCurrentReliability(), BACnetReliability::kOverRange);
    // The time stamp is a date and time because the host supplies a clock.
    EXPECT_TRUE(record->GetEventTimeStampByTransition(BACnetStackAlarmAndEventObject::kToFault)->IsDatetime());
    // The queue is emptied: a second tick finds nothing to do.
    ReliabilityHost::reliability = 0;
    stack.Tick();
    // The host now reports 0. Had the input still been queued, the tick would have read that 0 and
    // the record would no longer say over-range.
    EXPECT_EQ(record->GetCurrentReliability(), BACnetReliability::kOverRange);
}

}  // namespace
}  // namespace ZyrBACnetStack
