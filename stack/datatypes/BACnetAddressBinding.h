#pragma once

#include "stack/datatypes/BACnetAddress.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetAddressBinding: a device object identifier followed by the device's
// address, both application-tagged. One entry of Device_Address_Binding.
class BACnetAddressBinding : public BACnetValue<BACnetAddressBinding, BACnetStackDatatype::kAddressBinding> {
    BACNET_LOG_CLASS(BACnetAddressBinding)
public:
    BACnetAddressBinding();

    // Refuses an identifier of another object type than Device (reject
    // reason 0).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "AddressBinding"; }
    bool GetElements(RenderableElementList& elements) const override;

    // The device `deviceInstance` (at most 4194303) at that address; false
    // (logged, not valid) when either cannot be set.
    bool SetAddressBinding(std::uint32_t deviceInstance, std::uint16_t networkNumber, const std::uint8_t* macAddress,
                           std::uint8_t macLength);

    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    const BACnetAddress& GetDeviceAddress() const { return deviceAddress_; }

private:
    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetAddress deviceAddress_;
};

}  // namespace ZyrBACnetStack
