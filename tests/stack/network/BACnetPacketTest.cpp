/*
 * Checks how a packet joins its NPDU and APDU on the wire, splits a long APDU into segments, and
 * refuses what it cannot send or read. The helpers build packets around service bodies of counting
 * octets, so a lost, repeated or misplaced octet shows when the pieces are joined. Encoding may
 * change the packet itself: an answer that is too long is replaced by an Abort. Refusals return 0,
 * false or null, and the log text tells one cause from another. Ownership of an APDU moves into
 * the packet on insertion and back out on release.
 */
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/network/BACnetPacket.h"

#include "stack/app/BACnetAbortPDU.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetIPPacket.h"
#include "tests/stack/services/FakeServiceBodies.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FakeConfirmedRequest;
using ZyrTest::FakeServiceAck;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

// A local packet (NPDU 01 00) that carries `apdu`.
std::unique_ptr<BACnetPacket> PacketWith(BACnetPDU* apdu) {
    // The packet owns `apdu` from the insertion on, so callers pass a new object and do not delete
    // it. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    auto packet = std::make_unique<BACnetPacket>();
    packet->SetNPDU(BACnetNPDU());
    EXPECT_TRUE(packet->InsertAPDUAndTakeOwnership(apdu));
    return packet;
}

// Builds a request for service 12 with invoke ID 7, which APDUAccess reads back. `parameterOctets`
// counts the service parameters alone, without the APDU header.
BACnetPDU* ConfirmedRequest(std::size_t parameterOctets) {
    auto* pdu = new BACnetConfirmedRequestPDU();
    BACnetConfirmedServiceRequest* request = new FakeConfirmedRequest(12, ZyrTest::Counting(parameterOctets));
    EXPECT_TRUE(pdu->SetConfirmedRequestAndTakeControl(5, 7, &request));
    pdu->SetMaxSegmentsAccepted(4);
    pdu->SetSegmentedResponseAccepted(true);
    return pdu;
}

// Builds an answer with invoke ID 9, the ID that must reappear in the Abort that replaces it.
// `octets` leaves out the APDU header.
BACnetPDU* ComplexAck(std::size_t octets) {
    auto* pdu = new BACnetComplexACKPDU();
    EXPECT_TRUE(pdu->SetServiceAckAndTakeControl(new FakeServiceAck(14, ZyrTest::Counting(octets))));
    pdu->SetInvokeId(9);
    return pdu;
}

