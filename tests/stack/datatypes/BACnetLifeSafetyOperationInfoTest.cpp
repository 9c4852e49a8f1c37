/*
 * Checks that a life safety operation request survives the trip between octets and object, and
 * that bad octets or buffers are refused with the expected code and text. Inputs are written as
 * hex, with the process identifier under context tag 0 and the request under context tag 1.
 * DecodedWhole turns the hex into an object, and the Expect helpers then work on that object or on
 * the raw octets.
 */
#include "stack/datatypes/BACnetLifeSafetyOperationInfo.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetLifeSafetyOperationInfo, Codec) {
    // Process 7 asks for reset (4); the last standard and the first
    // proprietary request, and the last proprietary one.
    for (const char* hex : {"09 07 19 04", "09 07 19 09", "09 07 19 40", "0A 01 00 1A FF FF"}) {
        const auto info = DecodedWhole<BACnetLifeSafetyOperationInfo>(hex);
        ExpectRoundTrip(info, hex);
        ExpectEveryCutRefused<BACnetLifeSafetyOperationInfo>(FromHex(hex), BACnetObjectBase::kNoContextTag);
        BACnetLifeSafetyOperationInfo copy;
        copy = info;
        ExpectSameAsOriginal(info, copy);
    }
    const auto reset = DecodedWhole<BACnetLifeSafetyOperationInfo>("09 07 19 04");
    EXPECT_EQ(reset.GetRequestingProcessIdentifier().GetValue(), 7u);
    EXPECT_EQ(reset.GetRequest().GetValue(), 4u);
    const auto otherProcess = DecodedWhole<BACnetLifeSafetyOperationInfo>("09 08 19 04");
    EXPECT_FALSE(reset.IsEqual(&otherProcess));

    RenderableElementList elements;
    EXPECT_TRUE(reset.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "RequestingProcessIdentifier");
    EXPECT_EQ(elements.GetElements()[1].name, "Request");
}

TEST(BACnetLifeSafetyOperationInfo, Refusals) {
    // A wrong tag where the request belongs (29) gives code 4, while octets that simply end there
    // give 5. The reserved range is probed at both ends, 0A = 10 and 3F = 63; their neighbours 9
    // and 64 decode in the test above.
    ExpectDecodeRefusals<BACnetLifeSafetyOperationInfo>({
        {"", 0, nullptr},
        {"19 04", 4, "decode requestingProcessIdentifier"},
        {"09 07 29 04", 4, "decode request"},
        {"09 07", 5, "decode request"},
        {"09 07 19 0A", 6, "LifeSafetyOperation request value is in the reserved range (10-63): 10"},
        {"09 07 19 3F", 6, "LifeSafetyOperation request value is in the reserved range (10-63): 63"},
        {"09 07 1B 01 00 00", 6, "LifeSafetyOperation request value is above 65535: 65536"},
    });
    const BACnetLifeSafetyOperationInfo empty;
    const auto info = DecodedWhole<BACnetLifeSafetyOperationInfo>("09 07 19 04");
    // The whole value takes four octets, two for each member. With room for three the process
    // identifier fits and the request does not, so the failure comes halfway through the encoding.
    ExpectEncodeRefusals({
        {"no buffer", &info, false, 4, {kAbort, 0, nullptr}},
        {"no room", &info, true, 0, {kAbort, 4, nullptr}},
        {"not valid", &empty, true, 4, {kAbort, 0, "Invalid BACnetLifeSafetyOperationInfo"}},
        {"request cut short", &info, true, 3, {kAbort, 4, "Not enough space to encode this object"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
