// BACnetNetworkLayer: what it does while its physical router is active: the
// routing decision for every received NPDU, forwarding, the fan-out of
// global broadcasts, route searches with held messages, rejects with their
// rate limit, the router's answers to the network-layer messages, and the
// router's upkeep.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetInitializeRoutingTable.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"
#include "stack/network/BACnetNetworkNumberListMessages.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPDU.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetRouterDiscoveryMessages.h"
#include "stack/network/BACnetRouterPortLinks.h"
#include "stack/network/BACnetRoutingTableEntry.h"
#include "stack/network/BACnetStackClock.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

namespace MessageType = BACnetNetworkMessageType;
using Decision = BACnetRoutingDecision;

// The most networks of one I-Am-Router-To-Network that are learned, and of
// a Router-Busy or Router-Available that are acted on.
constexpr std::size_t MAX_ROUTER_NETWORK_NUMBERS_PER_MESSAGE = 16;
// How long a held message waits for a route (TOmin): on the host's
// millisecond clock when it has one; else more than this many whole seconds
// of its second clock, so that the wait is never shorter, or these ticks.
constexpr std::uint64_t kHoldMilliseconds = 2000;
constexpr std::uint64_t kHoldSeconds = 2;
constexpr std::uint32_t kHoldTicks = 10000;
// How many deferred searches one pass sends at most.
constexpr std::size_t kSearchesPerLoop = 4;
// Used in two directions: Reject sends it when no route could be found, and UpdateRouteFromReject
// reads it from another router as the cue to forget a learned route.
constexpr std::uint8_t kRejectNotConnected = 1;
constexpr std::uint8_t kRejectTooLong = 4;
constexpr std::uint8_t kRejectAddressingError = 6;
// Longest address that is accepted as an originator. It bounds what IngressOf copies into the
// sender and what IsUsableSource lets Reject address an answer to.
constexpr std::uint8_t kMaxSourceLength = 6;

// The most octets of NPCI and APDU a network type carries.
std::uint32_t NpduLimitOf(std::uint8_t networkType) {
    constexpr std::uint32_t kClassicLimit = 1497;
    constexpr std::uint32_t kOtherLimit = 228;
    // The test relies on the numeric order of the network type codes, so the value given to a new
    // type decides which of the two limits it gets.
    return networkType <= BACnetStackNetworkType::kSC ? kClassicLimit : kOtherLimit;
}

// Limit for an NPDU crossing from one port to another. Two Secure Connect ports share the large
// limit; in any other pairing the narrower side wins, so limits of 1497 and 228 give 228.
std::uint32_t RouteLimit(std::uint8_t ingressType, std::uint8_t egressType) {
    constexpr std::uint32_t kSecureConnectLimit = 61327;
    if (ingressType == BACnetStackNetworkType::kSC && egressType == BACnetStackNetworkType::kSC) {
        return kSecureConnectLimit;
    }
    return std::min(NpduLimitOf(ingressType), NpduLimitOf(egressType));
}

// The octets of a header without network-layer message.
std::uint32_t NpciLength(const BACnetNPDU& npdu) {
    // Version and control octets. A destination adds DNET (2), DLEN (1), DADR and the hop count
    // (1); a source adds SNET (2), SLEN (1) and SADR. With a 6-octet DADR and a 1-octet SADR the
    // result is 2 + 10 + 4 = 16.
    std::uint32_t length = 2;
    if (npdu.HasDestination()) {
        length += 3U + npdu.GetDestinationAddressLength() + 1U;
    }
    if (npdu.HasSource()) {
        length += 3U + npdu.GetSourceAddressLength();
    }
    return length;
}

// Octets of a station address on the datalink itself. Forward compares DLEN with this before it
// uses a DADR as the MAC to send to.
std::uint8_t MacLengthOf(std::uint8_t networkType) {
    constexpr std::uint8_t kMstpMac = 1;
    constexpr std::uint8_t kSixOctets = 6;
    return networkType == BACnetStackNetworkType::kMSTP ? kMstpMac : kSixOctets;
}

// Whether the hold of a message held at `held` has run out; a clock that
// runs backwards counts as passed.
bool HoldPassed(const BACnetStackCallbackTable* callbacks, const BACnetHeldMessage& held, std::uint64_t nowSeconds,
                std::uint32_t nowTick) {
    // A registered millisecond clock decides alone; the seconds and ticks below are not looked at
    // then.
    if (callbacks != nullptr && callbacks->CallbackGetSystemTimeMilliseconds != nullptr) {
        const std::uint64_t now = callbacks->CallbackGetSystemTimeMilliseconds();
        // A message held at 5000 is kept at 6999 and expires at 7000. The first comparison must
        // come before the subtraction, which would wrap to a huge value if the clock had stepped
        // back.
        return now < held.heldMilliseconds || now - held.heldMilliseconds >= kHoldMilliseconds;
    }
    // Held at second 10, a message is kept through second 12 and expires at 13, because whole
    // seconds may hide almost one second of the wait. The tick limit applies alongside, and
    // whichever is reached first ends the hold. The tick difference is taken in 32 bits, so it
    // survives a wrap of the counter: held at 0xFFFFFFF0 and seen at 0x10 gives 32 ticks.
    return nowSeconds < held.heldSeconds || nowSeconds - held.heldSeconds > kHoldSeconds ||
           static_cast<std::uint32_t>(nowTick - held.heldTick) >= kHoldTicks;
}

// Whether a reject can be routed back to the originator: SNET must name one specific network and
// SADR one station. An SLEN of 0 would be a broadcast and is refused.
bool IsUsableSource(const BACnetNPDU& npdu) {
    return npdu.HasSource() && npdu.GetSourceNetwork() != kLocalNetwork &&
           npdu.GetSourceNetwork() != kGlobalBroadcastNetwork && npdu.GetSourceAddressLength() >= 1 &&
           npdu.GetSourceAddressLength() <= kMaxSourceLength;
}

}  // namespace

// The time base shared by the rate limiters, the route ageing and the held messages. Values passed
// to them must come from here so that they stay comparable.
std::uint64_t BACnetNetworkLayer::Seconds() const {
    return BACnetStackClock::MonotonicSeconds(callbacks_);
}

bool BACnetNetworkLayer::IsRouterPortNetwork(std::uint16_t network) const {
    return physicalRouter_.IsActive() && physicalRouter_.IsPortNetwork(network);
}

// The allowance is looked up by originator and network type, so one noisy station does not use up
// the rejects of another. Seconds and ticks are both passed, as elsewhere in the router's timing.
bool BACnetNetworkLayer::AllowRejectTo(const std::uint8_t* source, std::uint8_t length, std::uint8_t networkType) {
    return rejectLimiter_.Allow(source, length, networkType, Seconds(), tickCount_);
}

