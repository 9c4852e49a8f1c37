/*
 * Checks the three-octet Simple-ACK: decoding and its refusals, encoding, and the attributes
 * rendered as text. The tables run through the shared codec helpers, while single objects are read
 * through their getters. An object becomes valid through the two-value constructor or
 * SetSimpleAck, and Reset takes that away again.
 */
#include "stack/app/BACnetSimpleACKPDU.h"

#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::kAbort;
using ZyrTest::kNoRecord;

TEST(BACnetSimpleACKPDU, Decode) {
    ZyrTest::ExpectDecodes<BACnetSimpleACKPDU>({
        {"writeProperty, invoke id 7", "20 07 0F", 3, nullptr, kNoRecord},
        {"a trailing zero is consumed", "20 07 0F 00", 4, nullptr, kNoRecord},
        {"choice 34 is the last", "20 07 22", 3, nullptr, kNoRecord},
        {"a trailing octet that is not zero", "20 07 0F 01", 0, "Invalid Tag found", 4},
        {"choice 35", "20 07 23", 0, "Invalid confirmed service ack choice=[35]", kNoRecord},
        {"reserved bit", "21 07 0F", 0, "Reserved bits set in Simple-ACK initial octet", kNoRecord},
        {"another PDU type", "30 07 0F", 0, "Invalid pdu type", kNoRecord},
        {"two octets", "20 07", 0, "Buffer does not have enough bytes to decode a proper Simple Ack message",
         kNoRecord},
        {"no octets", "", 0, "Invalid parameters ", kNoRecord},
    });

    BACnetSimpleACKPDU pdu;
    ZyrTest::ExpectDecode(pdu, {"fields", "20 07 0F", 3, nullptr, kNoRecord});
    // The invoke id comes before the service choice on the wire; 0x0F is choice 15.
    EXPECT_EQ(pdu.GetInvokeId(), 7);
    EXPECT_EQ(pdu.GetServiceChoice(), 15u);
}

TEST(BACnetSimpleACKPDU, EncodeAndRefusals) {
    // The constructor takes the service choice first, the reverse of the wire order: (15, 7)
    // becomes 20 07 0F.
    const BACnetSimpleACKPDU ack(15, 7);
    ZyrTest::ExpectRoundTrip<BACnetSimpleACKPDU>(ack, "20 07 0F");

    // A default-constructed object holds no acknowledgement yet, so the encoder refuses it even
    // with enough room.
    const BACnetSimpleACKPDU empty;
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &ack, false, 3, {kAbort, 0, "Invalid parameters"}},
        {"not valid", &empty, true, 3, {kAbort, 0, "Invalid simpleAck pdu object"}},
        {"two octets of room", &ack, true, 2, {kAbort, 4, "Not enough space to encode this object"}},
    });
}

TEST(BACnetSimpleACKPDU, ResetAndRendering) {
    BACnetSimpleACKPDU pdu;
    ASSERT_TRUE(pdu.SetSimpleAck(12, 9));
    RenderableAttributes attributes;
    EXPECT_TRUE(pdu.GetAttributes(attributes));
    // Attributes are text: the number 9 becomes "9", and choice 12 is shown by its service name.
    EXPECT_EQ(attributes["originalInvokeId"], "9");
    EXPECT_EQ(attributes["serviceAckChoice"], "readProperty");
    EXPECT_EQ(pdu.GetName(), "SimpleAckPDU");

    pdu.Reset();
    // Validity has to be asked for separately, since 0 is also a legal invoke id.
    EXPECT_FALSE(pdu.IsValid());
    EXPECT_EQ(pdu.GetInvokeId(), 0);
    EXPECT_EQ(pdu.GetServiceChoice(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack
