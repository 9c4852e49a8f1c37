#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "tests/support/ValueCodec.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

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
    value.SetContextTag(3);
    value.SetValue(false);
    EXPECT_EQ(EncodeValue(value).hex, "39 00");
    BACnetPrimitiveBOOL copy;
    copy = value;
    EXPECT_EQ(EncodeValue(copy).hex, "39 00");
}

TEST(BACnetPrimitiveBOOL, DecodeRefusals) {
    ExpectDecodeRefusals<BACnetPrimitiveBOOL>({
        {"", 0, "Invalid parameters "},
        {"39 02", 3, "Invalid value for context boolean"},
        {"39", 4, "Context boolean truncated - missing content octet"},
        {"38", 4, "Context boolean LVT must be 1, got=[0]"},
        {"3A 00 01", 4, "Context boolean LVT must be 1, got=[2]"},
        {"12", 4, "Invalid value for application boolean"},
        {"21 01", 4, "Invalid tag number fo application boolean"},
        {"F9", 4, "Can not extract Property length "},
    });
}

TEST(BACnetPrimitiveBOOL, EncodeRefusals) {
    ExpectEncodeAborted(BACnetPrimitiveBOOL(), 4, 0, "Invalid primitive boolean object");
    ExpectEncodeAborted(BACnetPrimitiveBOOL(true), 0, 4, "Out of buffer space, segmentation not supported");
    BACnetPrimitiveBOOL contextTrue(true);
    contextTrue.SetContextTag(3);
    ExpectEncodeAborted(contextTrue, 1, 4, "Out of buffer space encoding context boolean content octet");
    contextTrue.SetContextTag(20);
    ExpectEncodeAborted(contextTrue, 1, 4, "Could not encode BACnet Tag");
}

TEST(BACnetPrimitiveBOOL, StateComparisonAndRendering) {
    BACnetPrimitiveBOOL value;
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.GetDatatype(), 1);
    EXPECT_TRUE(value.SetValue(true));
    EXPECT_TRUE(value.IsValid());

    BACnetPrimitiveBOOL contextTrue(true);
    contextTrue.SetContextTag(7);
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

    value.Reset();
    EXPECT_FALSE(value.IsValid());
    EXPECT_FALSE(value.GetValue());
    EXPECT_EQ(value.GetTag().GetTagNumber(), 1);
    EXPECT_EQ(value.GetContextTag(), BACnetObjectBase::kNoContextTag);
}

}  // namespace
}  // namespace ZyrBACnetStack
