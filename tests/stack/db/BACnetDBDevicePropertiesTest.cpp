/*
 * Checks the default that GetDefaultPropertyValue gives for an object, a property and a requested
 * datatype. A table holds one row per rule with the expected encoding as hex text, and a single
 * loop asks for the value, encodes it and compares. The row without an expected encoding must fail
 * and leave a message in the log.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

namespace Datatype = BACnetStackDatatype;
using Property = BACnetPropertyIdentifier;

// The value a property has when no source gives one: the Device object's
// defaults, the three every object has, else the datatype's neutral value.
TEST(BACnetDBDeviceProperties, GivesTheDefaultOfAProperty) {
    BACnetDBDevice device(5, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t deviceObject = device.GetDeviceObjectIdentifier();
    // Just an identifier: no such object is added to the device, so these defaults do not depend
    // on a stored object.
    const std::uint32_t analogValue = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogValue, 1);
    // Rows come in pairs where the object matters. Notification_Class of Notification Class 9 ends
    // in 09, its instance, while the same property of the analog value falls back to the
    // datatype's 00.
    const struct {
        const char* what;
        std::uint32_t object;
        std::uint32_t property;
        // Passed in by the caller, not looked up from the property. That is why Description can be
        // asked for as a Date, a Time or a NULL below and get the neutral value of each.
        std::uint8_t datatype;
        const char* hex;  // null: no default
    } cases[] = {
        {"APDU_Timeout", deviceObject, Property::kApduTimeout, Datatype::kUnsignedInteger, "22 27 10"},
        {"Max_APDU_Length_Accepted", deviceObject, Property::kMaxApduLengthAccepted, Datatype::kUnsignedInteger,
         "22 05 C4"},
        {"Number_Of_APDU_Retries", deviceObject, Property::kNumberOfApduRetries, Datatype::kUnsignedInteger, "21 00"},
        {"APDU_Timeout of another object: its datatype's", analogValue, Property::kApduTimeout,
         Datatype::kUnsignedInteger, "21 00"},
        {"Segmentation_Supported of the Device: no-segmentation", deviceObject, Property::kSegmentationSupported,
         Datatype::kEnumerated, "91 03"},
        {"Object_Name of the Device", deviceObject, Property::kObjectName, Datatype::kCharacterString,
         "75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 63 65"},
        {"Object_Name", analogValue, Property::kObjectName, Datatype::kCharacterString,
         "75 0A 00 75 6E 64 65 66 69 6E 65 64"},
        {"Status_Flags: four bits clear", analogValue, Property::kStatusFlags, Datatype::kBitString, "82 04 00"},
        {"Units: no-units", analogValue, Property::kUnits, Datatype::kEnumerated, "91 5F"},
        {"Notification_Class of a Notification Class: its instance",
         BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNotificationClass, 9), Property::kNotificationClass,
         Datatype::kUnsignedInteger, "21 09"},
        {"Notification_Class of another object: its datatype's", analogValue, Property::kNotificationClass,
         Datatype::kUnsignedInteger, "21 00"},
        {"REAL", analogValue, Property::kPresentValue, Datatype::kReal, "44 00 00 00 00"},
        {"character string", analogValue, Property::kDescription, Datatype::kCharacterString, "71 00"},
        {"Date", analogValue, Property::kDescription, Datatype::kDate, "A4 00 01 01 01"},
        {"Time", analogValue, Property::kDescription, Datatype::kTime, "B4 00 00 00 00"},
        {"NULL", analogValue, Property::kDescription, Datatype::kNull, "00"},
        {"object identifier", analogValue, Property::kDescription, Datatype::kObjectIdentifier, nullptr},
    };
    for (const auto& c : cases) {
        // All rows share the same checks, so this name is what tells which row failed.
        SCOPED_TRACE(c.what);
        BACnetAbstractSyntaxType value;
        bool found = false;
        // The capture returns the log text, so the call's own result comes out through found,
        // which the lambda holds by reference.
        const std::string log = ZyrTest::CaptureStackLog(
            [&] { found = device.GetDefaultPropertyValue(c.object, c.property, c.datatype, &value); });
        EXPECT_EQ(found, c.hex != nullptr);
        if (found) {
            EXPECT_EQ(ZyrTest::EncodeValue(value).hex, c.hex);
        } else {
            // Reached by the object identifier row, whose datatype number is the 12 in the
            // message.
            EXPECT_TRUE(ZyrTest::Contains(log, "unable to create a default value for datatype=[12]")) << log;
        }
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
