/*
 * Tests the event record of one object: it combines the host's Reliability with a fault algorithm
 * and turns changes into transitions, time stamps, acknowledgement bits and notifications. The
 * fixture configures the record through property writes, as a peer would, and Check performs one
 * evaluation from the host's callbacks to the notification. State stays in the record from one
 * Check to the next, so the order of the calls within a test matters. The tests go through fault
 * transitions, host faults, disabled reporting and refused properties; the last one checks the
 * static tables of monitored properties.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackAlarmAndEventObject.h"
#include "stack/events/BACnetStackNotificationClass.h"
#include "stack/parameters/BACnetNotificationParametersBase.h"
#include "stack/parameters/BACnetStackEventNotificationParameters.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Result = AlarmAlgorithmResult;
using Record = BACnetStackAlarmAndEventObject;

constexpr std::uint16_t kAnalogInput = BACnetObjectType::kAnalogInput;
constexpr std::uint32_t kInstance = 1;
constexpr std::uint32_t kPresentValue = BACnetPropertyIdentifier::kPresentValue;
// 2026-01-02 03:04:05 UTC.
constexpr std::uint64_t kNow = 1767323045;

// The to-fault time stamp of kNow, an hour west of Greenwich.
constexpr const char* kStampHex = "2E A4 7E 01 02 05 B4 02 04 05 00 2F";
// In minutes, counted positive to the west, so local time is UTC minus the offset: 03:04:05
// becomes 02:04:05 in the stamp. With the opposite sign it would be 04:04:05.
constexpr std::int32_t kUtcOffset = 60;

// A fixed clock makes the time stamps predictable, so they can be compared as whole encoded
// values.
std::uint64_t Clock() {
    return kNow;
}

// What the host answers for Reliability.
struct Host {
    // Static because the callback is a plain function with no object to read from. The value would
    // survive into the next test, so SetUp puts it back to 0.
    static inline std::uint32_t reliability = 0;
    static bool GetEnum(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, std::uint32_t* value, bool,
                        std::uint32_t, std::uint32_t*) {
        // False tells the caller that the host has no value for this property; only Reliability is
        // answered.
        if (property != BACnetPropertyIdentifier::kReliability) {
            return false;
        }
        *value = reliability;
        return true;
    }
};

// A record of Analog Input 1 watched by the out-of-range algorithm with the
// range 10.0 to 20.0, event detection on, every transition enabled.
class BACnetStackAlarmAndEventObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        callbacks_.CallbackGetSystemTime = &Clock;
        callbacks_.CallbackGetPropertyEnum = &Host::GetEnum;
        Host::reliability = 0;
        auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(BACnetFaultType::kFaultOutOfRange);
        ASSERT_TRUE(algorithm->ApplyFaultParameters(
            FaultParameters("6E 0E 44 41 20 00 00 0F 1E 44 41 A0 00 00 1F 6F")->GetArm()));
        // release() gives up the unique_ptr's ownership and the record takes the algorithm over,
        // so nothing here may delete it or use it afterwards.
        ASSERT_TRUE(record_.SetFaultAlgorithmAndTakeControl(algorithm.release()));
        Write(BACnetPropertyIdentifier::kNotificationClass, Holding(new BACnetPrimitiveUINT(1)));
        Write(BACnetPropertyIdentifier::kEventEnable, Bits({true, true, true}));
        // A record without this write reports nothing, as the fresh record in a later test shows.
        Write(BACnetPropertyIdentifier::kEventDetectionEnable, Holding(new BACnetPrimitiveBOOL(true)));
    }

    // Tests that expect a refusal pass their own container to look at the error; other callers
    // leave it out, and a local one takes its place because SetProperty is given a container each
    // time.
    bool Write(std::uint32_t property, const BACnetAbstractSyntaxType& value,
               BACnetStackErrorContainer* error = nullptr) {
        BACnetStackErrorContainer own;
        return record_.SetProperty(7, kAnalogInput, kInstance, property, false, 0, &callbacks_,
                                   error != nullptr ? error : &own, &value);
    }

    // One evaluation after Present_Value became `value`, or after the host's
    // Reliability changed.
    Result Check(float value, bool reliabilityWrite = false) {
        // The notification is reused between evaluations. Clearing it keeps the fields of an
        // earlier transition from passing as the result of this one.
        notification_.Clear();
        const BACnetAbstractSyntaxType presentValue = Holding(new BACnetPrimitiveREAL(value));
        const BACnetAbstractSyntaxType flags = Bits({false, false, false, false});
        // The host's Reliability is read before the evaluation and handed in as its first stage.
        // The identifier carries the object type above a 22-bit instance; the type is widened to
        // 32 bits before the shift, since a 16-bit value would be shifted as a signed int, and
        // types from 512 up would reach its sign bit.
        const std::uint16_t firstStage =
            Record::ReadHostFirstStageReliability(&callbacks_, 7, (std::uint32_t{kAnalogInput} << 22) | kInstance);
        // The result is the transition to notify. One that is disabled still changes the record
        // but comes back as kNoTransition.
        return record_.CheckAndRunAlgorithms(&callbacks_, &presentValue, &flags, kAnalogInput, kInstance, kPresentValue,
                                             class_, &notification_, firstStage, reliabilityWrite, kUtcOffset);
    }

    // Only for properties that must be readable: a failed read fails the test. Refused reads call
    // GetProperty themselves.
    std::string Read(std::uint32_t property) {
        BACnetStackErrorContainer error;
        BACnetAbstractSyntaxType value;
        EXPECT_TRUE(record_.GetProperty(property, false, 0, &error, &value));
        return EncodeValue(value).hex;
    }

    // A notification without event values gives an empty string, so a comparison fails with a
    // readable message instead of following a null pointer.
    std::string EventValues() const {
        const BACnetNotificationParametersBase* values = notification_.GetEventValues();
        return values == nullptr ? std::string() : EncodeValue(*values).hex;
    }

    BACnetStackCallbackTable callbacks_;
    BACnetStackNotificationClass class_;
    BACnetStackEventNotificationParameters notification_;
    Record record_;
};

// Follows one fault from start to end: 15.0 is normal, 25.0 raises it, 26.0 keeps it and 12.0 ends
// it.
TEST_F(BACnetStackAlarmAndEventObjectTest, FaultAlgorithmTransitions) {
    // Without this, the transition would not wait for an acknowledgement and the bit read below
    // would not be clear.
    class_.SetAckRequired(BACnetStackNotificationClass::kToFault, true);
    EXPECT_EQ(Check(15.0F), Result::kNoTransition);
    ASSERT_EQ(Check(25.0F), Result::kToFault);
    EXPECT_EQ(notification_.GetEventObjectType(), kAnalogInput);
    EXPECT_EQ(notification_.GetEventObjectInstance(), kInstance);
    EXPECT_EQ(notification_.GetNotificationClass(), 1U);
    EXPECT_EQ(notification_.GetEventType(), BACnetEventType::kChangeOfReliability);
    EXPECT_EQ(notification_.GetToState(), BACnetEventState::kFault);
    // A TO-FAULT notification names the state the object left.
    ASSERT_TRUE(notification_.IsFromStatePresent());
    EXPECT_EQ(notification_.GetFromState(), BACnetEventState::kNormal);
    // The flags after the transition: IN_ALARM and FAULT.
    EXPECT_EQ(EventValues(), "09 02 1A 04 C0 2E 09 55 2E 44 41 C8 00 00 2F 2F");
    EXPECT_EQ(EncodeValue(*record_.GetEventTimeStampByTransition(Record::kToFault)).hex, kStampHex);
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kAckedTransitions), "82 05 A0");
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kReliability), "91 02");
    // In fault, Event_State is FAULT.
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kEventState), "91 01");
    // Acknowledging changes A0 to E0, which is the bits 101 turning into 111: only the middle one,
    // for to-fault, was waiting.
    EXPECT_TRUE(record_.AckTransition(Record::kToFault));
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kAckedTransitions), "82 05 E0");

    // 26.0 is still over the range, so the reliability doesn't change and no second notification
    // is due.
    EXPECT_EQ(Check(26.0F), Result::kNoTransition);
    ASSERT_EQ(Check(12.0F), Result::kToNormalFromFault);
    EXPECT_EQ(notification_.GetToState(), BACnetEventState::kNormal);
    EXPECT_EQ(notification_.GetFromState(), BACnetEventState::kFault);
    // The record also keeps the parameters of the last notified transition of each kind, here the
    // return to normal.
    EXPECT_EQ(record_.GetNotificationParametersOfPreviousTransition(Record::kToNormal)->GetToState(),
              BACnetEventState::kNormal);
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kEventState), "91 00");
}

// Present_Value stays at 15.0, well inside the range, so these faults can come only from the
// host's Reliability. The last argument of Check says that a change of Reliability caused the
// evaluation.
TEST_F(BACnetStackAlarmAndEventObjectTest, HostReliability) {
    Host::reliability = BACnetReliability::kOverRange;
    ASSERT_EQ(Check(15.0F, true), Result::kToFault);
    EXPECT_EQ(EventValues(), "09 02 1A 04 C0 2E 09 55 2E 44 41 70 00 00 2F 2F");
    Host::reliability = BACnetReliability::kUnderRange;
    // A different fault reason is a new to-fault transition even though the object never returned
    // to normal.
    ASSERT_EQ(Check(15.0F, true), Result::kToFault);
    // From one fault to another: the object left FAULT.
    EXPECT_EQ(notification_.GetFromState(), BACnetEventState::kFault);
    // The host repeats the same reliability, and what hasn't changed is not reported again.
    EXPECT_EQ(Check(15.0F, true), Result::kNoTransition);
    Host::reliability = 0;
    ASSERT_EQ(Check(15.0F, true), Result::kToNormalFromFault);
    EXPECT_EQ(notification_.GetFromState(), BACnetEventState::kFault);

    StackLogCapture log;
    // Reliability is handled as a 16-bit number, whose largest value is 65535. Simply cut to 16
    // bits, 70000 would become 4464 and raise a false fault, so it is logged and causes no
    // transition.
    Host::reliability = 70000;
    EXPECT_EQ(Check(15.0F, true), Result::kNoTransition);
    EXPECT_TRUE(
        log.Contains("host Reliability [70000] for objectType=[analogInput] objectInstance=[1] is out of range"));
}

TEST_F(BACnetStackAlarmAndEventObjectTest, DisabledTransitionIsStampedButNotNotified) {
    // A copy, not a reference: the record may overwrite its own parameters during Check, and a
    // reference would then be compared with itself.
    const BACnetStackEventNotificationParameters before =
        *record_.GetNotificationParametersOfPreviousTransition(Record::kToFault);
    class_.SetAckRequired(BACnetStackNotificationClass::kToFault, true);
    // The middle bit is to-fault, so only that transition is disabled.
    Write(BACnetPropertyIdentifier::kEventEnable, Bits({true, false, true}));
    // 25.0 is over the range and the record does go through the transition, but the caller is told
    // that there is nothing to notify.
    EXPECT_EQ(Check(25.0F), Result::kNoTransition);
    EXPECT_TRUE(record_.GetEventTimeStampByTransition(Record::kToFault)->IsDatetime());
    EXPECT_EQ(EncodeValue(*record_.GetEventTimeStampByTransition(Record::kToFault)).hex, kStampHex);
    // Not notified, it waits for no acknowledgement.
    EXPECT_TRUE(record_.GetAckedTransitions()[Record::kToFault]);
    EXPECT_EQ(record_.GetNotificationParametersOfPreviousTransition(Record::kToFault)->GetToState(),
              before.GetToState());
    // The stored parameters describe notifications, not transitions, so a disabled transition
    // leaves them untouched.
    EXPECT_EQ(record_.GetNotificationParametersOfPreviousTransition(Record::kToFault)->GetEventValues(), nullptr);
}

TEST_F(BACnetStackAlarmAndEventObjectTest, DetectionAndEvaluationSwitchedOff) {
    ASSERT_EQ(Check(25.0F), Result::kToFault);
    // Reliability evaluation inhibited: the algorithm's fault is dropped
    // without a transition, since the host reported none.
    ASSERT_TRUE(Write(BACnetPropertyIdentifier::kReliabilityEvaluationInhibit, Holding(new BACnetPrimitiveBOOL(true))));
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kReliability), "91 00");
    // 30.0 is over the range and would be a fault again if the algorithm still ran.
    EXPECT_EQ(Check(30.0F), Result::kNoTransition);

    // Event detection disabled: nothing is reported whatever the host says.
    Record fresh;
    Host::reliability = BACnetReliability::kNoSensor;
    notification_.Clear();
    const BACnetAbstractSyntaxType value = Holding(new BACnetPrimitiveREAL(1.0F));
    EXPECT_EQ(fresh.CheckAndRunAlgorithms(&callbacks_, &value, nullptr, kAnalogInput, kInstance, kPresentValue, class_,
                                          &notification_, BACnetReliability::kNoSensor, false, 0),
              Result::kNoTransition);
    // The host's fault must not enter the record at all; kept there, it could surface as an old
    // fault when detection is enabled later.
    EXPECT_EQ(fresh.GetCurrentReliability(), 0);
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType reliability;
    ASSERT_TRUE(fresh.GetProperty(BACnetPropertyIdentifier::kReliability, false, 0, &error, &reliability));
    EXPECT_EQ(EncodeValue(reliability).hex, "91 00");
}

// Checks that each refusal carries the right error code, then what array reads of the time stamps
// give, and last how disabling event detection resets the record.
TEST_F(BACnetStackAlarmAndEventObjectTest, PropertyRefusals) {
    struct Case {
        std::uint32_t property;
        BACnetAbstractSyntaxType value;
        std::uint16_t code;
    };
    // The type and the value are judged separately. Notify_Type 2 is an enumerated value, as it
    // should be, but not one the property accepts; 1 would fit, but here it is an unsigned. Two
    // bits for Event_Enable, which takes three, count as a wrong type.
    const Case cases[] = {
        {BACnetPropertyIdentifier::kNotifyType, Holding(new BACnetPrimitiveENUM(2)), BACnetErrorCode::kValueOutOfRange},
        {BACnetPropertyIdentifier::kNotifyType, Holding(new BACnetPrimitiveUINT(1)), BACnetErrorCode::kInvalidDataType},
        {BACnetPropertyIdentifier::kEventEnable, Bits({true, true}), BACnetErrorCode::kInvalidDataType},
        {BACnetPropertyIdentifier::kNotificationClass, Holding(new BACnetPrimitiveREAL(1.0F)),
         BACnetErrorCode::kInvalidDataType},
        {BACnetPropertyIdentifier::kEventDetectionEnable, Holding(new BACnetPrimitiveUINT(1)),
         BACnetErrorCode::kInvalidDataType},
        // A limit written without the host's callback.
        {BACnetPropertyIdentifier::kFaultHighLimit, Holding(new BACnetPrimitiveREAL(30.0F)),
         BACnetErrorCode::kWriteAccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        BACnetStackErrorContainer error;
        EXPECT_FALSE(Write(c.property, c.value, &error));
        ExpectRecord(error, BACnetStackErrorContainer::kError, c.code);
    }
    BACnetStackErrorContainer error;
    BACnetAbstractSyntaxType value;
    // The array has three elements, numbered from 1, so 4 is the first index past the end. Index 0
    // asks for the number of elements instead, read below as 3.
    EXPECT_FALSE(record_.GetProperty(BACnetPropertyIdentifier::kEventTimeStamps, true, 4, &error, &value));
    ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidArrayIndex);
    BACnetAbstractSyntaxType count;
    ASSERT_TRUE(record_.GetProperty(BACnetPropertyIdentifier::kEventTimeStamps, true, 0, &error, &count));
    EXPECT_EQ(EncodeValue(count).hex, "21 03");
    // The limits are the algorithm's.
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kFaultHighLimit), "44 41 A0 00 00");
    // Writing Event_Detection_Enable FALSE acknowledges every transition.
    class_.SetAckRequired(BACnetStackNotificationClass::kToFault, true);
    // Leaves a to-fault transition that is stamped and not acknowledged. Without it the two checks
    // below would have nothing to see reset.
    ASSERT_EQ(Check(25.0F), Result::kToFault);
    ASSERT_TRUE(Write(BACnetPropertyIdentifier::kEventDetectionEnable, Holding(new BACnetPrimitiveBOOL(false))));
    EXPECT_EQ(Read(BACnetPropertyIdentifier::kAckedTransitions), "82 05 E0");
    // The time stamp goes back to the unspecified date and time, so the record doesn't show an
    // event from before detection was disabled.
    EXPECT_EQ(EncodeValue(*record_.GetEventTimeStampByTransition(Record::kToFault)).hex,
              "2E A4 FF FF FF FF B4 FF FF FF FF 2F");
}

// The two lookups answer different questions: whether a change of a property calls for an
// evaluation, and which property is watched for the reliability of an object type. Both are static
// and need no record.
TEST(BACnetStackAlarmAndEventObject, MonitoredPropertiesOfObjectTypes) {
    EXPECT_TRUE(Record::IsAlarmMonitoredProperty(kAnalogInput, kPresentValue));
    // Change-of-value monitored, with no fault-monitored property.
    EXPECT_TRUE(Record::IsAlarmMonitoredProperty(BACnetObjectType::kAnalogOutput, kPresentValue));
    EXPECT_TRUE(
        Record::IsAlarmMonitoredProperty(BACnetObjectType::kAccessDoor, BACnetPropertyIdentifier::kDoorAlarmState));
    EXPECT_FALSE(Record::IsAlarmMonitoredProperty(kAnalogInput, BACnetPropertyIdentifier::kDescription));

    struct Case {
        std::uint16_t objectType;
        bool found;
        std::uint32_t property;
    };
    const Case cases[] = {
        {kAnalogInput, true, kPresentValue},
        {BACnetObjectType::kAccumulator, true, BACnetPropertyIdentifier::kPulseRate},
        {BACnetObjectType::kLift, true, BACnetPropertyIdentifier::kFaultSignals},
        {BACnetObjectType::kLoop, true, BACnetPropertyIdentifier::kControlledVariableValue},
        {BACnetObjectType::kTrendLog, true, BACnetPropertyIdentifier::kTotalRecordCount},
        {BACnetObjectType::kDevice, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectType);
        // Set to 0 before each lookup, so a value from the previous row can't remain. An object
        // type without such a property, here the Device, gives false and 0.
        std::uint32_t property = 0;
        EXPECT_EQ(Record::GetMonitoredPropertyForReliability(c.objectType, property), c.found);
        EXPECT_EQ(property, c.property);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
