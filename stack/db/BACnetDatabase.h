#pragma once

#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;

// The devices the stack hosts, in the order they were added; the first is
// the main device, the node's own.
//
// So far it holds the devices with their objects, File and Network Port
// settings, services and switched properties; the transaction stores, the
// property access and the devices' periodic work join it with the rest of
// the device database.
class BACnetDatabase {
    BACNET_LOG_CLASS(BACnetDatabase)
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
    // The device at `index` in the order added, or null.
    BACnetDBDevice* GetDeviceByIndex(std::size_t index) const;
    bool DeleteDevice(std::uint32_t deviceInstance);
    // Gives a device a new instance; false when the old one does not exist
    // or the new one is taken or out of range.
    bool UpdateDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance);

    // Objects by raw identifier (type << 22 | instance).
    bool AddObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier);
    bool ObjectExists(std::uint32_t deviceInstance, std::uint32_t objectIdentifier) const;
    bool DeleteObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier);
    // File object `instance`: File_Read_Only is !writable, File_Size is
    // writable for a writable stream file, Record_Count is kept for record
    // access; a configuration file is listed in Configuration_Files.
    bool AddFileObject(std::uint32_t deviceInstance, std::uint32_t instance, bool writable, bool configurationFile,
                       std::uint8_t fileAccessMethod);
    // Bit `service` of the device's Protocol_Services_Supported, with the
    // properties that go with it.
    bool SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled);
    bool SetPropertyEnabled(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                            std::uint32_t propertyIdentifier, bool enabled);

    // Adds Network Port `instance` of `networkType` (BACnetNetworkType) to
    // the device.
    bool AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t instance, std::uint8_t networkType,
                              std::uint32_t protocolLevel, std::uint16_t networkNumber,
                              std::uint8_t networkNumberQuality, std::uint32_t referencePort);

private:
    std::vector<std::unique_ptr<BACnetDBDevice>> devices_;
};

}  // namespace ZyrBACnetStack
