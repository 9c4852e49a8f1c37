/*
 * Checks what the fault algorithms share: creation by fault type, the property they may watch,
 * status flags, reliability changes, event values and the way Fault_Parameters go in and come out.
 * Most tests get their algorithm from the factory and go through a table of cases, while the
 * status flag and reliability tests use the base class directly. Parameters are decoded from hex,
 * applied through their arm, built again and compared as hex. Refusals are checked twice, by the
 * result and by the message that StackLogCapture caught, so the wording of the log is part of what
 * is tested.
 */
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetFaultAlgorithm.h"
#include "stack/parameters/BACnetFaultParameter.h"
#include "stack/parameters/BACnetFaultParameterFaultState.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Result = AlarmAlgorithmResult;

// The factory covers the types 0 to 7. Types 3, 5 and 7 carry a property reference in their
// parameters, and a new algorithm starts with reliability 0, which is no fault.
TEST(BACnetFaultAlgorithm, FactoryGivesEveryFaultType) {
    struct Case {
        std::uint8_t faultType;
        bool hasReference;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.faultType));
        const auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(c.faultType);
        ASSERT_NE(algorithm, nullptr);
        EXPECT_EQ(algorithm->GetFaultType(), c.faultType);
        EXPECT_EQ(algorithm->HasAlgorithmPropertyReference(), c.hasReference);
        EXPECT_EQ(algorithm->GetCurrentReliability(), 0);
    }
    StackLogCapture log;
    // An unknown type gives null and a log entry rather than an exception, so a caller has to
    // check the pointer.
    EXPECT_EQ(BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(8), nullptr);
    EXPECT_TRUE(log.Contains("PANIC: Not yet implemented or invalid faultType=[8]"));
}

TEST(BACnetFaultAlgorithm, NoneNeverFindsAFault) {
    const auto none = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(BACnetFaultType::kNone);
    const BACnetAbstractSyntaxType value = Holding(new BACnetPrimitiveREAL(1.0F));
    std::unique_ptr<BACnetFaultAlgorithm::EventValues> values;
    // Event values are asked for here, but without a transition there is nothing to report and the
    // slot stays null.
    EXPECT_EQ(none->Run(&value, BACnetObjectType::kAnalogInput, true, &values, nullptr), Result::kNoTransition);
    // The monitored value may be null for this algorithm, as the result does not depend on it.
    EXPECT_EQ(none->Run(nullptr, BACnetObjectType::kAnalogInput, true, nullptr, nullptr), Result::kNoTransition);
    EXPECT_EQ(values, nullptr);
    EXPECT_FALSE(none->CanObjectPropertyBeMonitoredByFault(BACnetObjectType::kAnalogInput,
                                                           BACnetPropertyIdentifier::kPresentValue));
    // It stands for the none arm, and takes only that.
    BACnetFaultParameter built;
    // Building and applying must agree: the arm built here is handed straight back to the
    // algorithm that made it.
    ASSERT_TRUE(none->BuildFaultParameters(&built));
    EXPECT_EQ(EncodeValue(built).hex, "08");
    EXPECT_TRUE(none->ApplyFaultParameters(built.GetArm()));
    BACnetFaultParameterFaultState state;
    StackLogCapture log;
    // The arm of another fault type is refused with a message of this algorithm's own, which is
    // why the loop over the types in ParametersRefusedByEveryAlgorithm begins at 1.
    EXPECT_FALSE(none->ApplyFaultParameters(&state));
    EXPECT_FALSE(none->SetAlgorithmPropertyReference(BACnetDeviceObjectPropertyReference()));
    EXPECT_TRUE(log.Contains("ApplyFaultParameters is not implemented for faultType=[0]"));
    EXPECT_TRUE(log.Contains("faultType=[0] has no property reference in its Fault_Parameters production"));
}

