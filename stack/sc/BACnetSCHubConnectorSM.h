#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetSCHubConnector;

// Chooses the hub the hub connector works on: the primary first, the
// failover only after an attempt on the primary failed, the primary tried
// again at its reconnect times while connected to the failover, and back to
// the primary as soon as its connection is up. One step per call; the
// state lives in the connector, which reports every change.
class BACnetSCHubConnectorSM {
    BACNET_LOG_CLASS(BACnetSCHubConnectorSM)
public:
    static constexpr std::uint8_t kHubConnectorIdle = 0;
    static constexpr std::uint8_t kWaitingForPrimary = 1;
    static constexpr std::uint8_t kConnectedToPrimary = 2;
    static constexpr std::uint8_t kConnectingToPrimary = 3;
    static constexpr std::uint8_t kWaitingForFailover = 4;
    static constexpr std::uint8_t kConnectedToFailover = 5;
    static constexpr std::uint8_t kConnectingToFailover = 6;

    static void Run(BACnetSCHubConnector& connector, std::uint64_t now);
};

}  // namespace ZyrBACnetStack
