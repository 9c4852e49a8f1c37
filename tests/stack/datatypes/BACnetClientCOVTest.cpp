#include "stack/datatypes/BACnetClientCOV.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetClientCOV, Arms) {
    const auto byDefault = DecodedWhole<BACnetClientCOV>("00");
    EXPECT_TRUE(byDefault.IsDefaultIncrement());
    ExpectRoundTrip(byDefault, "00");
    const auto real = DecodedWhole<BACnetClientCOV>("44 3F 80 00 00");
    EXPECT_FALSE(real.IsDefaultIncrement());
    EXPECT_FLOAT_EQ(real.GetRealIncrement(), 1.0f);
    ExpectRoundTrip(real, "44 3F 80 00 00");
    ExpectEveryCutRefused<BACnetClientCOV>(FromHex("44 3F 80 00 00"), BACnetObjectBase::kNoContextTag);

    ExpectDecodeRefusals<BACnetClientCOV>({
        {"", 0, "Error: Invalid parameters"},
        {"21 05", 4, "Error: Failed to decode tag"},
        {"09 00", 4, "Error: BACnetClientCOV must be an application-tagged REAL or NULL"},
        {"01", 4, "Error: Failed to decode default increment"},
    });
    EXPECT_EQ(ElementNames(byDefault), std::vector<std::string>{"DefaultIncrement"});
    EXPECT_EQ(ElementNames(real), std::vector<std::string>{"RealIncrement"});
    EXPECT_EQ(real.GetName(), "BACnetCov");
}

TEST(BACnetClientCOV, EqualityAndRefusals) {
    const auto byDefault = DecodedWhole<BACnetClientCOV>("00");
    const auto otherDefault = DecodedWhole<BACnetClientCOV>("00");
    const auto one = DecodedWhole<BACnetClientCOV>("44 3F 80 00 00");
    const auto two = DecodedWhole<BACnetClientCOV>("44 40 00 00 00");
    EXPECT_TRUE(byDefault.IsEqual(&otherDefault));
    EXPECT_FALSE(byDefault.IsEqual(&one));
    EXPECT_FALSE(one.IsEqual(&byDefault));
    EXPECT_FALSE(one.IsEqual(&two));
    const BACnetClientCOV empty;
    EXPECT_FALSE(empty.IsEqual(&one));
    EXPECT_EQ(empty.GetEncodedLength(), 0);
    ExpectEncodeRefusals({
        {"no buffer", &one, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &one, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 8, {kAbort, 0, "Invalid ClientCOV object"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
