/*
 * Checks the four-octet Segment-ACK in both directions: decoding from hex text, encoding, and the
 * refusals on either side. The tables run through shared codec helpers, and the getters are then
 * read to show that the octets land in the right fields. A refused window size is followed from
 * the constructor to the encoder, and the setter is checked to leave the old values alone.
 */
#include "stack/app/BACnetSegmentACKPDU.h"

#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::kAbort;
using ZyrTest::kNoRecord;

TEST(BACnetSegmentACKPDU, Decode) {
    ZyrTest::ExpectDecodes<BACnetSegmentACKPDU>({
        {"a negative ACK of the client", "42 05 03 04", 4, nullptr, kNoRecord},
        {"a trailing zero is consumed", "41 05 03 7F 00", 5, nullptr, kNoRecord},
        {"a trailing octet that is not zero", "40 05 03 04 02", 0, "Invalid Tag found", 4},
        {"reserved bit 2", "44 05 03 04", 0, "Reserved bit set in Segment-ACK initial octet", kNoRecord},
        {"reserved bit 3", "48 05 03 04", 0, "Reserved bit set in Segment-ACK initial octet", kNoRecord},
        {"window size 0", "40 05 03 00", 0, "Decoded invalid actual window size", kNoRecord},
        {"window size 128", "40 05 03 80", 0, "Decoded invalid actual window size", kNoRecord},
        {"another PDU type", "50 05 03 04", 0, "Invalid pdu type", kNoRecord},
        {"three octets", "40 05 03", 0, "Buffer does not have enough bytes to decode a proper Segment Ack message",
         kNoRecord},
        {"no octets", "", 0, "Invalid parameters", kNoRecord},
    });

    BACnetSegmentACKPDU pdu;
    // 0x42 is PDU type 4 in the high nibble, with bit 1 (negative ACK) set and bit 0 (server)
    // clear. The next three octets differ from one another, so swapped fields would show.
    ZyrTest::ExpectDecode(pdu, {"fields", "42 05 03 04", 4, nullptr, kNoRecord});
    EXPECT_TRUE(pdu.IsNegativeAck());
    EXPECT_FALSE(pdu.IsServer());
    EXPECT_EQ(pdu.GetInvokeId(), 5);
    EXPECT_EQ(pdu.GetSequenceNumber(), 3);
    EXPECT_EQ(pdu.GetActualWindowSize(), 4);
}

TEST(BACnetSegmentACKPDU, EncodeAndRefusals) {
    // The arguments are negative, server, invoke id, sequence number and window: server alone
    // gives 0x41, 200 is C8 and 16 is 10.
    ZyrTest::ExpectRoundTrip<BACnetSegmentACKPDU>(BACnetSegmentACKPDU(false, true, 9, 200, 16), "41 09 C8 10");
    ZyrTest::ExpectRoundTrip<BACnetSegmentACKPDU>(BACnetSegmentACKPDU(true, true, 0, 0, 1), "43 00 00 01");

    const BACnetSegmentACKPDU ack(false, false, 1, 2, 3);
    std::unique_ptr<BACnetSegmentACKPDU> refused;
    // The constructor does not throw on window 0. It logs and leaves an object that is not valid,
    // kept here for the encoder to refuse.
    const std::string log = ZyrTest::CaptureStackLog([&] { refused = std::make_unique<BACnetSegmentACKPDU>(false, false, 1, 2, 0); });
    EXPECT_TRUE(ZyrTest::Contains(log, "Invalid actualWindowSize, must be from 1 - 127")) << log;
    EXPECT_TRUE(ZyrTest::Contains(log, "Failed to set the segment ack")) << log;
    EXPECT_FALSE(refused->IsValid());

    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &ack, false, 4, {kAbort, 0, "Invalid parameters"}},
        {"refused window size", refused.get(), true, 4, {kAbort, 0, "Invalid segmentAck pdu object"}},
        {"three octets of room", &ack, true, 3, {kAbort, 4, "Not enough bytes to encode a segment ack pdu"}},
    });
}

TEST(BACnetSegmentACKPDU, SetSegmentAckRefusesAWindowAndStoresNothing) {
    BACnetSegmentACKPDU pdu(true, true, 1, 2, 3);
    ZyrTest::StackLogCapture log;
    // 128 is one above the range, and the other arguments differ from the stored ones, so a
    // partial store would show.
    EXPECT_FALSE(pdu.SetSegmentAck(false, false, 7, 8, 128));
    EXPECT_TRUE(log.Contains("Failed to set the actualWindowSize"));
    EXPECT_TRUE(pdu.IsNegativeAck());
    EXPECT_EQ(pdu.GetInvokeId(), 1);
    EXPECT_EQ(pdu.GetActualWindowSize(), 3);

    pdu.Reset();
    EXPECT_FALSE(pdu.IsValid());
    // Reset sets the window to 1, a legal size, so a legal window alone does not make the object
    // valid.
    EXPECT_EQ(pdu.GetActualWindowSize(), 1);
    EXPECT_FALSE(pdu.IsServer());
}

}  // namespace
}  // namespace ZyrBACnetStack
