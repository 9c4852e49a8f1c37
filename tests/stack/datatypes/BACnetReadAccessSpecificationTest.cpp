/*
 * Checks the request side of reading properties: an object identifier followed by a list of
 * property references, each with an optional array index. A specification is built by inserting
 * heap-allocated references, then encoded, decoded, copied and compared. Validity depends on where
 * the object came from: one built in code becomes valid with its first reference, while a decoded
 * one may have an empty list.
 */
#include "stack/datatypes/BACnetReadAccessSpecification.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// After the object identifier (type 0, instance 5) and the opening tag 1E come 09 55 for property
// 85 and 09 4D 19 02 for property 77 with array index 2. With the closing 1F this makes 13 octets.
constexpr const char* kTwoProperties = "0C 00 00 00 05 1E 09 55 09 4D 19 02 1F";

// The specification takes over both references. They keep the order of insertion, which the
// expected hex depends on.
BACnetReadAccessSpecification TwoProperties() {
    BACnetReadAccessSpecification specification(0, 5);
    specification.InsertPropertyReferenceAndTakeControl(new BACnetPropertyReference(85, false, 0));
    specification.InsertPropertyReferenceAndTakeControl(new BACnetPropertyReference(77, true, 2));
    return specification;
}

TEST(BACnetReadAccessSpecification, Codec) {
    const BACnetReadAccessSpecification specification = TwoProperties();
    ASSERT_TRUE(specification.IsValid());
    ExpectRoundTrip(specification, kTwoProperties);
    ExpectEveryCutRefused<BACnetReadAccessSpecification>(FromHex(kTwoProperties), BACnetObjectBase::kNoContextTag);

    BACnetReadAccessSpecification decoded;
    ASSERT_EQ(DecodeValue(decoded, kTwoProperties).octets, 13);
    ASSERT_EQ(decoded.GetNumberOfPropertyReferences(), 2u);
    EXPECT_EQ(decoded.GetPropertyReference(1)->GetArrayIndex(), 2u);
    // The list has offsets 0 and 1. An offset past the end gives null, so a lookup result has to
    // be checked before use.
    EXPECT_EQ(decoded.GetPropertyReference(2), nullptr);

    // A decoded specification may have an empty list.
    ASSERT_EQ(DecodeValue(decoded, "0C 00 00 00 05 1E 1F").octets, 7);
    EXPECT_TRUE(decoded.IsValid());
    EXPECT_EQ(EncodeValue(decoded).hex, "0C 00 00 00 05 1E 1F");
    // The copy must take over the validity as well as the list. If it worked out validity again
    // from the number of references, the empty clone would be refused by the encoder.
    const std::unique_ptr<BACnetObjectBase> emptyClone(decoded.Clone());
    ASSERT_NE(emptyClone, nullptr);
    EXPECT_TRUE(emptyClone->IsEqual(&decoded));
    EXPECT_EQ(EncodeValue(*emptyClone).hex, "0C 00 00 00 05 1E 1F");

    // In the fourth row the list opens with tag 2 instead of 1. In the last, 1A announces an array
    // index of two octets while only 1F remains, so the bad reference refuses the whole
    // specification.
    ExpectDecodeRefusals<BACnetReadAccessSpecification>({
        {"", 0, "Error: Invalid parameters"},
        {"1E 09 55 1F", 4, "Error: Failed to decode objectIdentifier"},
        {"0C 00 00 00 05", 0, "Error: Failed to decode listOfPropertyReferences"},
        {"0C 00 00 00 05 2E 09 55 2F", 0, "Error: Failed to decode listOfPropertyReferences"},
        {"0C 00 00 00 05 1E 09 55 1A 1F", 4, "Error: Failed to decode listOfPropertyReferences"},
    });
}

TEST(BACnetReadAccessSpecification, ValidOnceItHasAReference) {
    BACnetReadAccessSpecification specification(0, 5);
    // The object identifier alone is not enough. A refused null reference does not count either,
    // so the state changes only with the first real one.
    EXPECT_FALSE(specification.IsValid());
    ExpectEncodeRefused(specification, true, 16, {kAbort, 0, "Error: Invalid BACnetReadAccessSpecification object"});
    EXPECT_FALSE(specification.InsertPropertyReferenceAndTakeControl(nullptr));
    EXPECT_FALSE(specification.IsValid());
    EXPECT_TRUE(specification.InsertPropertyReferenceAndTakeControl(new BACnetPropertyReference(85, false, 0)));
    EXPECT_TRUE(specification.IsValid());
    EXPECT_EQ(EncodeValue(specification).hex, "0C 00 00 00 05 1E 09 55 1F");

    StackLogCapture log;
    BACnetReadAccessSpecification tooLarge(1024, 5);
    EXPECT_TRUE(log.Contains("Failed to set the object identifier"));
    // A reference does not make up for the refused object identifier: both parts must be set for
    // the object to be valid. Type 1024 is one above the largest that fits in 10 bits.
    tooLarge.InsertPropertyReferenceAndTakeControl(new BACnetPropertyReference(85, false, 0));
    EXPECT_FALSE(tooLarge.IsValid());
}

TEST(BACnetReadAccessSpecification, EncodeRefusals) {
    const BACnetReadAccessSpecification value = TwoProperties();
    // The value needs 13 octets. With 9, the first reference ends at octet 8 and one octet is left
    // for the four of the second. With 12, both references fit and only the closing tag does not;
    // both cases give the same log line.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"list cut short", &value, true, 9, {kAbort, 4, "Failed to encode listOfPropertyReferences"}},
        {"closing tag cut short", &value, true, 12, {kAbort, 4, "Failed to encode listOfPropertyReferences"}},
    });
}

TEST(BACnetReadAccessSpecification, CopiesAndEquality) {
    const BACnetReadAccessSpecification original = TwoProperties();
    const std::unique_ptr<BACnetObjectBase> clone(original.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    EXPECT_TRUE(clone->IsEqual(&original));
    EXPECT_EQ(EncodeValue(*clone).hex, kTwoProperties);

    BACnetReadAccessSpecification fewer(0, 5);
    fewer.InsertPropertyReferenceAndTakeControl(new BACnetPropertyReference(85, false, 0));
    // These two share the object identifier and differ in the list. The next comparison uses equal
    // lists and instances 5 and 6, so neither part can be skipped.
    EXPECT_FALSE(fewer.IsEqual(&original));
    BACnetReadAccessSpecification otherObject(0, 6);
    otherObject.InsertPropertyReferenceAndTakeControl(new BACnetPropertyReference(85, false, 0));
    EXPECT_FALSE(fewer.IsEqual(&otherObject));

    RenderableElementList elements;
    EXPECT_TRUE(original.GetElements(elements));
    // The whole list is one entry, whatever the number of references in it; entry 0 is the object
    // identifier.
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[1].name, "ListOfPropertyReferences");
    EXPECT_EQ(elements.GetElements()[1].contextTag, 1);
    EXPECT_EQ(original.GetName(), "ReadAccessSpecification");
}

}  // namespace
}  // namespace ZyrBACnetStack
