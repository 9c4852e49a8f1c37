#include "stack/datatypes/BACnetObjectPropertyReference.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

const BACnetPrimitiveObjectIdentifier kAnalogInput5(0, 5);

TEST(BACnetObjectPropertyReference, Codec) {
    ExpectRoundTrip(BACnetObjectPropertyReference(kAnalogInput5, 85, true, 2), "0C 00 00 00 05 19 55 29 02");
    ExpectRoundTrip(BACnetObjectPropertyReference(kAnalogInput5, 85, false, 2), "0C 00 00 00 05 19 55");
    ExpectRoundTrip(BACnetObjectPropertyReference(kAnalogInput5, 4194303, true, 0xFFFFFFFF),
                    "0C 00 00 00 05 1B 3F FF FF 2C FF FF FF FF");
    ExpectEveryCutRefused<BACnetObjectPropertyReference>(FromHex("0C 00 00 00 05 19 55"),
                                                         BACnetObjectBase::kNoContextTag);

    ExpectDecodeRefusals<BACnetObjectPropertyReference>({
        {"", 0, "Error: Invalid parameters"},
        {"19 55", 4, "Error: Failed to decode objectIdentifier"},
        {"0C 00 00 00 05", 5, "Error: Failed to decode propertyIdentifier"},
        {"0C 00 00 00 05 29 02", 4, "Error: Failed to decode propertyIdentifier"},
        {"0C 00 00 00 05 19 55 2A 02", 4, "Error: propertyArrayIndex is present but malformed"},
        {"0C 00 00 00 05 19 55 29", 4, "Error: propertyArrayIndex is present but malformed"},
    });

    // An index left out: decoding stops before the next tag.
    BACnetObjectPropertyReference decoded;
    ASSERT_EQ(DecodeValue(decoded, "0C 00 00 00 05 19 55 39 02").octets, 7);
    EXPECT_FALSE(decoded.HasArrayIndex());
}

TEST(BACnetObjectPropertyReference, EncodeRefusals) {
    const BACnetObjectPropertyReference value(kAnalogInput5, 85, true, 2);
    const BACnetObjectPropertyReference empty;
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetObjectPropertyReference object"}},
        {"property cut short", &value, true, 6, {kAbort, 4, "Unable to encode the propertyIdentifier"}},
        {"index cut short", &value, true, 8, {kAbort, 4, "Unable to encode the propertyArrayIndex"}},
    });
}

TEST(BACnetObjectPropertyReference, AnAbsentIndexTakesNoPartInEquality) {
    const BACnetObjectPropertyReference dropped(kAnalogInput5, 85, false, 7);
    EXPECT_EQ(dropped.GetPropertyArrayIndex().GetValue(), 0u);  // no value stored for an absent index
    BACnetObjectPropertyReference decoded;
    ASSERT_EQ(DecodeValue(decoded, "0C 00 00 00 05 19 55").octets, 7);
    EXPECT_TRUE(dropped.IsEqual(&decoded));

    const BACnetObjectPropertyReference indexZero(kAnalogInput5, 85, true, 0);
    EXPECT_FALSE(indexZero.IsEqual(&decoded));
    EXPECT_FALSE(decoded.IsEqual(&indexZero));
    const BACnetObjectPropertyReference indexOne(kAnalogInput5, 85, true, 1);
    EXPECT_FALSE(indexZero.IsEqual(&indexOne));
    const BACnetObjectPropertyReference otherProperty(kAnalogInput5, 86, true, 0);
    EXPECT_FALSE(indexZero.IsEqual(&otherProperty));

    BACnetObjectPropertyReference copy;
    copy = indexZero;
    ExpectSameAsOriginal(indexZero, copy);
}

TEST(BACnetObjectPropertyReference, AnInvalidIdentifierIsRefused) {
    BACnetObjectPropertyReference value(kAnalogInput5, 85, false, 0);
    StackLogCapture log;
    EXPECT_FALSE(value.SetObjectPropertyReference(BACnetPrimitiveObjectIdentifier(1024, 5), 85, false, 0));
    EXPECT_FALSE(value.IsValid());
    EXPECT_TRUE(log.Contains("Failed to set the object identifier"));
}

TEST(BACnetObjectPropertyReference, Rendering) {
    RenderableElementList elements;
    EXPECT_TRUE(BACnetObjectPropertyReference(kAnalogInput5, 85, true, 2).GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[2].name, "PropertyArrayIndex");
    for (std::uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(elements.GetElements()[i].contextTag, i);
        EXPECT_EQ(elements.GetElements()[i].annotation, "context");
    }
    EXPECT_EQ(BACnetObjectPropertyReference().GetName(), "ObjectPropertyReference");
}

}  // namespace
}  // namespace ZyrBACnetStack