// Finds the router port an NPDU came in on. An explicit port id wins; without one the network type
// has to belong to a single port. The output may already be written when the result is false, so
// callers must test the result before using it.
bool BACnetNetworkLayer::FindIngressPort(const BACnetNetworkParameters& networkParameters, std::uint8_t* portId) const {
    if (networkParameters.HasRouterPortId()) {
        *portId = networkParameters.GetRouterPortId();
        return physicalRouter_.FindPortById(*portId) != nullptr;
    }
    const std::uint8_t type = networkParameters.GetNetworkType();
    const std::size_t sharing = physicalRouter_.CountPortsOfType(type);
    // With two ports of one type, a guess could send traffic back where it came from or tie a
    // learned route to the wrong port, so the NPDU is refused instead.
    if (sharing > 1) {
        BACNET_LOG_ERROR_IN("RouteIncomingNPDU",
                            "Cannot attribute an incoming NPDU: [%u] routed ports share networkType=[%u]. An explicit "
                            "ingress port id is needed to route between two ports of the same type.",
                            static_cast<unsigned>(sharing), unsigned{type});
        return false;
    }
    return physicalRouter_.FindPortByNetworkType(type, portId);
}

// Separates two addresses that differ once a message has crossed a router. The peer is the station
// that put the frame on this link; rejects are sent to it and learned routes use it as next hop.
// The sender is the originator; it fills a missing SADR and identifies the source to the reject
// limiter.
BACnetNetworkLayer::Ingress BACnetNetworkLayer::IngressOf(std::uint8_t portId, const BACnetNPDU& npdu,
                                                          const BACnetNetworkParameters& networkParameters) {
    Ingress ingress;
    ingress.portId = portId;
    ingress.networkType = networkParameters.GetNetworkType();
    // The peer: a BACnet/IP sender by its B/IP address (the origin of a
    // forwarded broadcast), an MS/TP station by its MAC as the connection
    // string gives it, a BACnet/SC peer by its VMAC.
    const bool byConnection = (networkParameters.GetNetworkType() == BACnetStackNetworkType::kIPv4 &&
                               networkParameters.GetConnectionStringLength() == 6) ||
                              (networkParameters.GetNetworkType() == BACnetStackNetworkType::kMSTP &&
                               networkParameters.GetConnectionStringLength() == 1);
    const std::uint8_t* peer =
        byConnection ? networkParameters.GetConnectionString() : networkParameters.GetMacAddress();
    const std::uint8_t peerLength =
        byConnection ? networkParameters.GetConnectionStringLength() : networkParameters.GetMacAddressLength();
    // An address that does not fit is left out whole, since a shortened one would name a different
    // station.
    if (peer != nullptr && peerLength <= ingress.peer.octets.size()) {
        std::copy_n(peer, peerLength, ingress.peer.octets.begin());
        ingress.peer.length = peerLength;
    }
    // A source in the NPDU means another router has relayed it, so the originator is SADR and not
    // the peer. If SADR is too long, the peer is not put in its place, as that would credit the
    // message to the relaying router.
    if (npdu.HasSource()) {
        const std::uint8_t length = npdu.GetSourceAddressLength();
        if (length <= kMaxSourceLength && npdu.GetSourceAddress() != nullptr) {
            std::copy_n(npdu.GetSourceAddress(), length, ingress.sender.octets.begin());
            ingress.sender.length = length;
        }
    } else if (ingress.peer.length <= kMaxSourceLength) {
        // No source in the header means the message started on this network, so the station that
        // sent the frame is also the originator.
        ingress.sender = ingress.peer;
    }
    return ingress;
}

// Creates an empty packet of the class that suits the port's datalink, owned by the caller. An
// unknown port is passed on as type 0xFF. Null means the message has to be dropped, and callers
// check for it.
std::unique_ptr<BACnetPacket> BACnetNetworkLayer::NewPacketFor(std::uint8_t portId) const {
    const BACnetPhysicalRouter::Port* port = physicalRouter_.FindPortById(portId);
    const std::uint8_t type = port != nullptr ? port->networkType : 0xFF;
    std::unique_ptr<BACnetPacket> packet(BACnetPacket::CreateForNetworkType(type));
    if (packet == nullptr) {
        BACNET_LOG_ERROR(
            "Failed to create a packet for routing onto networkType=[%u]; discarding rather than "
            "delivering it locally",
            unsigned{type});
    }
    return packet;
}

// Entry point for a received NPDU while the router is active. kContinue means this node should
// process the NPDU as well, kHandled that the router has dealt with it completely, and kFailed
// that the router did not take it on.
std::uint8_t BACnetNetworkLayer::RouteIncomingNPDU(BACnetPacket* incoming, BACnetNetworkParameters* networkParameters,
                                                   const std::uint8_t* apdu, std::uint16_t apduLength) {
    if (incoming == nullptr || networkParameters == nullptr || dataLinkLayer_ == nullptr ||
        !physicalRouter_.IsActive()) {
        return kFailed;
    }
    const BACnetNPDU& npdu = incoming->GetNPDU();
    // These two messages concern just the network they are sent on, so they must not reach the
    // routing decision, which could relay them to another port.
    if (npdu.IsNetworkLayerMessage() && (npdu.GetNetworkLayerMessageType() == MessageType::kWhatIsNetworkNumber ||
                                         npdu.GetNetworkLayerMessageType() == MessageType::kNetworkNumberIs)) {
        return kFailed;
    }
    std::uint8_t portId = 0;
    if (!FindIngressPort(*networkParameters, &portId)) {
        return kFailed;
    }
    // Built once here and handed to the forwarding, holding and rejecting paths, so that they
    // agree on who the peer and the originator are.
    const Ingress ingress = IngressOf(portId, npdu, *networkParameters);
    const Decision decision =
        physicalRouter_.Decide(portId, npdu.HasDestination(), npdu.GetDestinationNetwork(), npdu.GetHopCount(),
                               npdu.GetDestinationAddressLength() == 0, false);
    // A held message keeps header fields and APDU octets but no network layer message, so one of
    // these cannot wait for a route. Stopping here also keeps an undeliverable
    // Reject-Message-To-Network from being answered with another reject.
    if (npdu.IsNetworkLayerMessage() &&
        (decision.decision == Decision::kReject || decision.decision == Decision::kUnknownRoute)) {
        BACNET_LOG_FYI(
            "Not relaying a network layer message of type=[%u] for dnet=[%u]: decision=[%u] needs a held "
            "message or a reject",
            unsigned{npdu.GetNetworkLayerMessageType()}, unsigned{decision.dnet}, unsigned{decision.decision});
        return kFailed;
    }
    switch (decision.decision) {
        case Decision::kNotRouted:
            return kFailed;
        case Decision::kLocalOnly:
            return kContinue;
        case Decision::kDiscard:
            BACNET_LOG_FYI("Discarding an NPDU for dnet=[%u]: it came with hop count 0", unsigned{decision.dnet});
            return kHandled;
        case Decision::kReject:
            BACNET_LOG_FYI("Rejecting an NPDU for dnet=[%u] with reason=[%u]", unsigned{decision.dnet},
                           unsigned{decision.reason});
            Reject(ingress, npdu, decision.reason, decision.dnet);
            return kHandled;
        // The APDU is passed along because the message may be stored and sent later, once
        // ProcessIAmRouterToNetwork has learned a route.
        case Decision::kUnknownRoute:
            HoldForRoute(npdu, ingress, apdu, apduLength);
            return kHandled;
        case Decision::kGlobal:
            FanOut(decision, npdu, ingress, apdu, apduLength);
            // A global broadcast is for this node as well.
            return kContinue;
        case Decision::kDirect:
        case Decision::kNextHop:
            // A reject travelling through to another network still tells this router about its own
            // route, so the table is updated before the message is relayed to its addressee.
            if (npdu.IsNetworkLayerMessage() &&
                npdu.GetNetworkLayerMessageType() == MessageType::kRejectMessageToNetwork) {
                UpdateRouteFromReject(npdu);
            }
            Forward(decision, npdu, ingress, apdu, apduLength, true);
            // A broadcast on a directly connected network reaches this node there too.
            return decision.decision == Decision::kDirect && npdu.GetDestinationAddressLength() == 0 ? kContinue
                                                                                                     : kHandled;
        default:
            BACNET_LOG_ERROR("Routing decision=[%u] for dnet=[%u] is not a known action; not forwarding",
                             unsigned{decision.decision}, unsigned{decision.dnet});
            return kFailed;
    }
}

