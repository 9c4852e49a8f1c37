/*
 * Checks how a BACnet/IP packet joins its three layers, the BVLL header, the NPDU and the APDU,
 * when frames are decoded, copied and encoded. Frames in hex make the round trip, and packets
 * built by hand show that the length field is worked out during encoding. The rest covers refused
 * input and DecodeBVLL, which stops after the header and leaves the remaining octets alone.
 * Decoding an APDU relies on the factory that the tests set on the packet first.
 */
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/network/BACnetIPPacket.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/sc/BACnetPacketForNetworkType.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::CaptureStackLog;
using ZyrTest::Contains;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

// A local NPDU (01 00) carrying 18 octets of APDU, relayed as they are.
void FillTwentyOctets(BACnetIPPacket& packet, const Octets& apdu) {
    // The NPDU's two octets and the 18 of the APDU make the twenty that the length checks below
    // count on.
    packet.GetNPDU().SetValid(true);
    // A failed ASSERT leaves only this helper, not the calling test, so the packet would then stay
    // unmarked as valid.
    ASSERT_TRUE(packet.SetForwardedAPDU(apdu.data(), static_cast<std::uint16_t>(apdu.size())));
    packet.SetValid(true);
}

TEST(BACnetIPPacket, WholeFramesDecodeAndEncodeBackByteForByte) {
    const char* frames[] = {
        // ReadProperty Object_Name of Device 1 as Original-Unicast-NPDU.
        "81 0A 00 11 01 04 00 05 01 0C 0C 02 00 00 01 19 4D",
        // I-Am as Original-Broadcast-NPDU to the global broadcast.
        "81 0B 00 18 01 20 FF FF 00 FF 10 00 C4 02 00 00 01 22 05 C4 91 00 21 0F",
        // The same I-Am forwarded by a BBMD for 192.168.1.5:47808.
        "81 04 00 1E C0 A8 01 05 BA C0 01 20 FF FF 00 FF 10 00 C4 02 00 00 01 22 05 C4 91 00 21 0F",
        // Who-Is from a remote network as Distribute-Broadcast-To-Network.
        "81 09 00 10 01 28 FF FF 00 00 07 01 21 FE 10 08",
        // A network-layer message: What-Is-Network-Number.
        "81 0B 00 07 01 80 12",
        // A BVLL of its own: Register-Foreign-Device.
        "81 05 00 06 00 3C",
    };
    // The third and fourth octets give the length of the whole frame, header included: 00 11 is
    // 17, the number of octets in the first frame. Decode must return that same number.
    for (const char* frame : frames) {
        SCOPED_TRACE(frame);
        const Octets octets = FromHex(frame);
        BACnetIPPacket packet;
        packet.SetAPDUFactory(&BACnetAPDUFactory);
        BACnetStackErrorContainer error;
        EXPECT_EQ(packet.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), octets.size());
        EXPECT_FALSE(error.IsSet());
        EXPECT_TRUE(packet.IsValid());
        EXPECT_EQ(ZyrTest::EncodeValue(packet, 1529).hex, Hex(octets));
        // Clone hands ownership to the caller. Encoding the clone to the same octets shows that
        // header, NPDU and APDU were all carried over.
        const std::unique_ptr<BACnetPacket> copy(packet.Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ZyrTest::EncodeValue(*copy, 1529).hex, Hex(octets));
    }
}

