/*
 * Checks how a property value is written, read, compared, copied and rendered, using octet strings
 * in hex as the reference. A value is built from a property number, a heap-allocated datum, and
 * flag and number pairs for the array index and the priority, then encoded and compared with the
 * expected hex, or decoded from hex and inspected. Decoding has two entries: the generic one takes
 * the datum by its own tag, while DecodeWithObjectType also uses the object type to look up the
 * datatype of the property. Log lines are checked through a StackLogCapture, which has to exist
 * before the call whose messages it is to hold.
 */
#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Reads as 09 55 for property 85 in context tag 0, 2E and 2F as the opening and closing tag 2
// around the datum, 44 42 28 00 00 for the REAL 42.0, and 39 08 for priority 8 in context tag 3.
// That makes 11 octets, 9 of them before the priority.
constexpr const char* kPresentValue42AtPriority8 = "09 55 2E 44 42 28 00 00 2F 39 08";

// Hands back a bare heap pointer with the REAL nested inside it. The tests pass it straight to a
// BACnetPropertyValue and do not delete it themselves.
BACnetAbstractSyntaxType* Real(float value) {
    return new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(value));
}

TEST(BACnetPropertyValue, Codec) {
    // The trailing pairs are a presence flag and its number: false, 0 writes no array index, and
    // true, 8 writes 39 08. In the third case true, 3 puts 19 03 between the property and the
    // opening tag.
    ExpectRoundTrip(BACnetPropertyValue(85, Real(42.0f), false, 0, true, 8), kPresentValue42AtPriority8);
    ExpectRoundTrip(BACnetPropertyValue(85, Real(42.0f), false, 0, false, 0), "09 55 2E 44 42 28 00 00 2F");
    ExpectRoundTrip(BACnetPropertyValue(87, new BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(5)), true, 3, false, 0),
                    "09 57 19 03 2E 21 05 2F");
    // The form without a priority is used on purpose. Cutting the 11-octet form after its ninth
    // octet leaves a complete value with no priority, which decodes, so not each of its cuts could
    // be refused.
    ExpectEveryCutRefused<BACnetPropertyValue>(FromHex("09 55 2E 44 42 28 00 00 2F"), BACnetObjectBase::kNoContextTag);

    BACnetPropertyValue decoded;
    ASSERT_EQ(DecodeValue(decoded, "09 55 2E 44 42 28 00 00 2F").octets, 9);
    EXPECT_FALSE(decoded.HasArrayIndex());
    EXPECT_FALSE(decoded.IsPriorityPresent());
    ASSERT_NE(decoded.GetValue(), nullptr);
    EXPECT_EQ(decoded.GetValue()->GetDatatypeAtOffset(0), BACnetStackDatatype::kReal);

    // Each row gives the input, the expected error code and the expected log line. The inputs fail
    // one field at a time in wire order: 19 is tag 1 where tag 0 must stand, 1A announces two
    // index octets with only 2E left, 3E opens tag 3 instead of 2, and 3A announces two priority
    // octets with only 08 left.
    ExpectDecodeRefusals<BACnetPropertyValue>({
        {"", 0, "Error: Invalid parameters"},
        {"19 55 2E 44 42 28 00 00 2F", 4, "Error: Failed to decode propertyIdentifier"},
        {"09 55 1A 2E", 4, "Error: PropertyArrayIndex is present but malformed"},
        {"09 55 3E 44 42 28 00 00 3F", 0, "Error: Failed to decode propertyValue"},
        {"09 55 2E 44 42 28 00 00 2F 3A 08", 4, "Error: Priority is present but malformed"},
    });
}