// Writes the header for the egress network. For kDirect no destination is set, because the message
// has reached its last network; kNextHop keeps DNET and DADR, and kGlobal keeps the global
// broadcast. Both take the hop count from the decision, not from the received header.
bool BACnetNetworkLayer::BuildForwardedNPDU(const Decision& decision, const BACnetNPDU& received,
                                            std::uint16_t ingressNetwork, const Mac& sender,
                                            BACnetNPDU& forwarded) const {
    forwarded.Reset();
    bool built = true;
    if (decision.decision == Decision::kGlobal) {
        built = forwarded.SetDestination(kGlobalBroadcastNetwork, nullptr, 0, decision.hopCount);
    } else if (decision.decision == Decision::kNextHop) {
        built = forwarded.SetDestination(received.GetDestinationNetwork(), received.GetDestinationAddress(),
                                         received.GetDestinationAddressLength(), decision.hopCount);
    }
    // An existing source is kept unchanged across further routers. Otherwise this is the first
    // router and adds it: a message from MS/TP station 5 on network 10 leaves with SNET 10, SLEN 1
    // and SADR 5, so that replies can find their way back.
    if (received.HasSource()) {
        built = built && forwarded.SetSource(received.GetSourceNetwork(), received.GetSourceAddress(),
                                             received.GetSourceAddressLength());
    } else if (sender.length != 0) {
        built = built && forwarded.SetSource(ingressNetwork, sender.octets.data(), sender.length);
    }
    forwarded.SetPriority(received.GetPriority());
    forwarded.SetExpectingReply(received.IsExpectingReply());
    if (received.IsNetworkLayerMessage()) {
        const BACnetNetworkLayerProtocolMessage* message = received.GetNetworkLayerMessage();
        // SetNetworkLayerMessageAndTakeControl makes the new NPDU the owner, while the received
        // one still owns its message. Sharing the pointer would delete it twice, and a fan-out
        // needs a separate copy for every port anyway.
        BACnetNetworkLayerProtocolMessage* copy = message != nullptr ? message->Clone() : nullptr;
        if (copy == nullptr) {
            BACNET_LOG_ERROR_IN("Forward", "Out of memory copying a network layer message of type=[%u] to relay",
                                unsigned{received.GetNetworkLayerMessageType()});
            return false;
        }
        forwarded.SetNetworkLayerMessageAndTakeControl(received.GetNetworkLayerMessageType(), copy);
    }
    // One failed setter marks the whole header invalid, and the false result makes Forward drop
    // the packet.
    forwarded.SetValid(built);
    return built;
}

// Sends one NPDU out of the egress port named by the decision. The result is kHandled on every
// path, failures included, so it does not tell whether anything was sent. With rejectTooLong
// false, an oversized message is just skipped, which FanOut needs to go on with the remaining
// ports.
std::uint8_t BACnetNetworkLayer::Forward(const Decision& decision, const BACnetNPDU& npdu, const Ingress& ingress,
                                         const std::uint8_t* apdu, std::uint16_t apduLength, bool rejectTooLong) {
    const BACnetPhysicalRouter::Port* egress = physicalRouter_.FindPortById(decision.egressPortId);
    const BACnetPhysicalRouter::Port* from = physicalRouter_.FindPortById(ingress.portId);
    if (egress == nullptr || from == nullptr) {
        return kHandled;
    }
    // The next hop on the egress network; none is its broadcast.
    const std::uint8_t* mac = nullptr;
    std::uint8_t macLength = 0;
    if (decision.decision == Decision::kDirect && npdu.GetDestinationAddressLength() != 0) {
        // On the final network DADR becomes the MAC of the frame, so its length must match the
        // link. A DLEN of 6 for an MS/TP port, which expects 1, is answered with reject reason 6.
        const std::uint8_t expected = MacLengthOf(egress->networkType);
        if (npdu.GetDestinationAddressLength() != expected) {
            BACNET_LOG_ERROR(
                "Refusing to deliver dnet=[%u]: DLEN=[%u] is not a MAC on the egress datalink "
                "(networkType=[%u] expects [%u])",
                unsigned{decision.dnet}, unsigned{npdu.GetDestinationAddressLength()}, unsigned{egress->networkType},
                unsigned{expected});
            Reject(ingress, npdu, kRejectAddressingError, decision.dnet);
            return kHandled;
        }
        mac = npdu.GetDestinationAddress();
        macLength = expected;
    } else if (decision.decision == Decision::kNextHop) {
        // The next router is looked up again by DNET. Without a route or a stored MAC, the pointer
        // stays null and the frame is broadcast on the egress network, still carrying DNET and
        // DADR.
        const BACnetPhysicalRouter::Route* route = physicalRouter_.FindRoute(decision.dnet);
        if (route != nullptr && route->nextHopMacLength != 0) {
            mac = route->nextHopMac.data();
            macLength = route->nextHopMacLength;
        }
    }
    std::unique_ptr<BACnetPacket> packet = NewPacketFor(egress->portId);
    // The header is built straight into the new packet. If that fails, the packet is freed on
    // return and the message is dropped without a reject.
    if (packet == nullptr ||
        !BuildForwardedNPDU(decision, npdu, from->networkNumber, ingress.sender, packet->GetNPDU())) {
        return kHandled;
    }
    // Only APDU traffic is measured and given its octets here; NpciLength does not count a network
    // layer message, which BuildForwardedNPDU has already copied into the header.
    if (!npdu.IsNetworkLayerMessage()) {
        // The rebuilt header is measured, not the received one, since routing changes its size. A
        // station with a 6-octet MAC sending 1480 APDU octets to a 6-octet DADR arrives with a
        // 12-octet header; direct delivery drops the destination (10 octets) and adds a source
        // (9), so 11 + 1480 = 1491 is compared with the limit.
        const std::uint32_t length = NpciLength(packet->GetNPDU()) + apduLength;
        const std::uint32_t limit = RouteLimit(from->networkType, egress->networkType);
        if (length > limit) {
            if (!rejectTooLong) {
                BACNET_LOG_ERROR(
                    "A global broadcast is too long for portId=[%u]; skipping that port and continuing "
                    "the fan-out",
                    unsigned{egress->portId});
                return kHandled;
            }
            BACNET_LOG_ERROR(
                "A routed NPDU of [%u] octets exceeds the [%u] octet limit for dnet=[%u]; too long to "
                "route",
                length, limit, unsigned{decision.dnet});
            Reject(ingress, npdu, kRejectTooLong, decision.dnet);
            return kHandled;
        }
        // The received APDU octets go on as they are; the router does not decode and encode them
        // again.
        packet->SetForwardedAPDU(apdu, apduLength);
    }
    packet->SetValid(true);
    packet->SetRouted(true);
    // The packet stays owned by this function and is destroyed on return, so the data link has to
    // be finished with the pointer when the call ends.
    if (!dataLinkLayer_->SendRoutedPacket(egress->portId, egress->networkType, packet.get(), mac, macLength)) {
        BACNET_LOG_ERROR("Failed to route an NPDU out portId=[%u] (networkType=[%u])", unsigned{egress->portId},
                         unsigned{egress->networkType});
    }
    return kHandled;
}

