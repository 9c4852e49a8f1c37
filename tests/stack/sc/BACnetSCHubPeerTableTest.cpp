/*
 * Fills a peer table with a thousand generated peers, removes a third of them, and checks that the
 * connection string, VMAC and UUID lookups still agree. Because Peer builds the same keys from the
 * same number, a peer can be looked up or removed without keeping the original. The surviving
 * peers must stay in insertion order, a removed key can be appended again, and Clear empties the
 * lookups.
 */
#include "stack/sc/BACnetSCHubPeerTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

HubPeer Peer(int n) {
    HubPeer peer;
    peer.connectionString = "wss://hub|client=" + std::to_string(n);
    // The VMAC carries the low 24 bits of n and the UUID the low 16, so keys stay distinct below
    // 65536; 999 ends both in 03 E7.
    peer.vmac = {0x02, 0, 0, static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                 static_cast<std::uint8_t>(n)};
    peer.uuid[0] = 0x10;
    peer.uuid[14] = static_cast<std::uint8_t>(n >> 8);
    peer.uuid[15] = static_cast<std::uint8_t>(n);
    return peer;
}

// Every key finds its peer, whatever was removed before, and removals keep
// the order of the others.
TEST(BACnetSCHubPeerTable, FindsEveryPeerByEachKeyThroughGrowthAndRemoval) {
    BACnetSCHubPeerTable table;
    constexpr int kPeers = 1000;
    for (int n = 0; n < kPeers; ++n) {
        table.Append(Peer(n));
    }
    for (int n = 0; n < kPeers; n += 3) {
        ASSERT_TRUE(table.Remove(Peer(n).connectionString));
    }
    EXPECT_FALSE(table.Remove(Peer(0).connectionString));
    std::vector<std::string> expected;
    for (int n = 0; n < kPeers; ++n) {
        const HubPeer key = Peer(n);
        const HubPeer* byConnection = table.FindByConnectionString(key.connectionString);
        const HubPeer* byVmac = table.FindByVmac(key.vmac.data());
        const HubPeer* byUuid = table.FindByUuid(key.uuid.data());
        if (n % 3 == 0) {
            EXPECT_EQ(byConnection, nullptr) << n;
            EXPECT_EQ(byVmac, nullptr) << n;
            EXPECT_EQ(byUuid, nullptr) << n;
            continue;
        }
        expected.push_back(key.connectionString);
        ASSERT_NE(byConnection, nullptr) << n;
        // Comparing addresses, not contents, proves that the three lookups lead to one stored
        // object.
        EXPECT_EQ(byVmac, byConnection) << n;
        EXPECT_EQ(byUuid, byConnection) << n;
    }
    std::vector<std::string> order;
    for (const auto& peer : table.GetPeers()) {
        order.push_back(peer->connectionString);
    }
    EXPECT_EQ(order, expected);
    // A removed key may come back.
    table.Append(Peer(0));
    EXPECT_NE(table.FindByVmac(Peer(0).vmac.data()), nullptr);
    table.Clear();
    EXPECT_EQ(table.FindByConnectionString(Peer(1).connectionString), nullptr);
    EXPECT_EQ(table.FindByVmac(nullptr), nullptr);
}

}  // namespace
}  // namespace ZyrBACnetStack
