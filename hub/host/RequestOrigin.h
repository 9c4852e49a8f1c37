#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hub/host/StackApi.h"
#include "hub/transport/ScHostTransport.h"
#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// Tells a stack callback whom the request it serves came straight from: the
// certificate identity of the accepted hub-function peer whose own
// connection delivered the message. None when a router forwarded the
// message for another device, when it came from a remote hub through the
// hub connector or by any other route, when the transport no longer knows
// the connection, and when no received message is being processed. Main
// thread only.
class RequestOrigin {
public:
    // The connection that delivered the received message being processed
    // and its route (BACnetStackConstants' kRequestFromPeer and the rest).
    struct Arrival {
        std::string connection;
        std::uint8_t route = 0;
    };

    RequestOrigin(StackApi& stack, const ScHostTransport& transport) : stack_(stack), transport_(transport) {}

    std::optional<ScPeerIdentity> PeerIdentity() const;
    // None when no received message is being processed.
    std::optional<Arrival> Arrived() const;
    // The connection whose received frame the stack is working on, from the
    // moment it took it; none when it works on none.
    std::optional<std::string> FrameConnection() const;

private:
    StackApi& stack_;
    const ScHostTransport& transport_;
};

}  // namespace ZyrSc
