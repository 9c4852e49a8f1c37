#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetDestination.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServicesSupportedBits.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackEventEnrollmentObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/parameters/BACnetGetEventInformationACK.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// AcknowledgeAlarm and GetEventInformation from peer 05 against objects
// whose records reported TO-FAULT to the recipient of Notification Class 1.
namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using Record = BACnetStackAlarmAndEventObject;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kRecipient = 10;
constexpr std::uint32_t kRecipientProcess = 9;
// 1970-01-01 00:16:40.00, the host's clock at 1000 s, as a date-time.
const std::string kStampAt1000 = "2E A4 46 01 01 04 B4 00 10 28 00 2F";
const std::string kUnspecifiedStamp = "2E A4 FF FF FF FF B4 FF FF FF FF 2F";

// What the host says to an acknowledgement: accepted unless it was told to
// refuse with a code (84: without one).
struct AcknowledgingHost {
    static inline bool refuse = false;
    static inline std::uint32_t code = 84;
    static inline std::string source;
    static bool Acknowledge(std::uint32_t, std::uint32_t, std::uint16_t, std::uint32_t, std::uint16_t, std::uint8_t,
                            std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                            std::uint8_t, const char* characters, std::uint32_t length, std::uint8_t, bool, bool, bool,
                            std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                            std::uint8_t, std::uint8_t, std::uint16_t, std::uint32_t* errorCode) {
        source.assign(characters, length);
        if (refuse) {
            *errorCode = code;
        }
        return !refuse;
    }
};

class AlarmServicesThroughTheStack : public ResponderTestBed {
protected:
    void SetUp() override {
        ResponderTestBed::SetUp();
        AcknowledgingHost::refuse = false;
        AcknowledgingHost::code = 84;
        for (std::uint32_t bit : {BACnetServiceBit::kAcknowledgeAlarm, BACnetServiceBit::kGetEventInformation}) {
            ASSERT_TRUE(database_.SetServiceEnabled(kDevice, bit, true));
        }
        const std::uint32_t classObject = Id(BACnetObjectType::kNotificationClass, 1);
        ASSERT_TRUE(Device()->AddObject(classObject));
        notificationClass_ = new BACnetStackNotificationClass();
        notificationClass_->SetNotificationClass(1);
        const std::uint8_t priorities[] = {3, 4, 5};
        for (std::size_t t = 0; t < BACnetStackNotificationClass::kTransitionCount; ++t) {
            const auto transition = static_cast<BACnetStackNotificationClass::Transition>(t);
            notificationClass_->SetPriority(transition, priorities[t]);
            notificationClass_->SetAckRequired(transition, true);
        }
        BACnetDestination destination;
        BACnetRecipient recipient;
        recipient.SetDevice(BACnetPrimitiveObjectIdentifier(BACnetObjectType::kDevice, kRecipient));
        destination.SetRecipient(recipient);
        destination.SetProcessIdentifier(kRecipientProcess);
        destination.SetIssueConfirmedNotifications(false);
        ASSERT_TRUE(notificationClass_->GetRecipientList().Add(destination));
        ASSERT_TRUE(Device()->SetObjectStateAndTakeControl(classObject, notificationClass_));
        DABTable& bindings = Device()->GetAddressBindingTable();
        ASSERT_TRUE(bindings.Acquire(kRecipient));
        const std::uint8_t address[] = {0x0A};
        bindings.BindFromIAm(kRecipient, 0, address, sizeof address, BACnetStackNetworkType::kIPv4, address,
                             sizeof address, Host::now, 0);
    }

