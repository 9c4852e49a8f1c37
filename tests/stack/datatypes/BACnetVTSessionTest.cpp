/*
 * Tests BACnetVTSession, two Unsigned session identifiers followed by an address. One valid
 * encoding is decoded once, and the resulting session is reused for the round trip, copy,
 * comparison, encode refusals and rendering.
 */
#include "stack/datatypes/BACnetVTSession.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Local id 300 (no range check), remote id 7, network 1 and a six-octet MAC.
constexpr const char* kSession = "22 01 2C 21 07 21 01 65 06 C0 A8 01 0A BA C0";

TEST(BACnetVTSession, Codec) {
    const auto session = DecodedWhole<BACnetVTSession>(kSession);
    EXPECT_EQ(session.GetLocalVtSessionId().GetValue(), 300u);
    EXPECT_EQ(session.GetRemoteVtAddress().GetMacAddressLength(), 6);
    ExpectRoundTrip(session, kSession);
    ExpectEveryCutRefused<BACnetVTSession>(FromHex(kSession), BACnetObjectBase::kNoContextTag);
    BACnetVTSession copy;
    copy = session;
    ExpectSameAsOriginal(session, copy);
    // Only the remote id differs, 8 instead of 7.
    const auto otherRemote = DecodedWhole<BACnetVTSession>("22 01 2C 21 08 21 01 65 06 C0 A8 01 0A BA C0");
    EXPECT_FALSE(session.IsEqual(&otherRemote));

    // The members are plain application encodings in a fixed order, so a context tag on the local
    // id, a REAL as the remote id and tags around the address are each refused at the member
    // concerned.
    ExpectDecodeRefusals<BACnetVTSession>({
        {"", 0, "Invalid parameters"},
        {"09 01 21 07 21 01 61 01", 4, "Failed to decode local-vt-session-id"},
        {"21 01 44 00 00 00 00 21 01 61 01", 4, "Failed to decode remote-vt-session-id"},
        {"21 01 21 07 0E 21 01 61 01 0F", 4, "Failed to decode remote-vt-address"},
    });
    const BACnetVTSession empty;
    // The full encoding takes 15 octets. With ten, the identifiers (3 + 2) and the network number
    // (2) fit, but the three left cannot hold the eight octets of the MAC address.
    ExpectEncodeRefusals({
        {"no buffer", &session, false, 15, {kAbort, 0, "Invalid parameters"}},
        {"no room", &session, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 15, {kAbort, 0, "Invalid BACnetVTSession object"}},
        {"address cut short", &session, true, 10, {kAbort, 4, "Failed to encode remote-vt-address"}},
    });

    RenderableElementList elements;
    EXPECT_TRUE(session.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[2].name, "RemoteVtAddress");
}

}  // namespace
}  // namespace ZyrBACnetStack
