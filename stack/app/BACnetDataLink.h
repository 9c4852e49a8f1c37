#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCHeaderOption.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetConfirmedRequestPDU;
class BACnetDBDevice;
class BACnetDatabase;
class BACnetNetworkLayer;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetRequestOrigin;
class BACnetRespondingStateMachine;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// Base of the data links (BACnet/IP, MS/TP, BACnet/SC): the interface the
// data-link layer drives, the send path they share, the entry of received
// APDUs into the application layer and the way back of its answers.
class BACnetDataLink {
    BACNET_LOG_CLASS(BACnetDataLink)
public:
    // The most octets of a frame the send path encodes.
    static constexpr std::uint16_t kMaxFrameLength = 1529;

    BACnetDataLink() = default;
    virtual ~BACnetDataLink() = default;
    BACnetDataLink(const BACnetDataLink&) = delete;
    BACnetDataLink& operator=(const BACnetDataLink&) = delete;

    // 0 BACnet/IP, 1 MS/TP, 2 BACnet/SC.
    virtual std::uint8_t GetDataLinkType() const = 0;
    // The Network Port this data link serves; none by default.
    virtual std::uint32_t GetNetworkPortInstance() const;
    // Stores the four services; false when one is missing.
    virtual bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetDatabase* database,
                                    BACnetNetworkLayer* networkLayer,
                                    BACnetRespondingStateMachine* respondingStateMachine);
    // One received frame from the peer named by the connection string; the
    // second string helps a data link find its side of the connection.
    virtual bool ProcessIncomingPacket(const std::uint8_t* message, std::uint16_t length,
                                       const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                       const std::uint8_t* matchString, std::uint8_t matchStringLength) = 0;
    // What every data link does before it sends: the packet's max APDU
    // length from the record, the DeviceCommunicationControl gate and the
    // NPDU header. Sends nothing.
    virtual bool ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                       BACnetPacket* packet);
    // Encodes the packet (at most kMaxFrameLength octets) and hands it to
    // the host's send callback for the record's peer.
    virtual bool SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetDBDevice* device,
                                    BACnetPacket* packet, bool broadcast);
    // Periodic work; whether anything changed.
    virtual bool Loop() { return false; }
    // Forgets the services and the router port.
    virtual void Reset();

    // Hands a received APDU to each local device it is addressed to: past
    // the DeviceCommunicationControl filter, requests and the PDUs of a
    // server transaction to the responding state machine, the rest to the
    // dispatch. `dataOptions` are the header options of a received BVLC-SC
    // message (none for the other data links). `linkRoute` is the route of
    // the connection's role (BACnetStackConstants' kRequestFromPeer,
    // kRequestFromRemoteHub or kRequestOther): for as long as the APDU is
    // processed, the request origin holds the message's record and that
    // route, kRequestRouted when the NPDU carries an SNET. True once the APDU
    // is taken.
    bool ProcessAPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                     std::span<const BACnetSCHeaderOption> dataOptions = {},
                     std::uint8_t linkRoute = BACnetStackConstants::kRequestOther);
    // Where ProcessAPDU records the message it processes; null: nowhere.
    void SetRequestOrigin(BACnetRequestOrigin* requestOrigin) { requestOrigin_ = requestOrigin; }
    // A received APDU for the local devices that did not decode: its
    // `length` octets at `apdu`, behind the NPDU `incoming` holds. A
    // confirmed request whose decoding left an answer for its requester (a
    // Reject, or WriteProperty's Error) goes on through ProcessAPDU, where
    // the application layer answers it as it answers any request, within
    // its transaction and past the DeviceCommunicationControl filter;
    // anything else is dropped. `linkRoute` as for ProcessAPDU. True once the APDU is taken.
    bool ProcessUndecodedAPDU(BACnetPacket* incoming, const std::uint8_t* apdu, std::uint16_t length,
                              BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                              std::span<const BACnetSCHeaderOption> dataOptions = {},
                              std::uint8_t linkRoute = BACnetStackConstants::kRequestOther);
    // The database whose sent-request table the client side uses.
    BACnetDatabase* GetDatabase() const { return database_; }
    // Turns what processing a received packet recorded into an answer in
    // `response`: the Error, Reject or Abort for a malformed confirmed
    // request that was not received as a broadcast, carrying its invoke id.
    // True when there is one to send.
    bool HandleProcessingErrors(BACnetStackErrorContainer* errorContainer, BACnetNetworkParameters* networkParameters,
                                BACnetPacket* incoming, BACnetPacket* response);
    // Sends an answer of the application layer: `direct` straight through
    // ProcessOutgoingPacket, else through the responding state machine,
    // which ends (or segments) the transaction it answers.
    void TransmitOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                BACnetPacket* outgoing, bool direct);
    // The octets of a requester's max-APDU-length-accepted code; a code
    // without a length of its own counts as the 50 octets every device takes.
    static std::uint16_t PeerMaxApduLength(std::uint8_t maxApduCode);
    // Stamps a received frame's record with this data link's Network Port
    // and, when bound, its router port.
    void SetIngressNetworkParameters(BACnetNetworkParameters& networkParameters) const;

    // The router port of this data link.
    void BindRouterPort(std::uint8_t routerPort);
    void DisableRouterPortAttribution();
    void ClearRouterPort();
    std::uint8_t GetRouterPort() const { return routerPort_; }
    bool IsRouterPortBound() const { return routerPortBound_; }

protected:
    // Called by SendOutgoingPacket once the host took the whole frame.
    virtual void FrameSent(const std::uint8_t* /*frame*/, std::uint16_t /*length*/) {}

    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetDatabase* database_ = nullptr;
    BACnetNetworkLayer* networkLayer_ = nullptr;
    BACnetRespondingStateMachine* respondingStateMachine_ = nullptr;

private:
    // Places the answer to a malformed `request` that the container records
    // into `response`; the texts name the two failures.
    static bool InsertErrorAnswer(const BACnetStackErrorContainer* errorContainer,
                                  const BACnetConfirmedRequestPDU& request, std::uint8_t invokeId,
                                  BACnetPacket* response, const char* createText, const char* insertText);

    // The Reject-Message-To-Network (unknown message type) to the sender of
    // `incoming`, within the network layer's per-source limit.
    bool InsertUnknownMessageReject(const BACnetNetworkParameters& networkParameters, const BACnetPacket& incoming,
                                    BACnetPacket* response);

    BACnetRequestOrigin* requestOrigin_ = nullptr;
    std::uint8_t routerPort_ = 0;
    bool routerPortBound_ = false;
    bool routerPortAttributionDisabled_ = false;
};

}  // namespace ZyrBACnetStack