    static std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
        return BACnetDBDevice::MakeObjectIdentifier(type, instance);
    }

    // A record reporting to Notification Class 1 with every transition
    // enabled, for a new object of the device.
    Record* AddReporting(std::uint16_t type, std::uint32_t instance, bool detection = true) {
        EXPECT_TRUE(Device()->AddObject(Id(type, instance)));
        auto* record = new Record();
        Configure(*record, type, instance, detection);
        EXPECT_TRUE(Device()->SetAlarmAndEventObjectAndTakeControl(Id(type, instance), record));
        return record;
    }
    Record* AddEnrollment(std::uint32_t instance) {
        EXPECT_TRUE(Device()->AddObject(Id(BACnetObjectType::kEventEnrollment, instance)));
        auto* enrollment = new BACnetStackEventEnrollmentObject();
        Configure(enrollment->GetAlarmAndEventState(), BACnetObjectType::kEventEnrollment, instance, true);
        EXPECT_TRUE(
            Device()->SetObjectStateAndTakeControl(Id(BACnetObjectType::kEventEnrollment, instance), enrollment));
        return &enrollment->GetAlarmAndEventState();
    }
    void Configure(Record& record, std::uint16_t type, std::uint32_t instance, bool detection) {
        BACnetStackErrorContainer error;
        const BACnetAbstractSyntaxType one(new BACnetPrimitiveUINT(1));
        const BACnetAbstractSyntaxType on(new BACnetPrimitiveBOOL(detection));
        const BACnetAbstractSyntaxType every = ZyrTest::Bits({true, true, true});
        record.SetProperty(kDevice, type, instance, Property::kNotificationClass, false, 0, &callbacks_, &error, &one);
        record.SetProperty(kDevice, type, instance, Property::kEventEnable, false, 0, &callbacks_, &error, &every);
        record.SetProperty(kDevice, type, instance, Property::kEventDetectionEnable, false, 0, &callbacks_, &error,
                           &on);
    }
    // The host reports the object's Reliability as over-range (TO-FAULT) or
    // no-fault-detected (TO-NORMAL); the notification itself is not sent.
    void Report(Record& record, std::uint16_t type, std::uint32_t instance, bool fault) {
        const BACnetAbstractSyntaxType value(new BACnetPrimitiveREAL(25.0F));
        BACnetStackEventNotificationParameters notification;
        ZyrTest::StackLogCapture log;
        record.CheckAndRunAlgorithms(
            &callbacks_, &value, nullptr, type, instance, Property::kPresentValue, *notificationClass_, &notification,
            static_cast<std::uint16_t>(fault ? BACnetReliability::kOverRange : BACnetReliability::kNoFaultDetected),
            false, 0);
    }

    // The frames the device sends for a confirmed request of max-APDU code
    // `maxApdu` (hex service choice and parameters).
    Strings Exchange(const std::string& request, const std::string& maxApdu = "05") {
        ZyrTest::StackLogCapture log;
        Receive("00 " + maxApdu + " 01 " + request);
        return Host::Take();
    }
    // The summaries' objects of a GetEventInformation answer and moreEvents.
    static std::pair<std::vector<std::uint32_t>, bool> Listed(const Strings& frames) {
        const std::string head = kNpdu + "30 01 1D ";
        if (frames.size() != 1 || !frames[0].starts_with(head)) {
            ADD_FAILURE() << (frames.empty() ? std::string("no answer") : frames[0]);
            return {};
        }
        BACnetGetEventInformationACK ack;
        const Octets body = FromHex(frames[0].substr(head.size()));
        BACnetStackErrorContainer error;
        EXPECT_EQ(ack.Decode(body.data(), static_cast<std::uint16_t>(body.size()), &error), body.size());
        std::vector<std::uint32_t> objects;
        for (std::uint32_t i = 0; i < ack.GetEventSummaryCount(); ++i) {
            const BACnetEventSummary* summary = ack.GetEventSummary(i);
            objects.push_back(Id(summary->GetObjectType(), summary->GetObjectInstance()));
        }
        return {objects, ack.GetMoreEvents()};
    }

    BACnetStackNotificationClass* notificationClass_ = nullptr;
};

