#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <limits>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetPrimitiveDOUBLE, EncodesTheBitPatternBigEndian) {
    const std::pair<double, const char*> cases[] = {
        {1.0, "55 08 3F F0 00 00 00 00 00 00"},
        {-2.5, "55 08 C0 04 00 00 00 00 00 00"},
        {0.1, "55 08 3F B9 99 99 99 99 99 9A"},
        {std::numeric_limits<double>::lowest(), "55 08 FF EF FF FF FF FF FF FF"},
    };
    for (const auto& [number, hex] : cases) {
        SCOPED_TRACE(hex);
        ExpectRoundTrip(BACnetPrimitiveDOUBLE(number), hex);
    }
}

TEST(BACnetPrimitiveDOUBLE, ContextForms) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {2, "2D 08 3F F0 00 00 00 00 00 00"},
        {15, "FD 0F 08 3F F0 00 00 00 00 00 00"},
    };
    for (const auto& [tag, hex] : cases) {
        SCOPED_TRACE(hex);
        BACnetPrimitiveDOUBLE one(1.0);
        one.SetContextTag(tag);
        EXPECT_EQ(one.GetEncodedLength(), FromHex(hex).size());
        EXPECT_EQ(EncodeValueWithContext(one, tag).hex, hex);
        BACnetPrimitiveDOUBLE decoded;
        EXPECT_EQ(DecodeValueWithContext(decoded, hex, tag).octets, FromHex(hex).size());
        EXPECT_EQ(decoded.GetValue(), 1.0);
    }
    EXPECT_EQ(BACnetPrimitiveDOUBLE().GetEncodedLength(), 10);
}

TEST(BACnetPrimitiveDOUBLE, Refusals) {
    ExpectDecodeRefusals<BACnetPrimitiveDOUBLE>({
        {"54 3F F0 00 00", 4, ""},
        {"55 09 3F F0 00 00 00 00 00 00 00", 4, ""},
        {"55 08 3F F0 00 00 00 00 00", 4, "Error: Message is too short. "},
        {"44 3F 80 00 00", 4, "Error: Invalid application tag"},
        {"55", 4, "Error: Can not extract Property length "},
    });
    const BACnetPrimitiveDOUBLE one(1.0);
    const BACnetPrimitiveDOUBLE empty;
    ExpectEncodeRefusals({
        {"one octet short", &one, true, 9, {kAbort, 4, "Error: Not enough space to encode this object"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Error: Invalid primitive double object"}},
    });
}

TEST(BACnetPrimitiveDOUBLE, ComparisonAndRendering) {
    const BACnetPrimitiveDOUBLE nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(nan.IsEqual(&nan)) << "a value equals itself, a NaN too";
    const BACnetPrimitiveDOUBLE zero(0.0);
    const BACnetPrimitiveDOUBLE minusZero(-0.0);
    EXPECT_TRUE(zero.IsEqual(&minusZero));

    EXPECT_EQ(BACnetPrimitiveDOUBLE(0.1).GetValueText(), "0.1");
    EXPECT_EQ(nan.GetValueText(), "nan");
    EXPECT_EQ(zero.GetName(), "Double");
    RenderableAttributes attributes;
    EXPECT_TRUE(zero.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{{"datatype", "5"}, {"datatypeLabel", "Double"}, {"value", "0.0"}}));
}

}  // namespace
}  // namespace ZyrBACnetStack
