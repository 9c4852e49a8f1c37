/*
 * Clears and orders the keys, comparing invoke ids first: 3 sorts before 7 whatever the peers.
 */
#include "stack/app/SentConfirmedRequestKey.h"

namespace ZyrBACnetStack {

void SentConfirmedRequestKey::Reset() {
    BACnetStackNetworkKey::Reset();
    invokeId_ = 0;
    networkPortInstance_ = BACNET_NETWORK_PORT_DEFAULT;
}

bool SentConfirmedRequestKey::operator<(const SentConfirmedRequestKey& other) const {
    if (invokeId_ != other.invokeId_) {
        return invokeId_ < other.invokeId_;
    }
    // Different peers can share an invoke id, so the peer breaks the tie.
    return GetPeer() < other.GetPeer();
}

}  // namespace ZyrBACnetStack