// AcknowledgeAlarm by process 7 of `object` (hex identifier) for `state`
// stamped `stamp` (the CHOICE), source "op", at sequence number 5.
std::string Acknowledgement(const std::string& object, const std::string& state, const std::string& stamp) {
    return "00 09 07 1C " + object + " 29 " + state + " 3E " + stamp + " 3F 4B 00 6F 70 5E 19 05 5F";
}

const std::string kAnalogInput1 = "00 00 00 01";

TEST_F(AlarmServicesThroughTheStack, AnAcknowledgedFaultIsAnsweredAndNotified) {
    Record* record = AddReporting(BACnetObjectType::kAnalogInput, 1);
    Report(*record, BACnetObjectType::kAnalogInput, 1, true);
    ASSERT_FALSE(record->GetAckedTransitions()[Record::kToFault]);
    callbacks_.CallbackAcknowledgeAlarm = &AcknowledgingHost::Acknowledge;

    // The acknowledgement is processed later than the fault: the
    // notification carries the time of its processing (00:33:20.00), the
    // class's to-fault priority, ACK_NOTIFICATION and the state acknowledged.
    Host::now = 2000;
    // The class's priority 4 is a life-safety message (network priority 3).
    const std::string notification =
        "01 03 "
        "10 03 09 09 1C 02 00 00 01 2C 00 00 00 01 3E 2E A4 46 01 01 04 B4 00 21 14 00 "
        "2F 3F 49 01 59 04 69 13 89 02 B9 01";
    const Strings answered = Exchange(Acknowledgement(kAnalogInput1, "01", kStampAt1000));
    EXPECT_EQ(answered, (Strings{kNpdu + "20 01 00", notification}));
    EXPECT_EQ(AcknowledgingHost::source, "op");
    EXPECT_EQ(record->GetAckedTransitions(), (std::array<bool, 3>{true, true, true}));

    // Again: answered and notified again, the flag stays set.
    EXPECT_EQ(Exchange(Acknowledgement(kAnalogInput1, "01", kStampAt1000)),
              (Strings{kNpdu + "20 01 00", notification}));

    // With to-fault taken out of Event_Enable, answered without a
    // notification.
    BACnetStackErrorContainer error;
    const BACnetAbstractSyntaxType offnormalAndNormal = ZyrTest::Bits({true, false, true});
    record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 1, Property::kEventEnable, false, 0, &callbacks_,
                        &error, &offnormalAndNormal);
    ZyrTest::StackLogCapture log;
    Receive("00 05 01 " + Acknowledgement(kAnalogInput1, "01", kStampAt1000));
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "20 01 00"});
    EXPECT_TRUE(log.Contains("Event_Enable is FALSE for transitionBit=[1]; the ACK_NOTIFICATION is not distributed"));
}

// Detection switched off while the host reports a fault and on again: the
// fault is a new transition, stamped, listed and acknowledged.
TEST_F(AlarmServicesThroughTheStack, AFaultFoundAgainAfterDetectionIsSwitchedOnIsAcknowledged) {
    Record* record = AddReporting(BACnetObjectType::kAnalogInput, 1);
    Report(*record, BACnetObjectType::kAnalogInput, 1, true);
    BACnetStackErrorContainer error;
    for (const bool detection : {false, true}) {
        const BACnetAbstractSyntaxType value(new BACnetPrimitiveBOOL(detection));
        ASSERT_TRUE(record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, 1, Property::kEventDetectionEnable,
                                        false, 0, &callbacks_, &error, &value));
    }
    EXPECT_EQ(record->GetEventState(), BACnetEventState::kNormal);
    EXPECT_EQ(Listed(Exchange("1D")).first, std::vector<std::uint32_t>{});
    Host::now = 2000;
    Report(*record, BACnetObjectType::kAnalogInput, 1, true);
    EXPECT_EQ(Listed(Exchange("1D")).first, std::vector<std::uint32_t>{Id(BACnetObjectType::kAnalogInput, 1)});
    // 00:33:20.00, the time of the new transition.
    const Strings answered = Exchange(Acknowledgement(kAnalogInput1, "01", "2E A4 46 01 01 04 B4 00 21 14 00 2F"));
    ASSERT_FALSE(answered.empty());
    EXPECT_EQ(answered[0], kNpdu + "20 01 00");
    EXPECT_TRUE(record->GetAckedTransitions()[Record::kToFault]);
}

