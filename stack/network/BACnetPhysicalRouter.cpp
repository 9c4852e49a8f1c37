/*
 * Decides where a received message goes and keeps the two tables behind that decision, ports_ and
 * routes_. Decide changes nothing: it looks for the destination among the ports first, then among
 * the routes, whose portId leads back to a port. Learn, Forget, SetBusy and Age act on learned
 * routes only, while AddRoute writes configured ones. Ports have to be added before the routes
 * through them, because AddRoute and Learn refuse an unknown port id. Enabling routing, adding a
 * port or renumbering one can set announcementPending_, which stays set until
 * SetAnnouncementPending clears it.
 */
#include "stack/network/BACnetPhysicalRouter.h"

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetRouterEntry.h"

#include <algorithm>
#include <utility>

namespace ZyrBACnetStack {

namespace {

constexpr std::size_t kPortsOfARouter = 2;
// The most networks one announcement lists.
constexpr std::size_t kMaxAnnouncedNetworks = 32;
constexpr std::uint8_t kRouteAvailable = 0;
constexpr std::uint8_t kRouteBusy = 1;
// How long congestion lasts, and how long a learned next hop is trusted.
constexpr std::uint64_t kBusySeconds = 30;
// Each tick bound equals its bound in seconds at 5000 ticks a second: 30 * 5000 = 150000 here and
// 1800 * 5000 = 9000000 below. Change both values of a pair together, since the shorter one
// decides.
constexpr std::uint32_t kBusyTicks = 150000;
constexpr std::uint64_t kNextHopSeconds = 1800;
constexpr std::uint32_t kNextHopTicks = 9000000;

// Whether a bound of `seconds` or `ticks` has passed since (sinceSeconds, sinceTick).
bool Passed(std::uint64_t nowSeconds, std::uint32_t nowTick, std::uint64_t sinceSeconds, std::uint32_t sinceTick,
            std::uint64_t seconds, std::uint32_t ticks) {
    // The tick difference is taken modulo 2^32, so a counter that wrapped still measures
    // correctly: from 4294967290 to 10 is 16 ticks.
    return nowSeconds < sinceSeconds || nowSeconds - sinceSeconds >= seconds ||
           static_cast<std::uint32_t>(nowTick - sinceTick) >= ticks;
}

// Leaves 1 to 65534, the numbers a port or route may carry. The two excluded values have meanings
// of their own in Decide, which handles them before it searches the tables.
bool IsRoutable(std::uint16_t networkNumber) {
    return networkNumber != kLocalNetwork && networkNumber != kGlobalBroadcastNetwork;
}

}  // namespace

// --- configuration ---------------------------------------------------------------

void BACnetPhysicalRouter::SetRoutingEnabled(bool enabled) {
    // Tested before routingEnabled_ is overwritten, so only the change from off to on asks for an
    // announcement; enabling twice does not.
    if (enabled && !routingEnabled_ && ports_.size() >= kPortsOfARouter) {
        announcementPending_ = true;
    }
    routingEnabled_ = enabled;
    ++revision_;
}

bool BACnetPhysicalRouter::AddPort(const Port& port) {
    if (ports_.size() >= MAX_ROUTER_PORTS) {
        BACNET_LOG_ERROR("Cannot add router portId=[%u]: the router has its [%u] ports already", unsigned{port.portId},
                         static_cast<unsigned>(MAX_ROUTER_PORTS));
        return false;
    }
    if (!IsRoutable(port.networkNumber)) {
        BACNET_LOG_ERROR(
            "Cannot add router portId=[%u]: network=[%u] is not a network a router can serve (1 to "
            "65534)",
            unsigned{port.portId}, unsigned{port.networkNumber});
        return false;
    }
    // Id, network and Network Port are each used as a lookup key by a find method that returns the
    // first match, so a duplicate would hide the later port.
    const bool clash = std::any_of(ports_.begin(), ports_.end(), [&port](const Port& other) {
        return other.portId == port.portId || other.networkNumber == port.networkNumber ||
               other.networkPortInstance == port.networkPortInstance;
    });
    if (clash) {
        BACNET_LOG_ERROR(
            "Cannot add router portId=[%u] on network=[%u]: another port has that id, that network or "
            "that Network Port",
            unsigned{port.portId}, unsigned{port.networkNumber});
        return false;
    }
    ports_.push_back(port);
    // A learned route to the port's own network is not a route any more.
    Forget(port.networkNumber);
    // The port that makes the router active triggers the announcement, and so does each one added
    // after it.
    if (routingEnabled_ && ports_.size() >= kPortsOfARouter) {
        announcementPending_ = true;
    }
    ++revision_;
    return true;
}

void BACnetPhysicalRouter::SetPortUp(std::uint8_t portId, bool up) {
    for (Port& port : ports_) {
        // Setting the state a port already has leaves revision_ alone, and an unknown id is
        // ignored without a report.
        if (port.portId == portId && port.up != up) {
            port.up = up;
            ++revision_;
        }
    }
}

// Configures a new route or overwrites the existing one for that network. A learned route is
// turned into a configured one in place, because assigning Route{} clears learned, busy and the
// time stamps.
bool BACnetPhysicalRouter::AddRoute(std::uint16_t networkNumber, std::uint8_t portId, const std::uint8_t* nextHopMac,
                                    std::uint8_t nextHopMacLength) {
    if (!IsRoutable(networkNumber) || FindPort(networkNumber) != nullptr || FindPortById(portId) == nullptr ||
        nextHopMacLength > Route{}.nextHopMac.size() || (nextHopMacLength != 0 && nextHopMac == nullptr)) {
        BACNET_LOG_ERROR("Cannot configure a route to dnet=[%u] through portId=[%u]", unsigned{networkNumber},
                         unsigned{portId});
        return false;
    }
    Route* route = FindRouteEntry(networkNumber);
    if (route == nullptr) {
        // Only a new entry needs room. Configured routes are held to the total of 32 and not to
        // the learned limits, so with 32 entries one learned route is evicted, and if all 32 are
        // configured the call fails.
        if (routes_.size() >= MAX_ROUTER_ROUTES && !MakeRoomToLearn(networkNumber, portId)) {
            return false;
        }
        routes_.emplace_back();
        // Fetched after emplace_back, which may reallocate the vector and leave earlier pointers
        // into routes_ dangling.
        route = &routes_.back();
    }
    *route = Route{};
    route->networkNumber = networkNumber;
    route->portId = portId;
    std::copy_n(nextHopMac, nextHopMacLength, route->nextHopMac.begin());
    route->nextHopMacLength = nextHopMacLength;
    ++revision_;
    return true;
}

// --- queries -------------------------------------------------------------------------

bool BACnetPhysicalRouter::IsActive() const {
    return routingEnabled_ && ports_.size() >= kPortsOfARouter;
}

bool BACnetPhysicalRouter::GetPort(std::uint8_t index, Port& port) const {
    if (index >= ports_.size()) {
        return false;
    }
    port = ports_[index];
    return true;
}

// The pointer refers into ports_, so it must not be kept across AddPort, whose push_back may move
// the elements.
const BACnetPhysicalRouter::Port* BACnetPhysicalRouter::FindPortById(std::uint8_t portId) const {
    const auto found =
        std::find_if(ports_.begin(), ports_.end(), [portId](const Port& port) { return port.portId == portId; });
    return found == ports_.end() ? nullptr : &*found;
}

const BACnetPhysicalRouter::Port* BACnetPhysicalRouter::FindPortOfNetworkPort(std::uint32_t networkPortInstance) const {
    const auto found = std::find_if(ports_.begin(), ports_.end(), [networkPortInstance](const Port& port) {
        return port.networkPortInstance == networkPortInstance;
    });
    return found == ports_.end() ? nullptr : &*found;
}

// With several ports of one type the one added first is reported. A null portId turns the call
// into a plain test for existence.
bool BACnetPhysicalRouter::FindPortByNetworkType(std::uint8_t networkType, std::uint8_t* portId) const {
    const auto found = std::find_if(ports_.begin(), ports_.end(),
                                    [networkType](const Port& port) { return port.networkType == networkType; });
    if (found == ports_.end()) {
        return false;
    }
    if (portId != nullptr) {
        *portId = found->portId;
    }
    return true;
}

std::size_t BACnetPhysicalRouter::CountPortsOfType(std::uint8_t networkType) const {
    return static_cast<std::size_t>(std::count_if(
        ports_.begin(), ports_.end(), [networkType](const Port& port) { return port.networkType == networkType; }));
}

bool BACnetPhysicalRouter::IsPortNetwork(std::uint16_t networkNumber) const {
    return FindPort(networkNumber) != nullptr;
}

bool BACnetPhysicalRouter::CanUpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to) const {
    if (FindPort(from) == nullptr) {
        return false;
    }
    if (!IsRoutable(to)) {
        return false;
    }
    // Keeping the same number has to be allowed explicitly, since FindPort(to) would otherwise
    // find the port itself and refuse.
    return from == to || FindPort(to) == nullptr;
}

