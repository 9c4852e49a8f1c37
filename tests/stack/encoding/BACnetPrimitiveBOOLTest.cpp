/*
 * Checks the boolean codec, whose two forms differ in where the value sits: in the tag's
 * length/value/type for the application class, in a content octet for a context tag. Valid values
 * are encoded, decoded and encoded again, then broken octets and short buffers are refused with a
 * set reason and log line. The last test covers state, comparison and rendering without any
 * octets.
 */
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// In \"11\" the high four bits are tag number 1 and the low three bits are the value, with no
// content octet. Under context tag 3 the first octet is 39: number 3, the context bit 8 and length
// 1, and the value follows as 01 or 00. Tag 20 doesn't fit in four bits, so F9 is followed by 14,
// the number in hex.
TEST(BACnetPrimitiveBOOL, ApplicationAndContextForms) {
    ExpectRoundTrip(BACnetPrimitiveBOOL(true), "11");
    ExpectRoundTrip(BACnetPrimitiveBOOL(false), "10");

    const struct {
        bool value;
        std::uint8_t tag;
        const char* hex;
    } cases[] = {{true, 3, "39 01"}, {false, 3, "39 00"}, {true, 0, "09 01"}, {false, 20, "F9 14 00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        BACnetPrimitiveBOOL value(c.value);
        value.SetContextTag(c.tag);
        EXPECT_EQ(value.GetEncodedLength(), FromHex(c.hex).size());
        EXPECT_EQ(EncodeValueWithContext(value, c.tag).hex, c.hex);

        BACnetPrimitiveBOOL decoded;
        EXPECT_EQ(DecodeValueWithContext(decoded, c.hex, c.tag).octets, FromHex(c.hex).size());
        EXPECT_EQ(decoded.GetValue(), c.value);
        EXPECT_EQ(EncodeValue(decoded).hex, c.hex);
    }

    // The length/value/type follows the value in either class.
    BACnetPrimitiveBOOL value(true);
    // Here the tag is set first and the value changed after it. If SetValue wrote false into the
    // length/value/type as in the application form, the tag would become 38, which the decoder
    // refuses.
    value.SetContextTag(3);
    value.SetValue(false);
    EXPECT_EQ(EncodeValue(value).hex, "39 00");
    BACnetPrimitiveBOOL copy;
    copy = value;
    EXPECT_EQ(EncodeValue(copy).hex, "39 00");
}

// The same field is judged by class: 12 is an application boolean with value 2, while 3A is a
// context boolean with length 2. F9 announces a tag number octet that isn't there.
TEST(BACnetPrimitiveBOOL, DecodeRefusals) {
    ExpectDecodeRefusals<BACnetPrimitiveBOOL>({
        {"", 0, "Error: Invalid parameters "},
        {"39 02", 3, "Error: Invalid value for context boolean"},
        {"39", 4, "Error: Context boolean truncated - missing content octet"},
        {"38", 4, "Error: Context boolean LVT must be 1, got=[0]"},
        {"3A 00 01", 4, "Error: Context boolean LVT must be 1, got=[2]"},
        {"12", 4, "Error: Invalid value for application boolean"},
        {"21 01", 4, "Error: Invalid tag number fo application boolean"},
        {"F9", 4, "Error: Can not extract Property length "},
    });
}

// Both context rows have room for one octet. Tag 3 fits in it and the content octet fails; tag 20
// needs two octets for the tag alone, so the tag fails first and the message differs.
TEST(BACnetPrimitiveBOOL, EncodeRefusals) {
    const BACnetPrimitiveBOOL empty;
    const BACnetPrimitiveBOOL applicationTrue(true);
    BACnetPrimitiveBOOL contextTrue(true);
    contextTrue.SetContextTag(3);
    BACnetPrimitiveBOOL extendedTrue(true);
    extendedTrue.SetContextTag(20);
    ExpectEncodeRefusals({
        {"not valid", &empty, true, 4, {kAbort, 0, "Error: Invalid primitive boolean object"}},
        {"no room", &applicationTrue, true, 0, {kAbort, 4, "Error: Out of buffer space, segmentation not supported"}},
        {"context tag 3, one octet short", &contextTrue, true, 1,
         {kAbort, 4, "Error: Out of buffer space encoding context boolean content octet"}},
        {"context tag 20, one octet of room", &extendedTrue, true, 1,
         {kAbort, 4, "Error: Could not encode BACnet Tag"}},
    });
}

TEST(BACnetPrimitiveBOOL, StateComparisonAndRendering) {
    BACnetPrimitiveBOOL value;
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetDatatype(), 1);
    EXPECT_TRUE(value.SetValue(true));
    EXPECT_TRUE(value.IsValid());

    BACnetPrimitiveBOOL contextTrue(true);
    contextTrue.SetContextTag(7);
    // Equality looks at the value and not at the tag: one side is in the application class, the
    // other has context tag 7.
    EXPECT_TRUE(value.IsEqual(&contextTrue));
    EXPECT_FALSE(value.IsEqual(nullptr));
    const BACnetPrimitiveBOOL falseValue(false);
    EXPECT_FALSE(value.IsEqual(&falseValue));

    EXPECT_EQ(value.GetName(), "Boolean");
    EXPECT_EQ(value.GetValueText(), "true");
    EXPECT_EQ(falseValue.GetValueText(), "false");
    RenderableAttributes attributes;
    EXPECT_TRUE(contextTrue.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{
                              {"context", "7"}, {"datatype", "1"}, {"datatypeLabel", "Boolean"}, {"value", "true"}}));

    // Reset must undo the tag as well as the value, or an object used again would keep its old
    // context.
    value.Reset();
    EXPECT_FALSE(value.IsValid());
    EXPECT_FALSE(value.GetValue());
    EXPECT_EQ(value.GetTag().GetTagNumber(), 1);
    EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
}

}  // namespace
}  // namespace ZyrBACnetStack
