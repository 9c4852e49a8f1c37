/*
 * Exercises a pair of enumerated values, an error class followed by an error code, through
 * encoding, decoding, comparison and rendering. Both members carry application tag 9 and no
 * context tag, so their order alone tells them apart. The pair can also be wrapped in a context
 * tag by its container, which the codec test covers with tag 5.
 */
#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetPropertyReference.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetError, Codec) {
    ExpectRoundTrip(BACnetError(2, 31), "91 02 91 1F");
    ExpectRoundTrip(BACnetError(65, 300), "91 41 92 01 2C");  // proprietary class and code
    // The class is a full 32-bit value and takes four octets (94), while code 0 still takes one
    // octet (91 00).
    ExpectRoundTrip(BACnetError(0xFFFFFFFF, 0), "94 FF FF FF FF 91 00");
    ExpectEveryCutRefused<BACnetError>(FromHex("91 41 92 01 2C"), BACnetObjectBase::kNoContextTag);

    BACnetError decoded;
    ASSERT_EQ(DecodeValue(decoded, "91 02 91 1F").octets, 4);
    EXPECT_EQ(decoded.GetErrorClass(), 2u);
    EXPECT_EQ(decoded.GetErrorCode(), 31u);

    // Tag 21 is an Unsigned with the same content, so the decoder must check the tag number as
    // well as the length. A class with nothing after it gives code 0, whereas a wrong tag gives 4.
    ExpectDecodeRefusals<BACnetError>({
        {"", 0, "Error: Invalid parameters "},
        {"91 02", 0, "Error: Failed to decode error code "},
        {"21 02 91 1F", 4, "Error: Failed to decode error class "},
        {"09 02 91 1F", 4, "Error: Failed to decode error class "},  // an Error's members are application-tagged
        {"91 02 19 1F", 4, "Error: Failed to decode error code "},
    });

    // The access-error arm of a read result.
    BACnetError wrapped;
    // 5E and 5F are the opening and closing tags of context 5. The returned 6 counts both of them
    // besides the 4 octets of the error, so a caller can advance by it directly.
    EXPECT_EQ(DecodeValueWithContext(wrapped, "5E 91 02 91 20 5F", 5).octets, 6);
    EXPECT_EQ(EncodeValueWithContext(wrapped, 5).hex, "5E 91 02 91 20 5F");
}

TEST(BACnetError, EncodeRefusals) {
    const BACnetError value(2, 31);
    const BACnetError empty;
    // Class 2 and code 31 take 2 octets each. A capacity of 1 fails inside the class, and 3 fails
    // inside the code after the class has been written.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 8, {kAbort, 0, "Invalid BACnetError object"}},
        // Too little room for a member stays a lack of room.
        {"class cut short", &value, true, 1, {kAbort, 4, "Unable to encode the BACnetErrorClass"}},
        {"code cut short", &value, true, 3, {kAbort, 4, "Unable to encode the ErrorCode"}},
    });
}

TEST(BACnetError, EqualityCopiesAndRendering) {
    const BACnetError a(2, 31);
    const BACnetError b(2, 31);
    const BACnetError c(2, 32);
    // A value of another datatype, also built from the number 2, to check that IsEqual looks at
    // the type before it compares members.
    const BACnetPropertyReference reference(2, false, 0);
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(&c));
    EXPECT_FALSE(a.IsEqual(&reference));
    EXPECT_FALSE(a.IsEqual(nullptr));
    BACnetError copy;
    copy = a;
    ExpectSameAsOriginal(a, copy);

    EXPECT_EQ(a.GetName(), "Error");
    RenderableElementList elements;
    EXPECT_TRUE(a.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    // Known numbers are rendered as their names: class 2 reads as property and code 31 as
    // unknownObject.
    EXPECT_EQ(elements.GetElements()[0].value->GetValueText(), "property");
    EXPECT_EQ(elements.GetElements()[1].value->GetValueText(), "unknownObject");
    EXPECT_EQ(elements.GetElements()[1].contextTag, RenderableElement::kNoContextTag);
}

}  // namespace
}  // namespace ZyrBACnetStack