bool BACnetPhysicalRouter::UpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to) {
    if (!CanUpdatePortNetworkNumber(from, to)) {
        return false;
    }
    // Renumbering to the same value succeeds without a new announcement or revision. For a real
    // change, the learned route to the new number is dropped, as the network is now directly
    // connected.
    if (from != to) {
        FindPort(from)->networkNumber = to;
        Forget(to);
        announcementPending_ = true;
        ++revision_;
    }
    return true;
}

bool BACnetPhysicalRouter::GetRouteEntry(std::uint8_t index, Route& route) const {
    if (index >= routes_.size()) {
        return false;
    }
    route = routes_[index];
    return true;
}

const BACnetPhysicalRouter::Route* BACnetPhysicalRouter::FindRoute(std::uint16_t networkNumber) const {
    const auto found = std::find_if(routes_.begin(), routes_.end(), [networkNumber](const Route& route) {
        return route.networkNumber == networkNumber;
    });
    return found == routes_.end() ? nullptr : &*found;
}

BACnetPhysicalRouter::Route* BACnetPhysicalRouter::FindRouteEntry(std::uint16_t networkNumber) {
    return const_cast<Route*>(std::as_const(*this).FindRoute(networkNumber));
}

std::vector<std::uint16_t> BACnetPhysicalRouter::ReachableNetworks(std::uint8_t exceptPortId, bool exceptAPort) const {
    std::vector<std::uint16_t> networks;
    // A route counts only while the port it uses is up. exceptAPort is a separate flag because
    // every portId value, 0 included, may belong to a real port.
    const auto counts = [&](std::uint8_t portId) {
        const Port* port = FindPortById(portId);
        return port != nullptr && port->up && (!exceptAPort || portId != exceptPortId);
    };
    // Ports go first so that the limit cuts routes and not the router's own networks: 8 ports and
    // 32 routes would make 40, of which all 8 ports and the first 24 routes are listed.
    for (const Port& port : ports_) {
        if (networks.size() < kMaxAnnouncedNetworks && counts(port.portId)) {
            networks.push_back(port.networkNumber);
        }
    }
    for (const Route& route : routes_) {
        if (networks.size() < kMaxAnnouncedNetworks && counts(route.portId)) {
            networks.push_back(route.networkNumber);
        }
    }
    return networks;
}

