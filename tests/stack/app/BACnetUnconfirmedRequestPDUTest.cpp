/*
 * Checks how an unconfirmed request PDU is read from and written to octets, and which service
 * requests it agrees to hold. The encoding tests use fake requests whose body octets the test
 * supplies, so each expected string is the two header octets followed by that body. A PDU must be
 * given a request before it is valid or can be encoded, and its two setters differ in ownership:
 * one copies its argument, the other keeps the pointer.
 */
#include "stack/app/BACnetUnconfirmedRequestPDU.h"

#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/services/FakeServiceBodies.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FakeUnconfirmedRequest;
using ZyrTest::FromHex;
using ZyrTest::kAbort;
using ZyrTest::kNoRecord;

TEST(BACnetUnconfirmedRequestPDU, DecodeHeaderRefusals) {
    // Each row gives the octets, the expected return of 0, the log text and the absence of an
    // error record. The high half of the first octet is the PDU type, 1 here, and the low half is
    // reserved, so 11 08 and 00 08 fail there although choice 8 is a known one.
    ZyrTest::ExpectDecodes<BACnetUnconfirmedRequestPDU>({
        {"choice 15", "10 0F", 0, "Invalid unconfirmed service choice=[15]", kNoRecord},
        {"choice 255", "10 FF 00", 0, "Invalid unconfirmed service choice=[255]", kNoRecord},
        {"reserved bits", "11 08", 0, "Reserved bits set in Unconfirmed-Request initial octet", kNoRecord},
        {"another PDU type", "00 08", 0, "Invalid pdu type ", kNoRecord},
        {"one octet", "10", 0, "Not enough bytes to decode a unconfirmed request pdu", kNoRecord},
        {"no octets", "", 0, "Invalid parameters ", kNoRecord},
        {"writeGroup has no request class", "10 0A 00", 0, "Invalid unconfirmed service choice ", kNoRecord},
        {"unconfirmedAuditNotification has no request class", "10 0C 00", 0, "Invalid unconfirmed service choice ",
         kNoRecord},
    });
    // Choice 14 passes where its neighbour 15 is refused. The return of 2 counts the header
    // octets.
    BACnetUnconfirmedRequestPDU pdu;
    const auto octets = FromHex("10 0E");
    EXPECT_EQ(pdu.DecodeHeaderAndServiceChoice(octets.data(), 2, nullptr), 2);
    EXPECT_EQ(pdu.GetServiceChoice(), 14);
}

