#pragma once

#include "stack/network/BACnetNetworkParameters.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Where a request of the stack's own goes: the connection string of the
// peer (or of the router before it), the Network Port it leaves through,
// and, for a device behind a router, its network and MAC address (DNET and
// DADR; network 0 and no address for a directly connected peer).
struct BACnetClientPeer {
    const std::uint8_t* connectionString = nullptr;
    std::uint8_t connectionStringLength = 0;
    std::uint32_t networkPortInstance = BACNET_NETWORK_PORT_DEFAULT;
    std::uint16_t network = 0;
    const std::uint8_t* mac = nullptr;
    std::uint8_t macLength = 0;
};

}  // namespace ZyrBACnetStack
