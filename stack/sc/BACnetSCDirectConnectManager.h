#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCDirectConnection.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDataLinkSC;
class BACnetNetworkParameters;
class BACnetSCBVLL;
class BACnetSCWebsocket;

// Direct connections of a BACnet/SC data link: the initiating link to a
// peer's URI (one at a time, found through the hub's Address-Resolution or
// named by the connection string) and the one connection accepted on the
// direct-connect accept URIs. Stateless: every operation works on the data
// link it is given.
//
// The initiator dials when a packet is to go to a peer it has no connection
// to; the packet itself is dropped until the connection is up. A link that
// fails is dialled again after the hub connector's reconnect delay, which
// grows with every failure in a row.
//
// The acceptor takes nothing but a Connect-Request from a connection it has
// not accepted. A Connect-Request from a node with another device UUID
// takes the place of the accepted connection, whose peer is disconnected.
class BACnetSCDirectConnectManager {
    BACNET_LOG_CLASS(BACnetSCDirectConnectManager)
public:
    // How long a Disconnect-Request of the initiator is waited on.
    static constexpr std::uint64_t kDisconnectWaitSeconds = 10;

    // A message from a direct-connect connection (initiated or accepted).
    static bool ProcessIncomingPacket(BACnetDataLinkSC& dataLink, const std::uint8_t* message, std::uint16_t length,
                                      const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // Before every send: whether the packet can go now (`ready`); false on
    // a failure. A packet to a peer's URI (or to a VMAC whose URI the hub
    // resolves) is ready once the initiating link to it is connected; the
    // connection string is then that URI.
    static bool PrepareInitiator(BACnetDataLinkSC& dataLink, BACnetNetworkParameters* networkParameters, bool* ready);
    // Periodic work of the initiator while initiate is enabled, at `now`
    // (host seconds).
    static void LoopInitiator(BACnetDataLinkSC& dataLink, std::uint64_t now);
    // Sends the Connect-Request on the initiating link.
    static bool SendConnectRequest(BACnetDataLinkSC& dataLink);
    // Ends the initiating connection; `clearWholeLink` forgets its URI and
    // what was learnt about its peer too (no state report then).
    static void ResetInitiator(BACnetDataLinkSC& dataLink, bool clearWholeLink);
    // Asks the host to close the initiating link and ends its connection;
    // the URI stays.
    static void CloseInitiator(BACnetDataLinkSC& dataLink);
    // Whether the initiating link has that URI.
    static bool IsInitiatorUri(const BACnetDataLinkSC& dataLink, const std::uint8_t* uri, std::uint8_t length);
    // The host's report on the initiating link; false when it is not that link.
    static bool ReportWebSocketStatus(BACnetDataLinkSC& dataLink, const std::uint8_t* uri, std::uint16_t length,
                                      std::uint8_t status, std::uint32_t errorCode);
    // The status value of the initiating link, when it is connected or has
    // failed to connect.
    static std::vector<BACnetSCDirectConnection> GetInitiatorStatuses(const BACnetDataLinkSC& dataLink);

private:
    // The link takes `uri`: set when it has none, switched when it has
    // another and no connection runs on it. `storeText` and `switchText`
    // are logged when that fails.
    static bool TakeUri(BACnetDataLinkSC& dataLink, const std::uint8_t* uri, std::uint16_t length,
                        const char* storeText, const char* switchText);
    // The connection of the link back to idle after a failure (the host
    // asked to close it when `close`); the next dial waits for the
    // reconnect delay.
    static void FailInitiator(BACnetDataLinkSC& dataLink, std::uint64_t now, bool close);
    // The link's connection fields and the pending ids back to none, the
    // initiating state reported as idle.
    static void ClearInitiator(BACnetDataLinkSC& dataLink);
    static void SetInitiatingState(BACnetDataLinkSC& dataLink, std::uint8_t state);
    static void SetWebsocketStatus(BACnetDataLinkSC& dataLink, std::uint8_t status);
    static std::uint16_t TakeMessageId(BACnetDataLinkSC& dataLink);
    // Whole seconds of the clock the initiator's waits are measured on.
    static std::uint64_t Now(const BACnetDataLinkSC& dataLink);

    static bool ProcessInitiatorMessage(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                        const std::uint8_t* octets, std::uint16_t length,
                                        const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    static bool ProcessAcceptorMessage(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                       const std::uint8_t* octets, std::uint16_t length,
                                       const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // A Heartbeat-ACK for a Heartbeat-Request that is not a broadcast.
    static bool AnswerHeartbeat(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    static bool TakeBvlcResult(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message);
    static bool TakeConnectAccept(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message);
    static bool Accept(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message, const std::uint8_t* connectionString,
                       std::uint8_t connectionStringLength);
    // Whether a Connect-Request's VMAC belongs to this node or to another
    // node it is connected to.
    static bool IsDuplicateVmac(const BACnetDataLinkSC& dataLink, const std::uint8_t* vmac, const std::uint8_t* uuid);
    // Asks the initiating link's peer to disconnect, before its
    // Connect-Request on the accept side is taken.
    static bool DisconnectInitiatedForReplacement(BACnetDataLinkSC& dataLink);
    // Whether the accepted connection is this connection.
    static bool IsAcceptedConnection(const BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                                     std::uint8_t connectionStringLength);
    // Forgets the accepted connection, asking the host to close it when `disconnect`.
    static void DropAccepted(BACnetDataLinkSC& dataLink, bool disconnect);
};

}  // namespace ZyrBACnetStack
