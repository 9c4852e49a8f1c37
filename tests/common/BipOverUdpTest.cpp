#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

}  // namespace
}  // namespace ZyrTest
