#include "stack/datatypes/BACnetChannelValue.h"
#include "stack/datatypes/BACnetColorCommand.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetxyColor.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using Value = BACnetChannelValue;

// The constructed arms are numbered as the standard numbers them:
// lighting-command [0], color-command [1], xy-color [2].
TEST(BACnetChannelValue, Codec) {
    const struct {
        const char* hex;
        std::uint8_t choice;
        std::type_index type;
    } cases[] = {
        {"44 42 C8 00 00", Value::kPrimitive, typeid(BACnetPrimitiveREAL)},
        {"00", Value::kPrimitive, typeid(BACnetPrimitiveNULL)},
        {"91 03", Value::kPrimitive, typeid(BACnetPrimitiveENUM)},
        {"0E 09 01 1C 42 C8 00 00 0F", Value::kLightingCommand, typeid(BACnetLightingCommand)},
        {"1E 09 06 1F", Value::kColorCommand, typeid(BACnetColorCommand)},
        {"2E 44 3E 80 00 00 44 3F 00 00 00 2F", Value::kXyColor, typeid(BACnetxyColor)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto value = DecodedWhole<Value>(c.hex);
        EXPECT_EQ(value.GetChoice(), c.choice);
        ASSERT_NE(value.GetValue(), nullptr);
        const BACnetObjectBase& held = *value.GetValue();
        EXPECT_EQ(std::type_index(typeid(held)), c.type);
        ExpectRoundTrip(value, c.hex);
        ExpectEveryCutRefused<Value>(FromHex(c.hex), BACnetObjectBase::kNoContextTag, kAnyKind);
        ExpectNoValidPartialClone(value);
    }
    EXPECT_EQ(Value().GetEncodedLength(), 0);
}

TEST(BACnetChannelValue, Refusals) {
    ExpectDecodeRefusals<Value>({
        {"", 0, "Invalid parameters"},
        {"3E 3F", 4, "Invalid BACnetChannelValue context tag=[3]"},
        {"D1 00", 4, "Unsupported application primitive tag=[13]"},
        {"0E 0F", 4, "Failed to decode constructed channel value"},
    });
    Value outOfRange;
    ExpectDecodeRefused(outOfRange, FromHex("2E 44 3F C0 00 00 44 3F 00 00 00 2F"),
                        {BACnetStackErrorContainer::kError, 37, "Failed to decode constructed channel value"});

    const Value empty;
    const auto real = DecodedWhole<Value>("44 42 C8 00 00");
    ExpectEncodeRefusals({
        {"no buffer", &real, false, 5, {kAbort, 0, "Invalid parameters"}},
        {"no room", &real, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not set", &empty, true, 5, {kAbort, 0, "Invalid BACnetChannelValue object"}},
    });
}

TEST(BACnetChannelValue, Equality) {
    const auto real = DecodedWhole<Value>("44 42 C8 00 00");
    const Value unset;
    EXPECT_TRUE(real.IsEqual(&real));
    EXPECT_FALSE(real.IsEqual(&unset));
    EXPECT_FALSE(unset.IsEqual(&real));
    EXPECT_TRUE(unset.IsEqual(&unset));
    const auto lighting = DecodedWhole<Value>("0E 09 06 0F");
    const auto color = DecodedWhole<Value>("1E 09 06 1F");
    EXPECT_FALSE(lighting.IsEqual(&color));
}

}  // namespace
}  // namespace ZyrBACnetStack