// Gives the property that is watched for faults by object type. It is not always Present_Value,
// and types without one answer kNoMonitoredProperty.
TEST(BACnetFaultAlgorithm, FaultMonitoredPropertyOfObjectTypes) {
    struct Case {
        std::uint16_t objectType;
        std::uint32_t property;
    };
    const Case cases[] = {
        {BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kPresentValue},
        {BACnetObjectType::kPositiveIntegerValue, BACnetPropertyIdentifier::kPresentValue},
        {BACnetObjectType::kAccumulator, BACnetPropertyIdentifier::kPulseRate},
        {BACnetObjectType::kGlobalGroup, BACnetPropertyIdentifier::kMemberStatusFlags},
        {BACnetObjectType::kAccessDoor, BACnetPropertyIdentifier::kDoorAlarmState},
        {BACnetObjectType::kLift, BACnetPropertyIdentifier::kFaultSignals},
        {BACnetObjectType::kAnalogOutput, BACnetFaultAlgorithm::kNoMonitoredProperty},
        {BACnetObjectType::kDevice, BACnetFaultAlgorithm::kNoMonitoredProperty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectType);
        EXPECT_EQ(BACnetFaultAlgorithm::GetFaultMonitoredProperty(c.objectType), c.property);
    }
    EXPECT_TRUE(BACnetFaultAlgorithm::IsFaultMonitoredProperty(BACnetObjectType::kAccessDoor,
                                                               BACnetPropertyIdentifier::kDoorAlarmState));
    // Analog Output does have a Present_Value, but not one that is monitored for faults here.
    EXPECT_FALSE(BACnetFaultAlgorithm::IsFaultMonitoredProperty(BACnetObjectType::kAnalogOutput,
                                                                BACnetPropertyIdentifier::kPresentValue));
    // A bare comparison with GetFaultMonitoredProperty would say true here, since both sides are
    // the marker for no property. The marker has to be ruled out before comparing.
    EXPECT_FALSE(BACnetFaultAlgorithm::IsFaultMonitoredProperty(BACnetObjectType::kAnalogOutput,
                                                                BACnetFaultAlgorithm::kNoMonitoredProperty));
}

TEST(BACnetFaultAlgorithm, StatusFlagsTakenFromFourBitsOnly) {
    BACnetFaultAlgorithm algorithm;
    // The order is in-alarm, fault, overridden, out-of-service. The one false bit sits in second
    // place, so a shifted reading shows up in IsFault.
    const BACnetAbstractSyntaxType flags = Bits({true, false, true, true});
    ASSERT_TRUE(algorithm.SetStatusFlags(&flags));
    EXPECT_TRUE(algorithm.IsInAlarm());
    EXPECT_FALSE(algorithm.IsFault());
    EXPECT_TRUE(algorithm.IsOverridden());
    EXPECT_TRUE(algorithm.IsOutOfService());

    const BACnetAbstractSyntaxType threeBits = Bits({false, false, false});
    const BACnetAbstractSyntaxType text = Holding(new BACnetPrimitiveCharSTRING("flags"));
    {
        StackLogCapture log;
        // Three bits are refused even though all of them are clear. Compare
        // BACnetStatusFlagsFaultAlgorithm, whose monitored value may have just two bits because it
        // needs no more than the fault bit.
        EXPECT_FALSE(algorithm.SetStatusFlags(&threeBits));
        EXPECT_TRUE(log.Contains("invalid statusFlags"));
    }
    {
        StackLogCapture log;
        // Another datatype is told apart from a bitstring of the wrong length by its own message.
        EXPECT_FALSE(algorithm.SetStatusFlags(&text));
        EXPECT_TRUE(log.Contains("statusFlags AbstractSyntaxType did not have a bitstring"));
    }
    // A refusal keeps the flags; no holder clears them.
    EXPECT_TRUE(algorithm.IsInAlarm());
    EXPECT_TRUE(algorithm.IsOutOfService());
    // A null holder counts as a success and means that no flags are set, unlike a malformed one,
    // which leaves the earlier flags standing.
    ASSERT_TRUE(algorithm.SetStatusFlags(nullptr));
    EXPECT_FALSE(algorithm.IsInAlarm());
    EXPECT_FALSE(algorithm.IsOutOfService());
}

// A missing slot for the event values must not cost the transition: the reliability changes and
// the result is given, and the lack of a slot is merely logged.
TEST(BACnetFaultAlgorithm, ChangeReliabilityStandsWithoutAnOutSlot) {
    BACnetFaultAlgorithm algorithm;
    {
        StackLogCapture log;
        // The reliability goes from 0 to kOverRange, hence kToFault, and IsFault follows it
        // without any status flags having been set.
        EXPECT_EQ(algorithm.ChangeReliability(BACnetReliability::kOverRange, true, nullptr), Result::kToFault);
        EXPECT_TRUE(log.Contains("createEventValues is true but eventValues is NULL"));
    }
    EXPECT_TRUE(algorithm.IsFault());
    // A new capture, so that the message has to be logged again for the way back and is not found
    // left over from the first change.
    StackLogCapture log;
    EXPECT_EQ(algorithm.ChangeReliability(0, true, nullptr), Result::kToNormalFromFault);
    EXPECT_TRUE(log.Contains("createEventValues is true but eventValues is NULL"));
    EXPECT_FALSE(algorithm.IsFault());
    EXPECT_EQ(algorithm.GetCurrentReliability(), 0);
}

