#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetStackNetworkKey.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace ZyrBACnetStack {

// The invoke ids of the confirmed requests the stack sends: each peer counts
// on by one from a pseudo-random start, 255 wrapping to 0. At most kMaxPeers
// peers are remembered; a new peer beyond them pushes out the one used
// longest ago, which starts afresh when it comes back.
class BACnetStackInvokeIds {
    BACNET_LOG_CLASS(BACnetStackInvokeIds)
public:
    static constexpr std::size_t kMaxPeers = 4096;
    // The invoke ids there are: 0 to 255.
    static constexpr int kInvokeIdCount = 256;

    // The next invoke id for `peer`; false (logged) for a peer without a
    // connection string or without `invokeId`.
    bool GetInvokeId(const BACnetStackNetworkKey& peer, std::uint8_t* invokeId);
    std::size_t GetPeerCount() const { return peers_.size(); }

private:
    struct PeerIds {
        std::uint8_t next = 0;
        std::uint32_t lastUse = 0;
    };

    void ForgetLeastRecentlyUsedPeer();

    std::map<BACnetStackNetworkKey, PeerIds> peers_;
    std::uint32_t useCounter_ = 0;
};

}  // namespace ZyrBACnetStack
