/*
 * Checks which enumerated class the factory creates for a pair of object type and property, and
 * that the new object is blank yet keeps the behaviour of its class. The table names the expected
 * type, or the log text where no object comes back. Rows are looked up one after the other with a
 * fresh log capture, so an object must come without any log line and a refusal with exactly one.
 * The second test then encodes, decodes and prints created objects.
 */
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::StackLogCapture;

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// Part of the line logged when the object type is known but the property has no enumeration there.
// Rows that do not spell out the full text use this.
constexpr const char* kNotAnEnumeration = "is not an enumeration for objectType";
// Part of the line logged when the object type itself is not known to the factory, whatever the
// property.
constexpr const char* kUnknownObjectType = "for enumerated values";

// The object type matters as much as the property: presentValue gives BinaryPV for a binary input,
// DoorValue for an access door and no object for an analog input. propertyList is the exception
// and is answered for any type in the table, even 65535. So type 128 gets a PropertyIdentifier for
// propertyList but counts as unknown when asked for eventState.
TEST(BACnetEnumerationFactory, Rows) {
    // When a row is added, a property shared by many object types needs both an accepted and a
    // refused type to show where its range ends, as eventState has with device and calendar.
    struct Case {
        std::uint16_t objectType;
        // Kept as a plain integer so that a row can give a bare number, such as 107, in place of a
        // named constant.
        std::uint32_t property;
        // Compared with GetName of the created object, which tells the classes apart without a
        // cast.
        const char* typeName;  // nullptr: no object, one log line
        const char* log;       // with typeName nullptr: the line's text
    } cases[] = {
        // Property lists hold property identifiers in any object type.
        {ObjectType::kAnalogInput, Property::kPropertyList, "PropertyIdentifier", nullptr},
        {128, Property::kPropertyList, "PropertyIdentifier", nullptr},
        {ObjectType::kNetworkSecurity, Property::kPropertyList, "PropertyIdentifier", nullptr},
        {65535, Property::kPropertyList, "PropertyIdentifier", nullptr},
        // A property whose class depends on the object type.
        {ObjectType::kBinaryInput, Property::kPresentValue, "BinaryPV", nullptr},
        {ObjectType::kBinaryValue, Property::kPresentValue, "BinaryPV", nullptr},
        {ObjectType::kLifeSafetyZone, Property::kPresentValue, "LifeSafetyState", nullptr},
        {ObjectType::kLoadControl, Property::kPresentValue, "ShedState", nullptr},
        {ObjectType::kAccessDoor, Property::kPresentValue, "DoorValue", nullptr},
        {ObjectType::kBinaryLightingOutput, Property::kPresentValue, "BinaryLightingPV", nullptr},
        {ObjectType::kAnalogInput, Property::kPresentValue, nullptr,
         "PropertyIdentifier=[presentValue] is not an enumeration for objectType=[analogInput]"},
        {ObjectType::kLifeSafetyPoint, Property::kAlarmValues, "LifeSafetyState", nullptr},
        {ObjectType::kAccessDoor, Property::kAlarmValues, "DoorAlarmState", nullptr},
        {ObjectType::kTimer, Property::kAlarmValues, "TimerState", nullptr},
        {ObjectType::kAccessZone, Property::kAlarmValues, "AccessZoneOccupancyState", nullptr},
        {ObjectType::kBinaryOutput, Property::kFeedbackValue, "BinaryPV", nullptr},
        {ObjectType::kBinaryLightingOutput, Property::kFeedbackValue, "BinaryLightingPV", nullptr},
        {ObjectType::kBinaryInput, Property::kFeedbackValue, nullptr, kNotAnEnumeration},
        {ObjectType::kLightingOutput, Property::kInProgress, "LightingInProgress", nullptr},
        {ObjectType::kColorTemperature, Property::kInProgress, "ColorOperationInProgress", nullptr},
        {ObjectType::kLightingOutput, Property::kTransition, "LightingTransition", nullptr},
        {ObjectType::kColor, Property::kTransition, "ColorTransition", nullptr},
        {ObjectType::kEscalator, Property::kFaultSignals, "EscalatorFault", nullptr},
        {ObjectType::kLift, Property::kFaultSignals, "LiftFault", nullptr},
        // Rows for every object type but some.
        {ObjectType::kLightingOutput, Property::kEventState, "EventState", nullptr},
        {ObjectType::kDevice, Property::kEventState, "EventState", nullptr},
        {ObjectType::kCalendar, Property::kEventState, nullptr, kNotAnEnumeration},
        {ObjectType::kColorTemperature, Property::kEventState, nullptr, kNotAnEnumeration},
        {ObjectType::kGlobalGroup, Property::kNotifyType, "NotifyType", nullptr},
        {ObjectType::kLightingOutput, Property::kNotifyType, nullptr, kNotAnEnumeration},
        {ObjectType::kOctetstringValue, Property::kNotifyType, nullptr, kNotAnEnumeration},
        {ObjectType::kBinaryLightingOutput, Property::kReliability, "Reliability", nullptr},
        {ObjectType::kElevatorGroup, Property::kReliability, nullptr, kNotAnEnumeration},
        {ObjectType::kFile, Property::kObjectType, "ObjectType", nullptr},
        {ObjectType::kColorTemperature, Property::kObjectType, "ObjectType", nullptr},
        // Units of several properties.
        {ObjectType::kLargeAnalogValue, Property::kUnits, "EngineeringUnits", nullptr},
        {ObjectType::kLift, Property::kCarLoadUnits, "EngineeringUnits", nullptr},
        {ObjectType::kBinaryInput, Property::kUnits, nullptr, kNotAnEnumeration},
        // Network Port.
        {ObjectType::kNetworkPort, Property::kProtocolLevel, "ProtocolLevel", nullptr},
        {ObjectType::kNetworkPort, Property::kBacnetIpMode, "IPMode", nullptr},
        {ObjectType::kNetworkPort, Property::kBacnetIpv6Mode, "IPMode", nullptr},
        {ObjectType::kNetworkPort, Property::kScHubConnectorState, "Enumerated", nullptr},
        {ObjectType::kDevice, Property::kScHubConnectorState, nullptr, kNotAnEnumeration},
        // Single rows at both ends of the table and in between.
        {ObjectType::kLoop, 2, "Action", nullptr},
        {ObjectType::kDevice, 107, "Segmentation", nullptr},
        {ObjectType::kProgram, 100, "ProgramError", nullptr},
        {ObjectType::kEventEnrollment, 359, "FaultType", nullptr},
        {ObjectType::kChannel, 370, "WriteStatus", nullptr},
        {ObjectType::kAccessPoint, 261, "AuthorizationMode", nullptr},
        {ObjectType::kAccessCredential, 364, "AuthorizationExemption", nullptr},
        {ObjectType::kStructuredView, Property::kDefaultSubordinateRelationship, "Relationship", nullptr},
        {ObjectType::kDevice, Property::kVtClassesSupported, nullptr,
         "PropertyIdentifier=[vtClassesSupported] is not an enumeration for objectType=[device]"},
        // Object types the factory does not know.
        {65, Property::kEventState, nullptr, "Unknown objectType=[65] for enumerated values"},
        {128, Property::kEventState, nullptr, "Unknown objectType=[128] for enumerated values"},
        {ObjectType::kNetworkSecurity, Property::kObjectType, nullptr, kUnknownObjectType},
        {ObjectType::kAuditLog, Property::kObjectType, nullptr, kUnknownObjectType},
        {ObjectType::kAuditReporter, Property::kEventState, nullptr, kUnknownObjectType},
    };
    for (const auto& c : cases) {
        // Object type and property number go into the trace, since the rows have no text of their
        // own to identify them.
        SCOPED_TRACE(std::to_string(c.objectType) + "/" + std::to_string(c.property));
        StackLogCapture log;
        // The factory hands back a raw pointer that the caller has to delete, so it goes straight
        // into a unique_ptr.
        const std::unique_ptr<BACnetPrimitiveENUM> value(
            BACnetPrimitiveENUM::EnumerationFactory(c.objectType, c.property));
        // The text is copied before the checks, so it holds just what the factory logged.
        const std::string text = log.Text();
        if (c.typeName == nullptr) {
            EXPECT_EQ(value, nullptr);
            EXPECT_NE(text.find(c.log), std::string::npos) << text;
            // The first line end must also be the last character, which allows one line and no
            // more. An empty log would slip through this comparison, but the search above has
            // already failed by then.
            EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
            // There is no object to look at, and the checks below would dereference null.
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetName(), c.typeName);
        EXPECT_EQ(text, "");
        // Created in the default state, ready for decoding.
        EXPECT_FALSE(value->IsValid());
        EXPECT_EQ(value->GetValue(), 0u);
        // The factory sets no context tag, so the object starts in the plain application form.
        EXPECT_EQ(value->GetContextTag(), BACnetObjectBase::kNoContextTag);
    }
}

