#pragma once

#include <cstdint>
#include <memory>

namespace ZyrBACnetStack {

class BACnetPacket;

// What the network layer's router needs of the data links behind its ports:
// a packet of a port's network type, sending a routed packet out of a port
// and binding the ports to the data links again. The data-link layer (BACnetDataLinkLayer) implements it and
// hands itself to the network layer.
class BACnetRouterPortLinks {
public:
    virtual ~BACnetRouterPortLinks() = default;

    // Binds every data link in use to the router port on its Network Port,
    // if the router has one, and tells the router which ports are up.
    virtual void RebindRouterPorts() = 0;
    // A packet the router sends onto its port `portId` (of `networkType`):
    // to the next hop `mac` on that network or, without one, as a broadcast
    // there.
    virtual bool SendRoutedPacket(std::uint8_t portId, std::uint8_t networkType, BACnetPacket* packet,
                                  const std::uint8_t* mac, std::uint8_t macLength) = 0;
    // A new, empty packet of the class the data links of `networkType` (a
    // router port's) send; null for a type without one or when memory runs
    // out.
    virtual std::unique_ptr<BACnetPacket> NewPacket(std::uint8_t networkType) = 0;

protected:
    BACnetRouterPortLinks() = default;
    BACnetRouterPortLinks(const BACnetRouterPortLinks&) = default;
    BACnetRouterPortLinks& operator=(const BACnetRouterPortLinks&) = default;
};

}  // namespace ZyrBACnetStack
