/*
 * Checks the WritePropertyMultiple request, its list of specifications and the error that reports
 * a failed write. TwoSpecifications builds by inserts the request that kTwoSpecifications spells
 * out in octets, and the tests encode, decode, reorder and shorten it. A priority out of range is
 * treated in two ways: decoding keeps the value but marks it not valid, while an insert is refused
 * and leaves the request as it was. The error gets the same codec checks and is then decoded once
 * more from inside an Error-PDU.
 */
#include "stack/app/BACnetErrorPDU.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetListOfWriteAccessSpecifications.h"
#include "stack/parameters/BACnetWriteAccessSpecification.h"
#include "stack/parameters/BACnetWritePropertyMultipleError.h"
#include "stack/parameters/BACnetWritePropertyMultipleRequest.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Analog Value 1: Present_Value 180.0 and Description "ab"; then Analog
// Output 1: Present_Value 42.0 at priority 8.
constexpr const char* kTwoSpecifications =
    "0C 00 80 00 01 1E 09 55 2E 44 43 34 00 00 2F 09 1C 2E 73 00 61 62 2F 1F "
    "0C 00 40 00 01 1E 09 55 2E 44 42 28 00 00 2F 39 08 1F";

// The Description of Analog Value 1 is inserted last but encoded second, which makes the gathering
// by object visible. Changing the order of these calls can change the octets that
// kTwoSpecifications must match.
BACnetWritePropertyMultipleRequest TwoSpecifications() {
    BACnetWritePropertyMultipleRequest request;
    // The request keeps clones: each value may go once it is inserted.
    {
        // As a single-precision float 180.0 is 43 34 00 00, which follows the tag octet 44 in the
        // expected octets.
        const BACnetAbstractSyntaxType value(new BACnetPrimitiveREAL(180.0f));
        EXPECT_TRUE(request.InsertWriteAccessSpecification(2, 1, 85, &value, false, 0, false, 0));
    }
    {
        const BACnetAbstractSyntaxType value(new BACnetPrimitiveREAL(42.0f));
        EXPECT_TRUE(request.InsertWriteAccessSpecification(1, 1, 85, &value, false, 0, true, 8));
    }
    {
        const BACnetAbstractSyntaxType value(new BACnetPrimitiveCharSTRING("ab"));
        // Type 2, instance 1 already has a specification from the first insert, so this value
        // joins it behind Present_Value instead of opening a third specification.
        EXPECT_TRUE(request.InsertWriteAccessSpecification(2, 1, 28, &value, false, 0, false, 0));
    }
    return request;
}

