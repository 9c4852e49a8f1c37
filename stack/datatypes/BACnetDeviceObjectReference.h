#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetDeviceObjectReference: an object identifier [1], optionally
// qualified by the device that holds it [0]. The device identifier is
// present exactly when that member is valid.
class BACnetDeviceObjectReference
    : public BACnetValue<BACnetDeviceObjectReference, BACnetStackDatatype::kDeviceObjectReference> {
    BACNET_LOG_CLASS(BACnetDeviceObjectReference)
public:
    BACnetDeviceObjectReference();
    // Runs SetDeviceObjectReference; when it refuses, logs and stays not valid.
    BACnetDeviceObjectReference(bool hasDeviceIdentifier, std::uint32_t deviceInstance, std::uint16_t objectType,
                                std::uint32_t objectInstance);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same object, and the same device or no device in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "DeviceObjectReference"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses a device instance, object type or object instance out of range
    // (the value is then not valid); without a device identifier that member
    // holds no value.
    bool SetDeviceObjectReference(bool hasDeviceIdentifier, std::uint32_t deviceInstance, std::uint16_t objectType,
                                  std::uint32_t objectInstance);

    bool HasDeviceIdentifier() const { return deviceIdentifier_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }

private:
    static constexpr std::uint8_t kDeviceIdentifierTag = 0;
    static constexpr std::uint8_t kObjectIdentifierTag = 1;

    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
};

}  // namespace ZyrBACnetStack
