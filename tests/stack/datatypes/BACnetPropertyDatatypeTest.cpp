#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;
namespace Datatype = BACnetStackDatatype;

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// Typed by the built-in profiles.
class BACnetPropertyDatatypeTest : public testing::Test {
protected:
    static bool ValueDatatype(const char* hex, std::uint16_t objectType, std::uint32_t property, std::uint8_t& out) {
        const Octets octets = FromHex(hex);
        return BACnetPropertyDatatype::GetPropertyValueDatatype(
            octets.data(), static_cast<std::uint16_t>(octets.size()), objectType, property, false, 0, &out);
    }
};

TEST_F(BACnetPropertyDatatypeTest, DatatypeOfAProperty) {
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kAnalogValue, Property::kPresentValue, false, 0),
              Datatype::kReal);
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kAnalogValue, Property::kPriorityArray, false, 0),
              Datatype::kPriorityArray);
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kAnalogValue, Property::kPriorityArray, true, 0),
              Datatype::kUnsignedInteger);
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kAnalogValue, Property::kPriorityArray, true, 5),
              Datatype::kPriorityValue);
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kMultiStateValue, Property::kStateText, true, 0),
              Datatype::kUnsignedInteger);
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kMultiStateValue, Property::kStateText, true, 2),
              Datatype::kCharacterString);
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(128, Property::kPresentValue, false, 0), Datatype::kProprietary);
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kAnalogValue, 512, false, 0), Datatype::kProprietary);
    StackLogCapture log;
    EXPECT_EQ(BACnetPropertyDatatype::GetDatatype(ObjectType::kAnalogValue, Property::kFloorNumber, false, 0),
              Datatype::kNone);
    EXPECT_TRUE(log.Contains("Proprietary Properties not yet implemented"));
}

TEST_F(BACnetPropertyDatatypeTest, DatatypeOfAWrittenValue) {
    const struct {
        const char* hex;
        std::uint16_t objectType;
        std::uint32_t property;
        std::uint8_t datatype;
    } cases[] = {
        {"44 42 28 00 00", ObjectType::kAnalogValue, Property::kPresentValue, Datatype::kReal},
        // Present_Value takes the value's own tag.
        {"21 05", ObjectType::kAnalogValue, Property::kPresentValue, Datatype::kUnsignedInteger},
        // A relinquish, whatever the property.
        {"00", ObjectType::kMultiStateValue, Property::kStateText, Datatype::kNull},
        {"A4 7B 0B 0E 02 B4 17 3B 3B 63", ObjectType::kDatetimeValue, Property::kPresentValue, Datatype::kDateTime},
        {"44 42 28 00 00", 128, Property::kPresentValue, Datatype::kReal},
        {"21 05", ObjectType::kAnalogValue, 600, Datatype::kUnsignedInteger},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        std::uint8_t datatype = 0xEE;
        EXPECT_TRUE(ValueDatatype(c.hex, c.objectType, c.property, datatype));
        EXPECT_EQ(datatype, c.datatype);
    }

    StackLogCapture log;
    std::uint8_t datatype = 0;
    EXPECT_FALSE(ValueDatatype("09 05", 128, Property::kPresentValue, datatype));
    EXPECT_FALSE(ValueDatatype("F8", ObjectType::kAnalogValue, Property::kPresentValue, datatype));
    EXPECT_FALSE(BACnetPropertyDatatype::GetPropertyValueDatatype(nullptr, 4, ObjectType::kAnalogValue,
                                                               Property::kPresentValue, false, 0, &datatype));
    const std::uint8_t octet = 0x21;
    EXPECT_FALSE(BACnetPropertyDatatype::GetPropertyValueDatatype(&octet, 1, ObjectType::kAnalogValue,
                                                               Property::kPresentValue, false, 0, nullptr));
    EXPECT_TRUE(log.Contains("Writing to proprietary property not implemented yet"));
    EXPECT_TRUE(log.Contains("Decoding tag error"));
    EXPECT_TRUE(log.Contains("Buffer is empty or does not exist"));
    EXPECT_TRUE(log.Contains("Datatype output does not exist"));
}

}  // namespace
}  // namespace ZyrBACnetStack