TEST(BACnetWritePropertyMultipleRequest, Codec) {
    // Inserts gather under the first specification of their object, in the
    // order of the calls; objects stand in the order of their first insert.
    const BACnetWritePropertyMultipleRequest request = TwoSpecifications();
    ExpectRoundTrip(request, kTwoSpecifications);
    const BACnetListOfWriteAccessSpecifications& list = request.GetListOfWriteAccessSpecifications();
    ASSERT_EQ(list.GetNumberOfElements(), 2u);
    EXPECT_EQ(list.GetElementAtOffset(0)->GetNumberOfPropertyValues(), 2u);
    EXPECT_EQ(request.GetServiceChoice(), 16u);
    RenderableAttributes attributes;
    EXPECT_TRUE(list.GetAttributes(attributes));
    EXPECT_EQ(attributes["count"], "2");

    // Values are decoded as their properties' datatypes in that object type:
    // a Description of an Analog Value is a character string.
    const auto decoded = DecodedWhole<BACnetWritePropertyMultipleRequest>(kTwoSpecifications);
    // Offset 0 is Analog Value 1 and its value 1 is the Description, sent as 73 00 61 62: a tag
    // with length 3, a character set octet and the two letters.
    EXPECT_EQ(decoded.GetListOfWriteAccessSpecifications()
                  .GetElementAtOffset(0)
                  ->GetPropertyValue(1)
                  ->GetValue()
                  ->GetDatatypeAtOffset(0),
              BACnetStackDatatype::kCharacterString);

    // One specification only: with two, a cut between them would leave a complete request, and the
    // check that every cut is refused would fail.
    ExpectEveryCutRefused<BACnetWritePropertyMultipleRequest>(
        FromHex("0C 00 40 00 01 1E 09 55 2E 44 42 28 00 00 2F 39 08 1F"), BACnetObjectBase::kNoContextTag);
    // The outcome is 0 octets in all of these rows, even where a complete specification precedes
    // the error: a request is decoded as a whole or not at all.
    ExpectDecodes<BACnetWritePropertyMultipleRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        // A specification must name a property to write.
        {"an empty listOfProperties", "0C 00 80 00 01 1E 1F", 0, "Failed to decode listOfProperties", 5},
        {"an empty listOfProperties after a full one", "0C 00 80 00 01 1E 09 51 2E 10 2F 1F 0C 00 80 00 02 1E 1F", 0,
         "Failed to decode listOfProperties", 5},
        {"the object identifier alone", "0C 00 80 00 01", 0, "Error Decoding opening tag ", 5},
        {"values without their opening tag", "0C 00 80 00 01 09 51 2E 10 2F 1F", 0, "Error Decoding opening tag ", 4},
        {"values closed by another tag", "0C 00 80 00 01 1E 09 51 2E 10 2F 2F", 0, "Error Decoding closing tag ", 4},
        {"a trailing octet", "0C 00 80 00 01 1E 09 51 2E 10 2F 1F 00", 0,
         "Failed to decode listOfWriteAccessSpecifications", 4},
    });

    // A value whose datatype cannot be told (a proprietary property whose
    // value opens with a context tag) is a Reject: nothing is written.
    ExpectDecodes<BACnetWritePropertyMultipleRequest>({
        {"a value of no datatype the device can tell", "0C 00 80 00 01 1E 0A 02 00 2E 09 01 2F 1F", 0,
         "Error occurred when attempting to determine datatype of propertyValue", 3},
    });
}

