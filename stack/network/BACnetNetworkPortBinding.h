#pragma once

#include "stack/network/BACnetNetworkParameters.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Which Network Port object (of which device) has claimed a data link. A
// data link starts unbound; the data-link layer binds it when a Network
// Port claims it.
class BACnetNetworkPortBinding {
public:
    void BindToNetworkPort(std::uint32_t deviceInstance, std::uint32_t networkPortInstance) {
        bound_ = true;
        deviceInstance_ = deviceInstance;
        networkPortInstance_ = networkPortInstance;
    }
    bool IsBoundToNetworkPort() const { return bound_; }
    bool IsBoundTo(std::uint32_t deviceInstance, std::uint32_t networkPortInstance) const {
        return bound_ && deviceInstance_ == deviceInstance && networkPortInstance_ == networkPortInstance;
    }
    // Follows a change of the device's instance.
    void UpdateBoundDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance) {
        if (bound_ && deviceInstance_ == oldInstance) {
            deviceInstance_ = newInstance;
        }
    }
    std::uint32_t GetBoundDeviceInstance() const { return deviceInstance_; }
    // As stored, also while not bound.
    std::uint32_t GetBoundNetworkPortInstance() const { return networkPortInstance_; }

protected:
    // The bound Network Port, or none.
    std::uint32_t BoundNetworkPortOrNone() const { return bound_ ? networkPortInstance_ : BACNET_NETWORK_PORT_DEFAULT; }
    void ClearBinding() { *this = BACnetNetworkPortBinding(); }

private:
    bool bound_ = false;
    std::uint32_t deviceInstance_ = 0;
    std::uint32_t networkPortInstance_ = 0;
};

}  // namespace ZyrBACnetStack
