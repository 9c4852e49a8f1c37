/*
 * Feeds sequences of monitored values to the fault algorithms that judge a value and checks the
 * transition and the reliability after each. ExpectSteps drives Run over a table of steps, and the
 * algorithm keeps its state from step to step, so later calls in a test build on where the table
 * ended. Where the event values matter, a separate Run asks for them and their encoding is
 * compared. The remaining tests cover parameters that are refused and the extended algorithm,
 * which stores a vendor's parameters and finds no fault itself.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/events/BACnetCharacterstringFaultAlgorithm.h"
#include "stack/events/BACnetExtendedFaultAlgorithm.h"
#include "stack/events/BACnetLifeSafetyFaultAlgorithm.h"
#include "stack/events/BACnetListedFaultAlgorithm.h"
#include "stack/events/BACnetStateFaultAlgorithm.h"
#include "stack/events/BACnetStatusFlagsFaultAlgorithm.h"
#include "stack/parameters/BACnetFaultParameterFaultExtended.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Result = AlarmAlgorithmResult;

// One evaluation: the monitored value, what Run gives and the reliability
// after it.
struct Step {
    // The step owns its value, so the address passed to Run stays valid for the whole table.
    BACnetAbstractSyntaxType value;
    Result result;
    std::uint16_t reliability;
};

// The steps run on one algorithm without a reset, so their order is part of the test, and a second
// call goes on from the state the first one left. Event values are not requested here. The trace
// gives the index of the failing step, counted from 0.
void ExpectSteps(BACnetFaultAlgorithm& algorithm, std::uint16_t objectType, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(algorithm.Run(&steps[i].value, objectType, false, nullptr, nullptr), steps[i].result);
        EXPECT_EQ(algorithm.GetCurrentReliability(), steps[i].reliability);
    }
}

BACnetAbstractSyntaxType Unsigned(std::uint32_t value) {
    return Holding(new BACnetPrimitiveUINT(value));
}
BACnetAbstractSyntaxType Enumerated(std::uint32_t value) {
    return Holding(new BACnetPrimitiveENUM(value));
}
BACnetAbstractSyntaxType Text(const char* text) {
    return Holding(new BACnetPrimitiveCharSTRING(text));
}

constexpr std::uint16_t kNoFault = BACnetReliability::kNoFaultDetected;
// The reliability that the state, life-safety and character string algorithms below give for a
// listed value.
constexpr std::uint16_t kMultiState = BACnetReliability::kMultiStateFault;

TEST(BACnetStateFaultAlgorithm, FaultWhileTheStateIsListed) {
    BACnetStateFaultAlgorithm algorithm;
    // The decoded parameters are a temporary that is gone after this statement, so the algorithm
    // has to copy the values it will compare with later.
    ASSERT_TRUE(algorithm.ApplyFaultParameters(FaultParameters("4E 0E B9 02 B9 05 0F 4F")->GetArm()));
    // A transition is reported when the condition changes, not when the value does: going from 5
    // to 2 stays within the listed states and gives none. The last step shows that an Enumerated 2
    // matches like an Unsigned 2.
    ExpectSteps(algorithm, BACnetObjectType::kMultiStateInput,
                {{Unsigned(5), Result::kToFault, kMultiState},
                 {Unsigned(5), Result::kNoTransition, kMultiState},
                 {Unsigned(2), Result::kNoTransition, kMultiState},
                 {Unsigned(1), Result::kToNormalFromFault, kNoFault},
                 {Enumerated(2), Result::kToFault, kMultiState}});
    // The event values report the value as Present_Value of a Multi-state Input.
    const BACnetAbstractSyntaxType three = Unsigned(3);
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values;
    // The table ended in a fault and 3 is not listed, so this one call gives the return to normal
    // together with its event values.
    ASSERT_EQ(algorithm.Run(&three, BACnetObjectType::kMultiStateInput, true, &values, nullptr),
              Result::kToNormalFromFault);
    EXPECT_EQ(EventValuesHex(values.get()), "09 00 1A 04 00 2E 09 55 2E 21 03 2F 2F");

    StackLogCapture log;
    const BACnetAbstractSyntaxType real = Holding(new BACnetPrimitiveREAL(5.0F));
    // The number 5 is in the list, but a REAL is not taken for a state. That is an error, not a
    // value without a fault.
    EXPECT_EQ(algorithm.Run(&real, BACnetObjectType::kMultiStateInput, false, nullptr, nullptr), Result::kError);
    EXPECT_TRUE(log.Contains("monitoredValue is not an Unsigned or Enumerated state"));
}

TEST(BACnetStateFaultAlgorithm, ParametersRefused) {
    // One value more than the 64 an algorithm accepts, built in a loop so that the count is easy
    // to see.
    std::string sixtyFive = "4E 0E";
    for (int i = 0; i < 65; ++i) {
        sixtyFive += " B9 01";
    }
    sixtyFive += " 0F 4F";
    struct Case {
        std::string hex;
        const char* log;
    };
    // The number in brackets in the last message counts from 0: value [0] was readable, and value
    // [1] makes the whole list fail.
    const Case cases[] = {
        {"4E 0E 19 01 29 02 0F 4F", "fault-state written with mixed BACnetPropertyStates arms ([1] and [2])"},
        {sixtyFive, "fault-state written with more than [64] fault values"},
        // security-level [26] is a state the stack does not hold.
        {"4E 0E 19 01 F9 1A 00 0F 4F", "fault-state fault value [1] holds no readable numeric state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        BACnetStateFaultAlgorithm algorithm;
        StackLogCapture log;
        EXPECT_FALSE(algorithm.ApplyFaultParameters(FaultParameters(c.hex)->GetArm()));
        EXPECT_TRUE(log.Contains(c.log));
        // A refusal leaves nothing behind, not even the values that were read before the bad one,
        // so a half-filled list never takes part in a comparison.
        EXPECT_EQ(algorithm.GetFaultValues().GetCount(), 0U);
        EXPECT_FALSE(algorithm.IsPropertyStatesTypeKnown());
    }
    // Without a known alternative the parameters cannot be built.
    BACnetStateFaultAlgorithm empty;
    // An empty list is accepted, but it does not say which alternative its values would have.
    // Building needs that alternative and therefore fails until it is known.
    ASSERT_TRUE(empty.ApplyFaultParameters(FaultParameters("4E 0E 0F 4F")->GetArm()));
    BACnetFaultParameter built;
    StackLogCapture log;
    EXPECT_FALSE(empty.BuildFaultParameters(&built));
    EXPECT_TRUE(log.Contains("the fault-state Fault_Parameters needs a BACnetPropertyStates type"));
}

TEST(BACnetLifeSafetyFaultAlgorithm, ModeChangeDuringAFaultIsNotifiedAgain) {
    BACnetLifeSafetyFaultAlgorithm algorithm;
    ASSERT_TRUE(algorithm.ApplyFaultParameters(
        FaultParameters("3E 0E 91 02 91 03 0F 1E 0C 05 40 00 01 19 A0 1F 3F")->GetArm()));
    constexpr std::uint16_t kPoint = BACnetObjectType::kLifeSafetyPoint;
    // The Mode is set before the first Run, so that the fault is first reported under Mode 1.
    algorithm.SetMode(1);
    ExpectSteps(algorithm, kPoint,
                {{Enumerated(0), Result::kNoTransition, kNoFault}, {Enumerated(3), Result::kToFault, kMultiState}});
    algorithm.SetMode(2);
    const BACnetAbstractSyntaxType fault = Enumerated(3);
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values;
    // The value is the same 3 that already caused the fault. The second kToFault comes from the
    // Mode alone, which has changed since the last notification.
    ASSERT_EQ(algorithm.Run(&fault, kPoint, true, &values, nullptr), Result::kToFault);
    // The new Mode; a Life Safety Point has no fault-monitored property to
    // report.
    EXPECT_EQ(EventValuesHex(values.get()), "09 09 1A 04 C0 2E 09 A0 2E 91 02 2F 2F");
    // The change of Mode has been notified by now, so moving to 2, another listed state, gives no
    // transition, and 0 ends the fault.
    ExpectSteps(
        algorithm, kPoint,
        {{Enumerated(2), Result::kNoTransition, kMultiState}, {Enumerated(0), Result::kToNormalFromFault, kNoFault}});

    StackLogCapture log;
    BACnetLifeSafetyFaultAlgorithm withoutReference;
    // A default reference names no usable object and property; it is refused with a message,
    // without any parameters having been applied.
    EXPECT_FALSE(withoutReference.SetAlgorithmPropertyReference(BACnetDeviceObjectPropertyReference()));
    EXPECT_TRUE(log.Contains("the fault-life-safety mode-property-reference [1] is not a valid reference"));
}

TEST(BACnetCharacterstringFaultAlgorithm, SubstringsAndTheEmptyText) {
    BACnetCharacterstringFaultAlgorithm algorithm;
    ASSERT_TRUE(algorithm.ApplyFaultParameters(FaultParameters("1E 0E 75 06 00 41 4C 41 52 4D 71 00 0F 1F")->GetArm()));
    // The search is for a part of the text and heeds case: "alarm" does not match, while "XALARMX"
    // does. Going on to "ALARM" stays within the fault and gives no new transition.
    ExpectSteps(algorithm, BACnetObjectType::kCharacterstringValue,
                {{Text("alarm"), Result::kNoTransition, kNoFault},
                 {Text("XALARMX"), Result::kToFault, kMultiState},
                 {Text("ALARM"), Result::kNoTransition, kMultiState},
                 {Text("ok"), Result::kToNormalFromFault, kNoFault},
                 {Text(""), Result::kToFault, kMultiState}});
    // The event values hold the text of the transition.
    const BACnetAbstractSyntaxType ok = Text("ok");
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values;
    ASSERT_EQ(algorithm.Run(&ok, BACnetObjectType::kCharacterstringValue, true, &values, nullptr),
              Result::kToNormalFromFault);
    EXPECT_EQ(EventValuesHex(values.get()), "09 00 1A 04 00 2E 09 55 2E 73 00 6F 6B 2F 2F");

    StackLogCapture log;
    const BACnetAbstractSyntaxType number = Unsigned(1);
    // A number is not turned into text for the comparison, so a value of the wrong datatype gives
    // kError.
    EXPECT_EQ(algorithm.Run(&number, BACnetObjectType::kCharacterstringValue, false, nullptr, nullptr), Result::kError);
    EXPECT_TRUE(log.Contains("monitoredValue is not a CharacterString"));
}

TEST(BACnetListedFaultAlgorithm, ChangedListsAreNotifiedAgain) {
    BACnetListedFaultAlgorithm algorithm;
    ASSERT_TRUE(algorithm.ApplyFaultParameters(FaultParameters("7E 0E 0C 0E C0 00 01 1A 01 CF 0F 7F")->GetArm()));
    // Builds a monitored list of any length. Objects are inserted one by one, since such a
    // property is several values in one holder and not a single one.
    const auto list = [](std::initializer_list<std::uint32_t> faults) {
        BACnetAbstractSyntaxType holder;
        for (const std::uint32_t fault : faults) {
            holder.InsertObjectAndTakeOwnership(new BACnetPrimitiveENUM(fault));
        }
        // Without this an empty list could not be told from a holder that was never filled: an
        // empty but valid holder means that no faults are present.
        holder.SetValid(true);
        return holder;
    };
    constexpr std::uint16_t kListed = BACnetReliability::kFaultsListed;
    // The algorithm compares the list with the one it saw last. A repeated {4} is silent, while
    // {4, 7} gives kToFault again although the reliability stays kFaultsListed.
    ExpectSteps(algorithm, BACnetObjectType::kLift,
                {{list({}), Result::kNoTransition, kNoFault},
                 {list({4}), Result::kToFault, kListed},
                 {list({4}), Result::kNoTransition, kListed},
                 {list({4, 7}), Result::kToFault, kListed}});
    const BACnetAbstractSyntaxType none = list({});
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values;
    // Emptying the list is the way back to normal; the step before it left {4, 7} in place.
    ASSERT_EQ(algorithm.Run(&none, BACnetObjectType::kLift, true, &values, nullptr), Result::kToNormalFromFault);
    // Fault_Signals, now empty.
    EXPECT_EQ(EventValuesHex(values.get()), "09 00 1A 04 00 2E 0A 01 CF 2E 2F 2F");

    BACnetListedFaultAlgorithm fresh;
    StackLogCapture log;
    // An algorithm that has not run has no monitored list to report, so it refuses and logs
    // instead of writing an empty one.
    EXPECT_FALSE(fresh.CreateEventValues(values));
    EXPECT_TRUE(log.Contains("CreateEventValues called before a successful Run()"));
}

TEST(BACnetStatusFlagsFaultAlgorithm, FollowsTheFaultBit) {
    BACnetStatusFlagsFaultAlgorithm algorithm;
    ASSERT_TRUE(algorithm.ApplyFaultParameters(FaultParameters("5E 0E 0C 00 00 00 01 19 6F 0F 5F")->GetArm()));
    constexpr std::uint16_t kMember = BACnetReliability::kMemberFault;
    // The second bit alone decides. In-alarm in the first step and the last two bits in the fourth
    // cause no fault, and the third step shows that two bits are enough to read it.
    ExpectSteps(algorithm, BACnetObjectType::kGlobalGroup,
                {{Bits({true, false, false, false}), Result::kNoTransition, kNoFault},
                 {Bits({false, true, false, false}), Result::kToFault, kMember},
                 {Bits({true, true}), Result::kNoTransition, kMember},
                 {Bits({false, false, true, true}), Result::kToNormalFromFault, kNoFault}});
    StackLogCapture log;
    const BACnetAbstractSyntaxType oneBit = Bits({true});
    // A single bit ends before the fault bit, so there is nothing to judge and Run gives kError
    // rather than reading the missing bit as false.
    EXPECT_EQ(algorithm.Run(&oneBit, BACnetObjectType::kGlobalGroup, false, nullptr, nullptr), Result::kError);
    EXPECT_TRUE(log.Contains("monitoredValue is not a valid StatusFlags bitstring"));
}

TEST(BACnetExtendedFaultAlgorithm, KeepsTheVendorParametersOnly) {
    BACnetExtendedFaultAlgorithm algorithm;
    ASSERT_TRUE(algorithm.ApplyFaultParameters(FaultParameters("2E 09 07 19 2A 2E 91 01 21 05 2F 2F")->GetArm()));
    EXPECT_EQ(algorithm.GetVendorIdentifier(), 7);
    EXPECT_EQ(algorithm.GetExtendedFaultType(), 42U);
    EXPECT_EQ(algorithm.GetParameterCount(), 2U);
    const BACnetAbstractSyntaxType value = Unsigned(1);
    // Repeated on one algorithm to show that it does not drift into a transition: the stored
    // parameters are for the vendor to interpret.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(algorithm.Run(&value, BACnetObjectType::kAnalogInput, false, nullptr, nullptr),
                  Result::kNoTransition);
    }

    struct Case {
        std::string hex;
        const char* log;
    };
    const Case cases[] = {
        {"2E 09 07 19 2A 2E 0E 0C 00 00 00 01 19 55 0F 2F 2F",
         "fault-extended pParameters element [0] is a reference, which this algorithm cannot hold"},
    };
    for (const Case& c : cases) {
        BACnetExtendedFaultAlgorithm refusing;
        StackLogCapture log;
        EXPECT_FALSE(refusing.ApplyFaultParameters(FaultParameters(c.hex)->GetArm()));
        // The refused element is named by its position, and IsConfigured then tells that the
        // algorithm holds no usable parameters.
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_FALSE(refusing.IsConfigured());
    }
    // A vendor beyond Unsigned16, which no decoding gives, set directly.
    BACnetFaultParameterFaultExtended wideVendor;
    // Unsigned16 ends at 65535. Cut down to 16 bits, 70000 would become 4464, the number of a
    // different vendor, so the value has to be refused instead of stored.
    wideVendor.VendorId().SetValue(70000);
    wideVendor.SetExtendedFaultType(1);
    BACnetExtendedFaultAlgorithm refusing;
    StackLogCapture log;
    EXPECT_FALSE(refusing.ApplyFaultParameters(&wideVendor));
    EXPECT_TRUE(log.Contains("fault-extended vendorId=[70000] exceeds Unsigned16"));
    EXPECT_FALSE(refusing.IsConfigured());
}

}  // namespace
}  // namespace ZyrBACnetStack