// A priority out of range does not stop the decoding: the value is kept, not
// valid, for the processor to refuse.
TEST(BACnetWritePropertyMultipleRequest, PriorityOutOfRangeIsKeptNotValid) {
    // Tag 3 with the values 0 and 17, the nearest ones outside the range of 1 to 16.
    for (const char* priority : {"39 00", "39 11"}) {
        SCOPED_TRACE(priority);
        // The Description behind the bad priority shows that decoding goes on with the next value
        // of the same specification.
        const auto request = DecodedWhole<BACnetWritePropertyMultipleRequest>(
            std::string("0C 00 40 00 01 1E 09 55 2E 44 42 28 00 00 2F ") + priority + " 09 1C 2E 72 00 62 2F 1F",
            "Priority out of range (1-16)");
        const BACnetWriteAccessSpecification* specification =
            request.GetListOfWriteAccessSpecifications().GetElementAtOffset(0);
        ASSERT_EQ(specification->GetNumberOfPropertyValues(), 2u);
        EXPECT_FALSE(specification->GetPropertyValue(0)->IsValid());
        // The bad number is not reported as a priority, so IsPriorityPresent alone cannot tell
        // this value from one sent without any. IsValid does: the second value has no priority
        // either and is valid.
        EXPECT_FALSE(specification->GetPropertyValue(0)->IsPriorityPresent());
        EXPECT_TRUE(specification->GetPropertyValue(1)->IsValid());
        // Cloning must carry the value that is not valid along with the others, or the clone would
        // differ from the request.
        const std::unique_ptr<BACnetObjectBase> clone(request.Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_TRUE(clone->IsEqual(&request));
    }
}

TEST(BACnetWritePropertyMultipleRequest, InsertsEqualityAndRefusals) {
    const BACnetAbstractSyntaxType value(new BACnetPrimitiveREAL(1.0f));
    BACnetWritePropertyMultipleRequest request;
    ASSERT_TRUE(request.InsertWriteAccessSpecification(1, 5, 87, &value, true, 3, true, 16));
    // The octets follow the order property (09 57), array index (19 03), value (2E to 2F) and
    // priority (39 10), which is not the order of the arguments. 1.0 is 3F 80 00 00.
    EXPECT_EQ(EncodeValue(request).hex, "0C 00 40 00 05 1E 09 57 19 03 2E 44 3F 80 00 00 2F 39 10 1F");

    // Refused inserts leave the request as it was: a missing value, an
    // object out of range and a priority outside 1 to 16.
    const struct {
        // The rows aim at different leftovers. Type 1 with instance 5 is already in the request,
        // so a refused value must not join its specification; type 2 is new, so a refused priority
        // must not leave an empty specification behind. 1024 is the first type that does not fit
        // the 10 bits of an object identifier.
        const char* what;
        std::uint16_t objectType;
        const BACnetAbstractSyntaxType* value;
        std::uint8_t priority;
        const char* log;
    } refusals[] = {
        {"no value", 1, nullptr, 8, "Invalid parameters, propertyValue is NULL"},
        {"object type 1024", 1024, &value, 8, "Failed to set the object identifier"},
        {"priority 0", 1, &value, 0, "Failed to set the priority"},
        {"priority 17", 2, &value, 17, "Failed to set the priority"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        StackLogCapture log;
        EXPECT_FALSE(request.InsertWriteAccessSpecification(r.objectType, 5, 85, r.value, false, 0, true, r.priority));
        EXPECT_TRUE(log.Contains(r.log));
        // Two records are expected for one refusal: the specific reason and this general one.
        EXPECT_TRUE(log.Contains("Failed to insert the write access specification"));
        EXPECT_EQ(request.GetListOfWriteAccessSpecifications().GetNumberOfElements(), 1u);
        // Still the single value inserted before the loop. The same request serves all rows, so a
        // leftover from one would also show in the rows after it.
        EXPECT_EQ(request.GetListOfWriteAccessSpecifications().GetElementAtOffset(0)->GetNumberOfPropertyValues(), 1u);
    }

    // Order matters: the writes are made in it.
    const BACnetWritePropertyMultipleRequest twoSpecifications = TwoSpecifications();
    BACnetWritePropertyMultipleRequest reversed;
    const BACnetAbstractSyntaxType first(new BACnetPrimitiveREAL(42.0f));
    const BACnetAbstractSyntaxType second(new BACnetPrimitiveREAL(180.0f));
    const BACnetAbstractSyntaxType third(new BACnetPrimitiveCharSTRING("ab"));
    // The same three writes as in TwoSpecifications, but Analog Output 1 now comes first. Within
    // Analog Value 1 the order is unchanged, so the order of the objects alone makes the requests
    // unequal.
    reversed.InsertWriteAccessSpecification(1, 1, 85, &first, false, 0, true, 8);
    reversed.InsertWriteAccessSpecification(2, 1, 85, &second, false, 0, false, 0);
    reversed.InsertWriteAccessSpecification(2, 1, 28, &third, false, 0, false, 0);
    EXPECT_FALSE(reversed.IsEqual(&twoSpecifications));

    RenderableElementList elements;
    EXPECT_TRUE(twoSpecifications.GetListOfWriteAccessSpecifications().GetElementAtOffset(0)->GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);

    BACnetListOfWriteAccessSpecifications list;
    StackLogCapture log;
    EXPECT_FALSE(list.Insert(nullptr));
    EXPECT_TRUE(log.Contains("Invalid parameters, writeAccessSpecification is NULL"));
    // The refused insert added nothing, and a list without specifications is not valid.
    EXPECT_FALSE(list.IsValid());

    // A request without inserts holds an empty list, which is why the encoder refuses it before it
    // writes anything.
    const BACnetWritePropertyMultipleRequest invalid;
    // The request encodes to 24 + 18 = 42 octets, so 64 is ample. With 30 the first specification
    // fits and the second has 6 octets left for its 18.
    ExpectEncodeRefusals({
        {"no buffer", &twoSpecifications, false, 64, {kAbort, 0, "Invalid parameters"}},
        {"no room", &twoSpecifications, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 64, {kAbort, 0, "Invalid BACnetWritePropertyMultipleRequest object"}},
        // A lack of room is passed on as such, so that the sender grows its
        // buffer.
        {"too little room",
         &twoSpecifications,
         true,
         30,
         {kAbort, 4, "Failed to encode listOfWriteAccessSpecifications"}},
    });
}

TEST(BACnetWritePropertyMultipleError, Codec) {
    const BACnetPrimitiveObjectIdentifier analogValue(2, 1);
    // property / write-access-denied at Present_Value; the reference carries
    // an array index only when the failed value had one.
    ExpectRoundTrip(BACnetWritePropertyMultipleError(2, 40, BACnetObjectPropertyReference(analogValue, 85, false, 0)),
                    "0E 91 02 91 28 0F 1E 0C 00 80 00 01 19 55 1F");
    // The array index is tag 2 in this reference (29 03) but tag 1 in a property value of the
    // request (19 03), so the two encodings cannot be swapped.
    ExpectRoundTrip(BACnetWritePropertyMultipleError(2, 42, BACnetObjectPropertyReference(analogValue, 87, true, 3)),
                    "0E 91 02 91 2A 0F 1E 0C 00 80 00 01 19 57 29 03 1F");
    // The error and the reference are both required, so even a cut right after the closing tag 0F
    // is refused.
    ExpectEveryCutRefused<BACnetWritePropertyMultipleError>(FromHex("0E 91 02 91 28 0F 1E 0C 00 80 00 01 19 55 1F"),
                                                            BACnetObjectBase::kNoContextTag);
    ExpectDecodes<BACnetWritePropertyMultipleError>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"without the first failed write attempt", "0E 91 02 91 28 0F", 0, "Failed to decode firstFailedWriteAttempt",
         0},
        {"the error without its [0] wrapping", "91 02 91 28 1E 0C 00 80 00 01 19 55 1F", 0,
         "Failed to decode the error", 4},
    });

    const BACnetWritePropertyMultipleError empty;
    // The choice is 16 even while the error is empty and not valid: it does not depend on the
    // error's contents.
    EXPECT_EQ(empty.GetErrorChoice(), 16u);
    EXPECT_FALSE(empty.IsValid());
    const BACnetWritePropertyMultipleError error(2, 40, BACnetObjectPropertyReference(analogValue, 85, false, 0));
    // Class and code equal those of the error above; property 87 instead of 85 is the one
    // difference, so equality has to look into the reference.
    const BACnetWritePropertyMultipleError otherProperty(2, 40,
                                                         BACnetObjectPropertyReference(analogValue, 87, false, 0));
    EXPECT_FALSE(error.IsEqual(&otherProperty));
    RenderableElementList elements;
    EXPECT_TRUE(error.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 2u);
    // The error encodes to 15 octets: 6 for the wrapped class and code, 9 for the wrapped
    // reference. A limit of 14 is one short.
    ExpectEncodeRefusals({
        {"not valid", &empty, true, 32, {kAbort, 0, "Invalid BACnetError object"}},
        {"too little room", &error, true, 14, {kAbort, 4, nullptr}},
    });

    // The Error-PDU of WritePropertyMultiple carries this error.
    BACnetErrorPDU pdu;
    // 50 is the PDU type, 07 the invoke ID and 10 the service choice 16; with the 15 octets of the
    // error that makes 18.
    ExpectDecode(pdu,
                 {"an Error-PDU", "50 07 10 0E 91 02 91 28 0F 1E 0C 00 80 00 01 19 55 1F", 18, nullptr, kNoRecord});
    // Service choice 16 must lead the PDU to this derived type, because class and code alone would
    // not say which write failed.
    const auto* decoded = dynamic_cast<const BACnetWritePropertyMultipleError*>(pdu.GetError());
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(decoded->IsEqual(&error));
    EXPECT_EQ(decoded->GetFirstFailedWriteAttempt().GetPropertyIdentifier().GetValue(), 85u);
}

}  // namespace
}  // namespace ZyrBACnetStack
