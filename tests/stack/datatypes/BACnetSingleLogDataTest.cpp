/*
 * Covers a choice of nine kinds of logged value, selected by context tags 0 to 8. Encodings are
 * decoded, written back and cut, then values are built through constructors and setters and
 * compared with the expected octets. The constructor from an abstract value picks the arm by what
 * it is given.
 */
#include "stack/datatypes/BACnetSingleLogData.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// For instance 49 80 is tag 4 with the signed octet -128, and 68 is tag 6 with no content, the
// null arm.
TEST(BACnetSingleLogData, Codec) {
    const struct {
        const char* hex;
        std::uint8_t choice;
    } cases[] = {
        {"09 01", BACnetSingleLogData::kBooleanValue},    {"1C 42 C8 00 00", BACnetSingleLogData::kRealValue},
        {"29 07", BACnetSingleLogData::kEnumeratedValue}, {"39 07", BACnetSingleLogData::kUnsignedValue},
        {"49 80", BACnetSingleLogData::kIntegerValue},    {"5A 07 80", BACnetSingleLogData::kBitstringValue},
        {"68", BACnetSingleLogData::kNullValue},          {"7E 91 02 91 20 7F", BACnetSingleLogData::kFailure},
        {"8E 21 01 8F", BACnetSingleLogData::kAnyValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto data = DecodedWhole<BACnetSingleLogData>(c.hex);
        EXPECT_EQ(data.GetChoice(), c.choice);
        ExpectRoundTrip(data, c.hex);
        // Cuts fail at different depths, so any kind of refusal is accepted.
        ExpectEveryCutRefused<BACnetSingleLogData>(FromHex(c.hex), BACnetObjectBase::kNoContextTag, kAnyKind);
    }
    // 98 is a context tag, but number 9 has no arm; 91 is an application tag.
    ExpectDecodeRefusals<BACnetSingleLogData>({
        {"98", 4, "invalid context tag"},
        {"91 07", 4, "tag is not a context tag as expected"},
    });
    RenderableElementList elements;
    EXPECT_TRUE(DecodedWhole<BACnetSingleLogData>("7E 91 02 91 20 7F").GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 1u);
    EXPECT_EQ(elements.GetElements()[0].name, "Failure");
    EXPECT_EQ(elements.GetElements()[0].contextTag, 7);
}

// A lone REAL becomes the real arm, whereas two values fit no single arm and go into the any arm.
TEST(BACnetSingleLogData, ConstructorsAndSetters) {
    BACnetAbstractSyntaxType real;
    real.InsertObjectAndTakeOwnership(new BACnetPrimitiveREAL(1.0f));
    EXPECT_EQ(EncodeValue(BACnetSingleLogData(real)).hex, "1C 3F 80 00 00");
    BACnetAbstractSyntaxType two;
    two.InsertObjectAndTakeOwnership(new BACnetPrimitiveREAL(1.0f));
    two.InsertObjectAndTakeOwnership(new BACnetPrimitiveDOUBLE(1.0));
    const BACnetSingleLogData both(two);
    EXPECT_EQ(both.GetChoice(), BACnetSingleLogData::kAnyValue);
    EXPECT_EQ(EncodeValue(both).hex, "8E 44 3F 80 00 00 55 08 3F F0 00 00 00 00 00 00 8F");
    // Two enclosing tags, five octets of REAL and ten of Double, whose length needs an octet of
    // its own.
    EXPECT_EQ(both.GetEncodedLength(), 17);

    const BACnetSingleLogData failure(0xFFFFu, 0xFFFFu);
    EXPECT_TRUE(failure.IsValid());
    // 65535 takes two octets, as enumerations are unsigned.
    EXPECT_EQ(EncodeValue(failure).hex, "7E 92 FF FF 92 FF FF 7F");
    BACnetSingleLogData data;
    ASSERT_TRUE(data.SetIntegerValue(-128));
    EXPECT_EQ(EncodeValue(data).hex, "49 80");
    ASSERT_TRUE(data.SetNullValue());
    EXPECT_EQ(EncodeValue(data).hex, "68");
    const BACnetSingleLogData copy = data;
    EXPECT_TRUE(copy.IsEqual(&data));
    EXPECT_FALSE(copy.IsEqual(&failure));
}

}  // namespace
}  // namespace ZyrBACnetStack
