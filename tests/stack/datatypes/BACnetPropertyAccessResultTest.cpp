#include "stack/datatypes/BACnetPropertyAccessResult.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr const char* kValueArm = "0C 00 00 00 05 19 55 4E 44 42 28 00 00 4F";
constexpr const char* kErrorArmOfDevice = "0C 00 00 00 05 19 55 29 02 3C 02 00 04 D2 5E 91 02 91 20 5F";

BACnetPropertyAccessResult Decoded(const char* hex) {
    BACnetPropertyAccessResult value;
    EXPECT_EQ(DecodeValue(value, hex).octets, FromHex(hex).size()) << hex;
    return value;
}

TEST(BACnetPropertyAccessResult, Codec) {
    const BACnetPropertyAccessResult value = Decoded(kValueArm);
    EXPECT_EQ(value.GetChoice(), BACnetPropertyAccessResult::kPropertyValue);
    EXPECT_FALSE(value.HasDeviceIdentifier());
    ExpectRoundTrip(value, kValueArm);

    const BACnetPropertyAccessResult error = Decoded(kErrorArmOfDevice);
    EXPECT_EQ(error.GetChoice(), BACnetPropertyAccessResult::kPropertyAccessError);
    EXPECT_TRUE(error.HasDeviceIdentifier());
    EXPECT_TRUE(error.HasArrayIndex());
    EXPECT_EQ(error.GetPropertyAccessError().GetErrorCode(), 32u);
    ExpectRoundTrip(error, kErrorArmOfDevice);

    for (const char* hex : {kValueArm, kErrorArmOfDevice}) {
        ExpectEveryCutRefused<BACnetPropertyAccessResult>(FromHex(hex), BACnetObjectBase::kNoContextTag);
    }
    ExpectDecodeRefusals<BACnetPropertyAccessResult>({
        {"", 0, ""},
        {"0C 00 00 00 05 19 55 6E 21 05 6F", 4, ""},  // no arm of its own: refused without a line
        {"19 55 4E 21 05 4F", 4, "Error: object-id"},
        {"0C 00 00 00 05 4E 21 05 4F", 4, "Error: property-id"},
        {"0C 00 00 00 05 19 55 2A 4E", 4, "Error: propertyArrayIndex is present but malformed"},
        {"0C 00 00 00 05 19 55 3C 02 00", 4, "Error: deviceIdentifier is present but malformed"},
        {"0C 00 00 00 05 19 55 F8", 4, "Error: propertyArrayIndex is present but malformed"},
        {"0C 00 00 00 05 19 55", 5, "Error: access-result tag"},
        {"0C 00 00 00 05 19 55 4E 21 05", 0, "Error: property-value"},
        {"0C 00 00 00 05 19 55 5E 91 02 5F", 4, "Error: property-access-error"},
    });
}

TEST(BACnetPropertyAccessResult, Equality) {
    const BACnetPropertyAccessResult error = Decoded("0C 00 00 00 05 19 55 5E 91 02 91 20 5F");
    const BACnetPropertyAccessResult sameError = Decoded("0C 00 00 00 05 19 55 5E 91 02 91 20 5F");
    const BACnetPropertyAccessResult otherError = Decoded("0C 00 00 00 05 19 55 5E 91 02 91 1F 5F");
    const BACnetPropertyAccessResult value = Decoded(kValueArm);
    const BACnetPropertyAccessResult withDevice = Decoded("0C 00 00 00 05 19 55 3C 02 00 04 D2 5E 91 02 91 20 5F");
    const BACnetPropertyAccessResult withIndex = Decoded("0C 00 00 00 05 19 55 29 00 5E 91 02 91 20 5F");
    EXPECT_TRUE(error.IsEqual(&sameError));
    for (const BACnetPropertyAccessResult* other : {&otherError, &value, &withDevice, &withIndex}) {
        EXPECT_FALSE(error.IsEqual(other));
        EXPECT_FALSE(other->IsEqual(&error));
    }
    const std::unique_ptr<BACnetObjectBase> clone(value.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&value));
    EXPECT_EQ(EncodeValue(*clone).hex, kValueArm);
}

TEST(BACnetPropertyAccessResult, EncodeRefusalsAndRendering) {
    const BACnetPropertyAccessResult value = Decoded(kValueArm);
    const BACnetPropertyAccessResult empty;
    EXPECT_EQ(empty.GetChoice(), BACnetPropertyAccessResult::kNoChoice);
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 32, {kAbort, 0, nullptr}},
        {"no room", &value, true, 0, {kAbort, 4, nullptr}},
        {"not valid", &empty, true, 32, {kAbort, 0, "Invalid BACnetPropertyAccessResult"}},
        {"arm cut short", &value, true, 10, {kAbort, 4, "access-result"}},
    });

    const BACnetPropertyAccessResult full = Decoded(kErrorArmOfDevice);
    RenderableElementList elements;
    EXPECT_TRUE(full.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 6u);
    const char* const names[] = {"ObjectIdentifier", "PropertyIdentifier", "PropertyArrayIndex",
                                 "DeviceIdentifier", "PropertyValue",      "PropertyAccessError"};
    for (std::uint16_t i = 0; i < 6; ++i) {
        EXPECT_EQ(elements.GetElements()[i].name, names[i]);
        EXPECT_EQ(elements.GetElements()[i].contextTag, i);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
