#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetPrimitiveObjectIdentifier, RoundTrips) {
    const struct {
        std::uint16_t type;
        std::uint32_t instance;
        const char* hex;
    } cases[] = {
        {8, 1234, "C4 02 00 04 D2"},
        {0, 1, "C4 00 00 00 01"},
        {1023, 4194303, "C4 FF FF FF FF"},
        {0, 0, "C4 00 00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        ExpectRoundTrip(BACnetPrimitiveObjectIdentifier(c.type, c.instance), c.hex);
    }
}

TEST(BACnetPrimitiveObjectIdentifier, ContextForm) {
    BACnetPrimitiveObjectIdentifier device(8, 1234);
    device.SetContextTag(0);
    EXPECT_EQ(EncodeValueWithContext(device, 0).hex, "0C 02 00 04 D2");

    BACnetPrimitiveObjectIdentifier decoded;
    EXPECT_EQ(DecodeValueWithContext(decoded, "0C 02 00 04 D2", 0).octets, 5);
    EXPECT_EQ(decoded.GetObjectType(), 8);
    EXPECT_EQ(decoded.GetObjectInstance(), 1234u);
    EXPECT_EQ(decoded.GetContextTag(), 0);
}

TEST(BACnetPrimitiveObjectIdentifier, DecodeRefusals) {
    ExpectDecodeRefusals<BACnetPrimitiveObjectIdentifier>({
        {"", 0, "Error: Invalid parameters "},
        {"C3 00 00 01", 4, ""},  // wrong length: refused without a line of its own
        {"C5 05 00 00 00 00 01", 4, ""},
        {"C4 00 00 01", 4, "Error: Message is too short. "},
        {"21 05", 4, "Error: Invalid application tag"},
        {"F8", 4, "Error: Can not extract Property length "},
    });
}

TEST(BACnetPrimitiveObjectIdentifier, OutOfRangeFieldsAreRefusedNotMoved) {
    for (const auto& [type, instance] : {std::pair<std::uint16_t, std::uint32_t>{1024, 5}, {5, 4194304}}) {
        BACnetPrimitiveObjectIdentifier value(3, 7);
        EXPECT_FALSE(value.SetValue(type, instance));
        EXPECT_FALSE(value.IsValid());
        EXPECT_EQ(value.GetObjectIdentifier().GetRawValue(), 0u);
        ExpectEncodeRefused(value, true, 8, {kAbort, 0, "Error: Invalid primitive object identifier object"});
    }
    // The unchecked packing drops the bits beyond each field.
    EXPECT_EQ(BACnetPrimitiveObjectIdentifier::MakeRawValue(1024, 5), 5u);

    BACnetObjectIdentifier key(0x12345678);
    EXPECT_FALSE(BACnetObjectIdentifier::Make(1024, 1, &key));
    EXPECT_FALSE(BACnetObjectIdentifier::Make(1, 4194304, &key));
    EXPECT_FALSE(BACnetObjectIdentifier::Make(1, 1, nullptr));
    EXPECT_EQ(key.GetRawValue(), 0x12345678u);
    ASSERT_TRUE(BACnetObjectIdentifier::Make(8, 1234, &key));
    EXPECT_EQ(key.GetRawValue(), 0x020004D2u);
    EXPECT_EQ(key.GetObjectType(), 8);
    EXPECT_EQ(key.GetObjectInstance(), 1234u);
}

TEST(BACnetPrimitiveObjectIdentifier, Rendering) {
    BACnetPrimitiveObjectIdentifier value;
    EXPECT_EQ(value.GetValueText(), "analogInput, 0");  // default: not valid, raw 0
    ASSERT_EQ(DecodeValue(value, "C4 00 00 00 01").octets, 5);
    EXPECT_EQ(value.GetName(), "ObjectIdentifier");
    EXPECT_EQ(value.GetValueText(), "analogInput, 1");
    RenderableAttributes attributes;
    EXPECT_TRUE(value.GetAttributes(attributes));
    EXPECT_EQ(attributes["objectType"], "0");
    EXPECT_EQ(attributes["objectInstance"], "1");
    EXPECT_EQ(attributes["value"], "0,1");
    EXPECT_EQ(attributes["datatype"], "12");

    EXPECT_EQ(BACnetPrimitiveObjectIdentifier(200, 7).GetValueText(), "Unknown Enumeration Value (200), 7");
    EXPECT_EQ(BACnetPrimitiveObjectIdentifier(8, 1).GetValueText(), "device, 1");
}

TEST(BACnetPrimitiveObjectIdentifier, EqualityAndCopies) {
    const BACnetPrimitiveObjectIdentifier a(8, 1);
    BACnetPrimitiveObjectIdentifier b(8, 1);
    b.SetContextTag(2);
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(nullptr));
    const BACnetPrimitiveObjectIdentifier other(8, 2);
    EXPECT_FALSE(a.IsEqual(&other));

    BACnetPrimitiveObjectIdentifier copy;
    copy = b;
    EXPECT_EQ(EncodeValue(copy).hex, "2C 02 00 00 01");
    EXPECT_TRUE(copy.IsEqual(&a));
}

}  // namespace
}  // namespace ZyrBACnetStack
