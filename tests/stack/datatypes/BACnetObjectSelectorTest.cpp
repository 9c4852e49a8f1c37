#include "stack/datatypes/BACnetObjectSelector.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetObjectSelector, Arms) {
    const struct {
        const char* hex;
        BACnetObjectSelector::Choice choice;
        const char* element;
    } arms[] = {
        {"00", BACnetObjectSelector::kNone, "None"},
        {"C4 00 80 00 01", BACnetObjectSelector::kObject, "Object"},
        {"91 02", BACnetObjectSelector::kType, "ObjectType"},
    };
    for (const auto& arm : arms) {
        const auto selector = DecodedWhole<BACnetObjectSelector>(arm.hex);
        EXPECT_EQ(selector.GetChoice(), arm.choice);
        ExpectRoundTrip(selector, arm.hex);
        ExpectEveryCutRefused<BACnetObjectSelector>(FromHex(arm.hex), BACnetObjectBase::kNoContextTag);
        EXPECT_EQ(ElementNames(selector), std::vector<std::string>{arm.element});
    }
    EXPECT_EQ(DecodedWhole<BACnetObjectSelector>("91 02").GetType().GetValue(), 2u);

    ExpectDecodeRefusals<BACnetObjectSelector>({
        {"", 0, nullptr},
        {"21 02", 4, "Error: Invalid ObjectSelector tag=[2]"},
        {"09 02", 4, "Error: ObjectSelector variants are application-tagged"},
        {"F8", 0, nullptr},
    });
}

TEST(BACnetObjectSelector, EqualityAndRefusals) {
    const auto none = DecodedWhole<BACnetObjectSelector>("00");
    const auto otherNone = DecodedWhole<BACnetObjectSelector>("00");
    // Object type 2 instance 1, and the type 2 whose enumerated octets are alike.
    const auto object = DecodedWhole<BACnetObjectSelector>("C4 00 80 00 01");
    const auto type = DecodedWhole<BACnetObjectSelector>("91 02");
    const BACnetObjectSelector emptyA;
    const BACnetObjectSelector emptyB;
    EXPECT_TRUE(none.IsEqual(&otherNone));
    EXPECT_FALSE(object.IsEqual(&type));
    EXPECT_FALSE(type.IsEqual(&object));
    EXPECT_FALSE(emptyA.IsEqual(&emptyB));
    EXPECT_EQ(emptyA.GetEncodedLength(), 0);
    ExpectEncodeRefusals({
        {"no buffer", &none, false, 8, {kAbort, 0, nullptr}},
        {"no room", &none, true, 0, {kAbort, 4, nullptr}},
        {"not valid", &emptyA, true, 8, {kAbort, 0, "Invalid BACnetObjectSelector"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