bool BACnetPhysicalRouter::GetRoutingTableEntries(std::vector<BACnetRouterEntry>& entries) const {
    bool allMade = true;
    for (const Route& route : routes_) {
        BACnetRouterEntry entry;
        if (!entry.SetRouterEntry(route.networkNumber, route.nextHopMac.data(), route.nextHopMacLength,
                                  route.busy ? kRouteBusy : kRouteAvailable, false, 0)) {
            // One route that cannot be turned into an entry does not stop the rest; the caller
            // gets the others and a false result.
            allMade = false;
            continue;
        }
        entries.push_back(entry);
    }
    return allMade;
}

BACnetRoutingDecision BACnetPhysicalRouter::Decide(std::uint8_t ingressPortId, bool hasDnet, std::uint16_t dnet,
                                                   std::uint8_t hopCount, bool dlenZero, bool hopCountUnchanged) const {
    BACnetRoutingDecision result;
    result.dnet = dnet;
    if (!hasDnet || dnet == kLocalNetwork || !IsActive()) {
        return result;
    }
    // A count of 0 stays 0, since subtracting would wrap it to 255 and give an exhausted message a
    // fresh life. Otherwise 255 becomes 254.
    result.hopCount = hopCountUnchanged || hopCount == 0 ? hopCount : static_cast<std::uint8_t>(hopCount - 1);
    // The reduced count decides for a global broadcast: received with 2 it goes on with 1,
    // received with 1 it is only delivered here.
    if (dnet == kGlobalBroadcastNetwork) {
        result.decision = result.hopCount > 0 ? BACnetRoutingDecision::kGlobal : BACnetRoutingDecision::kLocalOnly;
        return result;
    }
    const Port* ingress = FindPortById(ingressPortId);
    // A message for the network it came from needs no routing, so the decision stays kNotRouted.
    if (ingress != nullptr && ingress->networkNumber == dnet) {
        return result;
    }
    const Port* direct = FindPort(dnet);
    const Route* route = direct == nullptr ? FindRoute(dnet) : nullptr;
    // A direct port wins over any route to the same network. A route whose port no longer resolves
    // gives null and is treated below like an unknown destination.
    const Port* egress = direct != nullptr ? direct : route != nullptr ? FindPortById(route->portId) : nullptr;
    if (egress == nullptr || !egress->up) {
        // Broadcasts to the remote network and messages without a hop left do not start a route
        // search. Others get reason 1, which RejectionReasonText renders as notConnectedToDNET.
        if (dlenZero || result.hopCount == 0) {
            result.decision = BACnetRoutingDecision::kLocalOnly;
        } else {
            result.decision = BACnetRoutingDecision::kUnknownRoute;
            result.reason = 1;
        }
        return result;
    }
    // Forwarding through the arrival port would send the message back onto the link it came from.
    if (egress->portId == ingressPortId) {
        result.decision = BACnetRoutingDecision::kLocalOnly;
        return result;
    }
    result.egressPortId = egress->portId;
    // Checked before the hop count, so a busy route yields a reject with reason 2 (routerBusy)
    // even for a message that has run out of hops.
    if (route != nullptr && route->busy) {
        result.decision = BACnetRoutingDecision::kReject;
        result.reason = 2;
        return result;
    }
    if (direct != nullptr) {
        // A message that arrived with no hop left is not routed on; a
        // broadcast on that network is this node's there too.
        const bool noHopLeft = hopCount == 0 && !hopCountUnchanged;
        result.decision = !noHopLeft ? BACnetRoutingDecision::kDirect
                          : dlenZero ? BACnetRoutingDecision::kLocalOnly
                                     : BACnetRoutingDecision::kDiscard;
        return result;
    }
    // Unlike the direct case, this tests the reduced count, because another router has to handle
    // the message next. Received with 1, it is still delivered to a direct network but not passed
    // to a next router; received with 2, it goes on with 1.
    result.decision = result.hopCount == 0 ? BACnetRoutingDecision::kLocalOnly : BACnetRoutingDecision::kNextHop;
    return result;
}

