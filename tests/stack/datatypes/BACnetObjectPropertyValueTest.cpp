#include "stack/datatypes/BACnetDeviceObjectPropertyValue.h"
#include "stack/datatypes/BACnetObjectPropertyValue.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr const char* kAtPriority8 = "0C 00 00 00 05 19 55 3E 44 42 28 00 00 3F 49 08";
constexpr const char* kWithIndex = "0C 00 00 00 05 19 57 29 03 3E 00 3F";
constexpr const char* kOfDevice1234 = "0C 02 00 04 D2 1C 00 00 00 05 29 55 4E 44 42 28 00 00 4F";
constexpr const char* kOfDevice1234WithIndex = "0C 02 00 04 D2 1C 00 00 00 05 29 57 39 03 4E 00 4F";

TEST(BACnetObjectPropertyValue, Codec) {
    for (const char* hex : {kAtPriority8, kWithIndex, "0C 00 00 00 05 19 55 3E 3F"}) {
        SCOPED_TRACE(hex);
        const auto value = DecodedWhole<BACnetObjectPropertyValue>(hex);
        EXPECT_TRUE(value.IsValid());
        ExpectRoundTrip(value, hex);
        ExpectSameAsOriginal(value, value);
    }
    const auto value = DecodedWhole<BACnetObjectPropertyValue>(kAtPriority8);
    EXPECT_EQ(value.GetPriority().GetValue(), 8u);
    EXPECT_EQ(value.GetValue()->GetNumberOfObjects(), 1u);
    ExpectEveryCutRefused<BACnetObjectPropertyValue>(FromHex("0C 00 00 00 05 19 55 3E 44 42 28 00 00 3F"),
                                                     BACnetObjectBase::kNoContextTag);

    ExpectDecodeRefusals<BACnetObjectPropertyValue>({
        {"", 0, "Error: Invalid parameters"},
        {"19 55 3E 3F", 4, "Error: Failed to decode object-identifier"},
        {"0C 00 00 00 05 3E 3F", 4, "Error: Failed to decode property-identifier"},
        {"0C 00 00 00 05 19 55 2A 3E", 4, "Error: propertyArrayIndex is present but malformed"},
        {"0C 00 00 00 05 19 55 4E 4F", 0, "Error: Failed to decode property-value"},
        {"0C 00 00 00 05 19 55 3E 3F 49 00", 6, "Error: priority=[0] is out of the defined domain (1-16)"},
        {"0C 00 00 00 05 19 55 3E 3F 49 11", 6, "Error: priority=[17] is out of the defined domain (1-16)"},
        {"0C 00 00 00 05 19 55 3E 3F 4A 11", 4, "Error: priority is present but malformed"},
    });
}

TEST(BACnetObjectPropertyValue, EqualityAndEncodeRefusals) {
    const auto a = DecodedWhole<BACnetObjectPropertyValue>(kAtPriority8);
    const auto noPriority = DecodedWhole<BACnetObjectPropertyValue>("0C 00 00 00 05 19 55 3E 44 42 28 00 00 3F");
    const auto otherValue = DecodedWhole<BACnetObjectPropertyValue>("0C 00 00 00 05 19 55 3E 44 42 29 00 00 3F 49 08");
    const BACnetObjectPropertyValue empty;
    EXPECT_FALSE(a.IsEqual(&noPriority));
    EXPECT_FALSE(noPriority.IsEqual(&a));
    EXPECT_FALSE(a.IsEqual(&otherValue));
    EXPECT_FALSE(a.IsEqual(&empty));
    BACnetObjectPropertyValue copy;
    copy = a;
    EXPECT_TRUE(copy.IsEqual(&a));
    EXPECT_NE(copy.GetValue(), a.GetValue());  // a copy of its own

    ExpectEncodeRefusals({
        {"no buffer", &a, false, 32, {kAbort, 0, nullptr}},
        {"no room", &a, true, 0, {kAbort, 4, nullptr}},
        {"not valid", &empty, true, 32, {kAbort, 0, "Invalid BACnetObjectPropertyValue object"}},
        {"value cut short", &a, true, 10, {kAbort, 4, "BACnetPrimitiveREAL"}},
    });

    RenderableElementList elements;
    EXPECT_TRUE(a.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 4u);
    EXPECT_EQ(elements.GetElements()[2].name, "PropertyValue");
    EXPECT_EQ(elements.GetElements()[3].name, "Priority");
    EXPECT_EQ(elements.GetElements()[3].contextTag, RenderableElement::kNoContextTag);
}