TEST(BACnetPropertyValue, APriorityOutOfRangeIsConsumedButNotValid) {
    // 0x11 is 17, one above the range, and 00 is one below it. Both are well-formed on the wire,
    // so the decoder reports all 11 octets and no error; IsValid() and the log are what show the
    // problem. A caller that checks only the octet count and the error will miss it.
    for (const char* hex : {"09 55 2E 44 42 28 00 00 2F 39 11", "09 55 2E 44 42 28 00 00 2F 39 00"}) {
        SCOPED_TRACE(hex);
        BACnetPropertyValue value;
        StackLogCapture log;
        const CodecResult result = DecodeValue(value, hex);
        EXPECT_EQ(result.octets, 11);
        EXPECT_FALSE(result.error.IsSet());
        EXPECT_FALSE(value.IsValid());
        EXPECT_FALSE(value.IsPriorityPresent());
        EXPECT_TRUE(log.Contains("Priority out of range (1-16)"));
    }
    // In a list the element after it is still read.
    BACnetSequenceOf<BACnetPropertyValue> list;
    // The first element is 09 55 2E 10 2F 39 11, a BOOLEAN with priority 17, and the second is 09
    // 6F 2E 82 04 00 2F, a bit string for property 111. If the bad priority stopped the decoder,
    // or counted as zero octets, the list could not find where the second element starts.
    ASSERT_EQ(DecodeValueWithContext(list, "1E 09 55 2E 10 2F 39 11 09 6F 2E 82 04 00 2F 1F", 1).octets, 16);
    ASSERT_EQ(list.GetNumberOfElements(), 2u);
    EXPECT_FALSE(list.GetElementAtOffset(0)->IsValid());
    EXPECT_TRUE(list.GetElementAtOffset(1)->IsValid());
}