// --- what the network says -------------------------------------------------------------

bool BACnetPhysicalRouter::MakeRoomToLearn(std::uint16_t networkNumber, std::uint8_t portId) {
    const auto learnedThrough = [this](std::uint8_t id) {
        return static_cast<std::size_t>(std::count_if(
            routes_.begin(), routes_.end(), [id](const Route& route) { return route.learned && route.portId == id; }));
    };
    const std::size_t learned = static_cast<std::size_t>(
        std::count_if(routes_.begin(), routes_.end(), [](const Route& route) { return route.learned; }));
    if (routes_.size() < MAX_ROUTER_ROUTES && learned < MAX_LEARNED_ROUTER_ROUTES &&
        learnedThrough(portId) < MAX_LEARNED_ROUTES_PER_PORT) {
        return true;
    }
    // The learning port when it is at its own limit, else the port that
    // learned the most (the learning port on a tie).
    std::uint8_t victimPort = portId;
    // Taking from the port with the most keeps one busy link from crowding out the others. With 15
    // routes learned on port 1 and 11 on port 2, the total of 26 is reached, and a new route on
    // port 2 evicts one from port 1.
    if (learnedThrough(portId) < MAX_LEARNED_ROUTES_PER_PORT) {
        std::size_t most = learnedThrough(portId);
        for (const Port& port : ports_) {
            if (learnedThrough(port.portId) > most) {
                most = learnedThrough(port.portId);
                victimPort = port.portId;
            }
        }
    }
    auto victim = routes_.end();
    for (auto it = routes_.begin(); it != routes_.end(); ++it) {
        // Equal seconds are settled by the signed tick difference, which survives a wrap:
        // 4294967280 minus 16 gives -32, so the first is older although its value is larger.
        if (it->learned && it->portId == victimPort &&
            (victim == routes_.end() || it->refreshedSeconds < victim->refreshedSeconds ||
             (it->refreshedSeconds == victim->refreshedSeconds &&
              static_cast<std::int32_t>(it->refreshedTick - victim->refreshedTick) < 0))) {
            victim = it;
        }
    }
    if (victim == routes_.end()) {
        BACNET_LOG_ERROR(
            "Cannot learn dnet=[%u] on portId=[%u]: the learned-route budget is full and nothing in it "
            "was learned from the network",
            unsigned{networkNumber}, unsigned{portId});
        return false;
    }
    BACNET_LOG_FYI(
        "Evicting the least recently refreshed learned route dnet=[%u] on portId=[%u] to make room for "
        "dnet=[%u] on portId=[%u]",
        unsigned{victim->networkNumber}, unsigned{victim->portId}, unsigned{networkNumber}, unsigned{portId});
    routes_.erase(victim);
    return true;
}

