/*
 * Checks the three-octet Reject and Abort PDUs in both directions, and their rendering as named
 * attributes. Tables of cases go to shared helpers, and a separate object is then decoded to read
 * its fields back. Both types put type and flags in the first octet, then the invoke id, then the
 * reason; Abort also uses the lowest bit of the first octet as its server flag.
 */
#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetRejectPDU.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::kAbort;
using ZyrTest::kNoRecord;

// The third column is the number of octets consumed, 0 for a refusal. The high four bits of the
// first octet must be 6 and the low four clear: 68 fails on the reserved bits, 70 on the type.
// Zeros behind the reason are consumed, but a 02 there fails the whole PDU.
TEST(BACnetRejectPDU, Decode) {
    ZyrTest::ExpectDecodes<BACnetRejectPDU>({
        {"unrecognized service", "60 05 09", 3, nullptr, kNoRecord},
        {"a trailing zero is consumed", "60 05 09 00", 4, nullptr, kNoRecord},
        {"two trailing zeros", "60 05 09 00 00", 5, nullptr, kNoRecord},
        {"a trailing octet that is not zero", "60 05 09 02", 0, "Invalid Tag found", 4},
        {"reserved bits", "68 05 09", 0, "Reserved bits set in Reject-PDU initial octet", kNoRecord},
        {"another PDU type", "70 05 09", 0, "Invalid pdu type", kNoRecord},
        {"two octets", "60 05", 0, "Buffer does not have enough bytes to decode a proper Reject message", kNoRecord},
        {"no octets", "", 0, "Invalid parameters ", kNoRecord},
    });
    BACnetRejectPDU pdu;
    ZyrTest::ExpectDecode(pdu, {"fields", "60 05 09", 3, nullptr, kNoRecord});
    EXPECT_EQ(pdu.GetInvokeId(), 5);
    EXPECT_EQ(pdu.GetRejectReason(), BACnetRejectReasonCode::kUnrecognizedService);
}

// 71 is type 7 with the server bit. 72 and 79 set the reserved bits 1 and 3, so 79 is refused
// although its server bit is valid.
TEST(BACnetAbortPDU, Decode) {
    ZyrTest::ExpectDecodes<BACnetAbortPDU>({
        {"server, segmentation not supported", "71 05 04", 3, nullptr, kNoRecord},
        {"client", "70 05 04 00", 4, nullptr, kNoRecord},
        {"a trailing octet that is not zero", "71 05 04 01", 0, "Invalid Tag found", 4},
        {"reserved bit 1", "72 05 04", 0, "Reserved bit set in Abort-PDU initial octet", kNoRecord},
        {"reserved bit 3", "79 05 04", 0, "Reserved bit set in Abort-PDU initial octet", kNoRecord},
        {"another PDU type", "61 05 04", 0, "Invalid pdu type ", kNoRecord},
        {"two octets", "71 05", 0, "Buffer does not have enough bytes to decode a proper Abort message", kNoRecord},
        {"no octets", "", 0, "Invalid parameters ", kNoRecord},
    });
    BACnetAbortPDU pdu;
    ZyrTest::ExpectDecode(pdu, {"fields", "71 05 04", 3, nullptr, kNoRecord});
    EXPECT_TRUE(pdu.IsServer());
    EXPECT_EQ(pdu.GetInvokeId(), 5);
    EXPECT_EQ(pdu.GetAbortReason(), BACnetAbortReasonCode::kSegmentationNotSupported);
}

TEST(BACnetRejectAbortPDU, EncodeAndRefusals) {
    // The constructors take the reason first and the invoke id last, but on the wire the invoke id
    // comes before the reason: (6, 0x42) becomes 60 42 06.
    const BACnetRejectPDU reject(6, 0x42);
    const BACnetAbortPDU abort(11, true, 0x42);
    ZyrTest::ExpectRoundTrip<BACnetRejectPDU>(reject, "60 42 06");
    ZyrTest::ExpectRoundTrip<BACnetAbortPDU>(abort, "71 42 0B");
    ZyrTest::ExpectRoundTrip<BACnetAbortPDU>(BACnetAbortPDU(0, false, 1), "70 01 00");

    // Default-constructed PDUs are not valid, so encoding refuses them even with the full three
    // octets of room.
    const BACnetRejectPDU emptyReject;
    const BACnetAbortPDU emptyAbort;
    ZyrTest::ExpectEncodeRefusals({
        {"reject, no buffer", &reject, false, 3, {kAbort, 0, "Invalid parameters"}},
        {"reject, not valid", &emptyReject, true, 3, {kAbort, 0, "Invalid reject pdu object"}},
        {"reject, two octets of room", &reject, true, 2, {kAbort, 4, "Not enough space to encode this object"}},
        {"abort, capacity 0", &abort, true, 0, {kAbort, 0, "Invalid parameters"}},
        {"abort, not valid", &emptyAbort, true, 3, {kAbort, 0, "Invalid abort pdu object"}},
        {"abort, two octets of room", &abort, true, 2, {kAbort, 4, "Not enough space to encode this object"}},
    });
}

TEST(BACnetRejectAbortPDU, Rendering) {
    RenderableAttributes attributes;
    EXPECT_TRUE(BACnetRejectPDU(9, 3).GetAttributes(attributes));
    EXPECT_EQ(attributes["rejectReason"], "unrecognizedService");
    EXPECT_EQ(attributes["originalInvokeId"], "3");
    // Emptied so that the Abort checks cannot read what the Reject left.
    attributes.clear();
    EXPECT_TRUE(BACnetAbortPDU(200, true, 4).GetAttributes(attributes));
    EXPECT_EQ(attributes["abortReason"], "Unknown Enumeration Value (200)");
    EXPECT_EQ(attributes["server"], "true");
}

}  // namespace
}  // namespace ZyrBACnetStack
