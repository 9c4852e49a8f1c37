#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "stack/app/BACnetClientPeer.h"
#include "stack/network/BACnetDataLinkIPv4.h"
#include "tests/support/BipStackNode.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/OctetText.h"

namespace ZyrTest {
namespace {

using Octets = std::vector<std::uint8_t>;

constexpr std::uint32_t Loopback(std::uint8_t last) {
    return 0x7F000000U | last;
}

// The B/IP address of a node followed by an all-ones mask (two-hop): one
// entry of a broadcast distribution table.
Octets TwoHopEntry(const BipStackNode& node) {
    Octets entry = node.Address();
    entry.insert(entry.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    return entry;
}

ZyrBACnetStack::BACnetDataLinkIPv4& IpLinkOf(BipStackNode& node) {
    return *static_cast<ZyrBACnetStack::BACnetDataLinkIPv4*>(
        node.Stack().GetDataLinkLayer()->FindDataLinkForNetworkPort(BipStackNode::kIpPort));
}

// A foreign device registers with one BBMD; its broadcast (the I-Am that
// announces it) reaches a device on the subnet of a second BBMD, forwarded
// from BBMD to BBMD over real UDP sockets on loopback. The second BBMD's
// subnet is the device alone, on the BBMD's UDP port: its local broadcasts
// go to the device.
TEST(BipOverUdp, AForeignDevicesBroadcastReachesADeviceBehindAnotherBbmd) {
    BipStackNode first(101, Loopback(11));
    BipStackNode second(102, Loopback(12));
    BipStackNode foreign(103, Loopback(13));
    BipStackNode behind(104, Loopback(14), 0, second.UdpPort());
    second.BroadcastTo(behind.Address());
    for (BipStackNode* bbmd : {&first, &second}) {
        BipStackNode& peer = bbmd == &first ? second : first;
        Octets table = TwoHopEntry(*bbmd);
        const Octets other = TwoHopEntry(peer);
        table.insert(table.end(), other.begin(), other.end());
        ASSERT_TRUE(bbmd->Stack().SetBBMD(bbmd->Device(), BipStackNode::kIpPort, true, table.data(), 2, 0));
    }
    bool reached = false;
    const CapturedOutput output = CaptureOutput([&] {
        foreign.Within([&] {
            ASSERT_TRUE(foreign.Stack().RegisterForeignDevice(foreign.Device(), BipStackNode::kIpPort,
                                                              first.Address().data(), 6, 60));
        });
        ASSERT_TRUE(TickUntil({&first, &second, &foreign, &behind},
                              [&] { return IpLinkOf(foreign).IsRegisteredAsForeignDevice(); }));
        EXPECT_EQ(IpLinkOf(first).GetBBMD()->GetForeignDeviceTable().size(), 1U);
        // The device behind the second BBMD hears the Forwarded-NPDU with the
        // foreign device as its origin and its I-Am inside.
        Octets forwarded = {0x81, 0x04};
        const auto heard = [&] {
            return std::any_of(behind.received.begin(), behind.received.end(), [&](const Octets& frame) {
                const Octets iAmOf = {0xC4, 0x02, 0x00, 0x00, 103};
                return frame.size() > 10 && frame[0] == 0x81 && frame[1] == 0x04 &&
                       std::equal(frame.begin() + 4, frame.begin() + 10, foreign.Address().begin()) &&
                       std::search(frame.begin(), frame.end(), iAmOf.begin(), iAmOf.end()) != frame.end();
            });
        };
        reached = TickUntil({&first, &second, &foreign, &behind}, heard);
    });
    EXPECT_TRUE(reached) << output.out;
}

// The answers the stack's own requests got, as the host hears of them.
struct Answers {
    struct Answer {
        std::uint8_t invokeId;
        std::uint32_t serviceChoice;
        Octets ack;
        Octets from;
    };
    static inline std::vector<Answer> heard;
    static void ComplexAck(std::uint8_t invokeId, std::uint32_t serviceChoice, const std::uint8_t* ack,
                           std::uint32_t length, const std::uint8_t* connection, std::uint8_t connectionLength,
                           std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t) {
        heard.push_back(
            {invokeId, serviceChoice, Octets(ack, ack + length), Octets(connection, connection + connectionLength)});
    }
};

// One stack reads the Object_Identifier of the other's Device object over
// real UDP sockets on loopback: the request goes to the server's B/IP
// address, the server answers, and the client's host hears the ReadProperty
// ACK once, from that address.
TEST(BipOverUdp, TwoStacksExchangeReadProperty) {
    BipStackNode client(201, Loopback(21));
    BipStackNode server(202, Loopback(22));
    Answers::heard.clear();
    client.Stack().GetCallbacks()->CallbackReceivedComplexAck = &Answers::ComplexAck;
    // Device 202, Object_Identifier (75), as a packed read record.
    const Octets record = FromHex("00 08 00 CA 00 00 00 4B 00 00 00 00 00 00 00");
    const ZyrBACnetStack::BACnetClientPeer peer{server.Address().data(), 6, BipStackNode::kIpPort, 0, nullptr, 0};
    std::uint8_t invokeId = 0;
    bool sent = false;
    client.Within([&] { sent = client.Stack().SendReadProperty(&invokeId, 12, peer, 1, record.data(), 15); });
    ASSERT_TRUE(sent);
    ASSERT_TRUE(TickUntil({&client, &server}, [] { return !Answers::heard.empty(); }));
    ASSERT_FALSE(server.received.empty());
    EXPECT_EQ(Hex(Octets(server.received.front().begin() + 6, server.received.front().end())),
              "02 45 " + Hex(Octets{invokeId}) + " 0C 0C 02 00 00 CA 19 4B")
        << "an Original-Unicast-NPDU with the request";
    ASSERT_EQ(Answers::heard.size(), 1U);
    EXPECT_EQ(Answers::heard[0].invokeId, invokeId);
    EXPECT_EQ(Answers::heard[0].serviceChoice, 12U);
    EXPECT_EQ(Hex(Answers::heard[0].ack), "0C 02 00 00 CA 19 4B 3E C4 02 00 00 CA 3F");
    EXPECT_EQ(Answers::heard[0].from, server.Address());
}

}  // namespace
}  // namespace ZyrTest
