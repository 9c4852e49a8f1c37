/*
 * Checks the result of reading properties from one object: an object identifier followed by a list
 * in which each entry carries either a datum or an error. Results are built by inserting
 * heap-allocated entries, encoded to hex and decoded back. While decoding, the object identifier
 * is read first, since its type together with each entry's property number decides the datatype
 * the datum must have. The remaining tests cover refused encodings, copies, comparison and
 * rendering.
 */
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// 0C 00 00 00 05 is the object identifier in context tag 0, type 0 and instance 5. 1E and 1F open
// and close the list, which is empty here, for 7 octets in all.
constexpr const char* kEmpty = "0C 00 00 00 05 1E 1F";
constexpr const char* kOneValue = "0C 00 00 00 05 1E 29 55 4E 44 42 28 00 00 4F 1F";
// The first entry is property 85 with a REAL between 4E and 4F. The second is property 77 with an
// error between 5E and 5F: 91 02 is class 2 and 91 20 is code 32.
constexpr const char* kValueAndError = "0C 00 00 00 05 1E 29 55 4E 44 42 28 00 00 4F 29 4D 5E 91 02 91 20 5F 1F";

// The result takes over the entry passed to the insert call, so nothing is deleted here.
BACnetReadAccessResult OneValue() {
    BACnetReadAccessResult result(0, 5);
    result.InsertReadResultAndTakeControl(
        new BACnetReadResult(85, new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(42.0f)), false, 0));
    return result;
}

TEST(BACnetReadAccessResult, Codec) {
    // An empty list is valid in a result, whereas a BACnetReadAccessSpecification built in code
    // needs at least one reference.
    const BACnetReadAccessResult empty(0, 5);
    EXPECT_TRUE(empty.IsValid());
    ExpectRoundTrip(empty, kEmpty);
    // The value is decoded by the profile of its property, a REAL for the
    // present value of an Analog Input; nothing is logged.
    ExpectRoundTrip(OneValue(), kOneValue);

    BACnetReadAccessResult withError = OneValue();
    withError.InsertReadResultAndTakeControl(new BACnetReadResult(77, BACnetError(2, 32), false, 0));
    ExpectRoundTrip(withError, kValueAndError);
    ExpectEveryCutRefused<BACnetReadAccessResult>(FromHex(kValueAndError), BACnetObjectBase::kNoContextTag);

    BACnetReadAccessResult decoded;
    ASSERT_EQ(DecodeValue(decoded, kValueAndError).octets, FromHex(kValueAndError).size());
    EXPECT_TRUE(decoded.IsValid());
    const BACnetListOfResults& list = decoded.GetListOfResults();
    ASSERT_EQ(list.GetNumberOfElements(), 2u);
    // The entry decides by its tag which arm it holds: 4E gives a datum, 5E an error. Code that
    // walks the list has to ask IsPropertyValuePresent() before using either.
    EXPECT_TRUE(list.GetElementAtOffset(0)->IsPropertyValuePresent());
    EXPECT_FALSE(list.GetElementAtOffset(1)->IsPropertyValuePresent());
    EXPECT_EQ(list.GetElementAtOffset(1)->GetPropertyAccessError().GetErrorCode(), 32u);

    // The last row opens tag 6 inside an entry, which is neither the datum (4) nor the error (5).
    // The failure of one entry refuses the whole result.
    ExpectDecodeRefusals<BACnetReadAccessResult>({
        {"", 0, "Error: Invalid parameters"},
        {"1E 1F", 4, "Error: Failed to decode objectIdentifier"},
        {"0C 00 00 00 05", 0, "Error: Failed to decode listOfResults"},
        {"0C 00 00 00 05 2E 2F", 4, "Error: Failed to decode listOfResults"},
        {"0C 00 00 00 05 1E 29 55 6E 21 05 6F 1F", 4, "Error: Failed to decode listOfResults"},
    });
}

