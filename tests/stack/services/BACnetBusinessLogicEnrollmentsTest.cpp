#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetEnrollmentObjects.h"
#include "stack/events/BACnetNotificationClassObjects.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Event and Alert Enrollment objects of a device: their records answer the
// device's reads and writes, and an Event Enrollment is evaluated when the
// property it watches changes, and from the tick.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kDevice = 1;
constexpr std::uint32_t kRecipient = 10;
constexpr std::uint64_t kNow = 1000;
const std::uint32_t kInput = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 1);
const std::uint32_t kEnrollment = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kEventEnrollment, 1);
const std::uint32_t kAlert = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAlertEnrollment, 1);
// Fault-out-of-range, normal from 10.0 to 20.0.
const std::string kLimits = "6E 0E 44 41 20 00 00 0F 1E 44 41 A0 00 00 1F 6F";

// Analog Input 1 as the host has it, and the frames sent.
struct Host {
    static inline std::vector<std::string> sent;
    static inline float presentValue = 15.0F;
    static inline std::uint32_t reliability = 0;
    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        sent.push_back(Hex(message, length));
        return length;
    }
    static std::uint64_t Now() { return kNow; }
    static bool GetReal(std::uint32_t, std::uint16_t type, std::uint32_t, std::uint32_t property, float* value, bool,
                        std::uint32_t, std::uint32_t*) {
        if (type != ObjectType::kAnalogInput || property != Property::kPresentValue) {
            return false;
        }
        *value = presentValue;
        return true;
    }
    static bool GetEnum(std::uint32_t, std::uint16_t type, std::uint32_t, std::uint32_t property, std::uint32_t* value,
                        bool, std::uint32_t, std::uint32_t*) {
        if (type != ObjectType::kAnalogInput || property != Property::kReliability) {
            return false;
        }
        *value = reliability;
        return true;
    }
    static void Clear() {
        sent.clear();
        presentValue = 15.0F;
        reliability = 0;
    }
    static void Register(BACnetStackCallbackTable& callbacks) {
        callbacks.CallbackSendMessageForPort = &Send;
        callbacks.CallbackGetSystemTime = &Now;
        callbacks.CallbackGetPropertyReal = &GetReal;
        callbacks.CallbackGetPropertyEnum = &GetEnum;
    }
};

// Notification Class 1 naming device 10 (bound), Analog Input 1 with its
// Reliability, Event Enrollment 1 watching its Present_Value and Alert
// Enrollment 1.
void AddObjects(BACnetDBDevice& device) {
    ASSERT_TRUE(device.AddObject(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kNotificationClass, 1)));
    DABTable& bindings = device.GetAddressBindingTable();
    ASSERT_TRUE(bindings.Acquire(kRecipient));
    const std::uint8_t address[6] = {10, 0, 0, 10, 0xBA, 0xC0};
    bindings.BindFromIAm(kRecipient, 0, address, sizeof address, BACnetStackNetworkType::kIPv4, address, sizeof address,
                         kNow, 0);
    BACnetDestination destination;
    BACnetRecipient recipient;
    recipient.SetDevice(BACnetPrimitiveObjectIdentifier(ObjectType::kDevice, kRecipient));
    destination.SetRecipient(recipient);
    destination.SetProcessIdentifier(7);
    ASSERT_NE(BACnetNotificationClassObjects::Get(device, 1), nullptr);
    ASSERT_TRUE(BACnetNotificationClassObjects::Get(device, 1)->GetRecipientList().Add(destination));
    ASSERT_TRUE(device.AddObject(kInput));
    ASSERT_TRUE(device.SetPropertyEnabled(kInput, Property::kReliability, true));
    ASSERT_TRUE(device.AddObject(kEnrollment));
    ASSERT_TRUE(device.AddObject(kAlert));
    BACnetStackEventEnrollmentObject* enrollment = BACnetEnrollmentObjects::GetEventEnrollment(device, 1);
    ASSERT_NE(enrollment, nullptr);
    BACnetDeviceObjectPropertyReference watched;
    ASSERT_TRUE(watched.SetDeviceObjectPropertyReference(ObjectType::kAnalogInput, 1, Property::kPresentValue, false, 0,
                                                         false, 0));
    enrollment->SetObjectPropertyReference(watched);
}

class EnrollmentsOfADevice : public testing::Test {
protected:
    void SetUp() override {
        Host::Clear();
        Host::Register(callbacks_);
        ASSERT_TRUE(database_.AddDevice(kDevice));
        ASSERT_TRUE(networkLayer_.InitializeServices(&callbacks_, &database_));
        ASSERT_TRUE(layer_.InitializeServices(&callbacks_, &database_, &networkLayer_, &services_));
        AddObjects(*Device());
    }