TEST(BACnetUnconfirmedRequestPDU, Encode) {
    BACnetUnconfirmedRequestPDU whoIs;
    ASSERT_TRUE(whoIs.SetServiceRequestAndTakeControl(new FakeUnconfirmedRequest(8, {})));
    EXPECT_EQ(ZyrTest::EncodeValue(whoIs).hex, "10 08");
    EXPECT_EQ(ZyrTest::EncodeValue(whoIs, 2).hex, "10 08");

    BACnetUnconfirmedRequestPDU whoIsWithLimits;
    ASSERT_TRUE(whoIsWithLimits.SetServiceRequestAndTakeControl(new FakeUnconfirmedRequest(8, FromHex("09 00 19 64"))));
    EXPECT_EQ(ZyrTest::EncodeValue(whoIsWithLimits).hex, "10 08 09 00 19 64");

    BACnetUnconfirmedRequestPDU iAm;
    const FakeUnconfirmedRequest iAmBody(0, FromHex("C4 02 00 00 01 22 05 C4 91 00 21 0F"));
    ASSERT_TRUE(iAm.SetService(&iAmBody));
    EXPECT_EQ(iAm.GetServiceChoice(), 0);
    EXPECT_EQ(ZyrTest::EncodeValue(iAm).hex, "10 00 C4 02 00 00 01 22 05 C4 91 00 21 0F");
    const std::unique_ptr<BACnetPDU> clone(iAm.Clone());
    EXPECT_EQ(ZyrTest::EncodeValue(*clone).hex, ZyrTest::EncodeValue(iAm).hex);
    // The getter answers for the choice held, so 8 gives null although it is a valid service.
    EXPECT_NE(iAm.GetServiceRequestForChoice(0), nullptr);
    EXPECT_EQ(iAm.GetServiceRequestForChoice(8), nullptr);

    const BACnetUnconfirmedRequestPDU empty;
    // The I-Am needs 2 + 12 = 14 octets and gets 8, the Who-Is with limits needs 2 + 4 = 6 and
    // gets 4. In both the header fits and the body does not, and the abort record comes from the
    // body.
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &whoIs, false, 2, {kNoRecord, 0, "Invalid parameters"}},
        {"one octet of room", &whoIs, true, 1, {kNoRecord, 0, "Not enough bytes to decode a unconfirmed request pdu"}},
        {"not valid", &empty, true, 16, {kNoRecord, 0, "Invalid unconfirmed request pdu object"}},
        // The PDU records nothing of its own; what is there is the request's.
        {"an I-Am without room", &iAm, true, 8,
         {kAbort, 4, "Error occurred while encoding the BACnetUnconfirmedRequest"}},
        // Its limits cut off, it would ask every device.
        {"a Who-Is whose limits do not fit", &whoIsWithLimits, true, 4,
         {kAbort, 4, "Error occurred while encoding the BACnetUnconfirmedRequest"}},
    });
}

TEST(BACnetUnconfirmedRequestPDU, SettersTakeOnlyValidRequests) {
    BACnetUnconfirmedRequestPDU pdu;
    {
        ZyrTest::StackLogCapture log;
        const FakeUnconfirmedRequest notValid;
        EXPECT_FALSE(pdu.SetService(&notValid));
        EXPECT_FALSE(pdu.SetService(nullptr));
        // Choice 10 has no request class to make the copy from, so a request that carries a body
        // is still refused.
        const FakeUnconfirmedRequest writeGroup(10, FromHex("01"), false);
        EXPECT_FALSE(pdu.SetService(&writeGroup));
        EXPECT_FALSE(pdu.SetServiceRequestAndTakeControl(nullptr));
        // The unique_ptr goes on owning this request: a refused call must leave ownership with the
        // caller, or the object would be deleted twice.
        auto refused = std::make_unique<FakeUnconfirmedRequest>();
        EXPECT_FALSE(pdu.SetServiceRequestAndTakeControl(refused.get()));
        EXPECT_FALSE(pdu.IsValid());
        for (const char* line : {"Unconfirmed service request is invalid", "Invalid unconfirmed service choice",
                                 "serviceRequest does not exist"}) {
            EXPECT_TRUE(log.Contains(line)) << line;
        }
    }

    // A copy through the factory: not the caller's object.
    const FakeUnconfirmedRequest whoHas(7, FromHex("3D 05 00 68 75 62 31"), false);
    ASSERT_TRUE(pdu.SetService(&whoHas));
    EXPECT_NE(pdu.GetServiceRequestForChoice(7), &whoHas);
    EXPECT_EQ(ZyrTest::EncodeValue(pdu).hex, "10 07 3D 05 00 68 75 62 31");

    RenderableAttributes attributes;
    EXPECT_TRUE(pdu.GetAttributes(attributes));
    EXPECT_EQ(attributes["serviceChoice"], "whoHas");
    RenderableElementList elements;
    EXPECT_TRUE(pdu.GetElements(elements));
    // Choice 0 is a real service, I-Am, so asking for it shows that an emptied PDU is not taken
    // for one.
    pdu.Reset();
    EXPECT_FALSE(pdu.IsValid());
    EXPECT_EQ(pdu.GetServiceRequestForChoice(0), nullptr);
    EXPECT_FALSE(pdu.GetElements(elements));
}

}  // namespace
}  // namespace ZyrBACnetStack
