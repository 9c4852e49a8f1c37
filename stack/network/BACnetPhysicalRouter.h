#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

// The most routes the router keeps.
inline constexpr std::size_t MAX_ROUTER_ROUTES = 32;

// The router between the node's own networks: its ports and the routes it
// has learned. No operation of the stack adds a port or switches routing
// on, so the tables stay empty and the router is never active; every query
// answers from the empty tables.
class BACnetPhysicalRouter {
public:
    struct Port {
        std::uint8_t portId = 0;
        std::uint16_t networkNumber = 0;
        std::uint8_t networkType = 0;  // 0 BACnet/IP, 1 MS/TP, 2 BACnet/SC
        bool up = false;
    };

    struct Route {
        std::uint16_t networkNumber = 0;
        std::uint8_t portId = 0;
        std::array<std::uint8_t, 7> nextHopMac{};
        std::uint8_t nextHopMacLength = 0;
        bool busy = false;
    };

    // Routing is enabled and there are at least two ports.
    bool IsActive() const;
    std::uint8_t GetPortCount() const { return static_cast<std::uint8_t>(ports_.size()); }
    bool GetPort(std::uint8_t index, Port& port) const;
    bool FindPortByNetworkType(std::uint8_t networkType, std::uint8_t* portId) const;
    // Whether a port serves that network.
    bool IsPortNetwork(std::uint16_t networkNumber) const;
    // Whether the port on `from` may move to `to`: such a port exists, and
    // `to` is a routable network that no other port serves.
    bool CanUpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to) const;
    bool UpdatePortNetworkNumber(std::uint16_t from, std::uint16_t to);
    std::uint8_t GetRouteCount() const { return routeCount_; }
    bool GetRouteEntry(std::uint8_t index, Route& route) const;
    bool IsAnnouncementPending() const { return announcementPending_; }
    void SetAnnouncementPending(std::uint8_t pending) { announcementPending_ = pending != 0; }

private:
    Port* FindPort(std::uint16_t networkNumber);
    const Port* FindPort(std::uint16_t networkNumber) const;

    bool routingEnabled_ = false;
    bool announcementPending_ = false;
    std::vector<Port> ports_;
    std::array<Route, MAX_ROUTER_ROUTES> routes_{};
    std::uint8_t routeCount_ = 0;
};

}  // namespace ZyrBACnetStack