    BACnetDBDevice* Device() { return database_.GetMainDevice(); }
    // The value read, as hex, or "error c/n".
    std::string Read(std::uint32_t object, std::uint32_t property, bool useArrayIndex = false,
                     std::uint32_t arrayIndex = 0) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        if (!BACnetBusinessLogic::GetProperty(Device(), BACnetDBDevice::ObjectTypeOf(object),
                                              BACnetDBDevice::InstanceOf(object), property, useArrayIndex, arrayIndex,
                                              &callbacks_, &error, &value, nullptr)) {
            return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }
    // "ok" or "error c/n".
    std::string Write(std::uint32_t object, std::uint32_t property, BACnetAbstractSyntaxType value) {
        BACnetStackErrorContainer error;
        if (BACnetBusinessLogic::SetProperty(Device(), BACnetDBDevice::ObjectTypeOf(object),
                                             BACnetDBDevice::InstanceOf(object), property, false, 0, 16, &value,
                                             &callbacks_, &error, false, nullptr, nullptr)) {
            return "ok";
        }
        return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    }
    // Event Enrollment 1 reporting every transition through class 1, with
    // the out-of-range fault algorithm.
    void Configure() {
        ASSERT_EQ(Write(kEnrollment, Property::kNotificationClass, Holding(new BACnetPrimitiveUINT(1))), "ok");
        ASSERT_EQ(Write(kEnrollment, Property::kEventEnable, Bits({true, true, true})), "ok");
        ASSERT_EQ(Write(kEnrollment, Property::kEventDetectionEnable, Holding(new BACnetPrimitiveBOOL(true))), "ok");
        ASSERT_EQ(Write(kEnrollment, Property::kFaultParameters, Holding(FaultParameters(kLimits).release())), "ok");
    }
    bool Check(std::uint32_t property = Property::kPresentValue) {
        return BACnetBusinessLogic::CheckForAlarmsAndEvents(&callbacks_, Device(), &layer_, kInput, property);
    }

    BACnetStackCallbackTable callbacks_;
    BACnetDatabase database_{TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer_;
    const BACnetApplicationServicesBinding services_{};
    BACnetDataLinkLayer layer_;
};

TEST_F(EnrollmentsOfADevice, TheRecordsAnswerTheDevicesReadsAndWrites) {
    const struct {
        const char* what;
        std::uint32_t object;
        std::uint32_t property;
        std::string answer;
    } reads[] = {
        {"a new enrollment's fault parameters: none", kEnrollment, Property::kFaultParameters, "08"},
        {"its fault type: none", kEnrollment, Property::kFaultType, "91 00"},
        {"its watched property", kEnrollment, Property::kObjectPropertyReference, "0C 00 00 00 01 19 55"},
        {"its event parameters without an event algorithm: none", kEnrollment, Property::kEventParameters, "F8 14"},
        {"the alert's Event_Enable", kAlert, Property::kEventEnable, "82 05 E0"},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Read(r.object, r.property), r.answer);
    }
    EXPECT_EQ(Read(kAlert, Property::kEventTimeStamps, true, 4), "error 2/42");

