#pragma once

#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetStackNetworkKey.h"

#include <cstdint>

namespace ZyrBACnetStack {

// One confirmed request the stack sent, named by its invoke id and the peer
// it went to, with the Network Port it left through. Keys order by invoke id,
// then by the peer; the Network Port takes no part in order or equality.
class SentConfirmedRequestKey : public BACnetStackNetworkKey {
public:
    SentConfirmedRequestKey() = default;
    SentConfirmedRequestKey(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                            std::uint32_t networkPortInstance = BACNET_NETWORK_PORT_DEFAULT)
        : BACnetStackNetworkKey(peer), invokeId_(invokeId), networkPortInstance_(networkPortInstance) {}

    // Invoke id 0, no Network Port, an empty peer.
    void Reset() override;

    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint32_t GetNetworkPortInstance() const { return networkPortInstance_; }
    const BACnetStackNetworkKey& GetPeer() const { return *this; }

    bool operator<(const SentConfirmedRequestKey& other) const;

private:
    std::uint8_t invokeId_ = 0;
    std::uint32_t networkPortInstance_ = BACNET_NETWORK_PORT_DEFAULT;
};

}  // namespace ZyrBACnetStack
