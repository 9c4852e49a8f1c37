#pragma once

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetNetworkDevice;

// What the network layer uses of the stack's device database: the devices
// it answers for and the main device, the node's own, as the network layer
// sees them. The device database (BACnetDatabase) implements it.
class BACnetNetworkDatabase {
public:
    virtual ~BACnetNetworkDatabase() = default;

    // Empties `devices`, then appends every device in the order added, as
    // the network layer sees it.
    virtual void GetNetworkDevices(std::vector<BACnetNetworkDevice*>& devices) const = 0;
    // The main device; null when there is none.
    virtual BACnetNetworkDevice* GetMainNetworkDevice() const = 0;
    // The device of that instance; null when there is none.
    virtual BACnetNetworkDevice* GetNetworkDevice(std::uint32_t deviceInstance) const = 0;
    // Whether a device has a secure-connect Network Port out of service.
    virtual bool IsAnySCNetworkPortOutOfService() const = 0;

protected:
    BACnetNetworkDatabase() = default;
    BACnetNetworkDatabase(const BACnetNetworkDatabase&) = default;
    BACnetNetworkDatabase& operator=(const BACnetNetworkDatabase&) = default;
};

}  // namespace ZyrBACnetStack
