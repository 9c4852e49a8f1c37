#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetDataLinkSC;
class BACnetSCBVLL;
class BACnetSCConnectRequest;
class BACnetSCPacket;
struct HubPeer;

// The hub function of a BACnet/SC data link (Annex AB hub function): admits
// nodes on their Connect-Request and keeps the table of accepted peers,
// answers Disconnect-Request, Heartbeat-Request and
// Advertisement-Solicitation, relays Encapsulated-NPDUs unicast by
// destination VMAC or broadcast to every other peer, forwards the other
// BVLCs addressed to another node, and hands what is addressed to the hub
// itself (no destination, the hub's VMAC, or a broadcast) to the network
// layer. Stateless: every operation works on the data link it is given.
//
// A relayed frame is checked from its BVLC-SC header and passed on as the
// sender's octets with only the header rewritten (destination VMAC removed,
// originating VMAC added): no NPDU or APDU is decoded, nothing is
// allocated, and the octets are copied once into the data link's relay
// buffer. A broadcast is rewritten once for all its receivers.
class BACnetSCHubFunctionManager {
    BACNET_LOG_CLASS(BACnetSCHubFunctionManager)
public:
    // How the log lines of a role that takes messages on accepted
    // connections name it.
    struct RoleTexts {
        const char* role;       // "Hub function", starting a line
        const char* adjective;  // "hub-function", before "BVLC"
        const char* subject;    // "the hub function", after "for"
        const char* device;     // "the hub's device", the local device
    };
    static const RoleTexts kHubFunctionTexts;

    // Results of UpsertPeer.
    static constexpr std::uint8_t kAdmitted = 0;
    static constexpr std::uint8_t kTableFull = 1;
    static constexpr std::uint8_t kDuplicateVmac = 2;
    static constexpr std::uint8_t kInvalidParameters = 3;
    static constexpr std::uint8_t kAlreadyConnected = 4;
    // The device UUID is a peer's that presented another certificate: that
    // peer is asked whether it is alive before the request is answered.
    static constexpr std::uint8_t kCheckingHolder = 5;

