/*
 * Checks that invoke ids are counted on separately for each peer, and that a full table gives up
 * the peer used longest ago. Peers are keys built from a short text, so the same text reaches the
 * same counter again. The first id of a peer is not assumed: expectations are relative to an id
 * drawn earlier.
 */
#include "stack/app/BACnetStackInvokeIds.h"

#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {
namespace {

BACnetStackNetworkKey Peer(const std::string& name) {
    return BACnetStackNetworkKey(reinterpret_cast<const std::uint8_t*>(name.data()),
                                 static_cast<std::uint8_t>(name.size()), 2, 0, nullptr, 0);
}

std::uint8_t Next(BACnetStackInvokeIds& ids, const BACnetStackNetworkKey& peer) {
    std::uint8_t id = 0;
    EXPECT_TRUE(ids.GetInvokeId(peer, &id));
    return id;
}

TEST(BACnetStackInvokeIds, EachPeerCountsOnAndWraps) {
    BACnetStackInvokeIds ids;
    const BACnetStackNetworkKey a = Peer("wss://a");
    const BACnetStackNetworkKey b = Peer("wss://b");
    const std::uint8_t first = Next(ids, a);
    const std::uint8_t other = Next(ids, b);
    // 300 steps cross the 8-bit limit whatever the first id was; with first = 0, step 300 expects
    // 300 - 256 = 44.
    for (int i = 1; i <= 300; ++i) {
        ASSERT_EQ(Next(ids, a), static_cast<std::uint8_t>(first + i));
    }
    // The 301 draws for a must not have moved b's counter.
    EXPECT_EQ(Next(ids, b), static_cast<std::uint8_t>(other + 1));

    ZyrTest::StackLogCapture log;
    std::uint8_t id = 0;
    EXPECT_FALSE(ids.GetInvokeId(BACnetStackNetworkKey(), &id));
    EXPECT_FALSE(ids.GetInvokeId(a, nullptr));
    EXPECT_TRUE(log.Contains("Connection string does not exist"));
    EXPECT_TRUE(log.Contains("Variable to store resulting invokeId does not exist"));
}

TEST(BACnetStackInvokeIds, ANewPeerBeyondTheLimitPushesOutTheOneUsedLongestAgo) {
    BACnetStackInvokeIds ids;
    for (std::size_t peer = 0; peer < BACnetStackInvokeIds::kMaxPeers; ++peer) {
        Next(ids, Peer(std::to_string(peer)));
    }
    // Peer 0 was used longest ago once peer 1 is used again.
    const std::uint8_t second = Next(ids, Peer("1"));
    Next(ids, Peer("new"));
    EXPECT_EQ(ids.GetPeerCount(), BACnetStackInvokeIds::kMaxPeers);
    // A count that simply goes on shows that peer 1 kept its entry when "new" came in.
    EXPECT_EQ(Next(ids, Peer("1")), static_cast<std::uint8_t>(second + 1));
    // Peer 0 comes back as a new peer and pushes out peer 2.
    Next(ids, Peer("0"));
    EXPECT_EQ(ids.GetPeerCount(), BACnetStackInvokeIds::kMaxPeers);
}

}  // namespace
}  // namespace ZyrBACnetStack