// Relays a global broadcast to the other ports that are up. A port that fails or cannot carry the
// length does not stop the loop.
void BACnetNetworkLayer::FanOut(const Decision& decision, const BACnetNPDU& npdu, const Ingress& ingress,
                                const std::uint8_t* apdu, std::uint16_t apduLength) {
    for (std::uint8_t i = 0; i < physicalRouter_.GetPortCount(); ++i) {
        BACnetPhysicalRouter::Port port;
        // Sending it back out of the ingress port would repeat the broadcast on the network it
        // came from.
        if (!physicalRouter_.GetPort(i, port) || !port.up || port.portId == ingress.portId) {
            continue;
        }
        // Only the egress port differs in the copy. The decision stays kGlobal, which makes
        // Forward leave the MAC empty and BuildForwardedNPDU keep the global destination.
        Decision toPort = decision;
        toPort.egressPortId = port.portId;
        Forward(toPort, npdu, ingress, apdu, apduLength, false);
    }
}

// Sends a global broadcast of this node on the router's other ports. Here portId names the port to
// leave out, not the one to send on.
void BACnetNetworkLayer::BroadcastOnOtherPorts(const BACnetPacket& packet, std::uint8_t portId) {
    const BACnetPDU* apdu = packet.GetAPDU();
    if (!physicalRouter_.IsActive() || dataLinkLayer_ == nullptr || apdu == nullptr) {
        return;
    }
    // The APDU is encoded once and the same octets are used for all ports. The buffer lives until
    // the function returns, so it outlasts every packet that is given a pointer to it.
    std::array<std::uint8_t, BACnetDataLink::kMaxFrameLength> octets{};
    BACnetStackErrorContainer error;
    const std::uint16_t length = apdu->Encode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error);
    if (length == 0) {
        BACNET_LOG_ERROR("Failed to encode a global broadcast for the other ports of the router");
        return;
    }
    for (std::uint8_t i = 0; i < physicalRouter_.GetPortCount(); ++i) {
        BACnetPhysicalRouter::Port port;
        if (!physicalRouter_.GetPort(i, port) || !port.up || port.portId == portId) {
            continue;
        }
        // Just the egress limit counts, as the message has no ingress network. The usual global
        // header takes 2 + 3 + 0 + 1 = 6 octets, so a port limited to 228 carries an APDU of up to
        // 222.
        if (NpciLength(packet.GetNPDU()) + length > NpduLimitOf(port.networkType)) {
            BACNET_LOG_ERROR("A global broadcast of [%u] octets is too long for portId=[%u]; not sent there",
                             unsigned{length}, unsigned{port.portId});
            continue;
        }
        std::unique_ptr<BACnetPacket> copy = NewPacketFor(port.portId);
        if (copy == nullptr) {
            continue;
        }
        // The header is copied unchanged. Unlike Forward, this path adds no source and leaves the
        // hop count as it is, because the message is not being relayed.
        copy->SetNPDU(packet.GetNPDU());
        copy->SetForwardedAPDU(octets.data(), length);
        copy->SetValid(true);
        // The null MAC asks for a broadcast on that port's network.
        if (!dataLinkLayer_->SendRoutedPacket(port.portId, port.networkType, copy.get(), nullptr, 0)) {
            BACNET_LOG_ERROR("Failed to send a global broadcast out portId=[%u] (networkType=[%u])",
                             unsigned{port.portId}, unsigned{port.networkType});
        }
    }
}

// Answers a message that cannot be routed. Two addresses are involved: the frame goes to the peer
// on the ingress link, while DNET and DADR, when set, carry the answer on to the originator behind
// that peer.
void BACnetNetworkLayer::Reject(const Ingress& ingress, const BACnetNPDU& npdu, std::uint8_t reason,
                                std::uint16_t dnet) {
    // The limiter is asked before anything is built, so a flood of unroutable messages costs
    // little memory and no traffic once the allowance is gone.
    if (!AllowRejectTo(ingress.sender.octets.data(), ingress.sender.length, ingress.networkType)) {
        BACNET_LOG_FYI("Suppressing a RejectMessageToNetwork for dnet=[%u]: the per-source rate limit is exhausted",
                       unsigned{dnet});
        return;
    }
    // Without a MAC the send would become a broadcast, and a reject is meant for one station.
    if (ingress.peer.length == 0) {
        BACNET_LOG_ERROR(
            "Cannot send a RejectMessageToNetwork for dnet=[%u]: the rejected message carried no source "
            "MAC to answer",
            unsigned{dnet});
        return;
    }
    std::unique_ptr<BACnetPacket> packet = NewPacketFor(ingress.portId);
    if (packet == nullptr) {
        return;
    }
    BACnetNPDU& answer = packet->GetNPDU();
    answer.Reset();
    // A usable source means the originator is on another network, so the reject is routed back
    // with a fresh hop count. Otherwise the answer has no destination and ends at the peer, which
    // is the originator itself if no source was given.
    if (IsUsableSource(npdu)) {
        answer.SetDestination(npdu.GetSourceNetwork(), npdu.GetSourceAddress(), npdu.GetSourceAddressLength(),
                              BACnetNetworkParameters::kDefaultHopCount);
    } else if (npdu.HasSource()) {
        BACNET_LOG_FYI(
            "Rejected NPDU carries an unusable SNET=[%u]/SLEN=[%u]; answering the ingress peer instead of "
            "routing the reject",
            unsigned{npdu.GetSourceNetwork()}, unsigned{npdu.GetSourceAddressLength()});
    }
    auto* message = new (std::nothrow) BACnetRejectMessageToNetwork(reason, dnet);
    if (message == nullptr) {
        BACNET_LOG_ERROR("Out of memory building a RejectMessageToNetwork for dnet=[%u]", unsigned{dnet});
        return;
    }
    // The answer owns the message from here on, so it is freed together with the packet.
    answer.SetNetworkLayerMessageAndTakeControl(MessageType::kRejectMessageToNetwork, message);
    packet->SetValid(true);
    const BACnetPhysicalRouter::Port* port = physicalRouter_.FindPortById(ingress.portId);
    if (!dataLinkLayer_->SendRoutedPacket(ingress.portId, port->networkType, packet.get(), ingress.peer.octets.data(),
                                          ingress.peer.length)) {
        BACNET_LOG_ERROR("Failed to send a RejectMessageToNetwork for dnet=[%u]", unsigned{dnet});
    }
}