// Takes in one reported network. False means refused, for an unroutable number, a network of the
// router's own, an unknown port or no room.
bool BACnetPhysicalRouter::Learn(std::uint16_t networkNumber, std::uint8_t portId, const std::uint8_t* nextHopMac,
                                 std::uint8_t nextHopMacLength, std::uint64_t seconds, std::uint32_t tick) {
    if (!IsRoutable(networkNumber) || FindPort(networkNumber) != nullptr || FindPortById(portId) == nullptr) {
        return false;
    }
    // A null MAC counts as length 0 whatever length was passed, and the length is capped at the
    // size of nextHopMac so that the copy stays inside the array.
    const std::uint8_t macLength =
        nextHopMac == nullptr ? 0 : std::min<std::uint8_t>(nextHopMacLength, static_cast<std::uint8_t>(7));
    Route* route = FindRouteEntry(networkNumber);
    // A configured route takes precedence over the report. The result is still true, as the
    // network is reachable, but nothing is changed.
    if (route != nullptr && !route->learned) {
        return true;
    }
    // A move to another port is handled as a new route so that the limits of the new port apply;
    // any busy mark goes with the old entry. A refresh on the same port keeps the mark.
    if (route == nullptr || route->portId != portId) {
        if (route != nullptr) {
            Forget(networkNumber);
        }
        if (!MakeRoomToLearn(networkNumber, portId)) {
            return false;
        }
        routes_.emplace_back();
        route = &routes_.back();
        route->networkNumber = networkNumber;
        route->portId = portId;
        route->learned = true;
    }
    // Cleared first so that no octets of a longer earlier MAC remain behind a shorter one.
    route->nextHopMac.fill(0);
    std::copy_n(nextHopMac, macLength, route->nextHopMac.begin());
    route->nextHopMacLength = macLength;
    route->refreshedSeconds = seconds;
    route->refreshedTick = tick;
    ++revision_;
    return true;
}

