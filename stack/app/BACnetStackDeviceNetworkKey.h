#pragma once

#include "stack/network/BACnetStackNetworkKey.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;

// A peer as one local device sees it: the device instance and the peer's
// network key. Keys order by the device instance first.
class BACnetStackDeviceNetworkKey : public BACnetStackNetworkKey {
public:
    BACnetStackDeviceNetworkKey() = default;
    // The peer of a received message: its connection string, network type,
    // SNET and SADR. Null parameters leave the network key empty.
    BACnetStackDeviceNetworkKey(std::uint32_t deviceInstance, const BACnetNetworkParameters* networkParameters);
    BACnetStackDeviceNetworkKey(const BACnetStackDeviceNetworkKey&) = default;
    BACnetStackDeviceNetworkKey& operator=(const BACnetStackDeviceNetworkKey&) = default;
    ~BACnetStackDeviceNetworkKey() override = default;

    void Reset() override;

    std::uint32_t GetDeviceInstance() const { return deviceInstance_; }

    bool operator<(const BACnetStackDeviceNetworkKey& other) const;

private:
    std::uint32_t deviceInstance_ = 0;
};

}  // namespace ZyrBACnetStack