// --- route searches and held messages ---------------------------------------------------

void BACnetNetworkLayer::SearchRoute(std::uint16_t dnet, std::uint8_t exceptPortId) {
    // A search is sent at once while the limiter allows it. Otherwise it is queued for Loop, which
    // draws on the same limiter, so the two paths together stay within one rate.
    if (searchLimiter_.Take(Seconds(), tickCount_)) {
        SendWhoIsRouterToNetwork(dnet, exceptPortId);
        return;
    }
    BACNET_LOG_FYI("Deferring the Who-Is-Router-To-Network for dnet=[%u]: the search rate limit is exhausted",
                   unsigned{dnet});
    // Only the first deferredCount_ entries are live; what lies behind them is stale and must not
    // be compared.
    const auto waiting =
        std::find_if(deferred_.begin(), deferred_.begin() + static_cast<std::ptrdiff_t>(deferredCount_),
                     [dnet](const DeferredSearch& search) { return search.dnet == dnet; });
    // One waiting search per network is enough, however many messages ask for it. The entry
    // already queued keeps its place and its own excluded port.
    if (waiting != deferred_.begin() + static_cast<std::ptrdiff_t>(deferredCount_)) {
        return;
    }
    // A full queue gives up its oldest search. With three slots holding A, B, C, the rotation
    // gives B, C, A; lowering the count frees the last slot, and the new search D overwrites A.
    if (deferredCount_ == deferred_.size()) {
        std::rotate(deferred_.begin(), deferred_.begin() + 1, deferred_.end());
        --deferredCount_;
    }
    deferred_[deferredCount_++] = {dnet, exceptPortId};
}

// Asks on the ports that are up, except the one the need arose on: the network is being sought
// beyond this router, and whoever asked is on that side.
void BACnetNetworkLayer::SendWhoIsRouterToNetwork(std::uint16_t dnet, std::uint8_t exceptPortId) {
    for (std::uint8_t i = 0; i < physicalRouter_.GetPortCount(); ++i) {
        BACnetPhysicalRouter::Port port;
        if (physicalRouter_.GetPort(i, port) && port.up && port.portId != exceptPortId) {
            // A new message is made for every port, because BroadcastOnPort takes ownership and
            // the packet frees it after sending.
            BroadcastOnPort(port.portId, MessageType::kWhoIsRouterToNetwork,
                            new (std::nothrow) BACnetWhoIsRouterToNetwork(dnet));
        }
    }
}

// Broadcasts one network layer message on a single port. It takes ownership of the message on all
// paths, so callers may pass the result of a nothrow new directly, null included.
void BACnetNetworkLayer::BroadcastOnPort(std::uint8_t portId, std::uint8_t messageType,
                                         BACnetNetworkLayerProtocolMessage* message) {
    // Has to come before the early returns, which would otherwise leak the message.
    std::unique_ptr<BACnetNetworkLayerProtocolMessage> owned(message);
    const BACnetPhysicalRouter::Port* port = physicalRouter_.FindPortById(portId);
    std::unique_ptr<BACnetPacket> packet = NewPacketFor(portId);
    if (port == nullptr || packet == nullptr) {
        return;
    }
    if (message == nullptr) {
        BACNET_LOG_ERROR("Out of memory building a network layer message of type=[%u] for portId=[%u]",
                         unsigned{messageType}, unsigned{portId});
        return;
    }
    // With an empty header there is no DNET, so the message is a local broadcast and stays on that
    // port's network.
    packet->GetNPDU().Reset();
    // Ownership moves from the local pointer to the NPDU; without the release both would delete
    // the message.
    packet->GetNPDU().SetNetworkLayerMessageAndTakeControl(messageType, owned.release());
    packet->SetValid(true);
    if (!dataLinkLayer_->SendRoutedPacket(portId, port->networkType, packet.get(), nullptr, 0)) {
        BACNET_LOG_ERROR("Failed to route an NPDU out portId=[%u] (networkType=[%u])", unsigned{portId},
                         unsigned{port->networkType});
    }
}