// A segment carries the maximum APDU length less its header. For the request that is 480 - 6 =
// 474, so 1000 octets make 474 + 474 + 52. For the long answer it is 1476 - 5 = 1471, which leaves
// 529. The last case is the boundary: 90 octets are 45 + 45, and no empty third segment may
// follow.
TEST(BACnetPacket, CreateSegmentCutsTheServiceOctets) {
    struct Case {
        const char* what;
        BACnetPDU* apdu;
        std::uint32_t maxApdu;
        std::uint32_t segments;
        std::uint32_t lastLength;
    } cases[] = {
        {"a request of 1000 octets for 480", ConfirmedRequest(1000), 480, 3, 52},
        {"an answer of 2000 octets for 1476", ComplexAck(2000), 1476, 2, 529},
        {"an answer of 100 octets for 50, exactly two segments", ComplexAck(90), 50, 2, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A BACnet/IP packet: each segment carries the BVLL in front.
        auto packet = std::make_unique<BACnetIPPacket>();
        BACnetBVLL bvll;
        bvll.SetOriginalUnicastNPDU(0);
        packet->SetBVLL(bvll);
        packet->SetNPDU(BACnetNPDU());
        ASSERT_TRUE(packet->InsertAPDUAndTakeOwnership(c.apdu));
        const bool request = c.apdu->GetPDUType() == BACnetPDUType::kConfirmedRequest;
        // A segmented request has one octet more than an answer, the one with the maximum segments
        // and APDU length it accepts. This also moves the sequence number and window size one
        // place back.
        const std::uint32_t header = request ? 6 : 5;
        constexpr std::uint32_t kFront = 4 + 2;  // BVLL and NPDU
        Octets joined;
        for (std::uint32_t i = 0; i < c.segments; ++i) {
            const std::unique_ptr<BACnetPacket> segment(packet->CreateSegment(i, c.maxApdu, 4));
            ASSERT_NE(segment, nullptr) << i;
            EXPECT_EQ(segment->GetNetworkType(), packet->GetNetworkType());
            EXPECT_TRUE(segment->IsValid());
            const bool last = i + 1 == c.segments;
            // The maximum length counts the APDU alone, so the buffer needs room for BVLL and NPDU
            // on top of it.
            Octets out(c.maxApdu + kFront, 0);
            BACnetStackErrorContainer error;
            segment->SetMaxApduLength(static_cast<std::uint16_t>(c.maxApdu));
            const std::uint16_t written = segment->Encode(out.data(), static_cast<std::uint16_t>(out.size()), &error);
            const std::uint32_t length = last ? c.lastLength : c.maxApdu - header;
            // For the request of 1000 octets this gives 6 + 6 + 474 = 486 for a full segment and 6
            // + 6 + 52 = 64 for the last.
            ASSERT_EQ(written, kFront + header + length) << i;
            EXPECT_EQ(Hex(out.data(), 2), "81 0A");
            // The length is big-endian and counts the whole frame with the BVLL itself: 486 is 01
            // E6. It has to be worked out anew for a segment, as the last one is shorter.
            EXPECT_EQ((out[2] << 8) | out[3], written) << "the BVLC length";
            // Segmented-message always, more-follows but on the last one.
            EXPECT_EQ(out[kFront] & 0x0C, last ? 0x08 : 0x0C) << i;
            EXPECT_EQ(out[kFront + (request ? 3 : 2)], i) << "sequence number";
            EXPECT_EQ(out[kFront + (request ? 4 : 3)], 4) << "window size";
            // Drops the headers and keeps the service octets, to be compared as one run after the
            // last segment.
            joined.insert(joined.end(), out.begin() + kFront + header, out.begin() + written);
        }
        EXPECT_EQ(joined, ZyrTest::Counting(joined.size()));

        ZyrTest::StackLogCapture log;
        // The index equal to the segment count is the first one past the end. With 0xFFFFFFFF,
        // index times segment size does not fit 32 bits, so a wrapped offset would look like a
        // place inside the data.
        EXPECT_EQ(packet->CreateSegment(c.segments, c.maxApdu, 4), nullptr);
        EXPECT_EQ(packet->CreateSegment(0xFFFFFFFF, c.maxApdu, 4), nullptr);
        EXPECT_TRUE(log.Contains("is past the last of the")) << log.Text();
    }

    const auto fits = PacketWith(ConfirmedRequest(100));
    const auto simpleAck = PacketWith(new BACnetSimpleACKPDU(15, 1));
    BACnetPacket empty;
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(fits->CreateSegment(0, 480, 1), nullptr);
    EXPECT_EQ(simpleAck->CreateSegment(0, 480, 1), nullptr);
    EXPECT_EQ(empty.CreateSegment(0, 480, 1), nullptr);
    // A maximum of 6 is just the header of a segmented request, which leaves 0 octets of service
    // data for a segment.
    EXPECT_EQ(PacketWith(ConfirmedRequest(100))->CreateSegment(0, 6, 1), nullptr);
    for (const char* line :
         {"No need to create segment, apdu fits in the max apdu length",
          "APDU is not a ConfirmedRequestPDU or ComplexACKPDU", "APDU is not valid", "leaves no room for a segment"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST(BACnetPacket, ForwardedOctetsAreRelayedWithinTheCapacity) {
    BACnetPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    packet.SetNPDU(BACnetNPDU());
    const Octets apdu = FromHex("10 08 09 00 19 64");
    EXPECT_FALSE(packet.SetForwardedAPDU(nullptr, 6));
    EXPECT_FALSE(packet.SetForwardedAPDU(apdu.data(), 0));
    ASSERT_TRUE(packet.SetForwardedAPDU(apdu.data(), 6));

    Octets out(16, 0xEE);
    BACnetStackErrorContainer error;
    // Two octets of NPDU and six of APDU fill the capacity exactly. One octet less, below, must
    // refuse the whole packet rather than cut the APDU short.
    EXPECT_EQ(packet.Encode(out.data(), 8, &error), 8);
    EXPECT_EQ(Hex(out.data(), 8), "01 00 10 08 09 00 19 64");
    EXPECT_FALSE(error.IsSet());

    ZyrTest::StackLogCapture log;
    EXPECT_EQ(packet.Encode(out.data(), 7, &error), 0);
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(error.GetCode(), 1);
    EXPECT_TRUE(log.Contains("Not enough room to relay a forwarded APDU of [6] octets"));
}

TEST(BACnetPacket, AnAnswerTooLongGoesOutAsAnAbort) {
    const auto packet = PacketWith(ComplexAck(100));
    packet->SetMaxApduLength(50);
    Octets out(64, 0);
    BACnetStackErrorContainer error;
    // The five octets are the NPDU 01 00 and an Abort: 71 is PDU type 7 with the server bit, 09
    // the invoke ID of the answer, and 04 the reason, segmentation not supported.
    ASSERT_EQ(packet->Encode(out.data(), 64, &error), 5);
    EXPECT_EQ(Hex(out.data(), 5), "01 00 71 09 04");
    ASSERT_NE(packet->GetAPDU(), nullptr);
    // The Abort has taken the answer's place in the packet, so an APDU pointer fetched before
    // Encode must not be used after it.
    EXPECT_EQ(packet->GetAPDU()->GetPDUType(), BACnetPDUType::kAbort);

    // A request that does not fit is no answer: it is not turned into anything.
    const auto request = PacketWith(ConfirmedRequest(100));
    BACnetStackErrorContainer requestError;
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(request->Encode(out.data(), 64, &requestError), 0);
    EXPECT_TRUE(log.Contains("PANIC - should not get here when encoding an apdu to send"));
    EXPECT_EQ(request->GetAPDU()->GetPDUType(), BACnetPDUType::kConfirmedRequest);
}

// A packet as a data link decodes it: with the application layer's PDUs.
class DecodingPacket : public BACnetPacket {
public:
    // ExpectDecodes is given the packet as a type only, so the factory has to be set by the
    // constructor.
    DecodingPacket() { SetAPDUFactory(&BACnetAPDUFactory); }
};

TEST(BACnetPacket, DecodeRefusals) {
    using ZyrTest::kNoRecord;
    // The PDU type is the high half of the first APDU octet, so 80 is type 8 and F0 type 15, both
    // past the last defined type, 7. In the refused request, service 23 hex is the 35 of the log.
    // The SimpleACK 20 01 ends before its service choice.
    ZyrTest::ExpectDecodes<DecodingPacket>({
        {"no octets", "", 0, "Invalid parameters ", 0},
        {"no APDU behind the NPDU", "01 00", 0, "Truncated PDU - no APDU bytes after the NPDU", 0},
        {"PDU type 8", "01 00 80 00", 0, "Invalid PDU Type", kNoRecord},
        {"PDU type 15", "01 00 F0 00", 0, "Invalid PDU Type", kNoRecord},
        {"an APDU refused with a record", "01 00 00 05 01 23", 0, "Unrecognized service=[35]", 9},
        {"an APDU refused without one", "01 00 20 01", 0, "Unable to decode the APDU", kNoRecord},
    });

    // A network-layer message with nothing behind it is a whole packet.
    BACnetPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    // Control octet 80 marks a network-layer message, and type 00 is Who-Is-Router-To-Network,
    // which may leave out the network. The missing APDU is therefore no error here, unlike "01 00"
    // above.
    const Octets whoIsRouter = FromHex("01 80 00");
    EXPECT_EQ(packet.Decode(whoIsRouter.data(), 3, nullptr), 3);
    EXPECT_TRUE(packet.IsValid());
    EXPECT_EQ(packet.GetAPDU(), nullptr);
}

TEST(BACnetPacket, APDUAccess) {
    const auto packet = PacketWith(ConfirmedRequest(4));
    std::uint8_t invokeId = 0;
    EXPECT_TRUE(packet->IsConfirmedRequest());
    EXPECT_FALSE(packet->IsUnconfirmedRequest());
    EXPECT_TRUE(packet->GetConfirmedRequestInvokeId(&invokeId));
    EXPECT_EQ(invokeId, 7);
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(packet->GetConfirmedRequestInvokeId(nullptr));
    // The refused null leaves the held request in place; the clone below is still valid.
    EXPECT_FALSE(packet->InsertAPDUAndTakeOwnership(nullptr));

    const std::unique_ptr<BACnetPacket> clone(packet->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    // The clone has an APDU of its own, so either packet can be destroyed first.
    EXPECT_NE(clone->GetAPDU(), packet->GetAPDU());

    // The caller owns the released APDU. The packet is left without one and is no longer valid,
    // and its accessors return null.
    const std::unique_ptr<BACnetPDU> released(packet->ReleaseAPDU());
    EXPECT_NE(released, nullptr);
    EXPECT_EQ(packet->GetAPDU(), nullptr);
    EXPECT_FALSE(packet->IsValid());
    EXPECT_EQ(packet->GetConfirmedRequestPDU(), nullptr);
}

}  // namespace
}  // namespace ZyrBACnetStack
