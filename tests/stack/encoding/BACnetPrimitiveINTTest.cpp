#include "stack/encoding/BACnetPrimitiveINT.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <limits>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetPrimitiveINT, EncodesTheFewestTwosComplementOctets) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "31 00"},
        {-1, "31 FF"},
        {127, "31 7F"},
        {-128, "31 80"},
        {128, "32 00 80"},
        {-129, "32 FF 7F"},
        {32767, "32 7F FF"},
        {-32768, "32 80 00"},
        {32768, "33 00 80 00"},
        {8388607, "33 7F FF FF"},
        {-8388608, "33 80 00 00"},
        {-8388609, "34 FF 7F FF FF"},
        {std::numeric_limits<std::int32_t>::max(), "34 7F FF FF FF"},
        {std::numeric_limits<std::int32_t>::min(), "34 80 00 00 00"},
    };
    for (const auto& [number, hex] : cases) {
        SCOPED_TRACE(number);
        ExpectRoundTrip(BACnetPrimitiveINT(number), hex);
    }
}

TEST(BACnetPrimitiveINT, SignExtendsLongerInputAndContextForm) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"32 FF 80", -128},
        {"31 80", -128},
        {"33 FF FF FF", -1},
        {"32 00 7F", 127},
        {"3D 02 80 01", -32767},
    };
    for (const auto& [hex, number] : cases) {
        SCOPED_TRACE(hex);
        BACnetPrimitiveINT value;
        EXPECT_EQ(DecodeValue(value, hex).octets, FromHex(hex).size());
        EXPECT_EQ(value.GetValue(), number);
    }
    BACnetPrimitiveINT decoded;
    EXPECT_EQ(DecodeValue(decoded, "32 FF 80").octets, 3);
    EXPECT_EQ(EncodeValue(decoded).hex, "31 80");

    BACnetPrimitiveINT minusTwo(-2);
    minusTwo.SetContextTag(15);
    EXPECT_EQ(EncodeValueWithContext(minusTwo, 15).hex, "F9 0F FE");
    EXPECT_EQ(DecodeValueWithContext(decoded, "F9 0F FE", 15).octets, 3);
    EXPECT_EQ(decoded.GetValue(), -2);
}

TEST(BACnetPrimitiveINT, Refusals) {
    ExpectDecodeRefusals<BACnetPrimitiveINT>({
        {"", 0, "Error: Invalid parameters "},
        {"30", 4, "Error: Tag value out of range"},
        {"35 05 00 00 00 00 01", 4, "Error: Tag value out of range"},
        {"32 FF", 4, "Error: Message is too short. "},
        {"21 05", 4, "Error: Invalid application tag"},
        {"F8", 4, "Error: Can not extract Property length "},
    });
    const BACnetPrimitiveINT empty;
    const BACnetPrimitiveINT minus129(-129);
    ExpectEncodeRefusals({
        {"not valid", &empty, true, 8, {kAbort, 0, "Error: Invalid primitive integer object"}},
        {"one octet short", &minus129, true, 2, {kAbort, 4, "Error: Not enough space to encode this object"}},
    });
}

TEST(BACnetPrimitiveINT, Rendering) {
    const BACnetPrimitiveINT value(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(value.GetName(), "SignedInteger");
    EXPECT_EQ(value.GetValueText(), "-2147483648");
    RenderableAttributes attributes;
    EXPECT_TRUE(value.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{
                              {"datatype", "3"}, {"datatypeLabel", "SignedInteger"}, {"value", "-2147483648"}}));
}

}  // namespace
}  // namespace ZyrBACnetStack