TEST_F(AlarmServicesThroughTheStack, RefusedAcknowledgementsChangeNothing) {
    Record* record = AddReporting(BACnetObjectType::kAnalogInput, 1);
    Report(*record, BACnetObjectType::kAnalogInput, 1, true);
    ASSERT_TRUE(Device()->AddObject(Id(BACnetObjectType::kAnalogValue, 1)));
    AddReporting(BACnetObjectType::kAnalogInput, 2, false);
    const struct {
        const char* what;
        std::string request;
        std::string answer;
    } cases[] = {
        {"an object that is not there", Acknowledgement("00 00 00 09", "01", kStampAt1000), "50 01 00 91 01 91 1F"},
        {"an object without a record", Acknowledgement("00 80 00 01", "01", kStampAt1000), "50 01 00 91 01 91 4A"},
        {"an object with event detection off", Acknowledgement("00 00 00 02", "01", kStampAt1000),
         "50 01 00 91 01 91 4A"},
        {"a time stamp that is a sequence number", Acknowledgement(kAnalogInput1, "01", "19 01"),
         "50 01 00 91 05 91 0E"},
        {"a time stamp that is not the transition's",
         Acknowledgement(kAnalogInput1, "01", "2E A4 46 01 01 04 B4 00 10 29 00 2F"), "50 01 00 91 05 91 0E"},
        {"a transition that has not happened, with its unspecified stamp",
         Acknowledgement(kAnalogInput1, "00", kUnspecifiedStamp), "50 01 00 91 05 91 0E"},
        {"an off-normal transition for a fault", Acknowledgement(kAnalogInput1, "02", kStampAt1000),
         "50 01 00 91 05 91 0E"},
        {"an event state beyond life-safety-alarm", Acknowledgement(kAnalogInput1, "06", kStampAt1000),
         "50 01 00 91 05 91 49"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Exchange(c.request), Strings{kNpdu + c.answer});
    }
    // The host refuses: without a code service-request-denied, else its code.
    callbacks_.CallbackAcknowledgeAlarm = &AcknowledgingHost::Acknowledge;
    AcknowledgingHost::refuse = true;
    EXPECT_EQ(Exchange(Acknowledgement(kAnalogInput1, "01", kStampAt1000)), Strings{kNpdu + "50 01 00 91 05 91 1D"});
    AcknowledgingHost::code = 12;
    EXPECT_EQ(Exchange(Acknowledgement(kAnalogInput1, "01", kStampAt1000)), Strings{kNpdu + "50 01 00 91 05 91 0C"});
    // Without the host's clock nothing is acknowledged.
    callbacks_.CallbackGetSystemTime = nullptr;
    EXPECT_EQ(Exchange(Acknowledgement("00 00 00 09", "01", kStampAt1000)), Strings{kNpdu + "71 01 00"});
    EXPECT_FALSE(record->GetAckedTransitions()[Record::kToFault]);
}

TEST_F(AlarmServicesThroughTheStack, TheSummaryOfAnUnacknowledgedFault) {
    Record* record = AddReporting(BACnetObjectType::kAnalogInput, 1);
    Report(*record, BACnetObjectType::kAnalogInput, 1, true);
    // FAULT, to-fault not acknowledged, its stamp, alarm, every transition
    // enabled, the class's priorities.
    const std::string summary = "0C 00 00 00 01 19 01 2A 05 A0 3E " + kUnspecifiedStamp + " " + kStampAt1000 + " " +
                                kUnspecifiedStamp + " 3F 49 00 5A 05 E0 6E 21 03 21 04 21 05 6F";
    EXPECT_EQ(Exchange("1D"), Strings{kNpdu + "30 01 1D 0E " + summary + " 0F 19 00"});
}