TEST(BACnetFaultAlgorithm, EventValuesOfTheBase) {
    BACnetFaultAlgorithm algorithm;
    const BACnetAbstractSyntaxType flags = Bits({false, false, true, true});
    ASSERT_TRUE(algorithm.SetStatusFlags(&flags));
    // Sets the reliability without asking for event values; the call below builds them from the
    // algorithm's current state.
    algorithm.ChangeReliability(BACnetReliability::kNoSensor, false, nullptr);
    const auto values = algorithm.BuildChangeOfReliabilityEventValues();
    ASSERT_NE(values, nullptr);
    // noSensor; in-alarm and fault follow the reliability, the others the flags.
    EXPECT_EQ(EventValuesHex(values.get()), "09 01 1A 04 F0 2E 2F");

    const BACnetAbstractSyntaxType real = Holding(new BACnetPrimitiveREAL(1.0F));
    // Adds to values that are already built: the encoding below keeps its beginning and gains the
    // property and its value inside the list.
    ASSERT_TRUE(BACnetFaultAlgorithm::InsertChangeOfReliabilityPropertyValue(
        values.get(), BACnetPropertyIdentifier::kPresentValue, &real));
    EXPECT_EQ(EventValuesHex(values.get()), "09 01 1A 04 F0 2E 09 55 2E 44 3F 80 00 00 2F 2F");
    StackLogCapture log;
    const BACnetAbstractSyntaxType empty;
    // A default holder has no valid content, which is refused just as missing event values are in
    // the next call. Both log the same text, so the single check shows that it came at least once.
    EXPECT_FALSE(BACnetFaultAlgorithm::InsertChangeOfReliabilityPropertyValue(
        values.get(), BACnetPropertyIdentifier::kPresentValue, &empty));
    EXPECT_FALSE(BACnetFaultAlgorithm::InsertChangeOfReliabilityPropertyValue(
        nullptr, BACnetPropertyIdentifier::kPresentValue, &real));
    EXPECT_TRUE(log.Contains("no changeOfReliability, or an invalid value, for the propertyValue"));
}

