#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetHeldMessages.h"
#include "stack/network/BACnetPhysicalRouter.h"
#include "stack/network/BACnetRejectRateLimiter.h"
#include "stack/network/BACnetTokenBucket.h"
#include "stack/network/BACnetVirtualRouter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetNetworkDatabase;
class BACnetNetworkDevice;
class BACnetNPDU;
class BACnetNetworkLayerProtocolMessage;
class BACnetNetworkParameters;
class BACnetPacket;
class BACnetRouterPortLinks;
class BACnetStackErrorContainer;
class BACnetStackNetworkPortBase;
struct BACnetStackCallbackTable;

// Stands between the data links and the application layer. Every received
// NPDU passes through it: its addressing goes into the message's record,
// the network-layer messages a non-routing node answers are answered
// (What-Is-Network-Number, Network-Number-Is), and the APDU is decoded for
// the application layer. Outgoing NPDUs get their header here.
//
// It owns the physical and the virtual router. While the physical router is
// active (routing enabled, two ports or more) the network layer routes:
// every received NPDU is decided on, forwarded onto another port, fanned
// out, held while a route is searched or rejected, and the router answers
// the network-layer messages of clause 6.4. Otherwise every received NPDU
// is delivered locally or dropped, and the network-layer messages other
// than What-Is-Network-Number and Network-Number-Is are ignored.
class BACnetNetworkLayer {
    BACNET_LOG_CLASS(BACnetNetworkLayer)
public:
    // Results of the receive operations.
    static constexpr std::uint8_t kFailed = 0;    // the error container may say why
    static constexpr std::uint8_t kHandled = 1;   // handled or dropped: nothing more to do
    static constexpr std::uint8_t kContinue = 2;  // an APDU, or an answer in the response packet

    bool InitializeServices(BACnetStackCallbackTable* callbacks, BACnetNetworkDatabase* database);
    void SetDataLinkLayer(BACnetRouterPortLinks* dataLinkLayer) { dataLinkLayer_ = dataLinkLayer; }

    // A received NPDU as octets (BACnet/IP, MS/TP): decoded into `incoming`,
    // then processed as ProcessNPDU.
    std::uint8_t ProcessingIncomingNPDU(const std::uint8_t* octets, std::uint16_t length, BACnetPacket* incoming,
                                        BACnetNetworkParameters* networkParameters, BACnetPacket* response,
                                        BACnetStackErrorContainer* errorContainer);
    // An NPDU already decoded into `incoming`; `apdu` are the octets after
    // its header, decoded here for the local devices.
    std::uint8_t ProcessNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                             const std::uint8_t* apdu, std::uint16_t apduLength, BACnetPacket* response,
                             BACnetStackErrorContainer* errorContainer);
    // As ProcessNPDU for a packet a BACnet/SC manager decoded; the APDU is
    // left to the caller.
    std::uint8_t ProcessNPDUOnly(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                 BACnetPacket* response, BACnetStackErrorContainer* errorContainer,
                                 const std::uint8_t* apdu, std::uint16_t apduLength);
    // The routing step: 0 when the NPDU is not routed (processed locally),
    // 1 when it was forwarded, held, rejected or dropped, 2 when it is also
    // delivered here. Always 0 while the router is not active.
    std::uint8_t RouteIncomingNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                   const std::uint8_t* apdu, std::uint16_t apduLength);
    std::uint8_t ProcessNetworkLayerMessage(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* response);

    // The local devices a received NPDU is addressed to: the main device
    // for a local message, every device for a global broadcast, none for a
    // message to a particular network.
    void GetDevicesToRespond(const BACnetNPDU* npdu, const BACnetNetworkParameters* networkParameters,
                             std::vector<BACnetDBDevice*>& devices) const;
    // Fills the header of an outgoing NPDU from its record; an NPDU that is
    // valid already stays as it is. An `answer` to a transaction goes to the
    // record's sender alone (BACnetNPDU::SetFromNetworkParameters).
    bool PrepareOutgoingNPDU(const BACnetNetworkParameters* networkParameters, const BACnetNetworkDevice* device,
                             BACnetNPDU* npdu, bool answer) const;
    // A global broadcast (DNET X'FFFF') that a local device sends through
    // router port `portId`: every other port of the router that is up
    // carries it too, as its local broadcast, the device being on each of
    // their networks. Nothing without an active router.
    void BroadcastOnOtherPorts(const BACnetPacket& packet, std::uint8_t portId);
    // Whether, after a failed ProcessNPDUOnly, the response packet holds a
    // Reject-Message-To-Network for an unknown message type to be sent.
    bool HasRejectMessageResponse(const BACnetStackErrorContainer* errorContainer, const BACnetPacket* response) const;

    // Once per stack tick: while the router is active its announcement,
    // the ageing of its routes, deferred route searches and the time-outs
    // of held messages.
    void Loop();

    // The per-source limit of Reject-Message-To-Network answers: false
    // when the source (its MAC or address, 1 to 6 octets) has used its
    // allowance up.
    bool AllowRejectTo(const std::uint8_t* source, std::uint8_t length, std::uint8_t networkType);
    // Forwards the messages held while a route to `network` was searched,
    // as soon as the network is reached; the rest wait for their time-out.
    void ReleaseHeldMessagesForNetwork(std::uint16_t network);

    BACnetPhysicalRouter* GetPhysicalRouter() { return &physicalRouter_; }
    BACnetVirtualRouter* GetVirtualRouter() { return &virtualRouter_; }
    bool IsVirtualDevice(std::uint32_t deviceInstance) const;
    bool UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance);

