/*
 * Checks a single read result and the list that holds several of them. A result names a property,
 * an optional array index and one of two arms, a datum or an error, and setting one arm clears the
 * other. The two arms share constructor and setter names and are told apart by argument type. The
 * list decoder reads its opening tag, then entries until its closing tag, and gives up on the
 * first entry that fails.
 */
#include "stack/datatypes/BACnetListOfResults.h"
#include "stack/datatypes/BACnetReadResult.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Hands back a bare heap pointer that the tests pass on to a BACnetReadResult without deleting it.
BACnetAbstractSyntaxType* Real(float value) {
    return new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(value));
}

TEST(BACnetReadResult, Codec) {
    // 29 is context tag 2 for the property, 39 context tag 3 for the array index, 4E and 4F
    // enclose a datum, and 5E and 5F an error. In the third case 29 57 39 03 is property 87 with
    // index 3, followed by the REAL 1.0 as 3F 80 00 00.
    ExpectRoundTrip(BACnetReadResult(85, Real(42.0f), false, 0), "29 55 4E 44 42 28 00 00 4F");
    ExpectRoundTrip(BACnetReadResult(85, BACnetError(2, 32), false, 0), "29 55 5E 91 02 91 20 5F");
    ExpectRoundTrip(BACnetReadResult(87, Real(1.0f), true, 3), "29 57 39 03 4E 44 3F 80 00 00 4F");
    // The closing tag 5F comes last and nothing optional follows it, so no shorter piece is a
    // complete result.
    ExpectEveryCutRefused<BACnetReadResult>(FromHex("29 57 39 03 5E 91 02 91 20 5F"), BACnetObjectBase::kNoContextTag);
    // An input that ends after the property gives code 5, while a tag that is there but wrong
    // gives code 4. In the third row 3A announces two index octets and only 4E is left. In the
    // last, the error holds its class, 91 02, but no code.
    ExpectDecodeRefusals<BACnetReadResult>({
        {"", 0, "Error: Invalid parameters"},
        {"19 55 4E 00 4F", 4, "Error: Failed to decode propertyIdentifier"},
        {"29 55 3A 4E", 4, "Error: propertyArrayIndex is present but malformed"},
        {"29 55", 5, "Error: Failed to decode tag for propertyValue or propertyAccessError"},
        {"29 55 6E 00 6F", 4,
         "Error: Invalid tag here, expecting propertyValue context 4 or propertyAccessError context 5"},
        {"29 55 4E 00 5F", 0, "Error: Failed to decode propertyValue"},
        {"29 55 5E 91 02 5F", 4, "Error: Failed to decode propertyAccessError"},
    });
}

TEST(BACnetReadResult, SettersEqualityAndCopies) {
    StackLogCapture log;
    // The cast picks the pointer constructor, since the same position also accepts a BACnetError.
    const BACnetReadResult noValue(85, static_cast<BACnetObjectBase*>(nullptr), false, 0);
    EXPECT_FALSE(noValue.IsValid());
    EXPECT_TRUE(log.Contains("propertyValue is NULL"));
    EXPECT_TRUE(log.Contains("Failed to set the read result"));

    const BACnetReadResult value(85, Real(1.0f), false, 0);
    // Holds index number 0 like value does, but marked as present, so the comparison must look at
    // the flag. It is made in both directions.
    const BACnetReadResult indexed(85, Real(1.0f), true, 0);
    const BACnetReadResult error(85, BACnetError(2, 32), false, 0);
    const BACnetReadResult otherError(85, BACnetError(2, 31), false, 0);
    EXPECT_FALSE(value.IsEqual(&indexed));
    EXPECT_FALSE(indexed.IsEqual(&value));
    EXPECT_FALSE(value.IsEqual(&error));
    EXPECT_FALSE(error.IsEqual(&value));
    // Both errors have class 2 and differ only in the code, 32 against 31.
    EXPECT_FALSE(error.IsEqual(&otherError));
    const std::unique_ptr<BACnetObjectBase> clone(value.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&value));

    // Setting an error drops the value, and the other way round.
    BACnetReadResult result(85, Real(1.0f), false, 0);
    ASSERT_TRUE(result.SetReadResult(85, BACnetError(2, 32), false, 0));
    EXPECT_EQ(result.GetPropertyValue(), nullptr);
    ASSERT_TRUE(result.SetReadResult(85, Real(2.0f), false, 0));
    EXPECT_FALSE(result.GetPropertyAccessError().IsValid());

    RenderableElementList elements;
    EXPECT_TRUE(error.GetElements(elements));
    // No array index is present, so it gets no entry: the property and the error are all there is.
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[1].name, "PropertyAccessError");
    EXPECT_EQ(elements.GetElements()[1].contextTag, 5);
}