// What a receiver that applies property values (WritePropertyMultiple,
// CreateObject) relies on to refuse one whose priority is out of range: the
// element stays not valid, through the typed decoder too, in every copy, and
// never goes out on the wire.
TEST(BACnetPropertyValue, APriorityOutOfRangeStaysNotValidInEveryCopy) {
    const Octets priority17 = FromHex("09 55 2E 44 42 28 00 00 2F 39 11");
    BACnetPropertyValue typed;
    BACnetStackErrorContainer error;
    StackLogCapture log;
    // Object type 2 makes the decoder look up the datatype of property 85 before reading the
    // datum. The outcome must match the generic decoder: 11 octets, no error, not valid.
    ASSERT_EQ(typed.DecodeWithObjectType(priority17.data(), static_cast<std::uint16_t>(priority17.size()), 2, &error),
              11);
    EXPECT_FALSE(error.IsSet());
    EXPECT_FALSE(typed.IsValid());
    EXPECT_FALSE(typed.IsPriorityPresent());
    EXPECT_TRUE(log.Contains("Priority out of range (1-16)"));

    BACnetPropertyValue generic;
    ASSERT_EQ(DecodeValue(generic, priority17).octets, 11);
    // Both decoding paths go through the same checks. Clone() still returns an object here,
    // because a datum is held, but the copy must carry the not-valid state along. The encoder is
    // given 32 octets of room, so only that state can be what refuses it.
    for (const BACnetPropertyValue* value : {&typed, &generic}) {
        const std::unique_ptr<BACnetObjectBase> clone(value->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_FALSE(clone->IsValid());
        ExpectEncodeRefused(*value, true, 32, {kAbort, 0, "Invalid BACnetPropertyValue object"});
    }

    BACnetSequenceOf<BACnetPropertyValue> list;
    ASSERT_EQ(DecodeValueWithContext(list, "1E 09 55 2E 10 2F 39 11 09 6F 2E 82 04 00 2F 1F", 1).octets, 16);
    // One element that is not valid makes the whole list not valid, though the list itself decoded
    // to its full 16 octets. Assignment has to keep both elements and the state of the first; a
    // copy that rebuilt its elements as valid would fail here.
    EXPECT_FALSE(list.IsValid());
    BACnetSequenceOf<BACnetPropertyValue> copy;
    copy = list;
    ASSERT_EQ(copy.GetNumberOfElements(), 2u);
    EXPECT_FALSE(copy.GetElementAtOffset(0)->IsValid());
    EXPECT_FALSE(copy.IsValid());
}

TEST(BACnetPropertyValue, Setters) {
    StackLogCapture log;
    // A priority of 0 is refused only because its flag says it is present; noValue passes the same
    // 0 with the flag false and is refused for its null datum instead.
    const BACnetPropertyValue priorityZero(85, Real(1.0f), false, 0, true, 0);
    const BACnetPropertyValue priority17(85, Real(1.0f), false, 0, true, 17);
    const BACnetPropertyValue noValue(85, nullptr, false, 0, false, 0);
    EXPECT_FALSE(priorityZero.IsValid());
    EXPECT_FALSE(priority17.IsValid());
    EXPECT_FALSE(noValue.IsValid());
    EXPECT_NE(priorityZero.GetValue(), nullptr);  // the value is held all the same
    EXPECT_TRUE(log.Contains("Failed to set the priority"));
    EXPECT_TRUE(log.Contains("Invalid parameters - propertyValue is NULL"));
    EXPECT_TRUE(log.Contains("Failed to set the property value"));

    // 16 is the highest priority accepted and appears as 39 10 in the encoding below. The refused
    // SetValue(nullptr) leaves the earlier datum in place: the encoding still carries 44 40 00 00
    // 00, which is 2.0, next to the new property 86 (56).
    BACnetPropertyValue value(85, Real(1.0f), true, 4, true, 16);
    ASSERT_TRUE(value.IsValid());
    EXPECT_TRUE(value.SetValue(Real(2.0f)));
    EXPECT_FALSE(value.SetValue(nullptr));
    EXPECT_TRUE(value.SetPropertyIdentifier(86));
    EXPECT_EQ(EncodeValue(value).hex, "09 56 19 04 2E 44 40 00 00 00 2F 39 10");
    // Dropping the index leaves no value behind in it.
    ASSERT_TRUE(value.SetPropertyValue(85, Real(2.0f), false, 4, false, 16));
    // The call passed 4 and 16 with both flags false. The numbers are ignored and the getters
    // return 0, so 0 from GetPriority() means that none is present.
    EXPECT_EQ(value.GetPropertyArrayIndex().GetValue(), 0u);
    EXPECT_EQ(value.GetPriority(), 0u);
}

TEST(BACnetPropertyValue, EqualityLooksAtPresence) {
    const BACnetPropertyValue plain(85, Real(1.0f), false, 0, false, 0);
    // Differs from plain in the presence flag alone, since both hold index number 0. A comparison
    // of the numbers without the flags would call them equal.
    const BACnetPropertyValue indexZero(85, Real(1.0f), true, 0, false, 0);
    const BACnetPropertyValue priorityOne(85, Real(1.0f), false, 0, true, 1);
    const BACnetPropertyValue otherValue(85, Real(2.0f), false, 0, false, 0);
    const BACnetPropertyValue otherProperty(86, Real(1.0f), false, 0, false, 0);
    const BACnetPropertyValue same(85, Real(1.0f), false, 0, false, 0);
    EXPECT_TRUE(plain.IsEqual(&same));
    // Each pair is compared from both sides, so a check that looks only at the fields present on
    // the left-hand object would be caught.
    for (const BACnetPropertyValue* other : {&indexZero, &priorityOne, &otherValue, &otherProperty}) {
        EXPECT_FALSE(plain.IsEqual(other));
        EXPECT_FALSE(other->IsEqual(&plain));
    }
    // Two values with nothing set count as equal, unlike two empty BACnetRecipient objects.
    const BACnetPropertyValue emptyA;
    const BACnetPropertyValue emptyB;
    EXPECT_TRUE(emptyA.IsEqual(&emptyB));
    EXPECT_FALSE(emptyA.IsEqual(&plain));

    const std::unique_ptr<BACnetObjectBase> clone(priorityOne.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&priorityOne));
    EXPECT_TRUE(clone->IsValid());
    StackLogCapture log;
    // Clone() needs a datum to copy and returns null without one, so callers must check the
    // pointer before using it.
    EXPECT_EQ(emptyA.Clone(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot clone a BACnetPropertyValue with no value set"));
}

TEST(BACnetPropertyValue, EncodeRefusals) {
    const BACnetPropertyValue value(85, Real(42.0f), false, 0, true, 8);
    const BACnetPropertyValue empty;
    // SetValid(true) forces the flag although no datum was set. This gets the object past the
    // encoder's validity check, so that the later step, which finds no datum to write, is reached.
    BACnetPropertyValue validWithoutValue;
    validWithoutValue.SetPropertyIdentifier(85);
    validWithoutValue.SetValid(true);
    // Each row gives a name, the value, whether a buffer is passed, its room in octets, and the
    // expected kind, code and log line. The value needs 11 octets: with 6 the REAL is cut after
    // two of its data octets, and with 10 the closing tag still fits but only one octet is left
    // for the two of the priority.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetPropertyValue object"}},
        {"value cut short", &value, true, 6, {kAbort, 4, "Failed to encode the propertyValue"}},
        {"priority cut short", &value, true, 10, {kAbort, 4, "Failed to encode the priority"}},
    });
    StackLogCapture log;
    EXPECT_EQ(EncodeValue(validWithoutValue).octets, 0);
    EXPECT_TRUE(log.Contains("FYI: Value does not exist"));
}

