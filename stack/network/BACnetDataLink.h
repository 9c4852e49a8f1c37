#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/network/BACnetStackNetworkKey.h"
#include "stack/network/BACnetStackPeerIdentity.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDatabase;
class BACnetNetworkDatabase;
class BACnetNetworkLayer;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetRequestOrigin;
class BACnetRespondingStateMachine;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// Base of the data links (BACnet/IP, MS/TP, BACnet/SC): the interface the
// data-link layer drives, the send path they share, the entry of received
// APDUs into the application layer and the way back of its answers. What the
// application layer does with them, the client side's transactions among it,
// the registered BACnetDataLinkApplication does with this data link's
// services.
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
    // The same with the host's number of the connection (0 for none), which
    // a data link that keeps its peers by number looks them up by; others
    // do without it.
    virtual bool ProcessNumberedPacket(const std::uint8_t* message, std::uint16_t length,
                                       const std::uint8_t* connectionString, std::uint8_t connectionStringLength,
                                       const std::uint8_t* matchString, std::uint8_t matchStringLength,
                                       std::uint64_t /*connectionNumber*/) {
        return ProcessIncomingPacket(message, length, connectionString, connectionStringLength, matchString,
                                     matchStringLength);
    }
    // What every data link does before it sends: the packet's max APDU
    // length from the record, the DeviceCommunicationControl gate and the
    // NPDU header. Sends nothing itself; a local device's unconfirmed global
    // broadcast through a router port is handed to the router for its other
    // ports.
    virtual bool ProcessOutgoingPacket(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                       BACnetPacket* packet);
    // Makes `record` name this data link's local broadcast, for a message to
    // every device (DNET X'FFFF') whoever it answers. Unchanged by default.
    virtual void AddressLocalBroadcast(BACnetNetworkParameters& /*record*/) const {}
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
    // Reject, WriteProperty's Error, or the Abort of a segment whose window
    // size is out of range) goes on through ProcessAPDU, where
    // the application layer answers it as it answers any request, within
    // its transaction and past the DeviceCommunicationControl filter;
    // anything else is dropped. `linkRoute` as for ProcessAPDU. True once the APDU is taken.
    bool ProcessUndecodedAPDU(BACnetPacket* incoming, const std::uint8_t* apdu, std::uint16_t length,
                              BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                              std::span<const BACnetSCHeaderOption> dataOptions = {},
                              std::uint8_t linkRoute = BACnetStackConstants::kRequestOther);
    // The services InitializeServices stored (none before and after Reset),
    // and where ProcessAPDU records the message it processes.
    BACnetStackCallbackTable* GetCallbacks() const { return callbacks_; }
    // The database whose sent-request table the client side uses.
    BACnetDatabase* GetDatabase() const { return database_; }
    BACnetNetworkDatabase* GetNetworkDatabase() const { return networkDatabase_; }
    BACnetNetworkLayer* GetNetworkLayer() const { return networkLayer_; }
    BACnetRespondingStateMachine* GetRespondingStateMachine() const { return respondingStateMachine_; }
    BACnetRequestOrigin* GetRequestOrigin() const { return requestOrigin_; }
    // Moves the virtual-router entry of a virtual device to a new instance;
    // true without change when there is no network layer or the device is
    // none of its virtual devices.
    bool UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance);
    // Turns what processing a received packet recorded into an answer in
    // `response`: the Error, Reject or Abort for a malformed confirmed
    // request that was not received as a broadcast and is addressed to a
    // device of this stack, carrying its invoke id, from that device's own
    // address. True when there is one to send.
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

    // --- the client side: the confirmed requests the stack sends ---------
    // The peer a confirmed request in `networkParameters` goes to, as the
    // sent-request table and the invoke ids name it: the connection string,
    // the network type and the destination network and address; a data link
    // whose directly connected peers share a connection may name the peer by
    // its address on it.
    virtual BACnetStackNetworkKey GetRequestPeer(const BACnetNetworkParameters& networkParameters) const;
    // The certificate identity of the peer whose connection delivered a
    // received message with this record (the router's, for a routed one);
    // unknown on a data link that knows none.
    virtual BACnetStackPeerIdentity GetPeerIdentity(const BACnetNetworkParameters& /*networkParameters*/) const {
        return {};
    }
    // Whether the peer a received message's record names can still be
    // reached: false only when this data link knows that the connection it
    // came through has closed and no connection now holds its address. A
    // data link that cannot tell says true.
    virtual bool IsReachable(const BACnetNetworkParameters& /*networkParameters*/) const { return true; }
    // The largest NPDU the peer a record names announced it takes; 0 when
    // this data link knows of none (its own limit then holds).
    virtual std::uint16_t GetPeerMaxNpduLength(const BACnetNetworkParameters& /*networkParameters*/) const {
        return 0;
    }
    // The peer a received answer comes from: connection string, network
    // type, source network and address.
    static BACnetStackNetworkKey GetAnswerPeer(const BACnetNetworkParameters& networkParameters);
    // The invoke id of a new confirmed request (a notification among them)
    // to the peer GetRequestPeer names for `networkParameters`: one that no
    // request outstanding to that peer holds and that does not rest; false
    // (logged) when there is none or no database.
    bool NextInvokeId(const BACnetNetworkParameters& networkParameters, std::uint8_t* invokeId);
    // Before a packet goes out: a Confirmed-Request, unless a later segment
    // of one, becomes a transaction of the sent-request table with its
    // `encoded` octets; `created` tells whether one was made. False when the
    // request cannot be tracked (it must not be sent then).
    bool CreateConfirmedRequestTransactionBeforeSend(BACnetDBDevice* device, BACnetNetworkParameters* networkParameters,
                                                     BACnetPacket* packet, const std::uint8_t* encoded,
                                                     std::uint16_t encodedLength, bool* created);
    // Adds the packet's Confirmed-Request to the sent-request table with the
    // device's APDU_Timeout and Number_Of_APDU_Retries; `resultCode` gets
    // BACnetStackSentConfirmedRequests' reason when given.
    bool HandleConfirmedRequest(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                const std::uint8_t* encoded, std::uint16_t encodedLength, std::uint32_t* resultCode);
    // Forgets the transaction of the packet's Confirmed-Request (a send that failed).
    void DiscardConfirmedRequestTransaction(BACnetNetworkParameters* networkParameters, BACnetPacket* packet);
    // An answer that the request to (invokeId, sender) does not allow in
    // its state: while its segments are still being sent (unless a Reject),
    // or a PDU other than a segmented Complex-ACK while its answer is being
    // reassembled. Then the server gets an Abort, the request ends and the
    // host is told; true: the PDU was consumed.
    bool HandleUnexpectedPDUForSegmentingClient(std::uint8_t invokeId, BACnetNetworkParameters* networkParameters,
                                                BACnetPacket* response, bool segmentedComplexAck, bool isReject);
    // Tells the host of an abort the stack raised for its own request
    // (server flag clear).
    void ReportClientAbort(std::uint8_t invokeId, std::uint8_t reason,
                           const BACnetNetworkParameters& networkParameters) const;

    // The router port of this data link.
    void BindRouterPort(std::uint8_t routerPort);
    void ClearRouterPort();
    std::uint8_t GetRouterPort() const { return routerPort_; }
    bool IsRouterPortBound() const { return routerPortBound_; }

protected:
    // Called by SendOutgoingPacket once the host took the whole frame.
    virtual void FrameSent(const std::uint8_t* /*frame*/, std::uint16_t /*length*/) {}

    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetDatabase* database_ = nullptr;
    // The same database as the data links see its devices.
    BACnetNetworkDatabase* networkDatabase_ = nullptr;
    BACnetNetworkLayer* networkLayer_ = nullptr;
    BACnetRespondingStateMachine* respondingStateMachine_ = nullptr;

private:
    BACnetRequestOrigin* requestOrigin_ = nullptr;
    std::uint8_t routerPort_ = 0;
    bool routerPortBound_ = false;
};

}  // namespace ZyrBACnetStack
