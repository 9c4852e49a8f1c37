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

// Whether `frame` is a Forwarded-NPDU that carries the I-Am of `device`.
bool ForwardsIAmOf(const Octets& frame, std::uint32_t device) {
    const std::uint32_t id = 8U << 22 | device;
    const Octets iAm = {0x10,
                        0x00,
                        0xC4,
                        static_cast<std::uint8_t>(id >> 24),
                        static_cast<std::uint8_t>(id >> 16),
                        static_cast<std::uint8_t>(id >> 8),
                        static_cast<std::uint8_t>(id)};
    return frame.size() > 10 && frame[0] == 0x81 && frame[1] == 0x04 &&
           std::search(frame.begin(), frame.end(), iAm.begin(), iAm.end()) != frame.end();
}

// A BBMD whose port the host gave its address (127.0.0.31/8): the port
// shows it, every frame it sends as a local broadcast names the one
// broadcast address of its subnet on its UDP port (the re-broadcast of a
// foreign device's broadcast and the I-Am that answers a broadcast Who-Is
// alike), and its own broadcast, heard back from the subnet, is known as
// its own: the foreign device hears the BBMD's I-Am once.
TEST(BipOverUdp, APortGivenItsAddressBroadcastsToItsSubnetAndKnowsItsOwnBroadcasts) {
    BipStackNode bbmd(301, Loopback(31));
    BipStackNode foreign(302, Loopback(32));
    BipStackNode asker(303, Loopback(33), 0, bbmd.UdpPort());
    const Octets ip(bbmd.Address().begin(), bbmd.Address().begin() + 4);
    const Octets mask = {0xFF, 0x00, 0x00, 0x00};
    ASSERT_TRUE(
        bbmd.Stack().SetIpPortAddress(bbmd.Device(), BipStackNode::kIpPort, ip.data(), mask.data(), bbmd.UdpPort()));
    Octets shown(6);
    Octets shownMask(4);
    ASSERT_TRUE(bbmd.Stack().GetHostInfoFromNetworkPort(bbmd.Device(), BipStackNode::kIpPort, shown.data(), 6,
                                                        shownMask.data(), 4));
    EXPECT_EQ(shown, bbmd.Address());
    EXPECT_EQ(shownMask, mask);
    // The subnet as the hosts see it: the BBMD and the asker.
    bbmd.BroadcastTo(bbmd.Address());
    asker.BroadcastTo(bbmd.Address());
    const Octets own = TwoHopEntry(bbmd);
    ASSERT_TRUE(bbmd.Stack().SetBBMD(bbmd.Device(), BipStackNode::kIpPort, true, own.data(), 1, 0));

    const CapturedOutput output = CaptureOutput([&] {
        foreign.Within([&] {
            ASSERT_TRUE(foreign.Stack().RegisterForeignDevice(foreign.Device(), BipStackNode::kIpPort,
                                                              bbmd.Address().data(), 6, 60));
        });
        ASSERT_TRUE(TickUntil({&bbmd, &foreign}, [&] { return IpLinkOf(foreign).IsRegisteredAsForeignDevice(); }));
        const ZyrBACnetStack::BACnetClientPeer everyone{bbmd.Address().data(), 6, BipStackNode::kIpPort, 0, nullptr, 0};
        asker.Within([&] { ASSERT_TRUE(asker.Stack().SendWhoIsWithLimits(0, 4194303, everyone, true)); });
        const auto heard = [&] {
            return std::count_if(foreign.received.begin(), foreign.received.end(),
                                 [&](const Octets& frame) { return ForwardsIAmOf(frame, bbmd.Device()); });
        };
        EXPECT_TRUE(TickUntil({&bbmd, &foreign, &asker}, [&] { return heard() != 0; }));
        // Time for a second copy to arrive, were there one.
        TickUntil(
            {&bbmd, &foreign, &asker}, [] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(heard(), 1);
    });
    const Octets subnet = {127, 255, 255, 255, bbmd.Address()[4], bbmd.Address()[5]};
    EXPECT_GE(bbmd.broadcastsTo.size(), 2U) << output.out;
    for (const Octets& to : bbmd.broadcastsTo) {
        EXPECT_EQ(Hex(to), Hex(subnet));
    }
}

// What the host was told of foreign-device registrations.
struct Registrations {
    static inline std::vector<bool> told;
    static void Changed(std::uint32_t, std::uint32_t networkPort, bool registered) {
        EXPECT_EQ(networkPort, BipStackNode::kIpPort);
        told.push_back(registered);
    }
};

// A registration of 2 s lapses while its BBMD is silent (what reaches the
// BBMD then is lost) and the host is told; the foreign device keeps
// registering, and once the BBMD answers again the registration is back and
// the host is told again. Once the host no longer wants it, it ends.
TEST(BipOverUdp, ALapsedForeignDeviceRegistrationIsTriedAgainAndTheHostIsTold) {
    BipStackNode bbmd(401, Loopback(41));
    BipStackNode foreign(402, Loopback(42));
    const Octets own = TwoHopEntry(bbmd);
    ASSERT_TRUE(bbmd.Stack().SetBBMD(bbmd.Device(), BipStackNode::kIpPort, true, own.data(), 1, 0));
    Registrations::told.clear();
    foreign.Stack().GetCallbacks()->CallbackForeignDeviceRegistration = &Registrations::Changed;
    const CapturedOutput output = CaptureOutput([&] {
        foreign.Within([&] {
            ASSERT_TRUE(foreign.Stack().RegisterForeignDevice(foreign.Device(), BipStackNode::kIpPort,
                                                              bbmd.Address().data(), 6, 2));
        });
        ASSERT_TRUE(TickUntil({&bbmd, &foreign}, [] { return Registrations::told.size() == 1; }));
        EXPECT_TRUE(IpLinkOf(foreign).IsRegisteredAsForeignDevice());

        ASSERT_TRUE(TickUntil(
            {&foreign}, [] { return Registrations::told.size() == 2; }, std::chrono::seconds(8)));
        EXPECT_FALSE(IpLinkOf(foreign).IsRegisteredAsForeignDevice());
        bbmd.Drop();
        bbmd.received.clear();

        ASSERT_TRUE(TickUntil(
            {&bbmd, &foreign}, [] { return Registrations::told.size() == 3; }, std::chrono::seconds(8)));
        EXPECT_TRUE(IpLinkOf(foreign).IsRegisteredAsForeignDevice());
        ASSERT_FALSE(bbmd.received.empty());
        EXPECT_EQ(Hex(Octets(bbmd.received.front().begin(), bbmd.received.front().begin() + 2)), "81 05")
            << "a Register-Foreign-Device sent after the lapse";

        foreign.Stack().EndForeignDeviceRegistration(foreign.Device(), BipStackNode::kIpPort);
        EXPECT_FALSE(IpLinkOf(foreign).IsForeignDeviceRegistrationWanted());
    });
    EXPECT_EQ(Registrations::told, (std::vector<bool>{true, false, true, false})) << output.out;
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