TEST(BACnetReadAccessResult, EncodeRefusals) {
    const BACnetReadAccessResult value = OneValue();
    const BACnetReadAccessResult empty(0, 5);
    const BACnetReadAccessResult invalid;
    // The empty result needs 7 octets. With 6, the identifier and the opening tag fit and the
    // closing tag does not.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 32, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 32, {kAbort, 0, "Invalid BACnetReadAccessResult object"}},
        {"no room for the empty list's closing tag", &empty, true, 6,
         {kAbort, 4, "Failed to encode closing tag of empty listOfResults"}},
    });
    // Too little room for the list: abort reason 4, and no line of this value's own.
    StackLogCapture log;
    // The object identifier, the list's opening tag, 29 55 and 4E take 9 of the 12 octets, which
    // leaves 3 for a REAL that needs 5. The failure arises deep inside the entry and only its
    // error is passed up.
    const CodecResult result = EncodeValue(value, 12);
    EXPECT_EQ(result.octets, 0);
    EXPECT_EQ(result.error.GetKind(), kAbort);
    EXPECT_EQ(result.error.GetCode(), 4);
    EXPECT_FALSE(log.Contains("Failed to encode listOfResults"));
}

TEST(BACnetReadAccessResult, ValidityCopiesAndEquality) {
    StackLogCapture log;
    // An object type has 10 bits in the identifier, so 1023 is the largest and 1024 is refused.
    BACnetReadAccessResult tooLarge(1024, 5);
    EXPECT_FALSE(tooLarge.IsValid());
    EXPECT_TRUE(log.Contains("Failed to set the object identifier"));
    EXPECT_FALSE(tooLarge.InsertReadResultAndTakeControl(nullptr));

    const BACnetReadAccessResult original = OneValue();
    const std::unique_ptr<BACnetObjectBase> clone(original.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    EXPECT_TRUE(clone->IsEqual(&original));
    // Same object as the original but a different list; otherObject below has the same empty list
    // but another instance. Each half of the comparison is thereby tested alone.
    const BACnetReadAccessResult empty(0, 5);
    EXPECT_FALSE(empty.IsEqual(&original));
    const BACnetReadAccessResult otherObject(0, 6);
    EXPECT_FALSE(empty.IsEqual(&otherObject));
    // Cloning works with an empty list and keeps it valid.
    const std::unique_ptr<BACnetObjectBase> emptyClone(empty.Clone());
    EXPECT_TRUE(emptyClone->IsValid());

    RenderableElementList elements;
    EXPECT_TRUE(original.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[1].name, "ListOfResults");
    EXPECT_EQ(original.GetName(), "ReadAccessResult");
}

// Each value is decoded as the datatype its property has in objects of the
// result's type: a REAL and a bit string for an Analog Input.
TEST(BACnetReadAccessResult, ValuesAreTypedByTheirProperty) {
    BACnetReadAccessResult decoded;
    const char* hex = "0C 00 00 00 05 1E 29 55 4E 44 42 28 00 00 4F 29 6F 4E 82 04 00 4F 1F";
    EXPECT_EQ(DecodeValue(decoded, hex).octets, FromHex(hex).size());
    // A REAL where the profile names a bit string is refused.
    BACnetReadAccessResult wrong;
    // Property 111 is given the REAL that property 85 would accept. The octets are well-formed, so
    // it is the datatype lookup that makes the decoder return 0.
    EXPECT_EQ(DecodeValue(wrong, "0C 00 00 00 05 1E 29 6F 4E 44 42 28 00 00 4F 1F").octets, 0);

    // GetPropertyValue() hands out a more general type, so the cast is needed to ask for the
    // datatype. The pointer refers to an object inside decoded, which must outlive it.
    const auto* value =
        dynamic_cast<const BACnetAbstractSyntaxType*>(decoded.GetListOfResults().GetElementAtOffset(1)->GetPropertyValue());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetDatatypeAtOffset(0), BACnetStackDatatype::kBitString);
    EXPECT_EQ(EncodeValue(decoded).hex, hex);
}

}  // namespace
}  // namespace ZyrBACnetStack
