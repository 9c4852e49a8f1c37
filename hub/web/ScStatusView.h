#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// What the web pages read of the BACnet/SC transport.
class ScStatusView {
public:
    virtual ~ScStatusView() = default;

    virtual bool IsListening() const = 0;
    // The URI the listener was started with.
    virtual std::string ListeningUri() const = 0;
    virtual ScTransportCounters Counters() const = 0;
    // The accepted connections in the order they connected.
    virtual std::vector<ScPeerInfo> Peers() const = 0;
    // The hub connector's hub connection status (a BACnetSCHubConnectorState
    // value) and why its last dial failed (empty before any failed).
    virtual std::uint32_t HubConnectionStatus() const = 0;
    virtual std::string ConnectorFailure() const = 0;
};

}  // namespace ZyrSc
