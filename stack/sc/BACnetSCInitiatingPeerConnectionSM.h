#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetSCHubConnector;
class BACnetSCWebsocket;

// Drives one hub link of the hub connector as an initiating peer: asks the
// host to open the WebSocket, sends the Connect-Request, waits for the
// Connect-Accept, keeps the connection alive with Heartbeat-Requests,
// answers the hub's Disconnect-Request and closes the connection on
// time-outs and refusals, recording each failure.
//
// Its state lives in the link record; deadlines, reconnect times and the
// message ids in the connector. Received answers reach it through the
// statuses the connector's message processing writes into the link, the
// host's reports through the link's WebSocket status.
//
// An attempt that ends without a connection (the WebSocket failed or timed
// out or the hub closed it, the Connect-Request was refused or not
// answered) and a connection that this side or the hub ends (a lost
// heartbeat, the hub's Disconnect-Request) make the next attempt wait the
// link's reconnect delay, which grows with the failed attempts in a row. A
// refusal counts whether it is read before or after the hub's close. A
// connection the host reports lost after the hub accepted it is dialled
// again at once.
class BACnetSCInitiatingPeerConnectionSM {
    BACNET_LOG_CLASS(BACnetSCInitiatingPeerConnectionSM)
public:
    static void Run(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket* link);

private:
    static void HandleIdleState(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link);
    static void HandleAwaitingWebsocketState(BACnetSCHubConnector& connector, std::uint64_t now,
                                             BACnetSCWebsocket& link);
    static void HandleAwaitingAcceptState(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link);
    static void HandleConnectedState(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link);
    static void HandleDisconnectingState(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link);
    // The hub closed the WebSocket before it accepted this node: a failed
    // attempt.
    static void HandleClosedBeforeAccept(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link);
    // The WebSocket error of an attempt that has no hub connection yet.
    static void HandleConnectError(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link,
                                   BACnetLogSite site);
    // A failure of the WebSocket itself: recorded, the link back to Idle
    // and its reconnect time set.
    static void WebSocketFailure(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link,
                                 std::uint32_t errorClass, std::uint32_t errorCode, const char* details);
    // Closes a link whose attempt or connection ended, and sets its
    // reconnect time.
    static void CloseAndWait(BACnetSCHubConnector& connector, std::uint64_t now, BACnetSCWebsocket& link);
    // Whether the hub connection status names this link.
    static bool IsActive(const BACnetSCHubConnector& connector, const BACnetSCWebsocket& link);
};

}  // namespace ZyrBACnetStack
