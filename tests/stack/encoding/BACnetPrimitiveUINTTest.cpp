/*
 * Checks how an unsigned integer of up to 32 bits is written in its shortest form, read from
 * longer forms, refused, compared and rendered. Decoding is more lenient than encoding: padded
 * input is accepted, but a decoded value is written back without the padding. The later steps of a
 * test often depend on the state that the earlier ones left in the same object.
 */
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// The cases sit on both sides of each octet boundary. The low three bits of the tag octet give the
// length, so 255 is 21 FF and 256 is 22 01 00.
TEST(BACnetPrimitiveUINT, EncodesInTheFewestOctets) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "21 00"},           {255, "21 FF"},          {256, "22 01 00"},
        {65535, "22 FF FF"},    {65536, "23 01 00 00"},  {16777215, "23 FF FF FF"},
        {16777216, "24 01 00 00 00"}, {4294967295, "24 FF FF FF FF"},
    };
    for (const auto& [number, hex] : cases) {
        SCOPED_TRACE(number);
        ExpectRoundTrip(BACnetPrimitiveUINT(number), hex);
    }
}

TEST(BACnetPrimitiveUINT, ContextFormAndLongerInput) {
    BACnetPrimitiveUINT five(5);
    five.SetContextTag(1);
    EXPECT_EQ(EncodeValueWithContext(five, 1).hex, "19 05");
    // The plain Encode also writes the context tag, because the tag belongs to the object and not
    // to the call.
    EXPECT_EQ(EncodeValue(five).hex, "19 05");

    BACnetPrimitiveUINT decoded;
    EXPECT_EQ(DecodeValueWithContext(decoded, "19 05", 1).octets, 2);
    EXPECT_EQ(decoded.GetValue(), 5u);
    EXPECT_EQ(decoded.GetContextTag(), 1);

    // Superfluous leading octets are accepted and dropped on the way out.
    EXPECT_EQ(DecodeValue(decoded, "22 00 05 99").octets, 3);
    EXPECT_EQ(decoded.GetValue(), 5u);
    // The object still had context tag 1 from the decode above; 21 shows that decoding an
    // application-tagged value removed it.
    EXPECT_EQ(EncodeValue(decoded).hex, "21 05");
    EXPECT_EQ(DecodeValue(decoded, "25 04 00 00 01 00").octets, 6);
    EXPECT_EQ(decoded.GetValue(), 256u);
    EXPECT_EQ(EncodeValue(decoded).hex, "22 01 00");
}

TEST(BACnetPrimitiveUINT, DecodeRefusals) {
    // The length has to be 1 to 4, and it is the length that counts, not the number: 25 05 is
    // refused although its five octets only spell 1. F8 and 25 FE 00 end inside the tag header
    // itself, while 23 01 02 has a whole header and too little content.
    ExpectDecodeRefusals<BACnetPrimitiveUINT>({
        {"", 0, "Error: Invalid parameters "},
        {"20", 4, "Error: Tag value out of range"},
        {"25 05 00 00 00 00 01", 4, "Error: Tag value out of range"},
        {"23 01 02", 4, "Error: Message is too short. "},
        {"24 01 02 03", 4, "Error: Message is too short. "},
        {"31 05", 4, "Error: Invalid application tag"},
        {"91 05", 4, "Error: Invalid application tag"},
        {"F8", 4, "Error: Cannot extract Property length "},
        {"25 FE 00", 4, "Error: Cannot extract Property length "},
        {"25 FF 00 00 FF FF", 4, "Error: Tag value out of range"},
    });
}

TEST(BACnetPrimitiveUINT, EncodeRefusals) {
    // 70000 is 01 11 70 in hex, three octets and a tag, so a capacity of 3 is one short. A
    // capacity of 0 has the same abort code but its own message.
    const BACnetPrimitiveUINT large(70000);
    const BACnetPrimitiveUINT one(1);
    const BACnetPrimitiveUINT empty;
    ExpectEncodeRefusals({
        {"one octet short", &large, true, 3, {kAbort, 4, "Error: Not enough space to encode this object"}},
        {"no room", &one, true, 0, {kAbort, 4, "Error: Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 8, {kAbort, 0, "Error: Invalid primitive unsigned integer object"}},
    });
    BACnetStackErrorContainer error;
    StackLogCapture log;
    EXPECT_EQ(BACnetPrimitiveUINT(1).Encode(nullptr, 8, &error), 0);
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_TRUE(log.Contains("Invalid parameters"));
}

TEST(BACnetPrimitiveUINT, StateComparisonAndRendering) {
    BACnetPrimitiveUINT value;
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetDatatype(), 2);
    EXPECT_EQ(value.GetTag().GetTagNumber(), 2);
    EXPECT_TRUE(value.SetValue(7));
    EXPECT_TRUE(value.IsValid());

    EXPECT_TRUE(value.IsEqual(&value));
    EXPECT_FALSE(value.IsEqual(nullptr));
    const BACnetPrimitiveINT signedSeven(7);
    EXPECT_FALSE(value.IsEqual(&signedSeven));
    EXPECT_FALSE(signedSeven.IsEqual(&value));
    BACnetPrimitiveUINT contextSeven(7);
    contextSeven.SetContextTag(4);
    // The context tag takes no part in the comparison, while the class does, as the signed 7 above
    // shows.
    EXPECT_TRUE(value.IsEqual(&contextSeven));

    EXPECT_EQ(value.GetName(), "UnsignedInteger");
    EXPECT_EQ(BACnetPrimitiveUINT(4294967295).GetValueText(), "4294967295");
    RenderableAttributes attributes;
    EXPECT_TRUE(contextSeven.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{
                              {"context", "4"}, {"datatype", "2"}, {"datatypeLabel", "UnsignedInteger"}, {"value", "7"}}));

    BACnetPrimitiveUINT copy;
    copy = contextSeven;
    // Assignment carries the context tag along, so the copy is written as 49 07, with tag number
    // 4.
    EXPECT_EQ(copy.GetContextTag(), 4);
    EXPECT_EQ(EncodeValue(copy).hex, "49 07");

    value.Reset();
    // Reset takes away the number and the validity but leaves the datatype's tag number, so the
    // object can be given a value again.
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetValue(), 0u);
    EXPECT_EQ(value.GetTag().GetTagNumber(), 2);
}

}  // namespace
}  // namespace ZyrBACnetStack
