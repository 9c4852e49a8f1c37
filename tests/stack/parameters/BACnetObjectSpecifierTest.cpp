#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetObjectSpecifier.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

BACnetObjectSpecifier OfType(std::uint16_t objectType) {
    BACnetObjectSpecifier specifier;
    specifier.SetObjectType(objectType);
    return specifier;
}

BACnetObjectSpecifier OfIdentifier(std::uint16_t objectType, std::uint32_t instance) {
    BACnetObjectSpecifier specifier;
    specifier.SetObjectIdentifier(
        BACnetObjectIdentifier(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, instance)));
    return specifier;
}

TEST(BACnetObjectSpecifier, Codec) {
    ExpectRoundTrip(OfType(2), "09 02");
    ExpectRoundTrip(OfIdentifier(0, 5), "1C 00 00 00 05");
    ExpectEveryCutRefused<BACnetObjectSpecifier>(FromHex("1C 00 00 00 05"), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectDecodes<BACnetObjectSpecifier>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"context tag 2", "29 02", 0, "Invalid context tag choice=[2]", 0},
        {"an application tag", "C4 00 00 00 05", 0, "Invalid context tag choice=[12]", 0},
        {"an application tag of number 1", "11", 0, "Invalid context tag choice=[1]", 0},
        {"a type cut short", "0A 00", 0, "Failed to decode objectType", 4},
        {"octets after the choice are the caller's", "09 02 00", 2, nullptr, kNoRecord},
    });
    const BACnetObjectSpecifier empty;
    const BACnetObjectSpecifier identifier = OfIdentifier(0, 5);
    ExpectEncodeRefusals({
        {"not valid", &empty, true, 8, {kAbort, 0, "Invalid BACnetObjectSpecifier object"}},
        {"no buffer", &identifier, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &identifier, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"cut short", &identifier, true, 3, {kAbort, 4, "Failed to encode objectIdentifier"}},
    });
}

TEST(BACnetObjectSpecifier, OneChoiceAtATime) {
    BACnetObjectSpecifier specifier = OfType(2);
    EXPECT_EQ(specifier.GetObjectType(), 2);
    EXPECT_EQ(specifier.GetObjectIdentifierType(), BACnetObjectSpecifier::kNoObjectType);
    EXPECT_EQ(specifier.GetObjectIdentifierInstance(), BACnetObjectSpecifier::kNoObjectInstance);
    specifier.SetObjectIdentifier(BACnetObjectIdentifier(BACnetPrimitiveObjectIdentifier::MakeRawValue(3, 7)));
    EXPECT_EQ(specifier.GetObjectType(), BACnetObjectSpecifier::kNoObjectType);
    EXPECT_EQ(specifier.GetObjectIdentifierType(), 3);
    EXPECT_EQ(specifier.GetObjectIdentifierInstance(), 7u);
    EXPECT_EQ(EncodeValue(specifier).hex, "1C 00 C0 00 07");
    specifier.SetObjectType(4);
    EXPECT_EQ(EncodeValue(specifier).hex, "09 04");

    // Equality is by choice and value; two empty specifiers differ.
    const BACnetObjectSpecifier empty;
    const BACnetObjectSpecifier emptyToo;
    EXPECT_FALSE(empty.IsEqual(&emptyToo));
    const BACnetObjectSpecifier type4 = OfType(4);
    const BACnetObjectSpecifier identifier = OfIdentifier(4, 0);
    EXPECT_TRUE(specifier.IsEqual(&type4));
    EXPECT_FALSE(specifier.IsEqual(&identifier));
    EXPECT_FALSE(identifier.IsEqual(&specifier));

    // A copy of an empty specifier is not valid; others copy their choice.
    BACnetObjectSpecifier copy = identifier;
    ExpectSameAsOriginal(identifier, copy);
    copy = empty;
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(copy.GetObjectIdentifierType(), BACnetObjectSpecifier::kNoObjectType);

    RenderableElementList elements;
    EXPECT_FALSE(empty.GetElements(elements));
    EXPECT_TRUE(identifier.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 1u);
    EXPECT_EQ(elements.GetElements()[0].name, "");
    EXPECT_EQ(empty.GetName(), "ObjectSpecifier");
    EXPECT_EQ(empty.GetDatatype(), 120);
}

}  // namespace
}  // namespace ZyrBACnetStack
