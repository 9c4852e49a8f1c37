#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {

// What the hub's side of the stack asks of the BACnet/SC transport: the port
// binding carries frames and WebSocket statuses, the stack callbacks make it
// listen, dial and hang up, and the main loop services it, waits on it and
// reloads its certificates. Main thread only.
class ScHostTransport {
public:
    virtual ~ScHostTransport() = default;

    // True when the listener runs for `uri` afterwards; a failed start is retried.
    virtual bool StartListening(const std::string& uri) = 0;
    virtual void StopListening(const std::string& uri) = 0;
    virtual bool IsListening() const = 0;
    virtual ScListenerStatus ListenerStatus() const = 0;
    // True when the dial of a hub connection is under way.
    virtual bool Connect(const std::string& uri) = 0;
    // Closes the connection the stack's connection string names.
    virtual void Disconnect(const std::string& connection) = 0;
    // The certificate identity the other end of the connection the stack's
    // connection string names presented: an accepted peer's, or the remote
    // hub's of a hub connection. Known from the moment the connection's
    // first frame can be popped until it closes; none at any other time.
    virtual std::optional<ScPeerIdentity> PeerIdentity(const std::string& connection) const = 0;
    // The accepted connection the stack's connection string names, as the
    // pages show it (remote address, VMAC, certificate subject); none for any
    // other connection.
    virtual std::optional<ScPeerInfo> AcceptedPeer(const std::string& connection) const = 0;

    // Queues one frame of the stack's own (an answer, a notification, its
    // own broadcast) for the connection, charged to no peer: a full
    // transmit queue holds nobody back for it. False when no open
    // connection has that name, or when the frame was dropped (LastSendDropped).
    virtual bool SendFrame(const std::string& connection, const std::uint8_t* octets, std::uint16_t length) = 0;
    // Queues the stack's relay of the frame it took last for the accepted
    // connection of that number (a received frame's connectionNumber),
    // charged to the connection that frame came from: a full transmit
    // queue holds that sender back. False as for SendFrame.
    virtual bool SendFrameToConnection(std::uint64_t number, const std::uint8_t* octets, std::uint16_t length) = 0;
    // Whether the last SendFrame or SendFrameToConnection that gave false
    // dropped the frame because the connection, open, has not taken what
    // waits for it; false when the connection was unknown or closing.
    virtual bool LastSendDropped() const = 0;
    // The connection string of the open accepted connection of that number
    // into `out`; false, leaving `out` alone, when there is none.
    virtual bool NameConnection(std::uint64_t number, std::string& out) const = 0;
    // The oldest received frame into `out`, whose buffers are reused; false when none is queued.
    virtual bool PopReceivedFrame(ScReceivedFrame* out) = 0;
    virtual bool HasReceivedFrames() const = 0;
    // The oldest WebSocket status change; false when none is queued.
    virtual bool PopWebSocketStatus(ScWebSocketStatus* out) = 0;

    // One service pass of every connection without waiting.
    virtual void ServiceListener() = 0;
    // Waits at most `maxWaitNs` for a socket to have something to do, and
    // services what it finds.
    virtual void WaitForActivity(std::int64_t maxWaitNs) = 0;
    // Makes the listener and the hub connections read the certificate files anew.
    virtual void ReloadCertificates() = 0;
};

}  // namespace ZyrSc