TEST(BACnetDeviceObjectPropertyValue, Codec) {
    for (const char* hex : {kOfDevice1234, kOfDevice1234WithIndex}) {
        SCOPED_TRACE(hex);
        const auto value = DecodedWhole<BACnetDeviceObjectPropertyValue>(hex);
        EXPECT_TRUE(value.IsValid());
        ExpectRoundTrip(value, hex);
        ExpectEveryCutRefused<BACnetDeviceObjectPropertyValue>(FromHex(hex), BACnetObjectBase::kNoContextTag);
    }
    ExpectDecodeRefusals<BACnetDeviceObjectPropertyValue>({
        {"", 0, "Error: Invalid parameters"},
        {"0C 00 00 00 05 1C 00 00 00 05 29 55 4E 00 4F", 4,
         "Error: device-identifier must be object type=device, got=[analogInput]"},
        {"1C 00 00 00 05 29 55 4E 00 4F", 4, "Error: Failed to decode device-identifier"},
        {"0C 02 00 04 D2 29 55 4E 00 4F", 4, "Error: Failed to decode object-identifier"},
        {"0C 02 00 04 D2 1C 00 00 00 05 4E 00 4F", 4, "Error: Failed to decode property-identifier"},
        {"0C 02 00 04 D2 1C 00 00 00 05 29 55 3A 4E", 4, "Error: propertyArrayIndex is present but malformed"},
        {"0C 02 00 04 D2 1C 00 00 00 05 29 55 5E 00 5F", 0, "Error: Failed to decode property-value"},
    });
}

TEST(BACnetDeviceObjectPropertyValue, EqualityCopiesAndRefusals) {
    const auto a = DecodedWhole<BACnetDeviceObjectPropertyValue>(kOfDevice1234);
    const auto otherDevice =
        DecodedWhole<BACnetDeviceObjectPropertyValue>("0C 02 00 04 D3 1C 00 00 00 05 29 55 4E 44 42 28 00 00 4F");
    const auto indexZero =
        DecodedWhole<BACnetDeviceObjectPropertyValue>("0C 02 00 04 D2 1C 00 00 00 05 29 55 39 00 4E 44 42 28 00 00 4F");
    EXPECT_FALSE(a.IsEqual(&otherDevice));
    EXPECT_FALSE(a.IsEqual(&indexZero));
    EXPECT_FALSE(indexZero.IsEqual(&a));
    const std::unique_ptr<BACnetObjectBase> clone(a.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&a));
    BACnetDeviceObjectPropertyValue copy;
    copy = a;
    ExpectSameAsOriginal(a, copy);

    const BACnetDeviceObjectPropertyValue empty;
    ExpectEncodeRefusals({
        {"no buffer", &a, false, 32, {kAbort, 0, nullptr}},
        {"no room", &a, true, 0, {kAbort, 4, nullptr}},
        {"not valid", &empty, true, 32, {kAbort, 0, "Invalid BACnetDeviceObjectPropertyValue object"}},
    });

    RenderableElementList elements;
    EXPECT_TRUE(indexZero.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 5u);
    EXPECT_EQ(elements.GetElements()[0].name, "DeviceIdentifier");
    EXPECT_EQ(elements.GetElements()[3].name, "PropertyArrayIndex");
    EXPECT_EQ(elements.GetElements()[4].name, "PropertyValue");
    EXPECT_EQ(a.GetName(), "DeviceObjectPropertyValue");
}

}  // namespace
}  // namespace ZyrBACnetStack