private:
    std::uint8_t ProcessDecodedNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                    BACnetPacket* response, BACnetStackErrorContainer* errorContainer, bool route,
                                    const std::uint8_t* apdu, std::uint16_t apduLength, bool decodeApdu);
    std::uint8_t ProcessWhatIsNetworkNumber(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                            BACnetPacket* response);
    std::uint8_t ProcessNetworkNumberIs(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters);
    // The Network Port of the main device that received the message.
    BACnetStackNetworkPortBase* FindReceivingPort(const BACnetNetworkParameters& networkParameters,
                                                  BACnetLogSite site) const;

    // --- routing (BACnetNetworkLayerRouting.cpp) -----------------------------------------
    // A MAC or a routed address of up to 7 octets.
    struct Mac {
        std::array<std::uint8_t, 7> octets{};
        std::uint8_t length = 0;
    };
    // Where a received NPDU came from: the router port, the sender (SNET/SADR
    // of its source, else the peer) and the peer on the port's network (the
    // previous hop).
    struct Ingress {
        std::uint8_t portId = 0;
        std::uint8_t networkType = 0;
        Mac sender;
        Mac peer;
    };
    // Whole seconds of the clock the router measures its waits on.
    std::uint64_t Seconds() const;
    // The router port a received message came on; false when it cannot be told.
    bool FindIngressPort(const BACnetNetworkParameters& networkParameters, std::uint8_t* portId) const;
    static Ingress IngressOf(std::uint8_t portId, const BACnetNPDU& npdu,
                             const BACnetNetworkParameters& networkParameters);
    // A new packet for router port `portId`; null (logged) when none can be made.
    std::unique_ptr<BACnetPacket> NewPacketFor(std::uint8_t portId) const;
    // The forward of a received NPDU by `decision`; a forward too long for
    // the route is rejected when `rejectTooLong`, else skipped. kHandled.
    std::uint8_t Forward(const BACnetRoutingDecision& decision, const BACnetNPDU& npdu, const Ingress& ingress,
                         const std::uint8_t* apdu, std::uint16_t apduLength, bool rejectTooLong);
    // Builds the NPDU of a forward; false (logged) when it cannot be made.
    bool BuildForwardedNPDU(const BACnetRoutingDecision& decision, const BACnetNPDU& received,
                            std::uint16_t ingressNetwork, const Mac& sender, BACnetNPDU& forwarded) const;
    void FanOut(const BACnetRoutingDecision& decision, const BACnetNPDU& npdu, const Ingress& ingress,
                const std::uint8_t* apdu, std::uint16_t apduLength);
    // Reject-Message-To-Network back to where the NPDU came from: routed to
    // its source when it has a usable one, through the ingress peer.
    void Reject(const Ingress& ingress, const BACnetNPDU& npdu, std::uint8_t reason, std::uint16_t dnet);
    // Searches a route to `dnet` out of every up port but `exceptPortId`,
    // now or, when the search limit is used up, later.
    void SearchRoute(std::uint16_t dnet, std::uint8_t exceptPortId);
    void SendWhoIsRouterToNetwork(std::uint16_t dnet, std::uint8_t exceptPortId);
    // Sends the network-layer message, which it takes over, as a broadcast
    // out of `portId`.
    void BroadcastOnPort(std::uint8_t portId, std::uint8_t messageType, BACnetNetworkLayerProtocolMessage* message);
    // Holds a message whose network has no route yet; rejects it when it
    // cannot be held.
    void HoldForRoute(const BACnetNPDU& npdu, const Ingress& ingress, const std::uint8_t* apdu,
                      std::uint16_t apduLength);
    // The NPDU and the ingress of a held message, as it was received.
    static void Restore(const BACnetHeldMessage& held, BACnetNPDU& npdu, Ingress& ingress);
    void ExpireHeldMessages();
    // I-Am-Router-To-Network with `networks` out of `portId` as a broadcast;
    // nothing for an empty list.
    void AnnounceOnPort(std::uint8_t portId, const std::vector<std::uint16_t>& networks);
    void AnnounceOnEveryPort();
    // The router's handling of a network-layer message for this node;
    // kHandled, or kContinue with an answer in `response`.
    std::uint8_t ProcessRouterMessage(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                      BACnetPacket* response);
    void ProcessWhoIsRouterToNetwork(const BACnetNPDU& npdu, const Ingress& ingress);
    void ProcessIAmRouterToNetwork(const BACnetNPDU& npdu, const Ingress& ingress);
    void ProcessRouterBusyOrAvailable(const BACnetNPDU& npdu, const Ingress& ingress, bool busy);
    std::uint8_t ProcessInitializeRoutingTable(const BACnetNPDU& npdu, BACnetNetworkParameters* networkParameters,
                                               BACnetPacket* response);
    void UpdateRouteFromReject(const BACnetNPDU& npdu);
    bool IsRouterPortNetwork(std::uint16_t network) const;

    BACnetNetworkDatabase* database_ = nullptr;
    BACnetStackCallbackTable* callbacks_ = nullptr;
    BACnetVirtualRouter virtualRouter_;
    BACnetPhysicalRouter physicalRouter_;
    BACnetRouterPortLinks* dataLinkLayer_ = nullptr;
    std::uint32_t tickCount_ = 0;

    // A route search that waits for the search limit.
    struct DeferredSearch {
        std::uint16_t dnet = 0;
        std::uint8_t exceptPortId = 0;
    };
    static constexpr std::size_t kMaxDeferredSearches = 8;
    BACnetRejectRateLimiter rejectLimiter_;
    BACnetTokenBucket searchLimiter_{8, 2, 5000};
    BACnetHeldMessages held_;
    std::array<DeferredSearch, kMaxDeferredSearches> deferred_{};
    std::size_t deferredCount_ = 0;
};

}  // namespace ZyrBACnetStack
