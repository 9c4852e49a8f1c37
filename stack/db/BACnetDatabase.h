#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;

// The devices the stack hosts, in the order they were added; the first is
// the main device, the node's own.
//
// So far it holds the devices and their Network Port objects; the
// transaction stores and the object and property operations join it with
// the rest of the device database.
class BACnetDatabase {
public:
    // Device and object instances run from 0 to 4194302.
    static constexpr std::uint32_t kMaxInstance = 4194302;

    BACnetDatabase();
    ~BACnetDatabase();
    BACnetDatabase(const BACnetDatabase&) = delete;
    BACnetDatabase& operator=(const BACnetDatabase&) = delete;

    // True also when the device is there already.
    bool AddDevice(std::uint32_t deviceInstance);
    BACnetDBDevice* GetDevice(std::uint32_t deviceInstance) const;
    BACnetDBDevice* GetMainDevice() const;
    // Empties `devices`, then appends every device in the order added.
    void GetDevices(std::vector<BACnetDBDevice*>& devices) const;
    std::size_t GetDeviceCount() const { return devices_.size(); }

    // Adds Network Port `instance` of `networkType` (BACnetNetworkType) to
    // the device.
    bool AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t instance, std::uint8_t networkType,
                              std::uint32_t protocolLevel, std::uint16_t networkNumber,
                              std::uint8_t networkNumberQuality, std::uint32_t referencePort);

private:
    std::vector<std::unique_ptr<BACnetDBDevice>> devices_;
};

}  // namespace ZyrBACnetStack