// Each algorithm takes its Fault_Parameters and builds them back as they came.
TEST(BACnetFaultAlgorithm, FaultParametersRoundTrip) {
    struct Case {
        std::uint8_t faultType;
        const char* hex;
    };
    // Types 4 and 6 have several rows because their parameters come in more than one form, and an
    // algorithm has to remember which one it was given in order to build it again.
    const Case cases[] = {
        {1, "1E 0E 75 06 00 41 4C 41 52 4D 71 00 0F 1F"},
        {2, "2E 09 07 19 2A 2E 91 01 21 05 2F 2F"},
        {3, "3E 0E 91 02 91 03 0F 1E 0C 05 40 00 01 19 A0 1F 3F"},
        {4, "4E 0E B9 02 B9 05 0F 4F"},
        {4, "4E 0E 19 01 0F 4F"},
        {5, "5E 0E 0C 00 00 00 01 19 6F 0F 5F"},
        {6, "6E 0E 44 41 20 00 00 0F 1E 44 42 B4 00 00 1F 6F"},
        {6, "6E 0E 21 05 0F 1E 21 09 1F 6F"},
        {6, "6E 0E 55 08 C0 24 00 00 00 00 00 00 0F 1E 55 08 40 24 00 00 00 00 00 00 1F 6F"},
        {6, "6E 0E 31 FB 0F 1E 31 05 1F 6F"},
        {7, "7E 0E 0C 0E C0 00 01 1A 01 CF 0F 7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        // Kept in a variable because GetArm gives access to a part of it, which has to stay alive
        // while the algorithm reads it.
        const auto parameters = FaultParameters(c.hex);
        const auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(c.faultType);
        ASSERT_TRUE(algorithm->ApplyFaultParameters(parameters->GetArm()));
        BACnetFaultParameter built;
        ASSERT_TRUE(algorithm->BuildFaultParameters(&built));
        // Compares the whole encoding with the text it came from, so a lost element, a changed
        // order or a changed datatype fails the row.
        EXPECT_EQ(EncodeValue(built).hex, c.hex);
    }
}

TEST(BACnetFaultAlgorithm, ParametersRefusedByEveryAlgorithm) {
    // Serves as the foreign arm for six of the seven types; for kFaultOutOfRange it is the
    // matching one.
    const auto outOfRange = FaultParameters("6E 0E 44 41 20 00 00 0F 1E 44 42 B4 00 00 1F 6F");
    for (std::uint8_t faultType = 1; faultType <= 7; ++faultType) {
        SCOPED_TRACE(static_cast<int>(faultType));
        const auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(faultType);
        StackLogCapture log;
        // Null is refused in both directions, for parameters to take and for a container to fill,
        // and the two cases have separate messages.
        EXPECT_FALSE(algorithm->ApplyFaultParameters(nullptr));
        EXPECT_FALSE(algorithm->BuildFaultParameters(nullptr));
        // The algorithm for kFaultOutOfRange would accept this arm, so it is left out of the
        // refusal.
        const bool otherArm = faultType != BACnetFaultType::kFaultOutOfRange;
        if (otherArm) {
            EXPECT_FALSE(algorithm->ApplyFaultParameters(outOfRange->GetArm()));
        }
        EXPECT_TRUE(log.Contains("no fault parameters to apply"));
        EXPECT_TRUE(log.Contains("no container to build the fault parameters into"));
        // Tests for absence as well: with type 3 the message has to name CHOICE tag 6 and
        // faultType 3, while with type 6 it must not appear.
        EXPECT_EQ(log.Contains(std::string("fault parameters for CHOICE tag [6] cannot configure a faultType=[")
                                   .append(std::to_string(faultType))
                                   .append("] algorithm")),
                  otherArm);
    }
}

// What each algorithm can watch, by the property's profile; a proprietary
// object type or property is always accepted.
TEST(BACnetFaultAlgorithm, MonitorableProperties) {
    // The BACnet standard leaves object types from 128 and property identifiers from 512 to
    // vendors, so 130 and 600 have no profile the stack could consult.
    constexpr std::uint16_t kProprietaryType = 130;
    constexpr std::uint32_t kProprietaryProperty = 600;
    struct Case {
        std::uint8_t faultType;
        std::uint16_t objectType;
        std::uint32_t property;
        bool accepted;
    };
    // The rows work in pairs. Object_Name of an Analog Input is no number and is refused for type
    // 6, but the same property on the proprietary type passes. Type 4 takes the Present_Value of a
    // Multi-state Input and not that of an Analog Input. Type 2 leaves the meaning to the vendor
    // and accepts even the Object_Name of a Device.
    const Case cases[] = {
        {6, BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kPresentValue, true},
        {6, BACnetObjectType::kIntegerValue, BACnetPropertyIdentifier::kPresentValue, true},
        {6, BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kObjectName, false},
        {6, kProprietaryType, BACnetPropertyIdentifier::kObjectName, true},
        {6, BACnetObjectType::kAnalogInput, kProprietaryProperty, true},
        {4, BACnetObjectType::kMultiStateInput, BACnetPropertyIdentifier::kPresentValue, true},
        {4, BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kPresentValue, false},
        {3, BACnetObjectType::kLifeSafetyPoint, BACnetPropertyIdentifier::kPresentValue, true},
        {1, BACnetObjectType::kCharacterstringValue, BACnetPropertyIdentifier::kPresentValue, true},
        {1, BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kPresentValue, false},
        {7, BACnetObjectType::kLift, BACnetPropertyIdentifier::kFaultSignals, true},
        {7, BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kPresentValue, false},
        {5, BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kStatusFlags, true},
        {5, BACnetObjectType::kAnalogInput, BACnetPropertyIdentifier::kPresentValue, false},
        {2, BACnetObjectType::kDevice, BACnetPropertyIdentifier::kObjectName, true},
    };
    for (const Case& c : cases) {
        // Puts type, object type and property into a failure message, since the rows have no
        // names.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.faultType) << " " << c.objectType << " " << c.property);
        const auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(c.faultType);
        EXPECT_EQ(algorithm->CanObjectPropertyBeMonitoredByFault(c.objectType, c.property), c.accepted);
    }
    const auto algorithm = BACnetFaultAlgorithm::FaultAlgorithmFactoryByFaultType(BACnetFaultType::kFaultOutOfRange);
    StackLogCapture log;
    // Both identifiers are standard ones, but an Analog Input has no Fault_Signals. The refusal
    // comes from the missing profile, before any datatype can be compared, and is logged.
    EXPECT_FALSE(algorithm->CanObjectPropertyBeMonitoredByFault(BACnetObjectType::kAnalogInput,
                                                                BACnetPropertyIdentifier::kFaultSignals));
    EXPECT_TRUE(log.Contains(
        "failed to get the property profile for objectType=[analogInput], propertyIdentifier=[faultSignals]"));
}

}  // namespace
}  // namespace ZyrBACnetStack
