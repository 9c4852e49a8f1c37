/*
 * Checks that a stage limit value decodes, encodes, compares and renders as a limit, a bit string
 * and a deadband in that fixed order. One valid encoding serves as the base, and the refused and
 * unequal encodings are variations of it.
 */
#include "stack/datatypes/BACnetStageLimitValue.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Limit 1.5, the value bits 1 and 0, deadband 0.5: three application
// encodings back to back, without tags around them.
constexpr const char* kStageLimit = "44 3F C0 00 00 82 06 80 44 3F 00 00 00";

TEST(BACnetStageLimitValue, Codec) {
    const auto value = DecodedWhole<BACnetStageLimitValue>(kStageLimit);
    EXPECT_FLOAT_EQ(value.GetLimit().GetValue(), 1.5f);
    EXPECT_EQ(value.GetValues().GetLength(), 2u);
    // The octets 82 06 80 declare six unused bits in the single data octet, which leaves two. Bit
    // 0 is the most significant one, so 80 reads as 1, 0.
    EXPECT_TRUE(value.GetValues().GetBit(0));
    EXPECT_FALSE(value.GetValues().GetBit(1));
    EXPECT_FLOAT_EQ(value.GetDeadband().GetValue(), 0.5f);
    ExpectRoundTrip(value, kStageLimit);
    ExpectEveryCutRefused<BACnetStageLimitValue>(FromHex(kStageLimit), BACnetObjectBase::kNoContextTag, kAnyKind);

    // The rows break one member at a time: a context tag on the limit, a REAL in place of the bit
    // string, an Unsigned in place of the deadband. The message names the member where decoding
    // stopped.
    ExpectDecodeRefusals<BACnetStageLimitValue>({
        {"", 0, "Error: Invalid parameters"},
        {"0C 3F C0 00 00 82 06 80 44 3F 00 00 00", 4, "Error: Failed to decode limit"},
        {"44 3F C0 00 00 44 3F 00 00 00 44 3F 00 00 00", 4, "Error: Failed to decode values"},
        {"44 3F C0 00 00 82 06 80 21 05", 4, "Error: Failed to decode deadband"},
    });
}

TEST(BACnetStageLimitValue, EqualityRefusalsAndRendering) {
    const auto value = DecodedWhole<BACnetStageLimitValue>(kStageLimit);
    // In turn these change the deadband to 1.0, the second bit to 1 and the limit to 2.0.
    for (const char* other : {"44 3F C0 00 00 82 06 80 44 3F 80 00 00", "44 3F C0 00 00 82 06 C0 44 3F 00 00 00",
                              "44 40 00 00 00 82 06 80 44 3F 00 00 00"}) {
        const auto differing = DecodedWhole<BACnetStageLimitValue>(other);
        EXPECT_FALSE(value.IsEqual(&differing)) << other;
    }
    const BACnetStageLimitValue empty;
    // The encoding takes 13 octets, so with 16 available the empty value is refused for its state
    // and not for lack of room.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, nullptr}},
        {"no room", &value, true, 0, {kAbort, 4, nullptr}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetStageLimitValue object"}},
    });
    EXPECT_EQ(ElementNames(value), (std::vector<std::string>{"Limit", "Values", "Deadband"}));
}

}  // namespace
}  // namespace ZyrBACnetStack