// Stores a message while its network is searched for. From here it leaves in one of two ways:
// ReleaseHeldMessagesForNetwork forwards it when a route is learned, or ExpireHeldMessages rejects
// it. If it cannot be stored, it is rejected at once.
void BACnetNetworkLayer::HoldForRoute(const BACnetNPDU& npdu, const Ingress& ingress, const std::uint8_t* apdu,
                                      std::uint16_t apduLength) {
    const std::uint16_t dnet = npdu.GetDestinationNetwork();
    // The search goes out even if the message ends up not being held, so that a retry by the
    // sender may find the route in place.
    SearchRoute(dnet, ingress.portId);
    if (!BACnetStackClock::HasMonotonicTime(callbacks_)) {
        BACNET_LOG_FYI("Not holding a message for dnet=[%u]: no clock is registered, so nothing could expire it",
                       unsigned{dnet});
        Reject(ingress, npdu, kRejectNotConnected, dnet);
        return;
    }
    BACnetHeldMessage held;
    held.ingressPortId = ingress.portId;
    const BACnetPhysicalRouter::Port* port = physicalRouter_.FindPortById(ingress.portId);
    // Starting from a failing outcome lets an unknown or down port, or a sender that does not fit,
    // share the reject path below with a refused Hold.
    BACnetHeldMessages::Outcome outcome = BACnetHeldMessages::kInvalid;
    if (port != nullptr && port->up && ingress.sender.length <= held.sender.size()) {
        std::copy_n(ingress.sender.octets.begin(), ingress.sender.length, held.sender.begin());
        held.senderLength = ingress.sender.length;
        std::copy_n(ingress.peer.octets.begin(), ingress.peer.length, held.peer.begin());
        held.peerLength = ingress.peer.length;
        held.dnet = dnet;
        // The addresses are copied by value because the received NPDU does not outlive this call.
        // The copy is capped at the slot's array, while the length is stored as received.
        held.dlen = npdu.GetDestinationAddressLength();
        std::copy_n(npdu.GetDestinationAddress(), std::min<std::size_t>(held.dlen, held.dadr.size()),
                    held.dadr.begin());
        held.hasSource = npdu.HasSource();
        held.snet = npdu.GetSourceNetwork();
        held.slen = npdu.GetSourceAddressLength();
        std::copy_n(npdu.GetSourceAddress(), std::min<std::size_t>(held.slen, held.sadr.size()), held.sadr.begin());
        // This router has passed the message on once it leaves.
        held.hopCount = npdu.GetHopCount() == 0 ? 0 : static_cast<std::uint8_t>(npdu.GetHopCount() - 1);
        held.priority = npdu.GetPriority();
        held.expectingReply = npdu.IsExpectingReply();
        // Seconds, ticks and, where available, milliseconds are all recorded, because HoldPassed
        // picks its clock when it checks, not when the message is stored.
        held.heldSeconds = Seconds();
        held.heldTick = tickCount_;
        held.heldMilliseconds = callbacks_->CallbackGetSystemTimeMilliseconds != nullptr
                                    ? callbacks_->CallbackGetSystemTimeMilliseconds()
                                    : 0;
        outcome = held_.Hold(held, apdu, apduLength);
    }
    if (outcome != BACnetHeldMessages::kHeld) {
        BACNET_LOG_ERROR("Could not hold a message for dnet=[%u] (outcome=[%u]); rejecting it now instead",
                         unsigned{dnet}, unsigned{outcome});
        Reject(ingress, npdu, kRejectNotConnected, dnet);
        return;
    }
    BACNET_LOG_FYI("Holding a message for dnet=[%u] while a route is searched for; [%u] of [%u] slots in use",
                   unsigned{dnet}, static_cast<unsigned>(held_.InUse()),
                   static_cast<unsigned>(BACnetHeldMessages::kSlots));
}

// Rebuilds the header and ingress of a held message so that Forward and Reject can treat it like
// one just received. It does not set ingress.networkType, as the slot does not store it; the
// caller must fill that in from the port before rejecting.
void BACnetNetworkLayer::Restore(const BACnetHeldMessage& held, BACnetNPDU& npdu, Ingress& ingress) {
    npdu.Reset();
    // A DLEN of 0 is a broadcast on the remote network and has no address to point at.
    npdu.SetDestination(held.dnet, held.dlen == 0 ? nullptr : held.dadr.data(), held.dlen, held.hopCount);
    if (held.hasSource) {
        npdu.SetSource(held.snet, held.sadr.data(), held.slen);
    }
    npdu.SetPriority(held.priority);
    npdu.SetExpectingReply(held.expectingReply);
    ingress.portId = held.ingressPortId;
    std::copy_n(held.sender.begin(), held.senderLength, ingress.sender.octets.begin());
    ingress.sender.length = held.senderLength;
    std::copy_n(held.peer.begin(), held.peerLength, ingress.peer.octets.begin());
    ingress.peer.length = held.peerLength;
}

// Gives up on messages whose wait for a route is over. It runs once per Loop, so with passes 500
// ms apart a reject may leave up to 500 ms after the limit.
void BACnetNetworkLayer::ExpireHeldMessages() {
    const std::uint64_t seconds = Seconds();
    for (std::size_t i = 0; i < BACnetHeldMessages::kSlots; ++i) {
        BACnetHeldMessage* held = held_.Get(i);
        if (held == nullptr || !HoldPassed(callbacks_, *held, seconds, tickCount_)) {
            continue;
        }
        const BACnetPhysicalRouter::Port* port = physicalRouter_.FindPortById(held->ingressPortId);
        // If the ingress port no longer exists there is nowhere to send a reject, and the message
        // is dropped quietly.
        if (port != nullptr) {
            BACNET_LOG_FYI("No router answered for dnet=[%u] within TOmin; rejecting the held message",
                           unsigned{held->dnet});
            BACnetNPDU npdu;
            Ingress ingress;
            Restore(*held, npdu, ingress);
            ingress.networkType = port->networkType;
            Reject(ingress, npdu, kRejectNotConnected, held->dnet);
        }
        // Released even when the limiter suppressed the reject; otherwise the slot would stay
        // taken and be tried again on the next pass.
        held_.Release(i);
    }
}

// Sends on what was waiting for this network. It must be called after the route has been entered,
// because the routing decision is made anew here and a message without a route is rejected, not
// held again.
void BACnetNetworkLayer::ReleaseHeldMessagesForNetwork(std::uint16_t network) {
    if (!physicalRouter_.IsActive() || dataLinkLayer_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < BACnetHeldMessages::kSlots; ++i) {
        BACnetHeldMessage* held = held_.Get(i);
        if (held == nullptr || held->dnet != network) {
            continue;
        }
        const BACnetPhysicalRouter::Port* port = physicalRouter_.FindPortById(held->ingressPortId);
        if (port == nullptr) {
            held_.Release(i);
            continue;
        }
        BACnetNPDU npdu;
        Ingress ingress;
        Restore(*held, npdu, ingress);
        ingress.networkType = port->networkType;
        // HoldForRoute has already lowered the hop count, and this is the one call to Decide that
        // passes true as its last argument; the calls for freshly received messages pass false.
        const Decision decision =
            physicalRouter_.Decide(held->ingressPortId, true, held->dnet, held->hopCount, held->dlen == 0, true);
        // Any other outcome ends the wait with a reject: with the decision's own reason if it is
        // kReject, else with reason 1.
        if (decision.decision == Decision::kDirect || decision.decision == Decision::kNextHop) {
            Forward(decision, npdu, ingress, held->octets.data(), held->length, true);
        } else {
            Reject(ingress, npdu, decision.decision == Decision::kReject ? decision.reason : kRejectNotConnected,
                   held->dnet);
        }
        // Must follow Forward, which reads the APDU octets straight from the slot. It runs after a
        // failed send too, so a message is tried once.
        held_.Release(i);
    }
}

// --- the router's own messages ------------------------------------------------------------

void BACnetNetworkLayer::AnnounceOnPort(std::uint8_t portId, const std::vector<std::uint16_t>& networks) {
    // An empty list is not announced: a port with nothing to offer stays silent.
    if (!networks.empty()) {
        BroadcastOnPort(portId, MessageType::kIAmRouterToNetwork,
                        new (std::nothrow)
                            BACnetIAmRouterToNetwork(networks.data(), static_cast<std::uint16_t>(networks.size())));
    }
}

