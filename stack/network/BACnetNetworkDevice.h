#pragma once

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetNetworkParameters;
class BACnetStackNetworkPortBase;
struct BACnetStackCallbackTable;

// What the network layer and the data links use of a device of the stack:
// its instance, its DeviceCommunicationControl state and its Network Ports.
// The device database's device (BACnetDBDevice) implements it.
class BACnetNetworkDevice {
public:
    virtual ~BACnetNetworkDevice() = default;

    // The raw identifier of an object: type in the top 10 bits, instance in
    // the low 22.
    static constexpr std::uint32_t MakeObjectIdentifier(std::uint16_t objectType, std::uint32_t instance) {
        return (static_cast<std::uint32_t>(objectType) << 22) | (instance & 0x3FFFFF);
    }

    virtual std::uint32_t GetDeviceInstance() const = 0;
    virtual bool IsDeviceCommunicationDisabled() const = 0;
    virtual bool IsDeviceCommunicationInitiationDisabled() const = 0;
    // The host's time at which a disabled state ends; 0 for none.
    virtual std::uint64_t GetDeviceCommunicationControlEndTime() const = 0;
    // `enableDisable` is a BACnetEnableDisable value; false when refused.
    virtual bool SetDeviceCommunicationControl(std::uint8_t enableDisable, std::uint64_t endTime) = 0;
    // The instances of the device's objects of `objectType`.
    virtual bool GetObjectInstancesOfObjectType(std::uint16_t objectType,
                                                std::vector<std::uint32_t>& instances) const = 0;
    // The Network Port of that instance; null when the device has none.
    virtual BACnetStackNetworkPortBase* GetNetworkPort(std::uint32_t instance) const = 0;
    // The instance of the Network Port that a received frame with this
    // record came in on.
    virtual bool GetNetworkPortObjectInstanceFromNetworkParameters(const BACnetNetworkParameters* networkParameters,
                                                                   const BACnetStackCallbackTable* callbacks,
                                                                   std::uint32_t* instance) const = 0;
    // The foreign-device properties of the BACnet/IP Network Port, while the
    // device is registered with a BBMD and when it no longer is.
    virtual bool EnableNetworkPortForeignDeviceProperties(const BACnetStackCallbackTable* callbacks) = 0;
    virtual bool ResetNetworkPortForeignDeviceProperties() = 0;
    // Whether the device offers the confirmed (unconfirmed) service of that
    // choice; false (logged) for a choice without a bit.
    virtual bool IsConfirmedServiceSupported(std::uint32_t serviceChoice) const = 0;
    virtual bool IsUnconfirmedServiceSupported(std::uint32_t serviceChoice) const = 0;
    // The raw identifier of the device's Device object.
    virtual std::uint32_t GetDeviceObjectIdentifier() const = 0;
    // Whether an optional property of one of the device's objects is present.
    virtual bool SetPropertyEnabled(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool enabled) = 0;
    // The value the stack stores for a property, or null.
    virtual const BACnetAbstractSyntaxType* GetStoredDBValue(std::uint32_t objectIdentifier,
                                                             std::uint32_t propertyIdentifier) const = 0;
    // Replaces the stored value with `value`, taking it over; false (and the
    // value deleted) for a null value or an object that does not exist.
    virtual bool SetStoredDBValueAndTakeOwnership(std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                                  BACnetAbstractSyntaxType* value) = 0;

protected:
    BACnetNetworkDevice() = default;
    BACnetNetworkDevice(const BACnetNetworkDevice&) = default;
    BACnetNetworkDevice& operator=(const BACnetNetworkDevice&) = default;
};

}  // namespace ZyrBACnetStack