TEST(BACnetReadResult, EncodeRefusals) {
    const BACnetReadResult value(85, Real(42.0f), false, 0);
    const BACnetReadResult empty;
    // The first call sets the error arm; the second drops it and stores a datum that is itself not
    // valid. The result still passes its own validity check, so the encoder gets as far as
    // choosing an arm and finds neither usable.
    BACnetReadResult neither;
    neither.SetReadResult(85, BACnetError(2, 32), false, 0);
    neither.SetReadResult(85, new BACnetAbstractSyntaxType(), false, 0);  // a value that is not valid
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetReadResult object"}},
        {"neither arm", &neither, true, 16, {kAbort, 0, "Both propertyValue and PropertyAccessError are not set"}},
    });
    StackLogCapture log;
    // 29 55 4E takes 3 of the 5 octets, leaving 2 for a REAL of 5. The abort code comes from the
    // datum's own encoder and the result adds no log line.
    const CodecResult result = EncodeValue(value, 5);
    EXPECT_EQ(result.error.GetCode(), 4);
    EXPECT_FALSE(log.Contains("Failed to encode propertyValue"));
}

TEST(BACnetListOfResults, Decode) {
    const Octets octets = FromHex("1E 29 55 4E 44 42 28 00 00 4F 29 4D 5E 91 02 91 20 5F 1F");
    BACnetListOfResults list;
    BACnetStackErrorContainer error;
    // The 1 is the context tag expected around the list, matching 1E and 1F. The count covers both
    // of these tags: 1 + 9 + 8 + 1 gives 19 octets.
    EXPECT_EQ(list.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error, 1, 0), octets.size());
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetNumberOfElements(), 2u);

    const struct {
        const char* hex;
        const char* log;
    } refused[] = {
        {"2E 1F", "Error Decoding opening tag "},
        {"1E 29 55 4E 44 42 28 00 00 4F", "Error decoding tag"},
        {"1E 29 55 6E 00 6F 1F", "Error decoding the read result"},
        {"1E 29 55 4E 00 4F 2F", "Error decoding the read result"},  // another closing tag starts no entry
    };
    // The same list object is used throughout and starts out valid with two entries, so each
    // refusal also has to clear the state of an earlier decode. In the second row the entry is
    // complete but the input ends where another entry or the closing tag must stand.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.hex);
        const Octets input = FromHex(c.hex);
        BACnetStackErrorContainer refusal;
        StackLogCapture log;
        EXPECT_EQ(list.Decode(input.data(), static_cast<std::uint16_t>(input.size()), &refusal, 1, 0), 0);
        EXPECT_FALSE(list.IsValid());
        EXPECT_EQ(refusal.GetKind(), kReject);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }
    StackLogCapture log;
    // A null buffer of length 0 is refused up front with a return value of 0.
    EXPECT_EQ(list.Decode(nullptr, 0, &error, 1, 0), 0);
    EXPECT_TRUE(log.Contains("Invalid parameters "));
}

}  // namespace
}  // namespace ZyrBACnetStack
