#pragma once

#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetRouterEntry;

// The most routes the router keeps, of which at most so many are learned
// from the network, and at most so many through one port.
inline constexpr std::size_t MAX_ROUTER_ROUTES = 32;
inline constexpr std::size_t MAX_LEARNED_ROUTER_ROUTES = 26;
inline constexpr std::size_t MAX_LEARNED_ROUTES_PER_PORT = 16;
// The most ports of the router.
inline constexpr std::size_t MAX_ROUTER_PORTS = 8;

// What the router does with a received NPDU (clause 6.5): the decision,
// the port it leaves through, the hop count it leaves with, the reason of a
// reject and the destination network.
struct BACnetRoutingDecision {
    enum Kind : std::uint8_t {
        kNotRouted = 0,     // processed here as a local message
        kLocalOnly = 1,     // not forwarded, delivered here
        kDirect = 2,        // onto a directly connected network: destination removed
        kGlobal = 3,        // a global broadcast to every other port
        kReject = 4,        // Reject-Message-To-Network with `reason`
        kNextHop = 5,       // to the next router on the way, destination kept
        kUnknownRoute = 6,  // search for a route and hold the message
        kDiscard = 7,       // for a station elsewhere, with no hop left: dropped
    };
    std::uint8_t decision = kNotRouted;
    std::uint8_t egressPortId = 0;
    std::uint8_t hopCount = 0;
    std::uint8_t reason = 0;
    std::uint16_t dnet = 0;
};

// The router between the node's own networks: its ports, each on a
// Network Port object of the node, and the routes to the networks behind
// other routers, learned from I-Am-Router-To-Network or configured. Active
// while routing is enabled and it has at least two ports. Time enters as
// arguments: the host's seconds and the network layer's ticks; a time-out
// passes on whichever bound is reached first, and a clock that runs
// backwards counts as passed.
class BACnetPhysicalRouter {
    BACNET_LOG_CLASS(BACnetPhysicalRouter)
public:
    struct Port {
        std::uint8_t portId = 0;
        std::uint16_t networkNumber = 0;
        std::uint8_t networkType = 0;  // 0 BACnet/IP, 1 MS/TP, 2 BACnet/SC
        // The Network Port object whose data link serves the port.
        std::uint32_t networkPortInstance = 0;
        bool up = false;
    };

    struct Route {
        std::uint16_t networkNumber = 0;
        std::uint8_t portId = 0;
        // The next router's MAC on the port's network; none: the port's broadcast.
        std::array<std::uint8_t, 7> nextHopMac{};
        std::uint8_t nextHopMacLength = 0;
        bool busy = false;
        // Learned from the network (else configured by the operator).
        bool learned = false;
        std::uint64_t refreshedSeconds = 0;
        std::uint32_t refreshedTick = 0;
        std::uint64_t busySeconds = 0;
        std::uint32_t busyTick = 0;
    };

    // --- configuration -------------------------------------------------------------
    // Enabling a router with two ports or more schedules its announcement.
    void SetRoutingEnabled(bool enabled);
    bool IsRoutingEnabled() const { return routingEnabled_; }
    // A port on a network 1 to 65534 that no other port has, with an id and
    // a Network Port of its own.
    bool AddPort(const Port& port);
    void SetPortUp(std::uint8_t portId, bool up);
    // A route the operator configures: never forgotten or marked busy by
    // what the network says.
    bool AddRoute(std::uint16_t networkNumber, std::uint8_t portId, const std::uint8_t* nextHopMac,
                  std::uint8_t nextHopMacLength);

    // --- queries ------------------------------------------------------------------------
    // Routing is enabled and there are at least two ports.
    bool IsActive() const;
    std::uint8_t GetPortCount() const { return static_cast<std::uint8_t>(ports_.size()); }
    bool GetPort(std::uint8_t index, Port& port) const;
    const Port* FindPortById(std::uint8_t portId) const;
    const Port* FindPortOfNetworkPort(std::uint32_t networkPortInstance) const;
    bool FindPortByNetworkType(std::uint8_t networkType, std::uint8_t* portId) const;
    // How many ports have that network type.
    std::size_t CountPortsOfType(std::uint8_t networkType) const;
    // Whether a port serves that network.
    bool IsPortNetwork(std::uint16_t networkNumber) const;
    // Whether the port on `from` may move to `to`: such a port exists, and
    // `to` is a routable network that no other port serves.
    bool CanUpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to) const;
    bool UpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to);
    std::uint8_t GetRouteCount() const { return static_cast<std::uint8_t>(routes_.size()); }
    bool GetRouteEntry(std::uint8_t index, Route& route) const;
    // The route to a network behind another router; null when none is known.
    const Route* FindRoute(std::uint16_t networkNumber) const;
    // The networks reached through the up ports other than `exceptPortId`
    // (theirs and those behind them), at most 32, in port then route order.
    std::vector<std::uint16_t> ReachableNetworks(std::uint8_t exceptPortId, bool exceptAPort) const;
    // One entry per route (network number, next-hop MAC, busy or
    // available), appended; true when all could be made.
    bool GetRoutingTableEntries(std::vector<BACnetRouterEntry>& entries) const;
    // Goes up with every change of the ports and routes.
    std::uint64_t GetRevision() const { return revision_; }
    bool IsAnnouncementPending() const { return announcementPending_; }
    void SetAnnouncementPending(std::uint8_t pending) { announcementPending_ = pending != 0; }

    // The decision for a received NPDU (clause 6.5.2): `ingressPortId` is the
    // port it came on; `hopCountUnchanged` keeps the received hop count.
    BACnetRoutingDecision Decide(std::uint8_t ingressPortId, bool hasDnet, std::uint16_t dnet, std::uint8_t hopCount,
                                 bool dlenZero, bool hopCountUnchanged) const;

    // --- what the network says -----------------------------------------------------------
    // A network reached through a router on `portId`; refreshes a known
    // route. A full budget evicts the least recently refreshed learned route
    // of the port with the most learned routes; with nothing to evict the
    // route is refused.
    bool Learn(std::uint16_t networkNumber, std::uint8_t portId, const std::uint8_t* nextHopMac,
               std::uint8_t nextHopMacLength, std::uint64_t seconds, std::uint32_t tick);
    // Forgets a learned route; false for none (or a configured one).
    bool Forget(std::uint16_t networkNumber);
    // Marks a learned route busy (congestion) or available again.
    bool SetBusy(std::uint16_t networkNumber, bool busy, std::uint64_t seconds, std::uint32_t tick);
    // Every learned route through the port, for a Router-Busy or
    // Router-Available without a list.
    std::vector<std::uint16_t> LearnedNetworksOfPort(std::uint8_t portId) const;
    // Busy routes whose congestion time passed become available; next-hop
    // MACs not refreshed for long fall back to the port's broadcast.
    void Age(std::uint64_t seconds, std::uint32_t tick);

private:
    Port* FindPort(std::uint16_t networkNumber);
    const Port* FindPort(std::uint16_t networkNumber) const;
    Route* FindRouteEntry(std::uint16_t networkNumber);
    // Room for one more learned route through `portId`; false when none.
    bool MakeRoomToLearn(std::uint16_t networkNumber, std::uint8_t portId);

    bool routingEnabled_ = false;
    bool announcementPending_ = false;
    std::vector<Port> ports_;
    std::vector<Route> routes_;
    std::uint64_t revision_ = 0;
};

}  // namespace ZyrBACnetStack