// The list is worked out separately for each port, since what a router can offer depends on the
// side from which it is asked.
void BACnetNetworkLayer::AnnounceOnEveryPort() {
    for (std::uint8_t i = 0; i < physicalRouter_.GetPortCount(); ++i) {
        BACnetPhysicalRouter::Port port;
        if (physicalRouter_.GetPort(i, port) && port.up) {
            AnnounceOnPort(port.portId, physicalRouter_.ReachableNetworks(port.portId, true));
        }
    }
}

// Handles a network layer message addressed to the router. Most answers are sent directly through
// the data link, with kHandled as the result; kContinue comes back solely from
// ProcessInitializeRoutingTable, after it has filled in the response packet.
std::uint8_t BACnetNetworkLayer::ProcessRouterMessage(BACnetPacket* incoming,
                                                      BACnetNetworkParameters* networkParameters,
                                                      BACnetPacket* response) {
    const BACnetNPDU& npdu = incoming->GetNPDU();
    const std::uint8_t type = npdu.GetNetworkLayerMessageType();
    std::uint8_t portId = 0;
    if (dataLinkLayer_ == nullptr || !FindIngressPort(*networkParameters, &portId)) {
        return kHandled;
    }
    const Ingress ingress = IngressOf(portId, npdu, *networkParameters);
    switch (type) {
        case MessageType::kWhoIsRouterToNetwork:
            ProcessWhoIsRouterToNetwork(npdu, ingress);
            return kHandled;
        case MessageType::kIAmRouterToNetwork:
            ProcessIAmRouterToNetwork(npdu, ingress);
            return kHandled;
        case MessageType::kRejectMessageToNetwork:
            UpdateRouteFromReject(npdu);
            return kHandled;
        case MessageType::kRouterBusyToNetwork:
            ProcessRouterBusyOrAvailable(npdu, ingress, true);
            return kHandled;
        case MessageType::kRouterAvailableToNetwork:
            ProcessRouterBusyOrAvailable(npdu, ingress, false);
            return kHandled;
        case MessageType::kInitializeRoutingTable:
            return ProcessInitializeRoutingTable(npdu, networkParameters, response);
        // Known messages that call for no action here; listing them keeps them out of the error
        // log below.
        case MessageType::kICouldBeRouterToNetwork:
        case MessageType::kInitializeRoutingTableAck:
            return kHandled;
        default:
            break;
    }
    // Covers 0x08 and 0x09, the connection messages, and 0x0A to 0x11, the security messages.
    // Other types that get here, such as 0x14, are logged as unknown.
    if (type >= MessageType::kEstablishConnectionToNetwork && type <= MessageType::kLastSecurityMessage) {
        BACNET_LOG_ERROR(
            "PANIC - Network Message Type (%u) not yet implemented, ignoring. Please contact Brenvik if "
            "you require this functionality.",
            unsigned{type});
    } else {
        BACNET_LOG_ERROR("Received unknown Network Layer Message Type = [%u]", unsigned{type});
    }
    return kHandled;
}

// Answers from the routing table when it can and searches further when it cannot. The checks run
// from cheapest answer to widest effect, so SearchRoute is reached only if nothing before it
// settles the request.
void BACnetNetworkLayer::ProcessWhoIsRouterToNetwork(const BACnetNPDU& npdu, const Ingress& ingress) {
    const auto* message = dynamic_cast<const BACnetWhoIsRouterToNetwork*>(npdu.GetNetworkLayerMessage());
    // A request without a number asks for all networks, and so gets the full list for this port. A
    // message of an unexpected class is treated the same way.
    if (message == nullptr || !message->HasNetworkNumber()) {
        AnnounceOnPort(ingress.portId, physicalRouter_.ReachableNetworks(ingress.portId, true));
        return;
    }
    const std::uint16_t dnet = message->GetNetworkNumber();
    const std::vector<std::uint16_t> reachable = physicalRouter_.ReachableNetworks(ingress.portId, true);
    if (std::find(reachable.begin(), reachable.end(), dnet) != reachable.end()) {
        // Just the requested network is named in the answer, even if the router reaches more.
        AnnounceOnPort(ingress.portId, {dnet});
        return;
    }
    // The network is attached to this router but not on offer to the asking port, so there is
    // neither an answer to give nor another router to look for.
    if (physicalRouter_.IsPortNetwork(dnet)) {
        return;
    }
    // A global request the router fanned out already asks beyond every
    // other port: a search of its own would ask there a second time.
    if (physicalRouter_
            .Decide(ingress.portId, npdu.HasDestination(), npdu.GetDestinationNetwork(), npdu.GetHopCount(),
                    npdu.GetDestinationAddressLength() == 0, false)
            .decision == Decision::kGlobal) {
        return;
    }
    if (npdu.HasSource() && physicalRouter_.IsPortNetwork(npdu.GetSourceNetwork())) {
        BACNET_LOG_FYI(
            "Not searching onward for network=[%u]: SNET=[%u] is directly connected, so the original "
            "request is ours to see there",
            unsigned{dnet}, unsigned{npdu.GetSourceNetwork()});
        return;
    }
    // The asker gets no reply now. If a router answers the search, ProcessIAmRouterToNetwork
    // learns the route, and a later request can be answered from the table.
    SearchRoute(dnet, ingress.portId);
}

// Learns routes from another router's announcement and completes what HoldForRoute began: as soon
// as a network is entered, the messages waiting for it are sent.
void BACnetNetworkLayer::ProcessIAmRouterToNetwork(const BACnetNPDU& npdu, const Ingress& ingress) {
    const auto* message = dynamic_cast<const BACnetIAmRouterToNetwork*>(npdu.GetNetworkLayerMessage());
    if (message == nullptr) {
        return;
    }
    const std::vector<std::uint16_t>& networks = message->GetNetworkNumbers();
    if (networks.size() > MAX_ROUTER_NETWORK_NUMBERS_PER_MESSAGE) {
        BACNET_LOG_FYI(
            "An IAmRouterToNetwork on portId=[%u] listed [%u] networks; only the first [%u] are learned "
            "(MAX_ROUTER_NETWORK_NUMBERS_PER_MESSAGE). The remainder will not be routable through this "
            "router.",
            unsigned{ingress.portId}, static_cast<unsigned>(networks.size()),
            static_cast<unsigned>(MAX_ROUTER_NETWORK_NUMBERS_PER_MESSAGE));
    }
    // Caps the work and table space one message can claim: of 20 listed networks, the first 16 are
    // learned.
    const std::size_t count = std::min(networks.size(), MAX_ROUTER_NETWORK_NUMBERS_PER_MESSAGE);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t network = networks[i];
        // Networks simulated by this device take precedence; a learned route would lead their
        // traffic out to the wire.
        if (virtualRouter_.HasVirtualNetwork(network)) {
            continue;
        }
        // The next hop is the peer, not the sender, because frames must go to the router on this
        // link. Held messages are released only after Learn succeeds, since releasing makes a
        // fresh routing decision.
        if (physicalRouter_.Learn(network, ingress.portId, ingress.peer.octets.data(), ingress.peer.length, Seconds(),
                                  tickCount_)) {
            ReleaseHeldMessagesForNetwork(network);
        }
    }
}

