#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::StackLogCapture;

// Object types and properties by their standard numbers.
enum : std::uint16_t {
    kAnalogInput = 0, kBinaryInput = 3, kBinaryOutput = 4, kBinaryValue = 5, kCalendar = 6, kDevice = 8,
    kEventEnrollment = 9, kFile = 10, kLoop = 12, kProgram = 16, kLifeSafetyPoint = 21, kLifeSafetyZone = 22,
    kGlobalGroup = 26, kLoadControl = 28, kStructuredView = 29, kAccessDoor = 30, kTimer = 31,
    kAccessCredential = 32, kAccessPoint = 33, kAccessZone = 36, kNetworkSecurity = 38, kLargeAnalogValue = 46,
    kOctetStringValue = 47, kChannel = 53, kLightingOutput = 54, kBinaryLightingOutput = 55, kNetworkPort = 56,
    kElevatorGroup = 57, kEscalator = 58, kLift = 59, kAuditLog = 61, kAuditReporter = 62, kColor = 63,
    kColorTemperature = 64,
};
enum : std::uint32_t {
    kAlarmValues = 7, kEventState = 36, kFeedbackValue = 40, kNotifyType = 72, kObjectType = 79, kPresentValue = 85,
    kReliability = 103, kUnits = 117, kVtClassesSupported = 122, kPropertyList = 371, kInProgress = 378,
    kTransition = 385, kBacnetIpMode = 408, kBacnetIpv6Mode = 435, kCarLoadUnits = 455, kFaultSignals = 463,
    kProtocolLevel = 482, kDefaultSubordinateRelationship = 490, kScHubConnectorState = 4194318,
};

constexpr const char* kNotAnEnumeration = "is not an enumeration for objectType";
constexpr const char* kUnknownObjectType = "for enumerated values";