// Typed by the built-in profiles: the present value of an Analog Value (2)
// is a REAL.
class BACnetPropertyValueTyped : public testing::Test {
protected:
    // Runs the typed decoder on hex text and packs the octet count and the error into a
    // CodecResult, so typed and generic decoding can be checked alike. The decoded value comes
    // back through the reference, whose earlier content is replaced on success.
    static CodecResult DecodeTyped(BACnetPropertyValue& value, const char* hex, std::uint16_t objectType) {
        const Octets octets = FromHex(hex);
        CodecResult result;
        result.octets = value.DecodeWithObjectType(octets.data(), static_cast<std::uint16_t>(octets.size()),
                                                   objectType, &result.error);
        return result;
    }
};

TEST_F(BACnetPropertyValueTyped, DecodesByTheDatatypeOfTheProperty) {
    BACnetPropertyValue value;
    ASSERT_EQ(DecodeTyped(value, kPresentValue42AtPriority8, 2).octets, 11);
    EXPECT_TRUE(value.IsValid());
    EXPECT_EQ(value.GetPriority(), 8u);
    EXPECT_EQ(value.GetValue()->GetDatatypeAtOffset(0), BACnetStackDatatype::kReal);
    EXPECT_EQ(EncodeValue(value).hex, kPresentValue42AtPriority8);

    // A relinquish is a NULL whatever the property.
    ASSERT_EQ(DecodeTyped(value, "09 55 2E 00 2F 39 08", 2).octets, 7);
    EXPECT_EQ(value.GetValue()->GetDatatypeAtOffset(0), BACnetStackDatatype::kNull);
}

TEST_F(BACnetPropertyValueTyped, Refusals) {
    BACnetPropertyValue value;
    StackLogCapture log;
    // A third tag other than the value's.
    CodecResult result = DecodeTyped(value, "09 55 4E 44 42 28 00 00 4F", 2);
    EXPECT_EQ(result.octets, 0);
    EXPECT_EQ(result.error.GetKind(), kReject);
    EXPECT_EQ(result.error.GetCode(), 4);
    // A proprietary property written as a context-tagged value has no datatype.
    result = DecodeTyped(value, "0A 02 58 2E 09 05 2F", 2);
    EXPECT_EQ(result.octets, 0);
    EXPECT_EQ(result.error.GetKind(), BACnetStackErrorContainer::kError);
    EXPECT_EQ(result.error.GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(result.error.GetCode(), BACnetErrorCode::kDatatypeNotSupported);
    // A value that is not of the property's datatype.
    result = DecodeTyped(value, "0A 02 58 2E 44 42 28 00 2F", 2);
    EXPECT_EQ(result.octets, 0);
    EXPECT_FALSE(value.IsValid());
    // One capture spans the three decodes, and each of these lines belongs to one of them in
    // order.
    EXPECT_TRUE(log.Contains("Invalid tag, expecting the Property Value tag (2)"));
    EXPECT_TRUE(log.Contains("Error occurred when attempting to determine datatype of propertyValue"));
    EXPECT_TRUE(log.Contains("Failed to decode propertyValue"));
}

TEST(BACnetPropertyValue, Rendering) {
    const BACnetPropertyValue value(85, Real(42.0f), true, 1, true, 8);
    RenderableElementList elements;
    EXPECT_TRUE(value.GetElements(elements));
    // An index and a priority are both present here, so the list has four entries in wire order,
    // the property identifier being entry 0.
    ASSERT_EQ(elements.GetCount(), 4u);
    EXPECT_EQ(elements.GetElements()[1].name, "PropertyArrayIndex");
    EXPECT_EQ(elements.GetElements()[2].name, "Value");
    // The entry holds the same pointer as the value, not a copy, so it can be used only while the
    // value keeps its datum.
    EXPECT_EQ(elements.GetElements()[2].value, value.GetValue());
    EXPECT_EQ(elements.GetElements()[3].name, "Priority");
    EXPECT_EQ(elements.GetElements()[3].contextTag, 3);
    EXPECT_EQ(value.GetName(), "PropertyValue");
}

}  // namespace
}  // namespace ZyrBACnetStack