bool BACnetPhysicalRouter::Forget(std::uint16_t networkNumber) {
    const auto found = std::find_if(routes_.begin(), routes_.end(), [networkNumber](const Route& route) {
        return route.learned && route.networkNumber == networkNumber;
    });
    if (found == routes_.end()) {
        return false;
    }
    routes_.erase(found);
    ++revision_;
    return true;
}

bool BACnetPhysicalRouter::SetBusy(std::uint16_t networkNumber, bool busy, std::uint64_t seconds, std::uint32_t tick) {
    Route* route = FindRouteEntry(networkNumber);
    if (route == nullptr || !route->learned) {
        return false;
    }
    // A repeated busy report restarts the 30 seconds but does not raise revision_, because the
    // visible state is the same.
    if (route->busy != busy) {
        ++revision_;
    }
    route->busy = busy;
    route->busySeconds = seconds;
    route->busyTick = tick;
    return true;
}

// The numbers are returned as a copy, so the caller can call Forget or SetBusy while going through
// them.
std::vector<std::uint16_t> BACnetPhysicalRouter::LearnedNetworksOfPort(std::uint8_t portId) const {
    std::vector<std::uint16_t> networks;
    for (const Route& route : routes_) {
        if (route.learned && route.portId == portId) {
            networks.push_back(route.networkNumber);
        }
    }
    return networks;
}

void BACnetPhysicalRouter::Age(std::uint64_t seconds, std::uint32_t tick) {
    for (Route& route : routes_) {
        if (route.busy && Passed(seconds, tick, route.busySeconds, route.busyTick, kBusySeconds, kBusyTicks)) {
            route.busy = false;
            ++revision_;
            BACNET_LOG_FYI("Congestion control on dnet=[%u] has expired", unsigned{route.networkNumber});
        }
        // Only the MAC expires, not the route. The length test keeps a route already without a MAC
        // from raising revision_ and logging again on every call.
        if (route.learned && route.nextHopMacLength != 0 &&
            Passed(seconds, tick, route.refreshedSeconds, route.refreshedTick, kNextHopSeconds, kNextHopTicks)) {
            route.nextHopMac.fill(0);
            route.nextHopMacLength = 0;
            ++revision_;
            BACNET_LOG_FYI(
                "Aging out the learned next-hop MAC for dnet=[%u]: falling back to the egress link's "
                "broadcast MAC",
                unsigned{route.networkNumber});
        }
    }
}

BACnetPhysicalRouter::Port* BACnetPhysicalRouter::FindPort(std::uint16_t networkNumber) {
    // as_const selects the const overload; without it this function would call itself endlessly.
    // Casting the const away is valid because this overload runs only on a non-const router.
    return const_cast<Port*>(std::as_const(*this).FindPort(networkNumber));
}

const BACnetPhysicalRouter::Port* BACnetPhysicalRouter::FindPort(std::uint16_t networkNumber) const {
    const auto found = std::find_if(ports_.begin(), ports_.end(),
                                    [networkNumber](const Port& port) { return port.networkNumber == networkNumber; });
    return found == ports_.end() ? nullptr : &*found;
}

}  // namespace ZyrBACnetStack