TEST_F(AlarmServicesThroughTheStack, ListingFollowsStatesAndAcknowledgements) {
    // Analog Input 1 in FAULT, 2 back to NORMAL with both transitions
    // unacknowledged, 3 never reported, 4 in FAULT without event detection.
    std::vector<Record*> records;
    for (std::uint32_t instance = 1; instance <= 4; ++instance) {
        records.push_back(AddReporting(BACnetObjectType::kAnalogInput, instance, instance != 4));
    }
    Report(*records[0], BACnetObjectType::kAnalogInput, 1, true);
    Report(*records[1], BACnetObjectType::kAnalogInput, 2, true);
    Host::now = 1100;
    Report(*records[1], BACnetObjectType::kAnalogInput, 2, false);
    Host::now = 1000;
    Report(*records[3], BACnetObjectType::kAnalogInput, 4, true);
    const auto ai = [](std::uint32_t instance) { return Id(BACnetObjectType::kAnalogInput, instance); };
    EXPECT_EQ(Listed(Exchange("1D")), std::make_pair(std::vector<std::uint32_t>{ai(1), ai(2)}, false));

    // Both of Analog Input 2's transitions acknowledged: it is no longer
    // listed. Analog Input 1's acknowledged fault is still listed, being
    // FAULT.
    Exchange(Acknowledgement("00 00 00 02", "01", kStampAt1000));
    EXPECT_EQ(Listed(Exchange("1D")).first, (std::vector<std::uint32_t>{ai(1), ai(2)}));
    Exchange(Acknowledgement("00 00 00 02", "00", "2E A4 46 01 01 04 B4 00 12 14 00 2F"));
    Exchange(Acknowledgement(kAnalogInput1, "01", kStampAt1000));
    EXPECT_EQ(Listed(Exchange("1D")), std::make_pair(std::vector<std::uint32_t>{ai(1)}, false));
}

TEST_F(AlarmServicesThroughTheStack, AnswersAreBoundedAndContinue) {
    // Ten faults of Multi-state Inputs (type 13), and Event Enrollment 1 in
    // FAULT, which is listed after them all.
    for (std::uint32_t instance = 1; instance <= 10; ++instance) {
        Report(*AddReporting(BACnetObjectType::kMultiStateInput, instance), BACnetObjectType::kMultiStateInput,
               instance, true);
    }
    Report(*AddEnrollment(1), BACnetObjectType::kEventEnrollment, 1, true);
    const auto msi = [](std::uint32_t instance) { return Id(BACnetObjectType::kMultiStateInput, instance); };
    const std::uint32_t enrollment = Id(BACnetObjectType::kEventEnrollment, 1);
    const auto after = [](std::uint16_t type, std::uint32_t instance) {
        const std::uint32_t id = Id(type, instance);
        const std::uint8_t octets[] = {static_cast<std::uint8_t>(id >> 24U), static_cast<std::uint8_t>(id >> 16U),
                                       static_cast<std::uint8_t>(id >> 8U), static_cast<std::uint8_t>(id)};
        return "1D 0C " + Hex(octets, sizeof octets);
    };

    // 480 octets leave room for seven summaries.
    EXPECT_EQ(Listed(Exchange("1D", "03")),
              std::make_pair(std::vector<std::uint32_t>{msi(1), msi(2), msi(3), msi(4), msi(5), msi(6), msi(7)}, true));
    EXPECT_EQ(Listed(Exchange(after(BACnetObjectType::kMultiStateInput, 7), "03")),
              std::make_pair(std::vector<std::uint32_t>{msi(8), msi(9), msi(10), enrollment}, false));
    // After an object that has no record: the next one; after an Event
    // Enrollment, only the enrollments that follow it.
    EXPECT_EQ(Listed(Exchange(after(BACnetObjectType::kAnalogInput, 5))).first.size(), 11u);
    EXPECT_EQ(Listed(Exchange(after(BACnetObjectType::kEventEnrollment, 0))).first,
              std::vector<std::uint32_t>{enrollment});
    EXPECT_EQ(Listed(Exchange(after(BACnetObjectType::kEventEnrollment, 1))),
              std::make_pair(std::vector<std::uint32_t>{}, false));
    // The enrollment's fault is acknowledged through its own record.
    EXPECT_EQ(Exchange(Acknowledgement("02 40 00 01", "01", kStampAt1000)).size(), 2u);
    // An Event Enrollment that is not there, with none after it, is unknown.
    EXPECT_EQ(Exchange(after(BACnetObjectType::kEventEnrollment, 9)), Strings{kNpdu + "50 01 1D 91 01 91 1F"});
}