    const struct {
        const char* what;
        std::uint32_t object;
        std::uint32_t property;
        BACnetAbstractSyntaxType value;
        std::string answer;
    } writes[] = {
        {"a class that is there", kEnrollment, Property::kNotificationClass, Holding(new BACnetPrimitiveUINT(1)), "ok"},
        {"a class that is not", kEnrollment, Property::kNotificationClass, Holding(new BACnetPrimitiveUINT(7)),
         "error 2/37"},
        {"fault parameters", kEnrollment, Property::kFaultParameters, Holding(FaultParameters(kLimits).release()),
         "ok"},
        {"the event type is not the peers'", kEnrollment, Property::kEventType,
         Holding(new BACnetPrimitiveENUM(BACnetEventType::kChangeOfReliability)), "error 2/40"},
        {"the alert's Notify_Type", kAlert, Property::kNotifyType, Holding(new BACnetPrimitiveENUM(1)), "ok"},
        {"the alert's Present_Value", kAlert, Property::kPresentValue,
         Holding(new BACnetPrimitiveObjectIdentifier(ObjectType::kAnalogInput, 1)), "error 2/40"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        BACnetAbstractSyntaxType value = w.value;
        EXPECT_EQ(Write(w.object, w.property, value), w.answer);
    }
    EXPECT_EQ(Read(kEnrollment, Property::kFaultType), "91 06");
    EXPECT_EQ(Read(kAlert, Property::kNotifyType), "91 01");

    // Deleted with its object.
    ASSERT_TRUE(Device()->DeleteObject(kEnrollment));
    EXPECT_EQ(BACnetEnrollmentObjects::GetEventEnrollment(*Device(), 1), nullptr);
}

TEST_F(EnrollmentsOfADevice, AChangeOfTheWatchedPropertyIsNotifiedByTheEnrollment) {
    Configure();
    EXPECT_FALSE(Check());
    Host::presentValue = 25.0F;
    // Another property of the object is not watched.
    EXPECT_FALSE(Check(Property::kDescription));
    ASSERT_TRUE(Check());
    ASSERT_EQ(Host::sent.size(), 1U);
    // From Event Enrollment 1, change-of-reliability, to FAULT from NORMAL,
    // OVER_RANGE with the monitored value.
    EXPECT_TRUE(Contains(Host::sent[0], "1C 02 00 00 01 2C 02 40 00 01")) << Host::sent[0];
    EXPECT_TRUE(Contains(Host::sent[0], "69 13 89 00 99 00 A9 00 B9 01")) << Host::sent[0];
    EXPECT_EQ(Read(kEnrollment, Property::kReliability), "91 02");
    EXPECT_EQ(Read(kEnrollment, Property::kEventState), "91 01");
    Host::presentValue = 12.0F;
    ASSERT_TRUE(Check());
    EXPECT_EQ(Host::sent.size(), 2U);
    EXPECT_EQ(Read(kEnrollment, Property::kEventState), "91 00");
}

TEST_F(EnrollmentsOfADevice, AFaultOfTheWatchedObjectIsTheEnrollmentsFault) {
    Configure();
    Host::reliability = BACnetReliability::kOverRange;
    ASSERT_TRUE(Check(Property::kReliability));
    ASSERT_EQ(Host::sent.size(), 1U);
    // Change-of-reliability values: MONITORED_OBJECT_FAULT.
    EXPECT_TRUE(Contains(Host::sent[0], "09 0E 1A 04")) << Host::sent[0];
    EXPECT_EQ(Read(kEnrollment, Property::kReliability), "91 0E");
    ASSERT_EQ(Write(kEnrollment, Property::kReliabilityEvaluationInhibit, Holding(new BACnetPrimitiveBOOL(true))),
              "ok");
    EXPECT_EQ(Read(kEnrollment, Property::kReliability), "91 00");
}

TEST(BACnetInterfaceEnrollments, TheTickEvaluatesAWatchedObjectWhoseReliabilityWasWritten) {
    Host::Clear();
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(kDevice));
    Host::Register(*stack.GetCallbacks());
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(kDevice);
    AddObjects(*device);
    BACnetStackEventEnrollmentObject* enrollment = BACnetEnrollmentObjects::GetEventEnrollment(*device, 1);
    BACnetStackErrorContainer error;
    const BACnetAbstractSyntaxType one(new BACnetPrimitiveUINT(1));
    const BACnetAbstractSyntaxType on(new BACnetPrimitiveBOOL(true));
    ASSERT_TRUE(enrollment->SetProperty(kDevice, ObjectType::kEventEnrollment, 1, Property::kNotificationClass, false,
                                        0, stack.GetCallbacks(), &error, &one));
    ASSERT_TRUE(enrollment->SetProperty(kDevice, ObjectType::kEventEnrollment, 1, Property::kEventDetectionEnable,
                                        false, 0, stack.GetCallbacks(), &error, &on));

    // Analog Input 1 has no record of its own: the enrollment's watch
    // queues it.
    Host::reliability = BACnetReliability::kUnderRange;
    BACnetBusinessLogic::QueueReevaluationAfterWrite(device, kInput, Property::kReliability);
    BACnetBusinessLogic::QueueReevaluationAfterWrite(
        device, BACnetDBDevice::MakeObjectIdentifier(ObjectType::kAnalogInput, 2), Property::kReliability);
    stack.Tick();
    EXPECT_EQ(enrollment->GetAlarmAndEventState().GetCurrentReliability(), BACnetReliability::kMonitoredObjectFault);
    EXPECT_TRUE(device->TakePendingReliabilityQueue().empty());
}

}  // namespace
}  // namespace ZyrBACnetStack
