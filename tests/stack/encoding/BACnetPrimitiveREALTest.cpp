/*
 * Checks the wire form of a REAL value, its refusals, its comparison and its text, and then the
 * formatter of floating-point text on its own. Encodings are given as hex text, so a case reads as
 * the octets on the wire, and helpers turn them into decode and encode calls. The tests share no
 * state, but within a test an object may be decoded into more than once and must then show only
 * the later input.
 */
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/FormatRealText.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// The first octet, 44, holds application tag 4 in its upper four bits and length 4 in its lower
// three; the IEEE 754 bits follow, highest octet first. For -2.5 the sign is 1, the exponent field
// 128 and the fraction 0.25, which gives C0 20 00 00.
TEST(BACnetPrimitiveREAL, EncodesTheBitPatternBigEndian) {
    const std::pair<float, const char*> cases[] = {
        {1.0F, "44 3F 80 00 00"},
        {-2.5F, "44 C0 20 00 00"},
        {0.0F, "44 00 00 00 00"},
        {72.5F, "44 42 91 00 00"},
        {std::numeric_limits<float>::infinity(), "44 7F 80 00 00"},
        {std::numeric_limits<float>::denorm_min(), "44 00 00 00 01"},
    };
    for (const auto& [number, hex] : cases) {
        SCOPED_TRACE(hex);
        ExpectRoundTrip(BACnetPrimitiveREAL(number), hex);
    }
}

TEST(BACnetPrimitiveREAL, ContextAndExtendedForms) {
    BACnetPrimitiveREAL half(0.5F);
    half.SetContextTag(0);
    // 0C is tag number 0 with the context bit 08 set and length 4. The datatype is not on the wire
    // in this form, so the reader has to know it.
    EXPECT_EQ(EncodeValueWithContext(half, 0).hex, "0C 3F 00 00 00");
    BACnetPrimitiveREAL decoded;
    EXPECT_EQ(DecodeValueWithContext(decoded, "0C 3F 00 00 00", 0).octets, 5);
    EXPECT_EQ(decoded.GetValue(), 0.5F);

    // A length sent in the extended form is accepted and written in the short one.
    EXPECT_EQ(DecodeValue(decoded, "45 04 3F 80 00 00").octets, 6);
    EXPECT_EQ(decoded.GetValue(), 1.0F);
    EXPECT_EQ(EncodeValue(decoded).hex, "44 3F 80 00 00");

    // The length does not depend on a value being set.
    EXPECT_EQ(BACnetPrimitiveREAL().GetEncodedLength(), 5);
}

TEST(BACnetPrimitiveREAL, Refusals) {
    ExpectDecodeRefusals<BACnetPrimitiveREAL>({
        {"43 3F 80 00", 4, ""},
        {"45 08 00 00 00 00 00 00 00 00", 4, ""},
        {"44 3F 80 00", 4, "Error: Message is too short. "},
        {"21 01", 4, "Error: Invalid application tag"},
        {"55 08 3F F0 00 00 00 00 00 00", 4, "Error: Invalid application tag"},
        {"45", 4, "Error: Can not extract Property length "},
        {"", 0, "Error: Invalid parameters "},
    });
    // A default-constructed value holds no number and is refused even with room to spare. The
    // other case lacks one of the five octets, tag included, and gets abort code 4 instead of 0.
    const BACnetPrimitiveREAL empty;
    const BACnetPrimitiveREAL one(1.0F);
    ExpectEncodeRefusals({
        {"not valid", &empty, true, 8, {kAbort, 0, "Error: Invalid primitive real object"}},
        {"one octet short", &one, true, 4, {kAbort, 4, "Error: Not enough space to encode this object"}},
    });
}

// As numbers, except that a NaN equals a NaN: a value equals its copy.
TEST(BACnetPrimitiveREAL, ComparesAsFloatingPointNumbers) {
    const BACnetPrimitiveREAL nan(std::numeric_limits<float>::quiet_NaN());
    const BACnetPrimitiveREAL sameNan(std::numeric_limits<float>::quiet_NaN());
    const std::unique_ptr<BACnetObjectBase> copy(nan.Clone());
    EXPECT_TRUE(nan.IsEqual(&sameNan));
    EXPECT_TRUE(nan.IsEqual(copy.get()));
    const BACnetPrimitiveREAL one(1.0F);
    EXPECT_FALSE(nan.IsEqual(&one));
    EXPECT_FALSE(one.IsEqual(&nan));
    const BACnetPrimitiveDOUBLE doubleNan(std::numeric_limits<double>::quiet_NaN());
    const std::unique_ptr<BACnetObjectBase> doubleCopy(doubleNan.Clone());
    EXPECT_TRUE(doubleNan.IsEqual(doubleCopy.get()));
    EXPECT_FALSE(doubleNan.IsEqual(&nan));
    const BACnetPrimitiveREAL zero(0.0F);
    const BACnetPrimitiveREAL minusZero(-0.0F);
    EXPECT_TRUE(zero.IsEqual(&minusZero));
    // The two zeros compare equal yet encode differently, because the sign bit makes the first
    // content octet 80. Equality does not promise equal octets.
    EXPECT_EQ(EncodeValue(minusZero).hex, "44 80 00 00 00");
    const BACnetPrimitiveDOUBLE doubleZero(0.0);
    EXPECT_FALSE(zero.IsEqual(&doubleZero));
    EXPECT_FALSE(doubleZero.IsEqual(&zero));
    EXPECT_FALSE(zero.IsEqual(nullptr));
}

TEST(BACnetPrimitiveREAL, Rendering) {
    EXPECT_EQ(BACnetPrimitiveREAL(72.5F).GetValueText(), "72.5");
    EXPECT_EQ(BACnetPrimitiveREAL(100.0F).GetValueText(), "100.0");
    EXPECT_EQ(BACnetPrimitiveREAL(0.0F).GetValueText(), "0.0");
    EXPECT_EQ(BACnetPrimitiveREAL(123456789.0F).GetValueText(), "1.23457e+08");
    BACnetPrimitiveREAL value(-2.5F);
    value.SetContextTag(1);
    RenderableAttributes attributes;
    EXPECT_TRUE(value.GetAttributes(attributes));
    EXPECT_EQ(attributes, (RenderableAttributes{
                              {"context", "1"}, {"datatype", "4"}, {"datatypeLabel", "Real"}, {"value", "-2.5"}}));
    EXPECT_EQ(value.GetName(), "Real");
}

// Six significant digits are kept, so 999999 stays in fixed form while 1000000 needs an exponent;
// small numbers switch below 0.0001. A finite number whose text has neither a point nor an
// exponent gains .0, as in 100.0. A NaN loses its sign, an infinity keeps it.
TEST(FormatRealText, GeneralNotationWithSixDigits) {
    const std::pair<double, const char*> cases[] = {
        {72.5, "72.5"},
        {1.0 / 3.0, "0.333333"},
        {1000000.0, "1e+06"},
        {999999.0, "999999.0"},
        {0.00001, "1e-05"},
        {0.0001, "0.0001"},
        {100.0, "100.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-42.0, "-42.0"},
        {0.1, "0.1"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(FormatRealText(number), text);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