TEST(BACnetEnumerationFactory, Rows) {
    struct Case {
        std::uint16_t objectType;
        std::uint32_t property;
        const char* typeName;  // nullptr: no object, one log line
        const char* log;       // with typeName nullptr: the line's text
    } cases[] = {
        // Property lists hold property identifiers in any object type.
        {kAnalogInput, kPropertyList, "PropertyIdentifier", nullptr},
        {128, kPropertyList, "PropertyIdentifier", nullptr},
        {kNetworkSecurity, kPropertyList, "PropertyIdentifier", nullptr},
        {65535, kPropertyList, "PropertyIdentifier", nullptr},
        // A property whose class depends on the object type.
        {kBinaryInput, kPresentValue, "BinaryPV", nullptr},
        {kBinaryValue, kPresentValue, "BinaryPV", nullptr},
        {kLifeSafetyZone, kPresentValue, "LifeSafetyState", nullptr},
        {kLoadControl, kPresentValue, "ShedState", nullptr},
        {kAccessDoor, kPresentValue, "DoorValue", nullptr},
        {kBinaryLightingOutput, kPresentValue, "BinaryLightingPV", nullptr},
        {kAnalogInput, kPresentValue, nullptr, "PropertyIdentifier=[85] is not an enumeration for objectType=[0]"},
        {kLifeSafetyPoint, kAlarmValues, "LifeSafetyState", nullptr},
        {kAccessDoor, kAlarmValues, "DoorAlarmState", nullptr},
        {kTimer, kAlarmValues, "TimerState", nullptr},
        {kAccessZone, kAlarmValues, "AccessZoneOccupancyState", nullptr},
        {kBinaryOutput, kFeedbackValue, "BinaryPV", nullptr},
        {kBinaryLightingOutput, kFeedbackValue, "BinaryLightingPV", nullptr},
        {kBinaryInput, kFeedbackValue, nullptr, kNotAnEnumeration},
        {kLightingOutput, kInProgress, "LightingInProgress", nullptr},
        {kColorTemperature, kInProgress, "ColorOperationInProgress", nullptr},
        {kLightingOutput, kTransition, "LightingTransition", nullptr},
        {kColor, kTransition, "ColorTransition", nullptr},
        {kEscalator, kFaultSignals, "EscalatorFault", nullptr},
        {kLift, kFaultSignals, "LiftFault", nullptr},
        // Rows for every object type but some.
        {kLightingOutput, kEventState, "EventState", nullptr},
        {kDevice, kEventState, "EventState", nullptr},
        {kCalendar, kEventState, nullptr, kNotAnEnumeration},
        {kColorTemperature, kEventState, nullptr, kNotAnEnumeration},
        {kGlobalGroup, kNotifyType, "NotifyType", nullptr},
        {kLightingOutput, kNotifyType, nullptr, kNotAnEnumeration},
        {kOctetStringValue, kNotifyType, nullptr, kNotAnEnumeration},
        {kBinaryLightingOutput, kReliability, "Reliability", nullptr},
        {kElevatorGroup, kReliability, nullptr, kNotAnEnumeration},
        {kFile, kObjectType, "ObjectType", nullptr},
        {kColorTemperature, kObjectType, "ObjectType", nullptr},
        // Units of several properties.
        {kLargeAnalogValue, kUnits, "EngineeringUnits", nullptr},
        {kLift, kCarLoadUnits, "EngineeringUnits", nullptr},
        {kBinaryInput, kUnits, nullptr, kNotAnEnumeration},
        // Network Port.
        {kNetworkPort, kProtocolLevel, "ProtocolLevel", nullptr},
        {kNetworkPort, kBacnetIpMode, "IPMode", nullptr},
        {kNetworkPort, kBacnetIpv6Mode, "IPMode", nullptr},
        {kNetworkPort, kScHubConnectorState, "Enumerated", nullptr},
        {kDevice, kScHubConnectorState, nullptr, kNotAnEnumeration},
        // Single rows at both ends of the table and in between.
        {kLoop, 2, "Action", nullptr},
        {kDevice, 107, "Segmentation", nullptr},
        {kProgram, 100, "ProgramError", nullptr},
        {kEventEnrollment, 359, "FaultType", nullptr},
        {kChannel, 370, "WriteStatus", nullptr},
        {kAccessPoint, 261, "AuthorizationMode", nullptr},
        {kAccessCredential, 364, "AuthorizationExemption", nullptr},
        {kStructuredView, kDefaultSubordinateRelationship, "Relationship", nullptr},
        {kDevice, kVtClassesSupported, nullptr, "PropertyIdentifier=[122] is not an enumeration for objectType=[8]"},
        // Object types the factory does not know.
        {65, kEventState, nullptr, "Unknown objectType=[65] for enumerated values"},
        {128, kEventState, nullptr, "Unknown objectType=[128] for enumerated values"},
        {kNetworkSecurity, kObjectType, nullptr, kUnknownObjectType},
        {kAuditLog, kObjectType, nullptr, kUnknownObjectType},
        {kAuditReporter, kEventState, nullptr, kUnknownObjectType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.objectType) + "/" + std::to_string(c.property));
        StackLogCapture log;
        const std::unique_ptr<BACnetPrimitiveENUM> value(
            BACnetPrimitiveENUM::EnumerationFactory(c.objectType, c.property));
        const std::string text = log.Text();
        if (c.typeName == nullptr) {
            EXPECT_EQ(value, nullptr);
            EXPECT_NE(text.find(c.log), std::string::npos) << text;
            EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetName(), c.typeName);
        EXPECT_EQ(text, "");
        // Created in the default state, ready for decoding.
        EXPECT_FALSE(value->IsValid());
        EXPECT_EQ(value->GetValue(), 0u);
        EXPECT_EQ(value->GetContextTag(), BACnetObjectBase::kNoContextTag);
    }
}

TEST(BACnetEnumerationFactory, CreatedObjectIsEmptyUntilDecoded) {
    const std::unique_ptr<BACnetPrimitiveENUM> door(BACnetPrimitiveENUM::EnumerationFactory(kAccessDoor, kPresentValue));
    ASSERT_NE(door, nullptr);
    std::array<std::uint8_t, 4> out{};
    BACnetStackErrorContainer error;
    {
        StackLogCapture log;
        EXPECT_EQ(door->Encode(out.data(), 4, &error), 0);
        EXPECT_TRUE(log.Contains("Invalid primitive enum object"));
    }
    // The created class keeps its range check.
    const std::array<std::uint8_t, 2> four = {0x91, 0x04};
    StackLogCapture log;
    EXPECT_EQ(door->Decode(four.data(), 2, &error), 0);
    EXPECT_TRUE(log.Contains("doorValue is out of the defined ENUMERATED domain: 4"));

    // A plain enumerated value has no names at all.
    const std::unique_ptr<BACnetPrimitiveENUM> state(
        BACnetPrimitiveENUM::EnumerationFactory(kNetworkPort, kScHubConnectorState));
    ASSERT_NE(state, nullptr);
    state->SetValue(1);
    EXPECT_EQ(state->GetValueText(), "Unknown Enumeration Value (1)");
}

}  // namespace
}  // namespace ZyrBACnetStack
