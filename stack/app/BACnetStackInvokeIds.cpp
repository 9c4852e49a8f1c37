#include "stack/app/BACnetStackInvokeIds.h"

#include <cstdlib>

namespace ZyrBACnetStack {

namespace {

// In wrap-around order of the use counter.
bool UsedBefore(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b) < 0;
}

}  // namespace

bool BACnetStackInvokeIds::GetInvokeId(const BACnetStackNetworkKey& peer, std::uint8_t* invokeId) {
    if (peer.GetConnectionString() == nullptr) {
        BACNET_LOG_ERROR("Connection string does not exist");
        return false;
    }
    if (invokeId == nullptr) {
        BACNET_LOG_ERROR("Variable to store resulting invokeId does not exist");
        return false;
    }
    auto found = peers_.find(peer);
    if (found == peers_.end()) {
        if (peers_.size() >= kMaxPeers) {
            ForgetLeastRecentlyUsedPeer();
        }
        found = peers_.emplace(peer, PeerIds{static_cast<std::uint8_t>(std::rand() % kInvokeIdCount), 0}).first;
    }
    ++useCounter_;
    *invokeId = found->second.next++;
    found->second.lastUse = useCounter_;
    return true;
}

void BACnetStackInvokeIds::ForgetLeastRecentlyUsedPeer() {
    auto oldest = peers_.begin();
    for (auto it = peers_.begin(); it != peers_.end(); ++it) {
        if (UsedBefore(it->second.lastUse, oldest->second.lastUse)) {
            oldest = it;
        }
    }
    if (oldest != peers_.end()) {
        peers_.erase(oldest);
    }
}

}  // namespace ZyrBACnetStack
