#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetNetworkParameters;
class BACnetStackNetworkPortBase;
struct BACnetStackCallbackTable;

// One device the stack hosts.
//
// So far it holds what the network layer and the data links ask of a
// device: its instance, its Network Port objects with their settings, and
// its DeviceCommunicationControl state. Its other objects, properties and
// services join it with the rest of the device database.
class BACnetDBDevice {
public:
    static constexpr std::uint16_t kObjectTypeNetworkPort = 56;

    // DeviceCommunicationControl choices (BACnetEnableDisable).
    static constexpr std::uint8_t kEnable = 0;
    static constexpr std::uint8_t kDisable = 1;
    static constexpr std::uint8_t kDisableInitiation = 2;

    explicit BACnetDBDevice(std::uint32_t deviceInstance);
    ~BACnetDBDevice();
    BACnetDBDevice(const BACnetDBDevice&) = delete;
    BACnetDBDevice& operator=(const BACnetDBDevice&) = delete;

    std::uint32_t GetDeviceInstance() const { return deviceInstance_; }

    // The instances of the device's objects of that type, in ascending order
    // (only Network Port objects so far).
    bool GetObjectInstancesOfObjectType(std::uint16_t objectType, std::vector<std::uint32_t>& instances) const;
    // The settings of Network Port `instance`, or null.
    BACnetStackNetworkPortBase* GetNetworkPort(std::uint32_t instance) const;
    // The Network Port through which a message came: the only one when the
    // device has one, else the first of the message's network type.
    bool GetNetworkPortObjectInstanceFromNetworkParameters(const BACnetNetworkParameters* networkParameters,
                                                           const BACnetStackCallbackTable* callbacks,
                                                           std::uint32_t* instance) const;

    // Create the settings of Network Port `instance` for its network type;
    // true without change when the port has them already.
    bool EnableNetworkPortMSTPProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                         std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                         std::uint32_t referencePort);
    bool EnableNetworkPortIPv4Properties(std::uint32_t instance, std::uint32_t protocolLevel,
                                         std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                         std::uint32_t referencePort);
    bool EnableNetworkPortSecureConnectProperties(std::uint32_t instance, std::uint32_t protocolLevel,
                                                  std::uint16_t networkNumber, std::uint8_t networkNumberQuality,
                                                  std::uint32_t referencePort);

    // Whether the device offers the confirmed or unconfirmed service of that
    // choice. Every service counts as offered until the device keeps its
    // Protocol_Services_Supported.
    bool IsConfirmedServiceSupported(std::uint8_t /*serviceChoice*/) const { return true; }
    bool IsUnconfirmedServiceSupported(std::uint8_t /*serviceChoice*/) const { return true; }

    bool IsDeviceCommunicationDisabled() const { return (dccFlags_ & kDccDisabled) != 0; }
    bool IsDeviceCommunicationInitiationDisabled() const { return (dccFlags_ & kDccInitiationDisabled) != 0; }
    // System time in seconds at which the state ends; 0 for none.
    std::uint64_t GetDeviceCommunicationControlEndTime() const { return dccEndTime_; }
    // kEnable clears both flags and the end time; kDisable and
    // kDisableInitiation set their flag alone with the end time.
    bool SetDeviceCommunicationControl(std::uint8_t enableDisable, std::uint64_t endTime);

private:
    static constexpr std::uint8_t kDccDisabled = 0x01;
    static constexpr std::uint8_t kDccInitiationDisabled = 0x02;

    // What every Enable...Properties does; `storage` names the kind of port
    // in its refusals and `checkReferencePort` whether a physical protocol
    // level needs the reference port 4194303.
    bool EnableNetworkPort(std::uint32_t instance, std::uint8_t networkType, std::uint32_t protocolLevel,
                           std::uint16_t networkNumber, std::uint8_t networkNumberQuality, std::uint32_t referencePort,
                           const char* method, const char* storage, bool checkReferencePort);

    std::uint32_t deviceInstance_;
    std::map<std::uint32_t, std::unique_ptr<BACnetStackNetworkPortBase>> networkPorts_;
    std::uint8_t dccFlags_ = 0;
    std::uint64_t dccEndTime_ = 0;
};

}  // namespace ZyrBACnetStack
