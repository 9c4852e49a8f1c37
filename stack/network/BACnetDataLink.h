#pragma once

#include "stack/api/BACnetStackConstants.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/network/BACnetStackNetworkKey.h"
#include "stack/network/BACnetStackPeerIdentity.h"

#include <cstdint>
#include <span>

namespace ZyrBACnetStack {

class BACnetDataLinkUpperLayer;
class BACnetNetworkDatabase;
class BACnetNetworkDevice;
class BACnetNetworkLayer;
class BACnetNetworkParameters;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// Base of the data links (BACnet/IP, MS/TP, BACnet/SC): the interface the
// data-link layer drives, the send path they share, and the entry of
// received APDUs into the layer above, which InitializeServices hands in
// (BACnetDataLinkUpperLayer) with the factory of the PDUs its APDUs decode
// into.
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
    // Stores the five services; false when one is missing.
    virtual bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkDatabase* networkDatabase,
                                    BACnetNetworkLayer* networkLayer, BACnetDataLinkUpperLayer* upperLayer,
                                    BACnetPacket::APDUFactory apduFactory);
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
    virtual bool ProcessOutgoingPacket(BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters,
                                       BACnetPacket* packet);
    // Makes `record` name this data link's local broadcast, for a message to
    // every device (DNET X'FFFF') whoever it answers. Unchanged by default.
    virtual void AddressLocalBroadcast(BACnetNetworkParameters& /*record*/) const {}
    // Encodes the packet (at most kMaxFrameLength octets) and hands it to
    // the host's send callback for the record's peer.
    virtual bool SendOutgoingPacket(BACnetNetworkParameters* networkParameters, BACnetNetworkDevice* device,
                                    BACnetPacket* packet, bool broadcast);
    // Periodic work; whether anything changed.
    virtual bool Loop() { return false; }
    // Forgets the services and the router port.
    virtual void Reset();

    // Hands a received APDU to the layer above, for each local device it is
    // addressed to: past the DeviceCommunicationControl filter, requests and
    // the PDUs of a server transaction to the responding state machine, the
    // rest to the dispatch. `dataOptions` are the header options of a received BVLC-SC
    // message (none for the other data links). `linkRoute` is the route of
    // the connection's role (BACnetStackConstants' kRequestFromPeer,
    // kRequestFromRemoteHub or kRequestOther): for as long as the APDU is
    // processed, the request origin holds the message's record and that
    // route, kRequestRouted when the NPDU carries an SNET. True once the APDU
    // is taken.
    bool ProcessAPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                     std::span<const BACnetSCHeaderOption> dataOptions = {},
                     std::uint8_t linkRoute = BACnetStackConstants::kRequestOther);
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
    // The services InitializeServices stored (none before and after Reset).
    BACnetStackCallbackTable* GetCallbacks() const { return callbacks_; }
    BACnetNetworkDatabase* GetNetworkDatabase() const { return networkDatabase_; }
    BACnetNetworkLayer* GetNetworkLayer() const { return networkLayer_; }
    BACnetDataLinkUpperLayer* GetUpperLayer() const { return upper_; }
    // Set on every packet this data link decodes.
    BACnetPacket::APDUFactory GetAPDUFactory() const { return apduFactory_; }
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
    // Before a packet goes out: a Confirmed-Request, unless a later segment
    // of one, becomes a transaction of the sent-request table with its
    // `encoded` octets; `created` tells whether one was made. False when the
    // request cannot be tracked (it must not be sent then).
    bool CreateConfirmedRequestTransactionBeforeSend(BACnetNetworkDevice* device,
                                                     BACnetNetworkParameters* networkParameters, BACnetPacket* packet,
                                                     const std::uint8_t* encoded, std::uint16_t encodedLength,
                                                     bool* created);
    // Forgets the transaction of the packet's Confirmed-Request (a send that failed).
    void DiscardConfirmedRequestTransaction(BACnetNetworkParameters* networkParameters, BACnetPacket* packet);

    // The router port of this data link.
    void BindRouterPort(std::uint8_t routerPort);
    void ClearRouterPort();
    std::uint8_t GetRouterPort() const { return routerPort_; }
    bool IsRouterPortBound() const { return routerPortBound_; }

protected:
    // Logs that a call needs the layer above, which InitializeServices did
    // not hand in; false.
    static bool RefuseWithoutUpperLayer();
    // Called by SendOutgoingPacket once the host took the whole frame.
    virtual void FrameSent(const std::uint8_t* /*frame*/, std::uint16_t /*length*/) {}

    BACnetStackCallbackTable* callbacks_ = nullptr;
    // The device database as the data links see its devices.
    BACnetNetworkDatabase* networkDatabase_ = nullptr;
    BACnetNetworkLayer* networkLayer_ = nullptr;
    BACnetDataLinkUpperLayer* upper_ = nullptr;
    BACnetPacket::APDUFactory apduFactory_ = nullptr;

private:
    std::uint8_t routerPort_ = 0;
    bool routerPortBound_ = false;
};

}  // namespace ZyrBACnetStack
