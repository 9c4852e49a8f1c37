#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetPropertyReference, Codec) {
    ExpectRoundTrip(BACnetPropertyReference(85, false, 0), "09 55");
    ExpectRoundTrip(BACnetPropertyReference(85, true, 2), "09 55 19 02");
    ExpectRoundTrip(BACnetPropertyReference(4194303, true, 0xFFFFFFFF), "0B 3F FF FF 1C FF FF FF FF");
    // The index value of a reference without one is not written.
    EXPECT_EQ(EncodeValue(BACnetPropertyReference(85, false, 7)).hex, "09 55");

    BACnetPropertyReference decoded;
    EXPECT_EQ(DecodeValue(decoded, "09 55 29 03").octets, 2);  // the [2] is the caller's
    EXPECT_FALSE(decoded.HasArrayIndex());
    EXPECT_EQ(decoded.GetPropertyIdentifier(), 85u);

    ExpectDecodeRefusals<BACnetPropertyReference>({
        {"", 0, "Error: Invalid parameters "},
        {"09 55 1A", 4, "Error: propertyArrayIndex is present but malformed"},
        {"19 02", 4, "Error: Failed to decode property identifier"},
        {"0A 55", 4, "Error: Failed to decode property identifier"},
    });

    // Inside a list of references.
    BACnetPropertyReference wrapped;
    EXPECT_EQ(DecodeValueWithContext(wrapped, "1E 09 55 19 02 1F", 1).octets, 6);
    EXPECT_EQ(wrapped.GetArrayIndex(), 2u);
}

TEST(BACnetPropertyReference, EncodeRefusals) {
    const BACnetPropertyReference value(85, true, 2);
    const BACnetPropertyReference empty;
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 8, {kAbort, 0, "Invalid BACnetPropertyReference object"}},
        {"property cut short", &value, true, 1, {kAbort, 4, "Unable to encode the property identifier"}},
        {"index cut short", &value, true, 3, {kAbort, 4, "Unable to encode the property array index"}},
    });
}

TEST(BACnetPropertyReference, Equality) {
    const BACnetPropertyReference noIndex(85, false, 0);
    const BACnetPropertyReference indexZero(85, true, 0);
    const BACnetPropertyReference indexThree(85, true, 3);
    const BACnetPropertyReference otherThree(85, true, 3);
    const BACnetPropertyReference otherProperty(86, true, 3);
    EXPECT_FALSE(noIndex.IsEqual(&indexZero));
    EXPECT_FALSE(indexZero.IsEqual(&noIndex));
    EXPECT_TRUE(indexThree.IsEqual(&otherThree));
    EXPECT_FALSE(indexThree.IsEqual(&indexZero));
    EXPECT_FALSE(indexThree.IsEqual(&otherProperty));
    EXPECT_FALSE(indexThree.IsEqual(nullptr));
    BACnetPropertyReference copy;
    copy = indexThree;
    ExpectSameAsOriginal(indexThree, copy);
}

TEST(BACnetPropertyReference, Rendering) {
    const BACnetPropertyReference value(85, true, 2);
    RenderableElementList elements;
    EXPECT_TRUE(value.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].value->GetValueText(), "presentValue");
    EXPECT_EQ(elements.GetElements()[0].contextTag, 0);
    EXPECT_EQ(elements.GetElements()[1].name, "PropertyArrayIndex");
    EXPECT_EQ(elements.GetElements()[1].contextTag, 1);
    EXPECT_EQ(BACnetPropertyReference().GetName(), "PropertyReference");
}

}  // namespace
}  // namespace ZyrBACnetStack