TEST_F(AlarmServicesThroughTheStack, NoRoomForASummary) {
    // Nothing to list fits in 50 octets.
    AddReporting(BACnetObjectType::kAnalogInput, 1);
    EXPECT_EQ(Exchange("1D", "00"), Strings{kNpdu + "30 01 1D 0E 0F 19 00"});
    // One summary does not: the empty list, with more events.
    Report(*AddReporting(BACnetObjectType::kAnalogInput, 2), BACnetObjectType::kAnalogInput, 2, true);
    EXPECT_EQ(Exchange("1D", "00"), Strings{kNpdu + "30 01 1D 0E 0F 19 01"});
    // After the last object with a record and no Event Enrollment: the end;
    // after an identifier beyond every record: unknown.
    EXPECT_EQ(Exchange("1D 0C 00 00 00 02"), Strings{kNpdu + "30 01 1D 0E 0F 19 00"});
    EXPECT_EQ(Exchange("1D 0C 00 00 00 09"), Strings{kNpdu + "50 01 1D 91 01 91 1F"});
    // Nor does one Event Enrollment's.
    Report(*AddEnrollment(1), BACnetObjectType::kEventEnrollment, 1, true);
    EXPECT_EQ(Exchange("1D 0C 00 00 00 02", "00"), Strings{kNpdu + "30 01 1D 0E 0F 19 01"});
}

// A transition that Event_Enable leaves unreported waits for no
// acknowledgement, though the class asks for one: back to NORMAL the object
// is not listed.
TEST_F(AlarmServicesThroughTheStack, UnreportedTransitionsAreNotListed) {
    const struct {
        const char* what;
        bool toFault;
        bool toNormal;
        bool listed;
    } cases[] = {
        {"both reported", true, true, true},
        {"to-fault reported", true, false, true},
        {"to-normal reported", false, true, true},
        {"neither reported", false, false, false},
    };
    std::uint32_t instance = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++instance;
        Record* record = AddReporting(BACnetObjectType::kAnalogInput, instance);
        BACnetStackErrorContainer error;
        const BACnetAbstractSyntaxType bits = ZyrTest::Bits({true, c.toFault, c.toNormal});
        ASSERT_TRUE(record->SetProperty(kDevice, BACnetObjectType::kAnalogInput, instance, Property::kEventEnable,
                                        false, 0, &callbacks_, &error, &bits));
        Report(*record, BACnetObjectType::kAnalogInput, instance, true);
        Report(*record, BACnetObjectType::kAnalogInput, instance, false);
        const std::array<bool, Record::kTransitionCount> acked = {true, !c.toFault, !c.toNormal};
        EXPECT_EQ(record->GetAckedTransitions(), acked);
        const std::vector<std::uint32_t> listed = Listed(Exchange("1D")).first;
        EXPECT_EQ(std::find(listed.begin(), listed.end(), Id(BACnetObjectType::kAnalogInput, instance)) != listed.end(),
                  c.listed);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
