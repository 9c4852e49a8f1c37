#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetDeviceObjectPropertyValue: device identifier [0] (of a Device
// object), object identifier [1], property identifier [2], an optional array
// index [3] and the value [4] (an owned holder of any datatype). The value
// of the extended notification parameters; filled by decoding or copying.
class BACnetDeviceObjectPropertyValue
    : public BACnetValue<BACnetDeviceObjectPropertyValue, BACnetStackDatatype::kDeviceObjectPropertyValue> {
    BACNET_LOG_CLASS(BACnetDeviceObjectPropertyValue)
public:
    BACnetDeviceObjectPropertyValue();
    BACnetDeviceObjectPropertyValue(const BACnetDeviceObjectPropertyValue& other);
    BACnetDeviceObjectPropertyValue& operator=(const BACnetDeviceObjectPropertyValue& other);
    ~BACnetDeviceObjectPropertyValue() override = default;

    // A device identifier of another object type is refused (reject reason 4).
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "DeviceObjectPropertyValue"; }
    bool GetElements(RenderableElementList& elements) const override;

    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    const BACnetPrimitiveObjectIdentifier& GetObjectIdentifier() const { return objectIdentifier_; }
    const BACnetPropertyIdentifier& GetPropertyIdentifier() const { return propertyIdentifier_; }
    bool HasArrayIndex() const { return arrayIndex_.IsValid(); }
    const BACnetPrimitiveUINT& GetPropertyArrayIndex() const { return arrayIndex_; }
    // Still owned by the value; null when none is held.
    BACnetAbstractSyntaxType* GetValue() const { return value_.get(); }

private:
    static constexpr std::uint8_t kDeviceIdentifierTag = 0;
    static constexpr std::uint8_t kObjectIdentifierTag = 1;
    static constexpr std::uint8_t kPropertyIdentifierTag = 2;
    static constexpr std::uint8_t kArrayIndexTag = 3;
    static constexpr std::uint8_t kValueTag = 4;

    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    BACnetPrimitiveObjectIdentifier objectIdentifier_;
    BACnetPropertyIdentifier propertyIdentifier_;
    BACnetPrimitiveUINT arrayIndex_;
    std::unique_ptr<BACnetAbstractSyntaxType> value_;
};

}  // namespace ZyrBACnetStack