    // One message from a hub-function connection, with the host's number of
    // it (0 for none): a numbered connection's peer is found by its number.
    // False on a processing failure; true when it was answered, relayed,
    // handed on or dropped.
    static bool ProcessIncomingPacket(BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                                      const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                      std::uint64_t connectionNumber = 0);
    // Admits the node of a Connect-Request on that connection, with the
    // certificate identity the host gives for the connection. A node with
    // the device UUID of a peer replaces it when it presents the same
    // identity; otherwise only once that peer has not answered a
    // Heartbeat-Request (kCheckingHolder). The peer keeps the connection's number.
    static std::uint8_t UpsertPeer(BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                                   std::uint8_t connectionStringLength, const BACnetSCConnectRequest* request,
                                   std::uint64_t connectionNumber = 0);
    // Relays a received message (its header decoded into `message`) to the
    // peer or peers it is for; `shouldProcessLocally` tells whether the hub
    // itself must process it too. False when relaying failed.
    static bool RelayEncapsulatedPacket(BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                                        const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                        const BACnetSCBVLL* message, bool* shouldProcessLocally);
    // Relays a message for another node; `forwarded` tells whether it was
    // one. Broadcasts are relayed only when `allowBroadcast`.
    static bool ForwardBvlcForAnotherNode(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                          std::uint16_t length, const BACnetSCBVLL* message, const HubPeer* source,
                                          bool allowBroadcast, bool* forwarded);
    // Encodes `message` (taken over and freed in every case) with that
    // message id and hands it to the host; true when every octet was taken.
    static bool SendControlMessage(BACnetDataLinkSC& dataLink, BACnetSCBVLL* message, std::uint16_t messageId,
                                   const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // Hands octets to the host for one connection; true when every octet was taken.
    static bool SendForwardedPacket(const BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                                    const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // The same to a peer: by its connection number where it has one and the
    // host takes messages by number, else by its connection string.
    static bool SendForwardedPacket(const BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                                    const HubPeer& peer);
    // Hands a broadcast to every peer but `except`, in table order. No NAK
    // answers a broadcast: a peer whose announced maximum BVLC length is
    // below `length` is skipped with an FYI line. A failed send is logged at
    // `site` with the text `failure`, and the other peers still get it.
    static void SendBroadcast(const BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                              const HubPeer* except, BACnetLogSite site, const char* failure);
    // Takes the destination VMAC, if any, out of an encoded message in place;
    // its new length.
    static std::uint16_t RemoveDestinationVmac(std::uint8_t* octets, std::uint16_t length);

    static const HubPeer* FindPeerByConnectionString(const BACnetDataLinkSC& dataLink,
                                                     const std::uint8_t* connectionString,
                                                     std::uint8_t connectionStringLength);
    // By the number where there is one (not 0), else by the string.
    static const HubPeer* FindPeerOfConnection(const BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                                               std::uint8_t connectionStringLength, std::uint64_t connectionNumber);
    // None unless `length` is 6.
    static const HubPeer* FindPeerByVmac(const BACnetDataLinkSC& dataLink, const std::uint8_t* vmac,
                                         std::uint8_t length);
    static bool RemovePeer(BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                           std::uint8_t connectionStringLength);
    static bool IsBroadcastVmac(const std::uint8_t* octets, std::uint8_t length);
    // Answers the Connect-Requests that wait for a peer with their device
    // UUID: refused when that peer answered its Heartbeat-Request (see
    // ProcessIncomingPacket), taken anew once the peer is gone or did not
    // answer by its time (its connection is then closed).
    static void ResolveStaleChecks(BACnetDataLinkSC& dataLink, std::uint64_t now);

    // The largest BVLC message and NPDU the hub announces: what it really
    // takes, the receive limit of a tick included.
    static std::uint16_t GetAcceptedBvlcLength(const BACnetDataLinkSC& dataLink);
    static std::uint16_t GetAcceptedNpduLength(const BACnetDataLinkSC& dataLink);

    // An Encapsulated-NPDU for the local device: decoded and handed to the
    // network layer and, for an APDU, to the application layer. `sourceVmac`
    // (or null) is the VMAC of the connection's peer, `sourceHello` its
    // Hello capabilities.
    static bool ProcessLocally(BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                               const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                               const std::uint8_t* sourceVmac, std::uint8_t sourceHello, const RoleTexts& texts);
    // A received message (`length` above 0) decoded and through the header
    // checks: an Encapsulated-NPDU as far as its header (into `header`), any
    // other whole (into `packet`). Null when it did not decode (classified
    // for its NAK) or was answered or dropped by a check, with the result in
    // `result`.
    static const BACnetSCBVLL* DecodeAndCheck(BACnetDataLinkSC& dataLink, const std::uint8_t* octets,
                                              std::uint16_t length, const std::uint8_t* connectionString,
                                              std::uint8_t connectionStringLength, const RoleTexts& texts,
                                              BACnetSCBVLL& header, std::unique_ptr<BACnetSCPacket>& packet,
                                              bool& result);

private:
    // The header checks and header options of a received message; false
    // when it was answered or dropped, with the result in `result`.
    static bool PassesHeaderChecks(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message, std::uint16_t consumed,
                                   std::uint16_t length, const std::uint8_t* connectionString,
                                   std::uint8_t connectionStringLength, const RoleTexts& texts, bool& result);
    // Where a received message comes from and goes to, as its header says.
    struct Addressing {
        const std::uint8_t* origin;       // originating VMAC, or null
        const std::uint8_t* destination;  // destination VMAC, or null
    };
    static Addressing AddressingOf(const BACnetSCBVLL& message);
    // The host's certificate identity of the connection into `peer`; none
    // without the callback, on a false answer or an overlong one.
    static void AskPeerIdentity(const BACnetDataLinkSC& dataLink, const std::uint8_t* connectionString,
                                std::uint8_t connectionStringLength, HubPeer& peer);

    // The relay of a message whose source peer is known (or none).
    static bool Relay(BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                      const HubPeer* source, const Addressing& addressing, bool& shouldProcessLocally);
    // An Encapsulated-NPDU from an admitted peer: relayed, and processed by
    // the hub when it is for the hub too.
    static bool RouteEncapsulatedNpdu(BACnetDataLinkSC& dataLink, const std::uint8_t* octets, std::uint16_t length,
                                      const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                      const HubPeer& source, const Addressing& addressing);
    // The message from a connection that has not completed Connect-Request.
    static bool DropBeforeConnectRequest(std::uint8_t function);
    static bool Admit(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message, const std::uint8_t* octets,
                      std::uint16_t length, const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                      std::uint64_t connectionNumber);
    // The NAK of a refused Connect-Request (table full or duplicate VMAC),
    // then its connection closed; the send result.
    static bool RefuseConnectRequest(BACnetDataLinkSC& dataLink, std::uint8_t result, std::uint16_t messageId,
                                     const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // Asks the peer with the request's device UUID for a Heartbeat-ACK and
    // keeps the request, as received, until it is decided.
    static bool StartStaleCheck(BACnetDataLinkSC& dataLink, const BACnetSCConnectRequest& request,
                                const std::uint8_t* octets, std::uint16_t length, const std::uint8_t* connectionString,
                                std::uint8_t connectionStringLength, std::uint64_t connectionNumber);
    // The Heartbeat-ACK of a peer that a stale check asked: the waiting
    // Connect-Request is refused. False when it answers none.
    static bool TakeHeartbeatAck(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                 const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // Removes the peer, answers with Disconnect-ACK and waits for the peer
    // to close its connection.
    static bool AnswerDisconnectRequest(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                        const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    // The answer to a Disconnect-Request the hub sent when it left: the
    // peer is removed and its connection closed. False when it answers none.
    static bool TakeDisconnectAck(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                  const std::uint8_t* connectionString, std::uint8_t connectionStringLength);
    static bool AnswerAdvertisementSolicitation(BACnetDataLinkSC& dataLink, const BACnetSCBVLL& message,
                                                const std::uint8_t* connectionString,
                                                std::uint8_t connectionStringLength);
};

}  // namespace ZyrBACnetStack