// A fresh object has no value, so Encode must refuse it instead of sending the 0 that GetValue
// reports. The access door serves as the example because its class has a limited set of values,
// and the network port state because its class has no names.
TEST(BACnetEnumerationFactory, CreatedObjectIsEmptyUntilDecoded) {
    const std::unique_ptr<BACnetPrimitiveENUM> door(
        BACnetPrimitiveENUM::EnumerationFactory(ObjectType::kAccessDoor, Property::kPresentValue));
    ASSERT_NE(door, nullptr);
    std::array<std::uint8_t, 4> out{};
    BACnetStackErrorContainer error;
    {
        StackLogCapture log;
        // Room is ample at four octets, so the missing value is the reason for the 0, as the log
        // line confirms.
        EXPECT_EQ(door->Encode(out.data(), 4, &error), 0);
        EXPECT_TRUE(log.Contains("Invalid primitive enum object"));
    }
    // The created class keeps its range check.
    const std::array<std::uint8_t, 2> four = {0x91, 0x04};
    StackLogCapture log;
    // 0x91 is the application tag 9, ENUMERATED, with one content octet. The header is well formed
    // and the 4 is read, but it lies outside the door values, so decoding returns 0 and the log
    // names the value.
    EXPECT_EQ(door->Decode(four.data(), 2, &error), 0);
    EXPECT_TRUE(log.Contains("doorValue is out of the defined ENUMERATED domain: 4"));

    // A plain enumerated value has no names at all.
    const std::unique_ptr<BACnetPrimitiveENUM> state(
        BACnetPrimitiveENUM::EnumerationFactory(ObjectType::kNetworkPort, Property::kScHubConnectorState));
    ASSERT_NE(state, nullptr);
    // Setting a value is enough to get a text; no decoding is needed first. As this type knows no
    // names, the text falls back to the number in brackets.
    state->SetValue(1);
    EXPECT_EQ(state->GetValueText(), "Unknown Enumeration Value (1)");
}

}  // namespace
}  // namespace ZyrBACnetStack
