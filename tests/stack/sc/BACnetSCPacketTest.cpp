#include "stack/app/BACnetAPDUFactory.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetPDU.h"
#include "stack/sc/BACnetPacketForNetworkType.h"
#include "stack/sc/BACnetSCMessages.h"
#include "stack/sc/BACnetSCPacket.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

struct Decoded {
    std::uint16_t consumed = 0;
    BACnetStackErrorContainer error;
    std::string log;
};

// Decodes `hex` from a heap block of exactly its size.
Decoded DecodeInto(BACnetSCPacket& packet, const std::string& hex) {
    const Octets octets = FromHex(hex);
    auto block = std::make_unique<std::uint8_t[]>(octets.size());
    std::copy(octets.begin(), octets.end(), block.get());
    Decoded result;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    result.log = ZyrTest::CaptureStackLog([&] {
        result.consumed = packet.Decode(block.get(), static_cast<std::uint16_t>(octets.size()), &result.error);
    });
    return result;
}

std::string EncodeHex(const BACnetSCPacket& packet, std::uint16_t capacity = 1600) {
    Octets buffer(capacity, 0);
    BACnetStackErrorContainer error;
    return Hex(buffer.data(), packet.Encode(buffer.data(), capacity, &error));
}

TEST(BACnetSCPacket, DecodesEveryMessageByItsFunction) {
    struct Case {
        const char* what;
        const char* hex;
        std::uint16_t consumed;
        std::uint8_t function;
        std::uint16_t apduOffset;  // GetDecodedNPDULength
        bool apdu;
    } cases[] = {
        {"heartbeat with two trailing octets", "0A 00 00 01 55 66", 4, 10, 0, false},
        {"advertisement", "04 00 00 05 02 01 06 40 05 D9", 10, 4, 0, false},
        {"encapsulated Who-Is", "01 00 00 05 01 00 10 08", 8, 1, 6, true},
        {"encapsulated Who-Is with both VMACs", "01 0C 00 05 A1 A2 A3 A4 A5 A6 FF FF FF FF FF FF 01 00 10 08", 20, 1,
         18, true},
        {"encapsulated network-layer message", "01 00 00 05 01 80 00", 7, 1, 0, false},
        {"encapsulated network-security message", "01 00 00 05 01 80 0A AA BB", 9, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetSCPacket packet;
        packet.SetAPDUFactory(&BACnetAPDUFactory);
        const Decoded decoded = DecodeInto(packet, c.hex);
        EXPECT_EQ(decoded.consumed, c.consumed) << decoded.log;
        EXPECT_TRUE(packet.IsValid());
        EXPECT_FALSE(packet.IsNpduOnly());
        ASSERT_NE(packet.GetSCBVLL(), nullptr);
        EXPECT_EQ(packet.GetSCBVLL()->GetBvlcFunction(), c.function);
        EXPECT_EQ(packet.GetDecodedNPDULength(), c.apduOffset);
        EXPECT_EQ(packet.GetAPDU() != nullptr, c.apdu);
        EXPECT_EQ(packet.GetNetworkType(), 2);
        EXPECT_EQ(packet.GetMaxApduLength(), 1476);
        // What was read encodes back to the same octets.
        EXPECT_EQ(EncodeHex(packet), Hex(FromHex(c.hex).data(), c.consumed));
    }
}

TEST(BACnetSCPacket, RefusesWhatItCannotRead) {
    struct Case {
        const char* what;
        const char* hex;
        const char* log;
        int abortReason;  // -1: none recorded by the packet
    } cases[] = {
        {"function 13", "0D 00 00 01", "Could not create SC BVLL, Out of memory", 9},
        {"cut originating VMAC", "0A 08 00 01 01", "Unable to decode the SC BVLL", -1},
        {"header without NPDU", "01 00 00 05", "Unable to decode the rest of the packet", -1},
        {"unknown PDU type", "01 00 00 05 01 00 80 01", "Unable to decode the rest of the packet", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetSCPacket packet;
        packet.SetAPDUFactory(&BACnetAPDUFactory);
        const Decoded decoded = DecodeInto(packet, c.hex);
        EXPECT_EQ(decoded.consumed, 0);
        EXPECT_FALSE(packet.IsValid());
        EXPECT_TRUE(ZyrTest::Contains(decoded.log, std::string("Error: ") + c.log)) << decoded.log;
        if (c.abortReason >= 0) {
            EXPECT_EQ(decoded.error.GetKind(), BACnetStackErrorContainer::kAbort);
            EXPECT_EQ(decoded.error.GetCode(), c.abortReason);
        }
    }
    BACnetSCPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    EXPECT_TRUE(ZyrTest::Contains(DecodeInto(packet, "0D 00 00 01").log, "Error: Invalid bvlcFunction=[13]"));
    EXPECT_EQ(packet.GetSCBVLL(), nullptr);
    BACnetStackErrorContainer error;
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(packet.Decode(nullptr, 4, &error), 0);
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
}

TEST(BACnetSCPacket, ASecondMessageOfTheSameKindKeepsNothingOfTheFirst) {
    BACnetSCPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    ASSERT_EQ(DecodeInto(packet, "00 08 00 01 A1 A2 A3 A4 A5 A6 06 01 00 00 07 00 33 41 42").consumed, 19);
    ASSERT_EQ(DecodeInto(packet, "00 00 00 02 06 00").consumed, 6);
    const auto* result = dynamic_cast<const BACnetSCBVLCResult*>(packet.GetSCBVLL());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetResultCode(), 0);
    EXPECT_EQ(result->GetErrorDetailsLength(), 0u);
    EXPECT_EQ(result->GetOriginatingVirtualAddress(), nullptr);
    EXPECT_EQ(EncodeHex(packet), "00 00 00 02 06 00");
}

TEST(BACnetSCPacket, NpduOnlyDecodingKeepsTheNpduAndPointsAtTheApdu) {
    const std::string hex = "01 08 00 05 A1 A2 A3 A4 A5 A6 01 00 80 01 02";
    BACnetSCPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    packet.SetAllowNpduOnlyDecode(true);
    packet.Reset();  // the flag outlives a reset
    const Decoded decoded = DecodeInto(packet, hex);
    EXPECT_EQ(decoded.consumed, FromHex(hex).size());
    EXPECT_FALSE(decoded.error.IsSet());
    EXPECT_TRUE(packet.IsValid());
    EXPECT_TRUE(packet.IsNpduOnly());
    EXPECT_EQ(packet.GetAPDU(), nullptr);
    ASSERT_NE(packet.GetSCBVLL(), nullptr);
    EXPECT_EQ(packet.GetDecodedNPDULength(), 12);
    EXPECT_EQ(FromHex(hex)[packet.GetDecodedNPDULength()], 0x80);

    // A decodable APDU afterwards clears the NPDU-only state.
    EXPECT_EQ(DecodeInto(packet, "01 00 00 05 01 00 10 08").consumed, 8);
    EXPECT_FALSE(packet.IsNpduOnly());
    // Nothing behind the header is not an NPDU either way.
    EXPECT_EQ(DecodeInto(packet, "01 00 00 05").consumed, 0);
    // An NPDU that carries no APDU would encode to nothing.
    const Decoded bare = DecodeInto(packet, "01 00 08 05 01 00");
    EXPECT_EQ(bare.consumed, 0);
    EXPECT_FALSE(packet.IsValid());
    EXPECT_TRUE(ZyrTest::Contains(bare.log, "Error: Truncated PDU - no APDU bytes after the NPDU")) << bare.log;
    EXPECT_EQ(bare.error.GetKind(), BACnetStackErrorContainer::kReject);
}

TEST(BACnetSCPacket, EncodesTheMessageAndWhatItCarries) {
    BACnetSCPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    ASSERT_EQ(DecodeInto(packet, "01 00 00 05 01 00 10 08").consumed, 8);
    // Another message in the same packet: only the message is written.
    auto* advertisement = new BACnetSCAdvertisement();
    advertisement->SetMessageId(9);
    packet.SetSCBVLLAndTakeControl(advertisement);
    EXPECT_EQ(EncodeHex(packet), "04 00 00 09 00 00 FF FF 05 D9");

    auto* encapsulated = new BACnetSCEncapsulatedNPDU();
    const Octets vmac = FromHex("B1 B2 B3 B4 B5 B6");
    encapsulated->SetDestinationVirtualAddress(vmac.data(), 6);
    packet.SetSCBVLLAndTakeControl(encapsulated);
    EXPECT_EQ(EncodeHex(packet), "01 04 00 00 B1 B2 B3 B4 B5 B6 01 00 10 08");

    const std::string log = ZyrTest::CaptureStackLog([&] { EXPECT_EQ(EncodeHex(packet, 11), ""); });
    EXPECT_TRUE(ZyrTest::Contains(log, "Error: Unable to encode the rest of the packet")) << log;

    BACnetSCPacket empty;
    BACnetStackErrorContainer error;
    std::uint8_t buffer[32];
    {
        ZyrTest::StackLogCapture capture;
        EXPECT_EQ(empty.Encode(buffer, sizeof buffer, &error), 0);
        EXPECT_TRUE(capture.Contains("Error: BACnetSCBvll does not exist"));
    }
    empty.SetSCBVLLAndTakeControl(new BACnetSCHeartbeatRequest());
    ZyrTest::StackLogCapture capture;
    EXPECT_EQ(empty.Encode(buffer, sizeof buffer, &error), 0);
    EXPECT_TRUE(capture.Contains("Error: Invalid object"));
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(error.GetCode(), 0);
}

TEST(BACnetSCPacket, ThePacketFactoryMakesItForNetworkType2) {
    const std::unique_ptr<BACnetPacket> packet(NewPacketForNetworkType(BACnetPacket::kNetworkTypeSC));
    ASSERT_NE(dynamic_cast<BACnetSCPacket*>(packet.get()), nullptr);
    EXPECT_EQ(packet->GetNetworkType(), 2);
    EXPECT_EQ(packet->GetMaxApduLength(), 1476);
}

TEST(BACnetSCPacket, ACloneCarriesNoMessage) {
    BACnetSCPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    ASSERT_EQ(DecodeInto(packet, "01 00 00 05 01 00 10 08").consumed, 8);
    auto* request = new BACnetSCConnectRequest();
    packet.SetSCBVLLAndTakeControl(request);
    packet.SetMaxApduLength(480);
    const std::unique_ptr<BACnetPacket> clone(packet.Clone());
    ASSERT_NE(clone, nullptr);
    auto* sc = dynamic_cast<BACnetSCPacket*>(clone.get());
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->GetSCBVLL(), nullptr);
    EXPECT_TRUE(sc->IsValid());
    EXPECT_NE(sc->GetAPDU(), nullptr);
    EXPECT_EQ(sc->GetDecodedNPDULength(), 0);
    EXPECT_EQ(sc->GetMaxApduLength(), 1476);
    EXPECT_FALSE(sc->IsNpduOnly());
    sc->SetSCBVLLAndTakeControl(new BACnetSCEncapsulatedNPDU());
    EXPECT_EQ(EncodeHex(*sc), "01 00 00 00 01 00 10 08");
}

}  // namespace
}  // namespace ZyrBACnetStack