TEST(BACnetIPPacket, EncodeWritesTheLengthOfWhatFollowsTheHeader) {
    const Octets apdu = ZyrTest::Counting(18);
    BACnetIPPacket unicast;
    FillTwentyOctets(unicast, apdu);
    BACnetBVLL bvll;
    // The 0 given here does not reach the wire: the frame below says 00 18, which is 24, the 4
    // header octets plus the 20 that follow.
    bvll.SetOriginalUnicastNPDU(0);
    unicast.SetBVLL(bvll);
    const std::string written = ZyrTest::EncodeValue(unicast, 1529).hex;
    EXPECT_EQ(written.substr(0, 11), "81 0A 00 18");
    // Hex text of n octets has 3n - 1 characters, two digits each with a space between. In the
    // same way the first 11 characters are the 4 header octets.
    EXPECT_EQ(written.size(), 24 * 3 - 1);

    BACnetIPPacket forwarded;
    FillTwentyOctets(forwarded, apdu);
    const std::uint8_t origin[] = {10, 0, 0, 5, 0xBA, 0xC0};
    // A forwarded frame puts the six octets of the sender's address and port after the length, so
    // its header takes 10 octets and the total is 30, or 00 1E.
    bvll.SetForwardedNPDU(origin, 6, 0);
    forwarded.SetBVLL(bvll);
    const std::string forwardedHex = ZyrTest::EncodeValue(forwarded, 1529).hex;
    EXPECT_EQ(forwardedHex.substr(0, 29), "81 04 00 1E 0A 00 00 05 BA C0");
    EXPECT_EQ(forwardedHex.size(), 30 * 3 - 1);
    ZyrTest::CodecResult cut;
    // Nine octets are one short of the forwarded header, so encoding must stop before the NPDU and
    // report an Abort.
    EXPECT_TRUE(Contains(CaptureStackLog([&] { cut = ZyrTest::EncodeValue(forwarded, 9); }),
                         "Not enough space to reserve the BVLL header"));
    EXPECT_EQ(cut.octets, 0);
    ZyrTest::ExpectRecord(cut.error, ZyrTest::kAbort, BACnetAbortReasonCode::kOther);

    // Marked as holding its NPDU in the BVLL: those 12 octets, whatever the
    // packet's own NPDU and APDU are.
    bvll.SetForwardedNPDU(origin, 6, 0);
    const Octets held = ZyrTest::Counting(12);
    ASSERT_TRUE(bvll.SetNPDU(held.data(), 12));
    forwarded.SetBVLL(bvll);
    // The flag selects the source of the payload. The total becomes 10 + 12 = 22, or 00 16, and
    // the twenty octets filled in earlier are left out.
    forwarded.SetNpduInBvll(true);
    EXPECT_EQ(ZyrTest::EncodeValue(forwarded, 1529).hex, "81 04 00 16 0A 00 00 05 BA C0 " + Hex(held));

    BACnetIPPacket result;
    FillTwentyOctets(result, apdu);
    // Turns the reused header into a result. Such a frame is complete with its two-octet code, so
    // the length is 6 and the packet's NPDU and APDU are not written, although they are filled.
    bvll.SetResultCode(0x0030);
    result.SetBVLL(bvll);
    EXPECT_EQ(ZyrTest::EncodeValue(result, 1529).hex, "81 00 00 06 00 30");
}

TEST(BACnetIPPacket, DecodeRefusals) {
    BACnetIPPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    BACnetStackErrorContainer error;
    EXPECT_TRUE(
        Contains(CaptureStackLog([&] { EXPECT_EQ(packet.Decode(nullptr, 0, &error), 0); }), "Invalid parameters "));
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
    EXPECT_EQ(error.GetCode(), BACnetRejectReasonCode::kOther);

    // The header is correct in itself, with length 4, but an NPDU must follow this function, so
    // the refusal comes from the second stage of decoding.
    const Octets empty = FromHex("81 0B 00 04");
    std::string log = CaptureStackLog([&] { EXPECT_EQ(packet.Decode(empty.data(), 4, &error), 0); });
    EXPECT_TRUE(Contains(log, "Unable to decode the rest of the packet")) << log;
    EXPECT_FALSE(packet.IsValid());
    // The first octet must be 81; with 82 the header itself is refused.
    const Octets badType = FromHex("82 0A 00 06 01 00");
    log = CaptureStackLog([&] { EXPECT_EQ(packet.Decode(badType.data(), 6, &error), 0); });
    EXPECT_TRUE(Contains(log, "Unable to decode the BVLL")) << log;
}

TEST(BACnetIPPacket, DecodeBVLLLeavesTheNpduToTheCaller) {
    const Octets frame = FromHex("81 0A 00 11 01 04 00 05 01 0C 0C 02 00 00 01 19 4D");
    BACnetIPPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    BACnetStackErrorContainer error;
    // Returns the size of the header alone, 4 for a unicast frame and 10 for the forwarded one
    // below. The caller continues from that offset.
    EXPECT_EQ(packet.DecodeBVLL(frame.data(), static_cast<std::uint16_t>(frame.size()), &error), 4);
    EXPECT_TRUE(packet.GetBVLL().IsValid());
    EXPECT_FALSE(packet.GetNPDU().IsValid());
    EXPECT_EQ(packet.GetAPDU(), nullptr);
    const Octets forwarded = FromHex("81 04 00 0E C0 A8 01 05 BA C0 01 02 03 04");
    EXPECT_EQ(packet.DecodeBVLL(forwarded.data(), static_cast<std::uint16_t>(forwarded.size()), &error), 10);
    EXPECT_EQ(packet.GetNetworkType(), BACnetPacket::kNetworkTypeIPv4);
    // The factory function returns a bare pointer that the caller owns. The cast proves the
    // derived type, which the base pointer alone would not show.
    const std::unique_ptr<BACnetPacket> made(NewPacketForNetworkType(BACnetPacket::kNetworkTypeIPv4));
    EXPECT_NE(dynamic_cast<BACnetIPPacket*>(made.get()), nullptr);
    EXPECT_EQ(made->GetMaxApduLength(), 1476);
}

}  // namespace
}  // namespace ZyrBACnetStack