// Marks routes as busy or available again. The list is copied because it may be replaced or
// shortened below.
void BACnetNetworkLayer::ProcessRouterBusyOrAvailable(const BACnetNPDU& npdu, const Ingress& ingress, bool busy) {
    const auto* message = dynamic_cast<const BACnetNetworkNumberListMessage*>(npdu.GetNetworkLayerMessage());
    std::vector<std::uint16_t> networks =
        message != nullptr ? message->GetNetworkNumbers() : std::vector<std::uint16_t>();
    // No list means all networks served through the sending router; it is applied to the networks
    // learned on the ingress port. A message of an unexpected class also yields an empty list and
    // takes this path.
    if (networks.empty()) {
        networks = physicalRouter_.LearnedNetworksOfPort(ingress.portId);
    } else if (networks.size() > MAX_ROUTER_NETWORK_NUMBERS_PER_MESSAGE) {
        networks.resize(MAX_ROUTER_NETWORK_NUMBERS_PER_MESSAGE);
    }
    for (const std::uint16_t network : networks) {
        physicalRouter_.SetBusy(network, busy, Seconds(), tickCount_);
    }
}

// Answers a query of the routing table, which is an Initialize-Routing-Table with zero ports. The
// acknowledgement goes into the caller's response packet instead of being sent from here.
std::uint8_t BACnetNetworkLayer::ProcessInitializeRoutingTable(const BACnetNPDU& npdu,
                                                               BACnetNetworkParameters* networkParameters,
                                                               BACnetPacket* response) {
    const auto* message = dynamic_cast<const BACnetInitializeRoutingTable*>(npdu.GetNetworkLayerMessage());
    if (message == nullptr) {
        return kHandled;
    }
    if (message->GetNumberOfPorts() != 0) {
        BACNET_LOG_FYI(
            "Ignoring an InitializeRoutingTable carrying [%u] ports: storing a supplied routing table is "
            "not implemented, and cl. 6.6.3.8's Ack would assert that it was",
            unsigned{message->GetNumberOfPorts()});
        return kHandled;
    }
    auto* ack = new (std::nothrow) BACnetInitializeRoutingTableAck();
    if (ack == nullptr) {
        BACNET_LOG_ERROR("Out of memory building an InitializeRoutingTableAck");
        return kHandled;
    }
    for (const std::uint16_t network : physicalRouter_.ReachableNetworks(0, false)) {
        // Learned networks have a route that names their port. Directly connected ones have none,
        // so the port is found by comparing network numbers; the loop condition skips that scan
        // when a route exists.
        const BACnetPhysicalRouter::Route* route = physicalRouter_.FindRoute(network);
        std::uint8_t portId = route != nullptr ? route->portId : 0;
        for (std::uint8_t i = 0; route == nullptr && i < physicalRouter_.GetPortCount(); ++i) {
            BACnetPhysicalRouter::Port port;
            if (physicalRouter_.GetPort(i, port) && port.networkNumber == network) {
                portId = port.portId;
            }
        }
        // Every network becomes one entry with no port information, hence length 0 and a null
        // pointer.
        ack->AddPort(BACnetRoutingTableEntry(network, portId, 0, nullptr));
    }
    BACnetNPDU& answer = response->GetNPDU();
    // Addresses the answer from the parameters of the request. The acknowledgement is still a bare
    // pointer at this point and must be deleted on failure; after the hand-over below, the answer
    // owns it.
    if (!answer.SetFromOnlyNetworkParameters(networkParameters)) {
        delete ack;
        return kHandled;
    }
    answer.SetNetworkLayerMessageAndTakeControl(MessageType::kInitializeRoutingTableAck, ack);
    response->SetValid(true);
    return kContinue;
}

// Adjusts the table after another router's reject, whether it was addressed to this router or is
// just passing through. Reason 1 removes the learned route, so the next message starts a new
// search; reason 2 keeps the route but marks it busy. Other reasons concern the message and leave
// the route alone.
void BACnetNetworkLayer::UpdateRouteFromReject(const BACnetNPDU& npdu) {
    const auto* message = dynamic_cast<const BACnetRejectMessageToNetwork*>(npdu.GetNetworkLayerMessage());
    if (message == nullptr) {
        return;
    }
    // Forget is called for reason 1 alone, thanks to the order of the operands. If there was
    // nothing to forget, the second branch does not match either and nothing happens.
    if (message->GetRejectionReason() == kRejectNotConnected && physicalRouter_.Forget(message->GetNetworkNumber())) {
        BACNET_LOG_FYI("Forgot the learned route to dnet=[%u] after a RejectMessageToNetwork with reason 1",
                       unsigned{message->GetNetworkNumber()});
    } else if (message->GetRejectionReason() == 2) {
        physicalRouter_.SetBusy(message->GetNetworkNumber(), true, Seconds(), tickCount_);
    }
}

// --- upkeep ---------------------------------------------------------------------------------

void BACnetNetworkLayer::Loop() {
    // Counts even while the router is inactive, because the limiters and holds measure time with
    // it. It may wrap; HoldPassed allows for that.
    ++tickCount_;
    if (!physicalRouter_.IsActive() || dataLinkLayer_ == nullptr) {
        return;
    }
    dataLinkLayer_->RebindRouterPorts();
    if (physicalRouter_.IsAnnouncementPending()) {
        // Cleared before sending, so that an announcement requested while this one goes out stays
        // pending for the next pass.
        physicalRouter_.SetAnnouncementPending(0);
        AnnounceOnEveryPort();
    }
    const std::uint64_t seconds = Seconds();
    physicalRouter_.Age(seconds, tickCount_);
    // Spreads a backlog over several passes: ten deferred searches leave as 4, 4 and 2 if the
    // limiter permits. When it does not, the rest stay queued in order.
    for (std::size_t sent = 0; sent < kSearchesPerLoop && deferredCount_ != 0; ++sent) {
        if (!searchLimiter_.Take(seconds, tickCount_)) {
            break;
        }
        // Copied first, because the rotation moves the entry away from the front. Taking from the
        // front serves the oldest search first.
        const DeferredSearch search = deferred_[0];
        std::rotate(deferred_.begin(), deferred_.begin() + 1, deferred_.end());
        --deferredCount_;
        SendWhoIsRouterToNetwork(search.dnet, search.exceptPortId);
    }
    // Needed in every pass, as nothing else frees the slot of a message for which no router
    // answers.
    ExpireHeldMessages();
}

}  // namespace ZyrBACnetStack
