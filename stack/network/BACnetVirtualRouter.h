#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ZyrBACnetStack {

class BACnetNetworkDatabase;

// The virtual networks behind this node and the virtual devices on each.
// No operation of the stack adds a virtual network, so the table stays
// empty and no device is a virtual device.
class BACnetVirtualRouter {
    BACNET_LOG_CLASS(BACnetVirtualRouter)
public:
    bool InitializeServices(BACnetNetworkDatabase* database);

    bool HasVirtualNetwork(std::uint16_t networkNumber) const;
    bool IsVirtualDevice(std::uint32_t deviceInstance) const;
    // The virtual network listing the device, 0 when none does.
    std::uint16_t GetVirtualNetworkOfDevice(std::uint32_t deviceInstance) const;
    // Gives a virtual device a new instance, which no network may list yet.
    bool UpdateVirtualDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance);
    // Moves a virtual network's devices to a new, unused, routable number.
    bool UpdateVirtualNetworkNumber(std::uint16_t oldNetwork, std::uint16_t newNetwork);

private:
    BACnetNetworkDatabase* database_ = nullptr;
    std::map<std::uint16_t, std::vector<std::uint32_t>> networks_;
};

}  // namespace ZyrBACnetStack
